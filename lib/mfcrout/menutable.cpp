/*
 * Holds the main menu as two constant tables, one with the texts in popup order and one that maps
 * an item id to its command code and to the conditions that disable it, and answers questions
 * about them. A caller takes a snapshot with currentmenustate and passes it to menuitemenabled and
 * menuitemtext, which read no program state themselves. Customer items work alike:
 * readcustomerkeywords scans the interface file and menuitemshown judges an id by the result. Only
 * the item id links the two tables, so a new menu item needs a rule too; without one it stays
 * enabled and runs nothing.
 */
#include "mfcrout/menutable.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/structure.h"

namespace mfc {
namespace {

// Conditions that disable an item.
enum : uint32_t {
  // Each condition is one bit, so that a rule can combine several with | in one mask; a further
  // condition would take the next free bit, 512.
  kNoElements = 1,     // neither structure has an element
  kPs = 2,             // PostScript output is open
  kNotFe = 4,          // the current structure type is not 2
  kNoFe = 8,           // the FE structure has no element
  kType1 = 16,         // the current structure type is 1
  kType2 = 32,         // the current structure type is 2
  kNoMacro = 64,       // the macro structure has no element
  kCurrentEmpty = 128, // the current structure (macro for type 1, FE for 2) has none
  kNoResults = 256,    // no result case is loaded
};

// One true condition in disabled is enough to disable the item, and 0 keeps it enabled in every
// state. A negative command is one of the kMenu actions, not a command code.
struct ItemRule {
  int32_t command;
  uint32_t disabled;
};

// An item that stands in two popups, such as 32871, has one rule for both places. Ids may share a
// command and still differ in their conditions: 32796 and 32811 both run 5, but only 32796 is
// disabled by open PostScript output. If an id were entered twice, the map would keep one entry
// without an error.
const std::map<int32_t, ItemRule> rules = {
    {32890, {53, 0}},
    {32796, {5, kPs}},
    {32795, {18, kNoElements | kPs}},
    {32844, {21, kNoElements | kPs}},
    {32891, {61, kPs}},
    {32793, {41, kPs}},
    {32797, {22, kNoElements | kPs}},
    {32863, {60, 0}},
    {32798, {26, kNoElements | kPs}},
    {32828, {kMenuStop, kPs}},
    {32864, {1, kPs}},
    {32883, {7, kPs}},
    {32882, {9, kNoElements | kPs}},
    {32885, {27, kNoElements | kPs}},
    {32835, {28, kNoElements | kPs}},
    {32884, {15, kNoElements | kPs}},
    {32892, {62, kNoElements | kPs}},
    {32814, {42, kNoElements | kPs}},
    {32834, {8, kPs}},
    {32914, {76, 0}},
    {32877, {32, kType2 | kNoMacro | kPs}},
    {32904, {74, 0}},
    {32821, {4, kNoElements | kPs}},
    {32820, {13, kNoElements | kPs}},
    {32878, {14, kNoElements | kPs}},
    {32823, {44, kNoElements | kPs}},
    {32824, {35, kNoElements | kPs}},
    {32818, {34, kNoElements | kPs}},
    {32813, {12, kCurrentEmpty | kPs}},
    {32881, {29, kNoElements | kPs}},
    {32830, {30, kNoElements | kPs}},
    {32794, {10, 0}},
    {32822, {6, kNoElements}},
    {32838, {58, 0}},
    {32819, {40, 0}},
    {32827, {38, 0}},
    {32871, {11, kPs}},
    {32855, {2, 0}},
    {32874, {39, 0}},
    {32853, {73, 0}},
    {32856, {46, kNoFe | kPs | kNotFe}},
    {32861, {47, kNoFe | kPs | kNotFe}},
    {32895, {66, kNoFe | kPs | kNotFe}},
    {32897, {68, kNoFe | kPs | kNotFe}},
    {32896, {67, kNoFe | kPs | kNotFe}},
    {32879, {45, kNoFe | kPs | kNotFe}},
    {32880, {51, kNoFe | kPs | kNotFe}},
    {32859, {49, kNoFe | kPs | kNotFe}},
    {32857, {20, kNoFe | kPs | kNotFe}},
    {32858, {17, kNoFe | kPs | kNotFe}},
    {32862, {48, kNoFe | kPs | kNotFe}},
    {32860, {50, kNoFe | kPs | kNotFe}},
    {32893, {63, kNoFe | kPs | kNotFe}},
    {32902, {72, kType1 | kNoFe | kPs}},
    {32867, {43, kNoFe | kPs | kNotFe}},
    {32869, {36, kNoFe | kNotFe}},
    {32873, {37, kNoFe | kNotFe | kNoResults}},
    // With the FE structure current and still empty, a deck can be read into it.
    {32900, {71, kPs | kType1}},
    {32887, {64, kPs | kType1}},
    {32905, {75, kType1 | kNoFe}},
    {32816, {23, kPs}},
    {32817, {25, kNoElements | kPs}},
    {32898, {70, 0}},
    {32899, {69, kCurrentEmpty | kPs}},
    {32917, {772, 0}},
    {32918, {773, 0}},
    {32919, {774, 0}},
    {32916, {771, 0}},
    {32920, {778, 0}},
    {32845, {kMenuAbout, 0}},
    {32836, {kMenuHelp, 0}},
    {32876, {52, kPs}},
    // Ids no item carries.
    {32811, {5, 0}},
    {32921, {779, 0}},
    {32837, {kMenuUnload, 0}},
    {32907, {77, 0}},
    {32910, {77, 0}},
    {32908, {kMenuNothing, 0}},
};

// Separators have id 0 and a null text, so the id must be tested before the text is used. An id
// that appears in two popups must carry the same text in both, because menuitemtext returns the
// first one it meets.
const std::vector<MenuPopup> menu = {
    {"Structure",
     {{32890, "Structure"}, {0, nullptr}, {32796, "Load file"}, {32795, "Save to file"},
      {32844, "Save all"}, {32891, "Save automatically"}, {0, nullptr}, {32793, "Read AutoCAD data"},
      {0, nullptr}, {32797, "Delete elements"}, {32863, "Delete all"}, {32798, "Macro < - > FE"},
      {0, nullptr}, {32828, "Stop"}}},
    {"Definitions",
     {{32864, "Define elements"}, {32883, "Define nodes"}, {0, nullptr}, {32882, "3D Extension/Translation"},
      {32885, "Mirroring"}, {0, nullptr}, {32835, "Intersection"}, {32884, "Beam element"}, {0, nullptr},
      {32892, "Netrefinement"}, {32814, "Type to Type"}, {0, nullptr}, {32834, "Coordinate system"},
      {0, nullptr}, {32914, "VDAFS data"}, {0, nullptr}, {32877, "Subdivision"}, {0, nullptr},
      {32904, "DLL function"}}},
    {"General",
     {{32821, "&Information"}, {32820, "Assign IDs"}, {32878, "Layer names"}, {0, nullptr},
      {32823, "Sort nodes or elements"}, {32824, "Smoothing"}, {32818, "Compress nodes"},
      {32813, "Check elements"}, {0, nullptr}, {32881, "Element selection"}, {32830, "Node selection"},
      {0, nullptr}, {32828, "Stop"}}},
    {"Graphic",
     {{32794, "Plot structure"}, {32822, "Plot IDs"}, {32838, "View point"}, {0, nullptr}, {32819, "Layer"},
      {0, nullptr}, {32827, "Colour definition"}, {32871, "Light source"}, {32855, "Select font"},
      {32874, "Graphic text"}, {0, nullptr}, {32853, "Postscript"}}},
    {"Loads",
     {{32856, "Node forces"}, {32861, "Element loads"}, {32895, "Distributed load"},
      {32897, "Surface pressure"}, {32896, "Resultant"}, {0, nullptr}, {32879, "Material"},
      {32880, "Cross section"}, {32859, "Constraints"}, {32902, "Check NASTRAN"}, {0, nullptr},
      {32857, "Save to file"}, {32858, "Load from file"}, {0, nullptr}, {32862, "Plot load data"},
      {32860, "Record"}, {32893, "Delete all"}, {0, nullptr}}},
    {"&Postprocessing",
     {{32867, "Load from file"}, {32869, "Scalar field"}, {32873, "Vector field"}, {0, nullptr},
      {32871, "Light source"}, {32874, "Graphic text"}, {0, nullptr}}},
    {"Interface",
     {{32900, "NASTRAN"}, {32887, "PATRAN"}, {32905, "Interface (DLL)"}, {0, nullptr},
      {32816, "Read ASCII file"}, {32817, "Write ASCII file"}, {0, nullptr}, {32898, "Read YUK"},
      {32899, "Write YUK"}, {0, nullptr}, {32917, "KVL Intersections"}, {32918, "KVL Material data"},
      {32919, "KVL Edge IDs"}, {32916, "KVL Computation"}, {0, nullptr}, {32920, "Muster 810"}}},
    {"Help", {{32845, "About"}, {32836, "Help"}, {32876, "Demo file"}}},
};

}  // namespace

// The table is filled during static initialisation, so it must not be asked for from the
// initialiser of a global in another source file.
const std::vector<MenuPopup>& mainmenu() { return menu; }

// The result is a copy of the globals at this moment. Take a new one whenever the menu is
// evaluated, since loading or deleting elements later does not change it.
MenuState currentmenustate() {
  MenuState s;
  s.macroelems = macrostruct.elemcount;
  s.feelems = festruct.elemcount;
  s.structtype = currentstructtype;
  s.postscript = postscriptmode;
  // The hook may be unset, so it is tested before the call; without it the state says that there
  // are no results, which disables 32873. The 1 only means that a case exists and is not a count.
  s.resultcases = shellhooks.hasresultcases && shellhooks.hasresultcases() ? 1 : 0;
  s.language = languageflag;
  return s;
}

// The conditions are tested one after another and the first that holds disables the item. For
// 32873 this means that structure type 2, at least one FE element and a loaded result case are all
// needed.
bool menuitemenabled(int32_t id, const MenuState& s) {
  const auto it = rules.find(id);
  if (it == rules.end()) return true;
  const uint32_t d = it->second.disabled;
  // Every type other than 2 counts as the macro structure. With 10 macro elements, no FE elements
  // and type 2, current is 0: kCurrentEmpty disables 32813, while an item with kNoElements stays
  // enabled because the macro structure still has elements.
  const int32_t current = s.structtype == 2 ? s.feelems : s.macroelems;
  if ((d & kNoElements) && s.macroelems <= 0 && s.feelems <= 0) return false;
  if ((d & kPs) && s.postscript) return false;
  if ((d & kNotFe) && s.structtype != 2) return false;
  if ((d & kNoFe) && s.feelems <= 0) return false;
  if ((d & kType1) && s.structtype == 1) return false;
  if ((d & kType2) && s.structtype == 2) return false;
  if ((d & kNoMacro) && s.macroelems <= 0) return false;
  if ((d & kCurrentEmpty) && current <= 0) return false;
  if ((d & kNoResults) && !s.resultcases) return false;
  return true;
}

// The id must belong to a real item, since a separator has no text to return. Only 32890 depends
// on the state; the other items have one text for both languages.
std::string menuitemtext(int32_t id, const MenuState& s) {
  if (id == 32890) {
    // The text names the structure to switch to, so it is the opposite of the current one: type 2
    // offers the macro structure. The table's own text for 32890 is not reached from here.
    if (s.structtype == 2) return s.language == 1 ? "Activate MacroStr" : "Aktiviere Mak-Str";
    return s.language == 1 ? "Activate FE-Str" : "Aktiviere FE-Str";
  }
  for (const MenuPopup& p : menu)
    for (const MenuItem& i : p.items)
      if (i.id == id) return i.text;
  // Ids that have a rule but no place in the menu, such as 32811, end here with an empty text.
  return {};
}

// The disabling conditions are not looked at here; whether the item may run now has to be asked of
// menuitemenabled.
int32_t menucommand(int32_t id) {
  const auto it = rules.find(id);
  return it == rules.end() ? kMenuNothing : it->second.command;
}

CustomerKeywords readcustomerkeywords(const std::string& path) {
  CustomerKeywords k;
  InputFile file;
  // A file that cannot be opened leaves all three flags false, so the customer items stay hidden.
  if (file.open(path) != FileResult::ok) return k;
  std::FILE* f = file.stream();
  // Pieces of at most 119 characters, as the file was always read; a keyword split
  // between two pieces is not found.
  char piece[120];
  // Flags are set and never cleared, so the keywords may stand anywhere in the file and in any
  // order, even several in one line.
  while (std::fgets(piece, sizeof piece, f)) {
    // Only the two spellings count, so "Yuk" is not found; a match inside a longer word such as
    // "YUK2" is enough.
    if (std::strstr(piece, "YUK") || std::strstr(piece, "yuk")) k.yuk = true;
    if (std::strstr(piece, "QORT-KVL") || std::strstr(piece, "qort-kvl")) k.kvl = true;
    if (std::strstr(piece, "BREVAN-POWER") || std::strstr(piece, "brevan-power")) k.brevan = true;
  }
  return k;
}

bool menuitemshown(int32_t id, const CustomerKeywords& k) {
  switch (id) {
    case 32898:
    case 32899: return k.yuk;
    case 32916:
    case 32917:
    case 32918:
    case 32919: return k.kvl;
    case 32920: return k.brevan;
    default: return true;
  }
}

// Menu ids double as string-table ids. A text "Load a file\nLoad" gives "Load a file"; a text
// without a line feed is returned whole.
std::string menuitemprompt(int32_t id) {
  std::string t = loadtext(id);
  const size_t lf = t.find('\n');
  if (lf != std::string::npos) t.resize(lf);
  return t;
}

}  // namespace mfc
