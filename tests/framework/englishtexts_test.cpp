// The texts an English user sees hold no German words and none of the spelling faults that
// were once shown: the string table's English column, the dialog templates, the English help
// pages and the text literals of the program. The German texts live in their own tables and
// are left out: the German help folder, the first text of a caption pair (beginreplay,
// beginpagereplay, showcaption), the German branch of a choice by the language flag, the
// second text of the quick view's button pair, German columns (".german =") and arrays
// named german.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = VORNIKA_SOURCE_DIR;

// German words that are no English words (so that an English text holding one is at fault).
const std::set<std::string> kGermanWords = {
    "aktiv",      "alle",       "anzahl",    "auswahl",    "ausschalten", "bitte",     "darstellung",
    "datei",      "dateien",    "drehung",   "einschalten", "elemente",   "erstellen", "ewahlset",
    "faktor",     "farbe",      "fehler",    "flaeche",    "flaechen",    "fuer",      "geladen",
    "gespeichert", "glaettung", "gruppe",    "hinweis",    "keine",       "knoten",    "kontrolle",
    "kraefte",    "laden",      "lasten",    "lastfall",   "lese",        "lfnr",      "loesche",
    "loeschen",   "makro",      "namen",     "nicht",      "noch",        "oder",      "plotten",
    "pruefen",    "querschnitt", "querschnitte", "randbedingungen", "rechenzeit", "schnitt",
    "schreibe",   "schwingung", "sichern",   "sortieren",  "speicher",    "spiegelung", "typ",
    "ueber",      "und",        "unterteilung", "vektoren", "verschiebung", "werte",   "zuordnen",
    "zusatzknoten"};
// Spelling faults that English texts once showed.
const std::set<std::string> kMisspelled = {"wont",  "wroge",       "wronge",    "mous",         "postprocessig",
                                           "vektors", "hight",     "harmonious", "unadmissible", "cylindical"};

std::string readtext(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The faulty words of a text: German words and misspellings, as "word" entries.
std::vector<std::string> faults(const std::string& text) {
  std::vector<std::string> found;
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    const std::string w = lower(word);
    if (kGermanWords.count(w) || kMisspelled.count(w)) found.push_back(word);
    word.clear();
  };
  for (char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c))) word += c;
    else flush();
  }
  flush();
  return found;
}

struct Shown {
  std::string where;
  std::string text;
};

// --- C++ sources ------------------------------------------------------------------------

struct Token {
  enum Kind { identifier, literal, number, punct } kind;
  std::string text;
  int line;
};

std::vector<Token> tokenize(const std::string& src) {
  std::vector<Token> t;
  int line = 1;
  bool linestart = true;
  size_t i = 0;
  const size_t n = src.size();
  while (i < n) {
    const char c = src[i];
    if (c == '\n') {
      ++line;
      linestart = true;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (linestart && c == '#') {  // a preprocessor line, with its continuations
      while (i < n && !(src[i] == '\n' && src[i - 1] != '\\')) ++i;
      continue;
    }
    linestart = false;
    if (src.compare(i, 2, "//") == 0) {
      while (i < n && src[i] != '\n') ++i;
      continue;
    }
    if (src.compare(i, 2, "/*") == 0) {
      const size_t end = src.find("*/", i + 2);
      for (size_t k = i; k < std::min(end, n); ++k) line += src[k] == '\n';
      i = end == std::string::npos ? n : end + 2;
      continue;
    }
    if (c == '"' || c == '\'') {
      size_t k = i + 1;
      std::string text;
      while (k < n && src[k] != c) {
        if (src[k] == '\\' && k + 1 < n) text += src[k++];
        text += src[k++];
      }
      if (c == '"') {
        // Adjacent literals are one text.
        if (!t.empty() && t.back().kind == Token::literal) t.back().text += text;
        else t.push_back({Token::literal, text, line});
      } else {
        t.push_back({Token::number, "'", line});
      }
      i = k + 1;
      continue;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t k = i;
      while (k < n && (std::isalnum(static_cast<unsigned char>(src[k])) || src[k] == '_')) ++k;
      t.push_back({Token::identifier, src.substr(i, k - i), line});
      i = k;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t k = i;
      while (k < n && (std::isalnum(static_cast<unsigned char>(src[k])) || src[k] == '.' || src[k] == '\'')) ++k;
      t.push_back({Token::number, src.substr(i, k - i), line});
      i = k;
      continue;
    }
    for (const char* op : {"::", "==", "!=", "->"}) {
      if (src.compare(i, 2, op) == 0) {
        t.push_back({Token::punct, op, line});
        i += 2;
        goto next;
      }
    }
    t.push_back({Token::punct, std::string(1, c), line});
    ++i;
  next:;
  }
  return t;
}

bool is(const Token& t, const char* text) { return t.kind != Token::literal && t.text == text; }
bool opens(const Token& t) { return is(t, "(") || is(t, "[") || is(t, "{"); }
bool closes(const Token& t) { return is(t, ")") || is(t, "]") || is(t, "}"); }

// The German texts of a file: marks every literal that stands in a German table.
std::vector<bool> germanliterals(const std::vector<Token>& t) {
  std::vector<bool> german(t.size(), false);
  const int n = static_cast<int>(t.size());
  auto markrange = [&](int from, int to) {
    for (int k = from; k < to && k < n; ++k)
      if (t[k].kind == Token::literal) german[k] = true;
  };
  // The end of the expression that starts at k: the first ",", ";" or unmatched closing
  // bracket at its own depth (a nested "? :" belongs to it).
  auto expressionend = [&](int k) {
    int depth = 0;
    for (; k < n; ++k) {
      if (opens(t[k])) ++depth;
      else if (closes(t[k]) && depth-- == 0) return k;
      else if (depth == 0 && (is(t[k], ",") || is(t[k], ";"))) return k;
    }
    return n;
  };
  for (int k = 0; k < n; ++k) {
    // Calls whose argument of a given place is the German text of a pair.
    if (t[k].kind == Token::identifier && k + 2 < n && is(t[k + 1], "(")) {
      int place = -1;
      if (t[k].text == "beginreplay" || t[k].text == "beginpagereplay" || t[k].text == "showcaption") place = 0;
      if (t[k].text == "buttons") place = 1;
      if (place >= 0) {
        int from = k + 2;
        for (int p = 0; p < place && from < n; ++p) from = expressionend(from) + 1;
        markrange(from, expressionend(from));
      }
    }
    // ".german = text" and "german[...] = {texts}".
    if (t[k].kind == Token::identifier && t[k].text == "german") {
      int j = k + 1;
      if (j < n && is(t[j], "[")) {
        while (j < n && !is(t[j], "]")) ++j;
        ++j;
      }
      if (j < n && is(t[j], "=")) markrange(j + 1, expressionend(j + 1));
    }
    // A choice by the language flag: "flag ? English : German", or the other way round when
    // the condition asks for German ("== 0", "!").
    if (is(t[k], "?")) {
      bool language = false, flipped = false;
      int depth = 0;
      for (int j = k - 1; j >= 0; --j) {
        if (closes(t[j])) ++depth;
        else if (opens(t[j]) && depth-- == 0) break;
        else if (depth == 0 && (is(t[j], ",") || is(t[j], ";") || is(t[j], "=") || is(t[j], "?") || is(t[j], ":") ||
                                (t[j].kind == Token::identifier && t[j].text == "return")))
          break;
        if (t[j].kind == Token::identifier) {
          const std::string id = lower(t[j].text);
          if (id.find("language") != std::string::npos || id == "english") language = true;
          if (id == "german") language = flipped = true;
        }
        if (is(t[j], "!")) flipped = !flipped;
        if (is(t[j], "==") && j + 1 < k && t[j + 1].text == "0") flipped = !flipped;
        if (is(t[j], "!=") && j + 1 < k && t[j + 1].text == "1") flipped = !flipped;
      }
      if (!language) continue;
      // The colon of this question mark.
      int colon = -1;
      depth = 0;
      int questions = 0;
      for (int j = k + 1; j < n; ++j) {
        if (opens(t[j])) ++depth;
        else if (closes(t[j])) --depth;
        else if (depth == 0 && is(t[j], "?")) ++questions;
        else if (depth == 0 && is(t[j], ":") && questions-- == 0) {
          colon = j;
          break;
        }
      }
      if (colon < 0) continue;
      if (flipped) markrange(k + 1, colon);
      else markrange(colon + 1, expressionend(colon + 1));
    }
  }
  return german;
}

// Names, keywords, list names, paths and formats are no texts: a literal without a blank
// that begins with a small letter or holds one of "_./\%".
bool nametoken(const std::string& s) {
  if (s.empty() || s.find(' ') != std::string::npos) return false;
  if (std::islower(static_cast<unsigned char>(s[0]))) return true;
  return s.find_first_of("_./\\%") != std::string::npos;
}

std::vector<Shown> sourcetexts() {
  std::vector<Shown> shown;
  for (const char* folder : {"lib", "app"}) {
    for (const auto& e : fs::recursive_directory_iterator(kSource + "/" + folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      const std::vector<Token> t = tokenize(readtext(e.path()));
      const std::vector<bool> german = germanliterals(t);
      for (size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind != Token::literal || german[k] || nametoken(t[k].text)) continue;
        shown.push_back({e.path().lexically_relative(kSource).string() + ":" + std::to_string(t[k].line), t[k].text});
      }
    }
  }
  return shown;
}

// --- Resources ---------------------------------------------------------------------------

std::vector<Shown> stringtabletexts() {
  std::vector<Shown> shown;
  std::istringstream in(readtext(kSource + "/resources/strings/strings.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const size_t tab2 = line.find('\t', tab + 1);  // the German column follows
    shown.push_back({"strings.txt " + line.substr(0, tab), line.substr(tab + 1, tab2 - tab - 1)});
  }
  return shown;
}

// Every "caption", "label" and "items" text of the templates.
std::vector<Shown> dialogtexts() {
  std::vector<Shown> shown;
  for (const auto& e : fs::directory_iterator(kSource + "/resources/dialogs")) {
    const std::string text = readtext(e.path());
    for (const char* key : {"\"caption\"", "\"label\"", "\"items\""}) {
      for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + 1)) {
        const size_t colon = text.find(':', p);
        const size_t end = text.find_first_of("}\n", colon);
        shown.push_back({e.path().filename().string(), text.substr(colon + 1, end - colon - 1)});
      }
    }
  }
  return shown;
}

// The English help pages without their tags and without examples of journal lines and
// names (pre, tt and code).
std::vector<Shown> helptexts() {
  std::vector<Shown> shown;
  for (const auto& e : fs::directory_iterator(kSource + "/resources/help/en")) {
    std::string text = readtext(e.path());
    for (const char* tag : {"pre", "tt", "code"}) {
      const std::string open = std::string("<") + tag + ">", close = std::string("</") + tag + ">";
      for (size_t p; (p = text.find(open)) != std::string::npos;) {
        const size_t end = text.find(close, p);
        text.erase(p, end == std::string::npos ? std::string::npos : end + close.size() - p);
      }
    }
    std::string plain;
    bool intag = false;
    for (char c : text) {
      if (c == '<') intag = true;
      if (!intag) plain += c;
      if (c == '>') {
        intag = false;
        plain += ' ';
      }
    }
    shown.push_back({"help/en/" + e.path().filename().string(), plain});
  }
  return shown;
}

void expectclean(const std::vector<Shown>& shown, size_t atleast) {
  EXPECT_GE(shown.size(), atleast);
  for (const Shown& s : shown) {
    const std::vector<std::string> bad = faults(s.text);
    if (bad.empty()) continue;
    std::string list;
    for (const std::string& w : bad) list += " \"" + w + "\"";
    ADD_FAILURE() << s.where << ":" << list << " in: " << s.text.substr(0, 200);
  }
}

TEST(EnglishTexts, FindsTheWordsItLooksFor) {
  EXPECT_EQ(faults("0 Knoten, LfNr Typ Faktor"), (std::vector<std::string>{"Knoten", "LfNr", "Typ", "Faktor"}));
  EXPECT_EQ(faults("Do you really wont to delete all ?"), (std::vector<std::string>{"wont"}));
  EXPECT_TRUE(faults("Node data for index 3 stored; type, elements, names, active").empty());
  // The German tables of a source are left out, its English texts are not.
  const std::string src =
      "beginreplay(\"Knoten: Elemente\", \"Nodes: elements\", show);\n"
      "x = languageflag == 1 ? \"Delete elements\" : \"Loesche Elemente\";\n"
      "y = languageflag == 0 ? \"Datei erstellen\" : \"Write file\";\n"
      "z = languageflag ? (fe ? \"FE:\" : \"Macro:\") : (fe ? \"FE-Struktur:\" : \"Makro-Struktur:\");\n"
      "static const char* const german[2] = {\"kartesisch\", \"Torus\"};\n"
      "const Row r = {.german = \"Alle Dateien\", .english = \"All Files\"};\n"
      "buttons(\"QV off\", \"QV aus\");\n"
      "msg(\"non aktiv\");\n";
  const std::vector<Token> t = tokenize(src);
  const std::vector<bool> german = germanliterals(t);
  std::vector<std::string> english;
  for (size_t k = 0; k < t.size(); ++k)
    if (t[k].kind == Token::literal && !german[k]) english.push_back(t[k].text);
  EXPECT_EQ(english, (std::vector<std::string>{"Nodes: elements", "Delete elements", "Write file", "FE:", "Macro:",
                                               "All Files", "QV off", "non aktiv"}));
}

TEST(EnglishTexts, StringTable) { expectclean(stringtabletexts(), 500); }
TEST(EnglishTexts, DialogTemplates) { expectclean(dialogtexts(), 1000); }
TEST(EnglishTexts, EnglishHelpPages) { expectclean(helptexts(), 80); }
TEST(EnglishTexts, ProgramTexts) { expectclean(sourcetexts(), 1000); }

}  // namespace
