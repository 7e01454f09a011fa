// The page Pattern (322) of the division sheet (division.h): pattern, counts and ratios of
// the selected macro elements, the third direction of solids, and pattern-ID changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/services.h"
#include "cpprout/subdivision/division.h"
#include "cpprout/subdivision/patternrules.h"
#include "platform/dialogs.h"

namespace {

// Assigns division patterns, edge counts and ratios to the selected macro elements, sets the
// layers of solids or exchanges pattern IDs. The page fields are filled from the controls, from a
// picked element or from a journal line, and apply() carries them into the subdivision records
// according to mode: 0 assigns a pattern, 1 sets layers, 2 changes IDs. Records hold a pattern ID
// times 100 and ratios times 1000, so reading and writing must scale alike. The records must be
// allocated before they are accessed.
CmdDivision& cmd() { return *divisioncmd; }

// These are the IDs offered in the combo box; they are not a limit, since apply() takes other
// numbers from 0 to 999 on to its further tests.
constexpr int32_t kPatternIds[19] = {30,  40,  142, 101, 102, 104, 105, 121, 122, 123,
                                     124, 125, 126, 133, 134, 135, 136, 150, 152};
constexpr size_t kCountsText = 79;
constexpr size_t kRatiosText = 29;

// Corners of a polygon row (types 105 and 400): the first node plus every entry that is
// not negative from word 5 on, up to a 0, the first node again, or the end of the row.
int32_t polygoncorners(const int32_t* row, int32_t rowwidth) {
  int32_t k = 1;
  // With 7, 12, -3, 9, 0 from word 4 on, the count starts at 1 for node 7, rises for 12, skips -3,
  // rises for 9 and stops at 0, giving 3.
  for (int32_t w = 5; w < rowwidth; ++w) {
    if (row[w] == 0 || row[w] == row[4]) break;
    if (row[w] > 0) ++k;
  }
  return k;
}

}  // namespace

void DivisionPagePattern::activate() {
  cmd().currentpage = 322;
  if (replaystate == 0 && cmd().runmode == 0) clearmacroselection(elemcount);
  // The fields are reset only when the page is opened interactively; showvalues() then brings the
  // controls into line with them.
  if (replaystate == 0) {
    pattern = reserved = m = 0;
    q = 0.0f;
    mode = oldid = newid = 0;
    counts.clear();
    ratios.clear();
    showvalues();
  }
}

void DivisionPagePattern::showvalues() {
  if (patterncombo == nullptr) return;
  fillcombonumbers(patterncombo, kPatternIds, 19);
  setctlint(patterncombo, pattern);
  setctltext(countsedit, counts.c_str());
  setctltext(ratiosedit, ratios.c_str());
  setctlint(medit, m);
  setctlfloat(qedit, q);
  setchecks(moderadios, 3, 0);
  setctlcheck(moderadios[std::clamp(mode, 0, 2)], 1);
  setctlint(oldedit, oldid);
  setctlint(newedit, newid);
}

void DivisionPagePattern::readcontrols() {
  if (replaystate != 0 || patterncombo == nullptr) return;
  pattern = getctlint(patterncombo);
  counts = getctlnumbers(countsedit, static_cast<int32_t>(kCountsText) + 1);
  ratios = getctlnumbers(ratiosedit, static_cast<int32_t>(kRatiosText) + 1);
  m = getctlint(medit);
  q = getctlfloat(qedit);
  mode = getradioindex(moderadios, 3);
  oldid = getctlint(oldedit);
  newid = getctlint(newedit);
}

void DivisionPagePattern::apply() {
  readcontrols();
  if (requirepageselection() == 0) return;
  // Both arrays start at zero, so counts and ratios missing from the text are passed on as 0.
  int32_t n[40] = {};
  float g[5] = {};
  parseints(counts.c_str(), n, 40);
  parsefloats(ratios.c_str(), g, 5);
  // Counts are never negative; ratios go into the records as thousandths, pattern IDs as
  // hundredths of the code.
  for (int32_t v : n)
    if (v < 0) {
      refuse(63709);
      return;
    }
  // The upper limit keeps the stored value within 32 bits: 1.0e6 times 1000 is 1,000,000,000,
  // below 2,147,483,647.
  for (float v : g)
    if (!std::isfinite(v) || v < 0.0f || v > 1.0e6f) {
      refuse(63709);
      return;
    }
  // The pattern is tested only in mode 0, because the other modes do not assign it. This and the
  // tests above come before the first access to the records.
  if (mode == 0 && (pattern < 0 || pattern > 999)) {
    refuse(63419, pattern);
    return;
  }
  StructureContainer& s = macrostruct;
  allocsubdivrecords();
  if (mode == 1) {
    // A ratio of zero, NaN or infinity becomes 1, meaning equal layers; the corrected m and q are
    // also what the journal line records.
    if (q == 0.0f || !std::isfinite(q)) q = 1.0f;
    if (m < 0) m = 0;
    m = std::min(m, kMaxEdgeCount);
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      // Layers are set only on selected elements whose type, word 1 of the row, is 60 or more; the
      // others are passed over silently.
      if (s.elemselect[static_cast<size_t>(e)] <= 0 || s.row(e)[1] < 60) continue;
      int32_t* r = s.subdivrecord(e);
      r[kRecLayers] = m;
      // A ratio of 1.5 is stored as 1500. The clamp comes before the cast, since converting a
      // float outside the integer's range is undefined.
      r[kRecLayerRatio] = static_cast<int32_t>(std::clamp(q * 1000.0f, -2.0e9f, 2.0e9f));
    }
  } else if (mode == 2 && (newid < 0 || newid > 999)) {
    refuse(63419, newid);
  } else if (mode == 2) {
    // The last two digits name the pattern family: 152 gives 52, which is one of the four meant
    // for polygons only.
    const int32_t sub = newid % 100;
    const bool polygononly = sub == 51 || sub == 52 || sub == 61 || sub == 62;
    for (int32_t e = 1; e <= s.elemcount; ++e) {
      if (s.elemselect[static_cast<size_t>(e)] <= 0) continue;
      const int32_t* row = s.row(e);
      const int32_t t = row[1];
      int32_t* r = s.subdivrecord(e);
      // An old ID of 0 matches every record; otherwise the stored code is reduced first, so 14200
      // matches 142.
      if (oldid != 0 && r[kRecPattern] / 100 != oldid) continue;
      if (polygononly && t < 100) continue;
      // Elements the new pattern does not fit are left unchanged. Types below 30 and the new ID
      // 150 skip this test.
      if (t >= 30 && newid != 150 && checkpatterncode(row[0], t, newid) != 0) continue;
      if (sub == 52 || sub == 62) {
        // The new counts are built in a separate array, because the old ones in the record are the
        // input; on failure the record stays untouched.
        int32_t out[10] = {};
        if (polygonpatterncounts(row, s.rowwidth, newid, r + 1, out) != 0) continue;
        std::copy(out, out + 10, r + 1);
      }
      r[kRecPattern] = newid * 100;
    }
  } else if (applypattern(n, g, pattern) < 0) {
    return;  // refused as a whole: nothing changed, no line
  }
  if (journalstate == JournalState::recording) {
    // Groups 1 to 6 are pattern, counts, layers, ratios, mode and the ID pair. Replay reads them
    // by these numbers, so both must be changed together.
    JournalFields fields("322 $m _1 ");
    (fields << pattern << reserved << "_2 ").list(intlist(counts)) << "_3 " << m << q << "_4 ";
    writejournalline(kDivisionCode, fields.list(floatlist(ratios)) << "_5 " << mode << "_6 " << oldid << newid);
  }
  if (replaystate == 0) clearmacroselection(elemcount);
}

void DivisionPagePattern::showelement() {
  if (replaystate != 0) return;
  StructureContainer& s = macrostruct;
  if (s.elemcount <= 0 || !s.hasrows()) return;
  const float* centres = elementcenters(s, 1);
  // Element numbers start at 1, hence the extra entry. All elements can be picked unless the
  // plotted flags cover the whole structure; then those flags decide.
  std::vector<int32_t> flags(static_cast<size_t>(s.elemcount) + 1, 1);
  const std::vector<int32_t>& p = plotparams.plotted;
  if (p.size() >= flags.size())
    for (int32_t e = 1; e <= s.elemcount; ++e) flags[static_cast<size_t>(e)] = p[static_cast<size_t>(e)];
  int32_t picked[2] = {};
  const int32_t n = pickpoints({.points = centres, .flags = flags.data(), .count = s.elemcount,
                                .results = picked, .capacity = 1, .mode = 14, .show = 1,
                                .erase = 1});
  pickmode = 0;
  pattern = 0;
  mode = 0;
  if (n <= 0) {
    showvalues();
    return;
  }
  const int32_t e = picked[0];
  if (e < 1 || e > s.elemcount) return;
  counts.clear();
  ratios.clear();
  int32_t* flagsel = elementflags(s);
  // The old selection is wiped, including the unused entry 0, so that the picked element is the
  // only one the next apply() works on.
  std::fill(flagsel, flagsel + s.elemcount + 1, 0);
  flagsel[e] = 1;
  // The "Apply" line carries no selection: journal this one so that a replay applies to
  // the same element.
  if (currentstruct == &s) journalselection(0);
  allocsubdivrecords();
  const int32_t* r = s.subdivrecord(e);
  const int32_t* row = s.row(e);
  const int32_t t = row[1];
  pattern = r[kRecPattern] / 100;
  char text[300] = {};
  if (t == 105) {
    // Type 105 keeps its counts directly in the record from word 1 on, and at most 10 are shown,
    // however many corners the row has.
    appendints(text, sizeof text, std::min(polygoncorners(row, s.rowwidth), 10), r + 1);
    counts = text;
  } else if (t == 400) {
    int32_t c[41] = {};
    // Type 400 holds its counts packed, so they are unpacked first; index 0 is not shown, which
    // leaves room for 40 counts.
    unpackedgecounts(r, c);
    appendints(text, sizeof text, std::min(polygoncorners(row, s.rowwidth), 40), c + 1);
    counts = text;
  } else {
    // The type decides how many counts are shown: one below 30, three for the thirties and
    // sixties, four for the rest.
    if (t < 30)
      std::snprintf(text, sizeof text, "%d", r[1]);
    else if (t / 10 == 3 || t / 10 == 6)
      std::snprintf(text, sizeof text, "%d %d %d", r[1], r[2], r[3]);
    else
      std::snprintf(text, sizeof text, "%d %d %d %d", r[1], r[2], r[3], r[4]);
    counts = text;
    if (pattern == 40 || pattern == 80) {
      float g1 = static_cast<float>(r[5]) / 1000.0f;
      float g2 = static_cast<float>(r[6]) / 1000.0f;
      // If just one ratio is set, the other is shown as 1: words 1500 and 0 give "1.50 1.00". With
      // both at 0 the text stays empty.
      if (g1 > 0 || g2 > 0) {
        if (g1 == 0) g1 = 1.0f;
        if (g2 == 0) g2 = 1.0f;
        std::snprintf(text, sizeof text, "%.2f %0.2f", static_cast<double>(g1), static_cast<double>(g2));
        ratios = text;
      }
    }
    const int32_t sub = pattern % 100;
    // Family 22 has its ratio in word 5, the others in word 6. A stored 1001 is 1.001, within
    // 0.002 of 1, and counts as no ratio; 2500 is shown as "2.50".
    float g = static_cast<float>(sub == 22 ? r[5] : r[6]) / 1000.0f;
    if (std::fabs(g - 1.0f) < 0.002f) g = 0.0f;
    if (sub >= 1 && sub <= 23 && g != 0.0f) {
      std::snprintf(text, sizeof text, "%.2f", static_cast<double>(g));
      ratios = text;
    }
  }
  m = 0;
  q = 1.0f;
  // Only types 50 to 99 show layers; a stored ratio of 0 means none was set and appears as 1.
  if (t >= 50 && t <= 99) {
    m = std::max(r[kRecLayers], 0);
    q = r[kRecLayerRatio] != 0 ? static_cast<float>(r[kRecLayerRatio]) / 1000.0f : 1.0f;
  }
  showvalues();
  writectlint(elemcount, 1);
}

void DivisionPagePattern::plot() {
  if (journalstate == JournalState::recording) writejournalline(kDivisionCode, "322 $p ");
  cmd().showpreview();
}

void DivisionPagePattern::replay(JournalRecord* record, int32_t show) {
  replaystate = record == nullptr ? 0 : show ? 2 : 1;
  activate();
  if (record == nullptr) return;
  beginreplay("Muster: Teilungsparameter fuer einzelne Elemente zuordnen",
              "Pattern: Assign subdivision data to individual elements", show, cmd().sheetwindow());
  // The whole line is read into the page's fields (cleared by the activation) before the
  // page acts; a group the line lacks leaves its field cleared, and a refused line changes
  // nothing. Counts beyond the 40th and ratios beyond the 5th are passed over by apply.
  JournalRecord& r = *record;
  // A "$p" line asks only for the preview and has no groups, so none are declared for it.
  if (r.action() != 'p') {
    r.group(1).values(pattern, reserved);
    r.group(2).list(counts, kCountsText, true);
    r.group(3).values(m, q);
    r.group(4).list(ratios, kRatiosText);
    r.group(5).values(mode);
    r.group(6).values(oldid, newid);
  }
  if (!r.read()) {
    replaystate = 0;
    return;
  }
  pagelinetaken();
  if (r.action() == 'p') {
    plot();
    replaystate = 0;
    return;
  }
  // An unknown mode is treated as 0, the assignment of a pattern.
  if (mode < 0 || mode > 2) mode = 0;
  if (show) {
    showvalues();
    writectlint(elemcount, countselected(macrostruct));
  }
  // With replaystate still set, apply() skips the controls and the clearing of the selection; that
  // is why it is reset only afterwards.
  apply();
  replaystate = 0;
}

void DivisionPagePattern::cancel() {
  if (replaystate == 0) cmd().close();
}

void DivisionPagePattern::selection(int32_t id) {
  cmd().selectiongroup(id, groupedit, elemcount, replaystate);
}

