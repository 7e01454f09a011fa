// What the pages of the scalar-field sheet share: the pages themselves by page id, the
// reading of their replayed lines and the writing of their texts as journal words.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/model/state.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"

namespace {

constexpr int32_t kRefusedLine = 64850;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// For an all-blank text the first loop ends with a equal to b, so the second does nothing and the
// result is empty.
std::string trimmed(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && blank(text[a])) ++a;
  while (b > a && blank(text[b - 1])) --b;
  return text.substr(a, b - a);
}

}  // namespace

// An id outside 361 to 369 gives null, which the caller has to test for.
std::unique_ptr<ScalarPage> makescalarpage(int32_t pageid) {
  switch (pageid) {
    case 361: return std::make_unique<ScalarPageSelection>();
    case 362: return std::make_unique<ScalarPageLoadCase>();
    case 363: return std::make_unique<ScalarPagePalette>();
    case 364: return std::make_unique<ScalarPageVisualize>();
    case 365: return std::make_unique<ScalarPageValues>();
    case 366: return std::make_unique<ScalarPageIndividuals>();
    case 367: return std::make_unique<ScalarPageNodeElement>();
    case 368: return std::make_unique<ScalarPageColorDef>();
    case 369: return std::make_unique<ScalarPageArray>();
    default: return nullptr;
  }
}

// A blank text adds no word at all, so its group stays a bare tag in the line.
JournalFields& pagetext(JournalFields& fields, const std::string& text) {
  const std::string t = trimmed(text);
  return t.empty() ? fields : fields.word(t, "$");
}

// Measured by writing the word into scratch fields, so escapes count; the palette page shortens
// its legend by this size.
size_t pagetextsize(const std::string& text) {
  JournalFields word;
  return pagetext(word, text).size();
}

std::string pagetextof(const std::string& word, size_t size) {
  // "%24" back to "$" first; the other escapes stay for decodejournalword.
  std::string plain;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '%' && i + 2 < word.size() && word[i + 1] == '2' && word[i + 2] == '4') {
      plain += '$';
      i += 2;
    } else if (word[i] == '%' && i + 2 < word.size()) {
      // An escape is copied as a whole so that its tail is not read again: in "%2524" the "%25"
      // passes through and "24" follows as plain characters.
      plain.append(word, i, 3);
      i += 2;
    } else {
      plain += word[i];
    }
  }
  std::string text = decodejournalword(plain);
  // The size counts a terminator: 256 keeps at most 255 characters, and 0 means no limit. Cutting
  // after decoding cannot split an escape.
  if (size > 0 && text.size() > size - 1) text.resize(size - 1);
  return text;
}

void writepageline(int32_t page, const JournalFields& fields, int32_t code) {
  if (journalstate != JournalState::recording) return;
  // The page number goes first because the replays read it as the first value of group 0.
  writejournalline(code, JournalFields() << page << fields);
}

void refusepageline(const char* line) {
  // A null line is reported as an empty text.
  std::string text = line ? line : "";
  while (!text.empty() && blank(text.back())) text.pop_back();
  reportfailure(kRefusedLine, text);
}

platform::Window* scalarsheetwindow() { return scalarfieldcmd ? scalarfieldcmd->sheetwindow() : nullptr; }

// Both the type and the pointer must match; otherwise the pages' fill() returns early.
bool fecurrent() { return currentstructtype == kFeStruct && currentstruct == &festruct; }

void beginpagereplay(const char* german, const char* english, int32_t show) {
  beginreplay(german, english, show, scalarsheetwindow());
}
