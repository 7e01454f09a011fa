#include "cpprout/selection/services.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/layer.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/selectelem.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/state.h"

namespace {

constexpr int32_t kElementCode = 54;  // ewahldlg
constexpr int32_t kNodeCode = 55;     // kwahldlg
constexpr int32_t kListValues = 10;   // group IDs or type codes read from a list
// A range line is continued on a new line once it is longer than this.
constexpr size_t kRangeLineLength = 75;

bool noelements(const StructureContainer& s) { return s.elemcount <= 0 || !s.hasrows(); }

// The group IDs or type codes a list holds: up to ten, typed or replayed alike.
constexpr ListCount kGroupList{"Group IDs", 0, kListValues};
constexpr ListCount kTypeList{"Element types", 0, kListValues};
// The longest list of a "$g" or "$t" line: ten numbers of an int each and their commas.
constexpr size_t kListText = 12 * kListValues;

// Group IDs (word 3) or type codes (word 1) from a list: the common part of selectgroups
// and selecttypes.
int32_t selectbylist(int32_t type, const char* text, int32_t word, char letter) {
  StructureContainer& s = selectioncontainer(type);
  if (noelements(s)) return 0;
  // More values than the list takes are refused before the selection changes.
  if (!listcount(text != nullptr ? text : "", letter == 'g' ? kGroupList : kTypeList)) return countselected(s);
  int32_t* flags = elementflags(s);
  std::fill(flags, flags + s.elemcount + 1, 0);
  int32_t values[kListValues];
  const int32_t n = parseints(text, values, kListValues);
  if (n == 0) {
    // The selection was cleared, and the line lets a replay clear it too ("_" is the
    // empty list).
    if (journalstate == JournalState::recording) writejournalline(kElementCode, JournalFields().action(letter) << "_ ");
    return 0;
  }
  int32_t low = values[0], high = values[1];
  bool range = false;
  if (n == 2) {
    if (letter == 'g') {
      range = low < high;
    } else {
      range = true;
      if (high < low) std::swap(low, high);
    }
  }
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    const int32_t v = s.row(i)[word];
    const bool in = range ? v >= low && v <= high : std::find(values, values + n, v) != values + n;
    if (in) flags[i] = 1;
  }
  if (journalstate == JournalState::recording) {
    // The values read, not the typed text: the replay must find exactly this list as one
    // word, and nothing typed may read as another action of the line.
    JournalFields fields;
    fields.action(letter);
    std::string list;
    for (int32_t k = 0; k < n; ++k) list += std::to_string(values[k]) + " ";
    writejournalline(kElementCode, fields.list(intlist(list)));
  }
  return countselected(s);
}

void journalset(int32_t code, int32_t n) {
  if (journalstate != JournalState::recording) return;
  writejournalline(code, JournalFields("$s ") << n);
}

int32_t countflags(const int32_t* flags, int32_t count) {
  int32_t n = 0;
  for (int32_t i = 1; i <= count; ++i) n += flags[i] > 0 ? 1 : 0;
  return n;
}

// The element (nodes 0) or node (nodes 1) twins of the services below share these steps.
int32_t recallset(int32_t type, int32_t n, int32_t nodes) {
  StructureContainer& s = selectioncontainer(type);
  if (noelements(s)) return 0;
  recallselectionset(s, nodes, n, nodes ? nodeflags(s) : elementflags(s));
  journalset(nodes ? kNodeCode : kElementCode, n);
  return nodes ? countselectednodes(s) : countselected(s);
}

int32_t selecteverything(int32_t type, int32_t nodes) {
  StructureContainer& s = selectioncontainer(type);
  if (noelements(s)) return 0;
  const int32_t count = nodes ? std::max(s.nodecount, 0) : s.elemcount;
  int32_t* flags = nodes ? nodeflags(s) : elementflags(s);
  std::fill(flags + 1, flags + count + 1, 1);
  if (journalstate == JournalState::recording) writejournalline(nodes ? kNodeCode : kElementCode, "$a ");
  return count;
}

}  // namespace

StructureContainer& selectioncontainer(int32_t type) { return type == 2 ? festruct : macrostruct; }

int32_t* elementflags(StructureContainer& s) {
  const size_t need = static_cast<size_t>(std::max(s.elemcount, 0)) + 1;
  if (s.elemselect.size() < need) s.elemselect.resize(need, 0);
  return s.elemselect.data();
}

int32_t* nodeflags(StructureContainer& s) {
  const size_t need = static_cast<size_t>(std::max(s.nodecount, 0)) + 1;
  if (s.nodeselect.size() < need) s.nodeselect.resize(need, 0);
  return s.nodeselect.data();
}

// --- Element selection ------------------------------------------------------------------

int32_t recallselection(int32_t type, int32_t n) { return recallset(type, n, 0); }

int32_t countselected(StructureContainer& s) {
  if (noelements(s)) return 0;
  return countflags(elementflags(s), s.elemcount);
}

int32_t pickselection(int32_t type) {
  StructureContainer& s = selectioncontainer(type);
  if (noelements(s)) return 0;
  int32_t* flags = elementflags(s);
  if (selectionhooks.pickelements(s, flags) == 0) std::fill(flags, flags + s.elemcount + 1, 0);
  journalselection(0);
  return countselected(s);
}

int32_t selectall(int32_t type) { return selecteverything(type, 0); }

int32_t selectgroups(int32_t type, const char* text) { return selectbylist(type, text, 3, 'g'); }

int32_t selecttypes(int32_t type, const char* text) { return selectbylist(type, text, 1, 't'); }

// --- Node selection ---------------------------------------------------------------------

int32_t recallnodeselection(int32_t type, int32_t n) { return recallset(type, n, 1); }

int32_t countselectednodes(StructureContainer& s) { return countflags(nodeflags(s), s.nodecount); }

int32_t picknodeselection(int32_t type) {
  StructureContainer& s = selectioncontainer(type);
  if (currentstruct == nullptr || currentstruct->elemcount <= 0) return countselectednodes(s);
  const int32_t count = std::max(s.nodecount, 0);
  int32_t* flags = nodeflags(s);
  std::fill(flags, flags + count + 1, 0);
  std::vector<int32_t> picked(static_cast<size_t>(count) + 1, 0);
  const int32_t n = std::clamp(selectionhooks.picknodes(type, picked.data(), count), 0, count);
  for (int32_t k = 0; k < n; ++k)
    if (picked[k] >= 1 && picked[k] <= count) flags[picked[k]] = 1;
  journalselection(1);
  return countselectednodes(s);
}

int32_t selectallnodes(int32_t type) { return selecteverything(type, 1); }

// --- Journal lines and replay -------------------------------------------------------------

int32_t journaltypeselection() {
  StructureContainer* s = currentstruct;
  if (s == nullptr || noelements(*s)) return 0;
  const int32_t* flags = elementflags(*s);
  int32_t first = 0;
  for (int32_t i = 1; i <= s->elemcount && first == 0; ++i)
    if (flags[i] > 0) first = i;
  if (first == 0) return 1;
  const int32_t t = s->row(first)[1];
  for (int32_t i = 1; i <= s->elemcount; ++i)
    if ((s->row(i)[1] == t) != (flags[i] > 0)) return 0;
  writejournalline(kElementCode, JournalFields("$t ") << t);
  return 1;
}

void journalselection(int32_t nodes) {
  if (journalstate != JournalState::recording) return;
  if (!nodes && journaltypeselection()) return;
  StructureContainer* s = currentstruct;
  if (s == nullptr || noelements(*s)) return;
  const int32_t n = nodes ? std::max(s->nodecount, 0) : s->elemcount;
  const int32_t* flags = nodes ? nodeflags(*s) : elementflags(*s);
  const int32_t code = nodes ? kNodeCode : kElementCode;
  auto flagged = [flags](int32_t i) { return flags[i] > 0; };
  if (std::none_of(flags + 1, flags + n + 1, [](int32_t f) { return f > 0; })) return;
  // writejournalline puts "#<keyword> " in front; the length limit counts it.
  const char* keyword = commandname(code);
  const size_t prefix = (keyword ? std::strlen(keyword) : 0) + 2;
  JournalFields fields("$w _1 ");
  for (int32_t j = 1; j <= n; ++j) {
    if (!flagged(j)) continue;
    // Runs of three or more become a range, except one that starts at n - 2.
    if (j < n - 2 && flagged(j + 1) && flagged(j + 2)) {
      int32_t k = j + 2;
      while (k <= n && flagged(k)) ++k;
      fields << j << "- " << k - 1;
      j = k;
    } else {
      fields << j;
    }
    if (prefix + fields.size() > kRangeLineLength) {
      writejournalline(code, fields << " ");
      fields = JournalFields("$f _1 ");
    }
  }
  writejournalline(code, fields << " ");
}

void journalstoredset(int32_t nodes, int32_t n) {
  if (journalstate != JournalState::recording) return;
  journalselection(nodes);
  writejournalline(nodes ? kNodeCode : kElementCode, JournalFields("$v ") << n);
}

namespace {
// The entries of a selection line's group: numbers from 1 and ranges ("5 - 9", "5-9"), each
// (first, last). False, the line refused naming the word, when a word is neither.
bool selectionentries(const char* line, const std::string& text, std::vector<std::pair<int32_t, int32_t>>& out) {
  std::vector<std::string_view> words;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t from = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i == from) break;
    // "5-9" is three words: the number, the dash and the number. A tag ends the group.
    std::string_view w(text.data() + from, i - from);
    if (w.size() == 2 && w[0] == '_' && std::isdigit(static_cast<unsigned char>(w[1]))) break;
    const size_t dash = w.find('-', 1);
    if (dash != std::string_view::npos && dash + 1 < w.size()) {
      words.insert(words.end(), {w.substr(0, dash), w.substr(dash, 1), w.substr(dash + 1)});
    } else {
      words.push_back(w);
    }
  }
  for (size_t k = 0; k < words.size(); ++k) {
    int32_t a = 0, b = 0;
    const bool range = k + 2 < words.size() && words[k + 1] == "-";
    const std::string_view bad = scanint(words[k], a) != NumberScan::ok ? words[k]
                                 : range && scanint(words[k + 2], b) != NumberScan::ok ? words[k + 2]
                                                                                          : std::string_view();
    if (!bad.empty()) {
      int32_t v = 0;
      refuselinenumber(line, bad, scanint(bad, v) == NumberScan::nonumber ? NumberScan::nonumber : NumberScan::range, true);
      return false;
    }
    if (a <= 0 || (range && b <= 0)) {  // numbers begin at 1
      refuseunreadable(line);
      return false;
    }
    out.emplace_back(a, range ? b : a);
    if (range) k += 2;
  }
  return true;
}
}  // namespace

namespace {

// The entries of a range line's group read into the selection (add 0: it is cleared first).
void selectentries(const char* line, const std::vector<std::string>& words, int32_t nodes, int32_t add) {
  StructureContainer* s = currentstruct;
  if (s == nullptr || s->elemcount <= 0) return;
  std::string text;
  for (const std::string& w : words) text += w + " ";
  std::vector<std::pair<int32_t, int32_t>> entries;
  if (!selectionentries(line, text, entries)) return;
  const int32_t n = std::max(nodes ? s->nodecount : s->elemcount, 0);
  int32_t* flags = nodes ? nodeflags(*s) : elementflags(*s);
  if (!add) std::fill(flags, flags + n + 1, 0);
  for (const auto& [a, b] : entries)
    for (int32_t i = a; i <= std::min(b, n); ++i) flags[i] = 1;
}

// One selection line of elements (nodes 0) or nodes (nodes 1), read whole before it acts:
// "$s <n>" recalls set n, "$v <n>" stores the selection as set n, "$a" selects all, "$g
// <list>" and "$t <list>" select by group IDs and type codes (elements), "$w _1 <entries>"
// and "$f _1 <entries>" replace or add to the selection, "$o _1 <file>" and "$i _1 <file>"
// write and read the set file (elements).
void replayselection(const char* line, int32_t nodes) {
  JournalRecord r(line);
  const char action = r.action();
  const int32_t type = currentstructtype;
  int32_t n = 0;
  std::string list, file;
  std::vector<std::string> entries;
  switch (action) {
    case 's':
    case 'v': r.group(0).values(n).required().field("set number"); break;
    case 'g':
    case 't':
      if (!nodes) r.group(0).list(list, kListText, action == 'g' ? kGroupList : kTypeList, true);
      break;
    case 'w':
    case 'f': r.group(1).words(entries, kDemoLineSize + 1); break;
    case 'o':
    case 'i':
      if (!nodes) r.group(1).name(file);
      break;
    default: break;
  }
  if (!r.read()) return;
  switch (action) {
    case 's': nodes ? recallnodeselection(type, n) : recallselection(type, n); break;
    case 'v':
      if (currentstruct != nullptr) saveselectionset(*currentstruct, nodes, n);
      break;
    case 'a': nodes ? selectallnodes(type) : selectall(type); break;
    case 'g':
      if (!nodes) selectgroups(type, list.c_str());
      break;
    case 't':
      if (!nodes) selecttypes(type, list.c_str());
      break;
    case 'w':
    case 'f': selectentries(line, entries, nodes, action == 'f'); break;
    case 'o':
    case 'i':
      if (!nodes) elementsetfile(action == 'o' ? 1 : 0, file);
      break;
    default: break;
  }
}

}  // namespace

int32_t ewahldlg(const char* line, int32_t /*show*/) {
  if (line == nullptr) return 0;
  replayselection(line, 0);
  return 1;
}

int32_t kwahldlg(const char* line, int32_t /*show*/) {
  if (line == nullptr) return 0;
  replayselection(line, 1);
  return 1;
}

void installselectionhooks() {
  // The layer dialog's list follows each redraw while the dialog is shown.
  graphicshooks.filllayerlist = [] { refilllayerdialog(); };
  // The node nearest to a picked point, once a pick of nodes has begun.
  graphicshooks.picknearestnode = [](int32_t k) { return nodepickbegun ? picknearestnode(k) : (k < 0 ? 0 : k); };
  graphicshooks.selectionbutton = [](int32_t button, platform::Window* parent, const char* text, int32_t set) {
    const int32_t type = currentstructtype;
    switch (button) {
      case 1022: return selectall(type);
      case 1381: case 1382: case 1383: return recallselection(type, button - 1380);
      case 1320: return selectgroups(type, text != nullptr ? text : "");
      case 1040: return askselection(parent, type);
      case 1019: return pickselection(type);
      case 2099:
        if (currentstruct != nullptr) saveselectionset(*currentstruct, 0, set);
        return 0;
      default: return 0;
    }
  };
}
