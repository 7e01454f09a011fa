/*
 * Draws one kind of load assignment into the graphics, either from a dialog or from a recorded
 * journal line. Both ways meet in plot(), which works on the object's fields: interactively these
 * are read from the controls first, in a replay run() sets them from the line. The element
 * selection is kept as a copy in the object and written back to the structure before drawing, so
 * the plot follows the dialog's selection and not what the flags hold by then. The free functions
 * filter the 1-based load tables by load set and index range, and they serve both the plots and
 * the choices of the index list.
 */
#include "cpprout/loads/plotloads.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/view.h"
#include "cpprout/loads/elast.h"
#include "cpprout/loads/loadplots.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/nodeloads.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kCode = 48;
constexpr int32_t kTemplate = 165;
// One more than the 11 characters an index text may have, which is why the replay passes
// kIndexSize - 1.
constexpr int32_t kIndexSize = 12;
// One index, or a range as two numbers; none plots every index.
constexpr ListCount kIndexField{"Index", 0, 2};

// The range of an index text: first and last (the first again when no second is given);
// all records when the text is empty.
void indexrange(const std::string& text, int32_t& first, int32_t& last) {
  int32_t v[2] = {0, 0};
  if (parseints(text.c_str(), v, 2) == 0) {
    // The upper end only has to exceed any table, for the loops that use the range also stop at
    // the table's own count.
    first = 1;
    last = 1 << 30;
    return;
  }
  first = v[0];
  // A second number of 0 counts as not given: "5" and "5 0" both give 5 to 5, while "5 9" gives 5
  // to 9.
  last = v[1] == 0 ? v[0] : v[1];
}

// A record whose load set is 0 never matches, not even when all sets are wanted (0 or less). With
// wanted 3 only set 3 passes; with wanted 0 sets 1, 2 and 3 all do.
bool matches(int32_t set, int32_t wanted) { return set != 0 && (wanted <= 0 || set == wanted); }

}  // namespace

CmdPlotloads::CmdPlotloads() = default;
CmdPlotloads::~CmdPlotloads() = default;

int32_t plotloads(const char* line, int32_t show) {
  ensurecommand(plotloadscmd);
  return plotloadscmd->run(line, show);
}

platform::Dialog* CmdPlotloads::dialogwindow() const { return dialog.get(); }

void plotdistributedforces(int32_t loadset, float vectorlength, int32_t colour, int32_t superimpose,
                           int32_t annotate, int32_t digits, const char* indextext) {
  int32_t first = 0, last = 0;
  indexrange(indextext ? indextext : "", first, last);
  // These lists have names of their own that plot() does not erase, so the erase for this kind
  // happens here, once before the loop and not per record.
  if (!superimpose) {
    const char* names[2] = {"m_fload1", "m_fload2"};
    deletelistnames(names, 2, 0);
    deletelistsprefix("m_fload1", 1, 0);
    deletelistsprefix("m_fload2", 1, 0);
  }
  const ElementLoadTable& t = elemloadtab;
  // Records start at 1, and the smaller of count and capacity bounds the loop so that it stays
  // inside the table whichever is lower.
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r) {
    const ElementLoad& rec = t.records[r];
    if (rec[11] == 0 || rec[12] <= 0 || !matches(rec[0], loadset) || r < first || r > last) continue;
    // Digits of -1 stand for no labels, the same convention as for the node loads in plot().
    plotloadforces(r, r, vectorlength, colour, 1, annotate ? digits : -1);
  }
  redraw();
}

// Gives the common scale for a set of node-load vectors. A record with components 3, 4, 0 has
// length 5; the result is the largest such length, or 0 when nothing matches or all lengths are
// zero. Records of length zero are still listed, so a result of 0 does not mean that records is
// empty.
float nodeloadrangelargest(int32_t loadset, int32_t first, int32_t last, std::vector<int32_t>& records) {
  records.clear();
  float largest = 0;
  const NodeLoadTable& t = nodeloadtab;
  for (int32_t r = std::max(first, 1); r <= std::min({last, t.count, t.capacity}); ++r) {
    if (!matches(t.records[r][0], loadset) || t.records[r][1] <= 0) continue;
    records.push_back(r);
    const auto& v = t.values[r];
    largest = std::max(largest, std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
  }
  return largest;
}

std::vector<int32_t> plotindexchoices(int32_t kind, int32_t loadset) {
  // The leading 0 is there for any kind, so kinds without a case below return a list of just that
  // entry.
  std::vector<int32_t> out{0};
  const ElementLoadTable& el = elemloadtab;
  const CrossSectionTable& cs = crosssectiontab;
  const int32_t elcount = std::min(el.count, el.capacity), cscount = std::min(cs.count, cs.capacity);
  switch (kind) {
    case 0:
      for (int32_t r = 1; r <= std::min(nodeloadtab.count, nodeloadtab.capacity); ++r)
        if (matches(nodeloadtab.records[r][0], loadset)) out.push_back(r);
      break;
    case 2:
    case 6:
      for (int32_t r = 1; r <= elcount; ++r) {
        const int32_t k = el.records[r][11];
        // Kinds 2 and 6 split the same table by column 11: 0 goes to the ID plot, 1 and 2 to the
        // distributed forces.
        if ((kind == 2 ? k == 0 : k == 1 || k == 2) && matches(el.records[r][0], loadset)) out.push_back(r);
      }
      break;
    case 3:
    case 7:
    case 8:
      for (int32_t r = 1; r <= cscount; ++r) {
        const CrossSection& rec = cs.records[r];
        // A section with column 2 exactly 1000 passes both tests and is offered for kinds 7 and 8
        // alike. The load set plays no part for sections, nor for the restrictions below.
        if (rec[0] == 0 || (kind == 7 && rec[2] > 1000) || (kind == 8 && rec[2] < 1000)) continue;
        // Sections are offered by the number in their column 0, whereas the other kinds offer the
        // record's position in the table.
        out.push_back(rec[0]);
      }
      break;
    case 4:
    case 5:
      for (int32_t r = 1; r <= std::min(restrictiontab.count, restrictiontab.capacity); ++r)
        if (restrictiontab.records[r][6] > 0) out.push_back(r);
      break;
    case 9:
      for (int32_t r = 1; r <= elcount; ++r)
        if (el.records[r][15] >= 10 && el.records[r][15] <= 14 && matches(el.records[r][0], loadset)) out.push_back(r);
      break;
    default: break;
  }
  return out;
}

// Sets the starting state for a dialog or a replay. Load set, superimpose and index range start
// afresh; length and colour get defaults only when they are 0, and kind, labels and digits are
// left alone, so these carry over from the previous use.
void CmdPlotloads::prepare() {
  loadset = 0;
  if (vectorlength == 0) vectorlength = 1.0f;
  if (colour == 0) colour = 2;
  superimpose = 0;
  indextext.clear();
  // Every element of the current structure, kept for the plots of this dialog.
  if (currentstruct != nullptr) {
    StructureContainer& s = *currentstruct;
    int32_t* flags = elementflags(s);
    for (int32_t e = 1; e <= s.elemcount; ++e) flags[e] = 1;
  }
  // Must follow the loop above, since it copies the flags just set, and precede writecontrols(),
  // which shows their count.
  keepselection();
  writecontrols();
}

int32_t CmdPlotloads::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  // Set before prepare() and plot(), because readcontrols() and close() test it to leave the
  // replayed values and the picture alone.
  runmode = commandrunmode(line, show);
  prepare();
  if (line == nullptr) return 0;
  beginreplay("LastPlot: Lastzuordnungen plotten", "LoadPlot: Plot load assignments", show, dialogwindow());
  // The index range and the labels follow in lines written since they are recorded; an
  // older line (five values, no range) plots every index without labels.
  int32_t v[3] = {plotkind, loadset, colour};
  int32_t more[3] = {superimpose, 0, 0};
  float length = vectorlength;
  std::string range;
  JournalRecord r(line);
  // The order of the values must stay the one plot() writes, or recorded lines would be read into
  // the wrong fields.
  r.group(1).values(v[0], v[1], v[2], more[0], length, more[1], more[2]).orfirst(5).required();
  r.group(2).list(range, kIndexSize - 1, kIndexField).field(kIndexField.field);
  if (!r.read()) {
    // refused as it was read
  } else if (r.action() != 0) {
    refuseunreadable(line);
  } else {
    // A kind outside the range is brought to its nearest end: 15 becomes 11, which plot() draws as
    // node loads.
    plotkind = std::clamp(v[0], 0, 11);
    loadset = v[1];
    colour = v[2];
    superimpose = more[0];
    vectorlength = length;
    annotate = more[1];
    digits = more[2];
    indextext = range;
    if (show) writecontrols();
    plot();
  }
  close();
  runmode = 0;
  return 0;
}

void CmdPlotloads::readcontrols() {
  // In a replay the fields come from the journal line, and reading the controls would overwrite
  // them.
  if (runmode != 0) return;
  loadset = getctlint(loadsetcombo);
  indextext = controlnumbers(indexcombo, kIndexSize);
  vectorlength = getctlfloat(lengthedit);
  colour = getctlint(colouredit);
  superimpose = getctlcheck(superimposecheck);
  annotate = getctlcheck(annotatecheck);
  digits = getctlint(digitsedit);
  // Kind 0 stands when no existing radio button is checked.
  plotkind = 0;
  for (int32_t k = 0; k < 12; ++k)
    if (kindradios[k] != nullptr && getctlcheck(kindradios[k])) plotkind = k;
}

void CmdPlotloads::writecontrols() {
  const std::vector<int32_t> sets = loadsetids();
  fillcombonumbers(loadsetcombo, sets.data(), static_cast<int32_t>(sets.size()));
  setctlint(loadsetcombo, loadset);
  setctltext(indexcombo, indextext.c_str());
  setctlfloat(lengthedit, vectorlength);
  setctlint(colouredit, colour);
  setctlcheck(superimposecheck, superimpose);
  setctlcheck(annotatecheck, annotate);
  setctlint(digitsedit, digits);
  for (int32_t k = 0; k < 12; ++k) setctlcheck(kindradios[k], k == plotkind ? 1 : 0);
  // Slot 0 of the kept flags belongs to no element, so counting starts at the second entry; the
  // test of keptcount keeps that start valid when nothing is kept.
  writectlint(countlabel, keptcount > 0 ? static_cast<int32_t>(std::count_if(kept.begin() + 1, kept.end(), [](int32_t f) { return f > 0; })) : 0);
}

void CmdPlotloads::keepselection() {
  kept.clear();
  keptcount = 0;
  if (currentstruct == nullptr || !currentstruct->hasrows()) return;
  StructureContainer& s = *currentstruct;
  const int32_t* flags = elementflags(s);
  // Elements are numbered from 1, so elemcount + 1 flags are copied, the unused slot 0 included.
  // The count stored next to them lets plot() notice that the structure has changed size.
  kept.assign(flags, flags + s.elemcount + 1);
  keptcount = s.elemcount;
}

void CmdPlotloads::fillindexlist() {
  // The controls are read first so that the choices suit the kind and load set now shown, and so
  // that the typed range can be put back after the refill.
  readcontrols();
  const std::vector<int32_t> choices = plotindexchoices(plotkind, loadset);
  fillcombonumbers(indexcombo, choices.data(), static_cast<int32_t>(choices.size()));
  setctltext(indexcombo, indextext.c_str());
}

// Checks the input, restores the selection, erases, draws and then records. The early returns all
// come before the erase and the journal line, so a plot given up there changes no picture and
// records nothing.
void CmdPlotloads::plot() {
  if (postscriptmode) {
    msgid(63655);
    return;
  }
  readcontrols();
  if (!finitefields({vectorlength}, {indextext}) || !listcount(indextext, kIndexField)) return;
  int32_t first = 0, last = 0;
  indexrange(indextext, first, last);
  if (currentstruct == nullptr || !currentstruct->hasrows()) return;
  StructureContainer& s = *currentstruct;
  // Flags kept for another element count do not fit: with 12 kept and 10 elements now, the copy
  // below would write past the structure's flags. The selection then starts again with all
  // elements.
  if (kept.empty() || keptcount != s.elemcount) {
    int32_t* flags = elementflags(s);
    for (int32_t e = 1; e <= s.elemcount; ++e) flags[e] = 1;
    keepselection();
  }
  int32_t* flags = elementflags(s);
  std::copy(kept.begin(), kept.end(), flags);
  bool all = true;
  for (int32_t e = 1; e <= s.elemcount && all; ++e) all = flags[e] > 0;
  // The restriction to selected elements is switched on only when at least one element is
  // unselected; only then are the nodes of the selected elements marked.
  const int32_t selectedonly = all ? 0 : 1;
  if (!all && selectnodesofelements(s) == 0) return;
  // The node loads of the range: none to draw leaves the picture as it was (the erase
  // below would take the earlier plots away without a line that says so).
  const bool nodeloads = plotkind < 2 || plotkind > 9;  // the kinds of the default branch
  std::vector<int32_t> records;
  const float largest = nodeloads ? nodeloadrangelargest(loadset, first, last, records) : 0.0f;
  // Also protects the division by largest in the default branch below.
  if (nodeloads && largest == 0) return;
  if (!superimpose) {
    const char* names[2] = {"m_loads", "m_nodedata"};
    deletelistnames(names, 2, 0);
    deletelistsprefix("m_loads", 1, 0);
    deletelistsprefix("m_nodedata", 1, 0);
    deletelistsprefix("m_num", 1, 1);
  }
  // A length of zero or less draws with 1, but the journal line keeps the value as entered, so a
  // replay falls back in the same way.
  const float length = vectorlength > 0 ? vectorlength : 1.0f;
  char range[32];
  std::snprintf(range, sizeof range, "%s", indextext.c_str());
  switch (plotkind) {
    case 2:
    case 3:
    case 7:
    case 8: plotrecordids(plotkind, colour, loadset, range); break;
    case 4:
    case 5:
      for (int32_t r = std::max(first, 1); r <= std::min({last, restrictiontab.count, restrictiontab.capacity}); ++r) {
        NodeLoadSetPlot p;
        // The range is drawn one record per call. The erase was done above for all of them, so
        // superimpose is passed as 1 and not as the user's setting.
        p.record = r;
        p.vectorlength = length;
        // Kind 4 gives 0 and kind 5 gives 1.
        p.components46 = plotkind - 4;
        p.colour = colour;
        p.superimpose = 1;
        p.table = 2;
        p.selectedonly = selectedonly;
        plotnodeloadset(p);
      }
      break;
    // This call gets the user's superimpose setting, because it erases its own lists.
    case 6: plotdistributedforces(loadset, length, colour, superimpose, annotate, digits, range); break;
    case 9: plotpressureloads(colour, loadset, range); break;
    default: {
      for (int32_t r : records) {
        NodeLoadSetPlot p;
        p.record = r;
        p.vectorlength = length;
        p.colour = colour;
        p.superimpose = 1;
        p.table = 1;
        p.selectedonly = selectedonly;
        // One factor for all records keeps the vectors comparable: with length 2 and a largest
        // load of 10 each is scaled by 0.2, so only the largest reaches the full length.
        p.commonfactor = length / largest;
        p.digits = annotate ? digits : -1;
        plotnodeloadset(p);
      }
      break;
    }
  }
  if (journalstate == JournalState::recording) {
    JournalFields fields("_1 ");
    fields << plotkind << loadset << colour << superimpose << vectorlength << annotate << digits << "_2 ";
    writejournalline(kCode, fields.list(intlist(indextext)));
  }
}

void CmdPlotloads::command(int32_t id) {
  switch (id) {
    case 1: plot(); return;
    case 2: close(); return;
    case 1274: showhelp(kTemplate); return;
    default: break;
  }
  if (runmode != 0) return;
  SelectionGroup g;
  g.ask = 1040;
  g.show = -1;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  const int32_t type = currentstructtype;
  // The kept copy is renewed only when the button reports success; otherwise the next plot still
  // uses the earlier selection.
  if (selectiongroupbutton(g, id, type, type, dialog.get(), this)) keepselection();
}

void CmdPlotloads::notify(int32_t id, int32_t code) {
  // The list is filled at the moment it drops down, so it reflects the tables, kind and load set
  // of that moment.
  if (id == 1856 && code == platform::notifydropdown && runmode == 0) fillindexlist();
}

void CmdPlotloads::close() {
  // During a replay nothing is deleted or closed, so the numbers and node data just drawn stay in
  // the picture.
  if (runmode != 0) return;
  const char* names[2] = {"m_num", "m_nodedata"};
  deletelistnames(names, 2, 0);
  deletelistsprefix("m_num", 1, 0);
  deletelistsprefix("m_nodedata", 1, 1);
  closecommanddialog(dialogwindow(), runmode, 1);
  // Without kept flags a later plot() starts from all elements, unless prepare() has kept a new
  // selection before.
  kept.clear();
  keptcount = 0;
}
