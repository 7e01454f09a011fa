// The Individuals page of the scalar-field sheet (page 366, dialog 219): the field value of
// single nodes or elements picked in the graphics window, one list line per pick. What can
// be picked belongs to the page's own element subset, which starts as the FE element
// selection and is changed through the element selection dialog without changing the FE
// selection.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/services.h"

namespace {

constexpr int32_t kPage = 366;
constexpr int32_t kLines = 50;        // list lines of one pick
constexpr int32_t kJournalled = 15;   // picks a line carries
constexpr int32_t kReplayed = 20;     // values a replayed line may list

std::vector<int32_t> feselection() {
  StructureContainer& fe = festruct;
  const int32_t* flags = elementflags(fe);
  return std::vector<int32_t>(flags, flags + std::max(fe.elemcount, 0) + 1);
}

// The field of a mode (1 nodes, else elements), computed when absent; null without one.
const std::vector<float>* fieldofmode(int32_t mode, int32_t& length, bool compute) {
  if (mode > 1) {
    if (elemfield.empty() && compute) elemscalarfield();
    length = std::min(elemfieldlength, static_cast<int32_t>(elemfield.size()) - 1);
    return elemfield.empty() ? nullptr : &elemfield;
  }
  if (nodefield.empty() && compute) nodescalarfield();
  length = std::min(nodefieldlength, static_cast<int32_t>(nodefield.size()) - 1);
  return nodefield.empty() ? nullptr : &nodefield;
}

void showlines(platform::Control* list, const std::vector<std::string>& lines) {
  std::vector<const char*> texts;
  for (const std::string& l : lines) texts.push_back(l.c_str());
  setlistitems(list, texts.data(), static_cast<int32_t>(texts.size()));
}

}  // namespace

ScalarPageIndividuals* CmdScalarfield::individualspage() const {
  return dynamic_cast<ScalarPageIndividuals*>(page(366));
}

void ScalarPageIndividuals::fill() {
  if (!fecurrent() || runmode != 0) return;
  mode = 1;
  writecontrols();
  subset = feselection();
}

void ScalarPageIndividuals::readcontrols() {
  if (runmode == 0) {
    platform::Control* buttons[2] = {nodebutton, elembutton};
    mode = getradioindex(buttons, 2) + 1;
  }
}

void ScalarPageIndividuals::writecontrols() {
  StructureContainer& fe = festruct;
  setctlint(count, fe.elemcount > 0 ? countselected(fe) : 0);
  setctlcheck(nodebutton, mode <= 1 ? 1 : 0);
  setctlcheck(elembutton, mode > 1 ? 1 : 0);
}

bool ScalarPageIndividuals::pickbusy() {
  if (pickrunning == 0) return false;
  warnid(63561);
  return true;
}

void ScalarPageIndividuals::deactivate() {
  pickbusy();
  subset.clear();
}

void ScalarPageIndividuals::selectelements() {
  if (runmode != 0 || pickbusy()) return;
  if (subset.empty()) fill();
  const std::vector<int32_t> keep = feselection();
  setctlint(count, askselection(scalarsheetwindow(), currentstructtype));
  subset = feselection();
  std::copy(keep.begin(), keep.end(), elementflags(festruct));
  // The FE selection is put back; its line lets a replay put it back too.
  journalselection(0);
}

void ScalarPageIndividuals::pickvalues() {
  readcontrols();
  if (pickbusy()) return;
  if (subset.empty()) fill();
  int32_t length = 0;
  const std::vector<float>* field = fieldofmode(mode, length, true);
  if (field == nullptr) return;
  StructureContainer& fe = festruct;
  const bool elements = mode > 1;
  const int32_t n = elements ? fe.elemcount : fe.nodecount;
  const float* points = elements ? elementcenters(fe, 2) : fe.coords.data();
  if (points == nullptr || n <= 0) return;
  std::vector<int32_t> flags(static_cast<size_t>(n) + 1, 0);
  for (int32_t e = 1; e <= fe.elemcount && e < static_cast<int32_t>(subset.size()); ++e) {
    if (subset[static_cast<size_t>(e)] <= 0) continue;
    if (elements) {
      flags[static_cast<size_t>(e)] = 1;
      continue;
    }
    const int32_t* row = fe.row(e);
    for (int32_t w = 4; w < fe.rowwidth; ++w) {
      const int32_t j = std::abs(row[w]);
      if (j >= 1 && j <= n) flags[static_cast<size_t>(j)] = 1;
    }
  }
  if (std::none_of(flags.begin(), flags.end(), [](int32_t f) { return f > 0; })) return;
  std::vector<std::string> lines;
  std::vector<int32_t> picked;
  msgid(63434);
  for (bool first = true;; first = false) {
    showlines(list, lines);
    int32_t result[1] = {};
    pickrunning = 1;
    const int32_t got = pickpoints({.points = points, .flags = flags.data(), .count = n, .results = result,
                                    .capacity = 1, .mode = 14, .show = first ? 1 : 0});
    pickrunning = 0;
    if (got < 1 || static_cast<int32_t>(lines.size()) >= kLines) break;
    const int32_t i = std::abs(result[0]);
    if (i < 1 || i > n) continue;
    if (static_cast<int32_t>(picked.size()) < kJournalled) picked.push_back(i);
    char text[64];
    std::snprintf(text, sizeof text, "%d Sw = %14.4f", i,
                  static_cast<double>(i <= length ? (*field)[static_cast<size_t>(i)] : 0.0f));
    lines.push_back(text);
  }
  showlines(list, lines);
  pickmode = 0;
  deletelists("m_temp", 1, 1);
  JournalFields fields("$s _1 ");
  fields << mode << static_cast<int32_t>(picked.size()) << "_2 ";
  writepageline(kPage, fields.values(picked.data(), picked.size()));
}

void ScalarPageIndividuals::listvalues(int32_t n, const int32_t* indices) {
  if (n <= 0) return;
  int32_t length = 0;
  const std::vector<float>* field = fieldofmode(mode, length, false);
  if (field == nullptr) return;
  std::vector<std::string> lines;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = indices[k];
    char text[64];
    std::snprintf(text, sizeof text, "%4d Sw = %14.4f", i,
                  static_cast<double>(i >= 1 && i <= length ? (*field)[static_cast<size_t>(i)] : 0.0f));
    lines.push_back(text);
  }
  showlines(list, lines);
}

void ScalarPageIndividuals::cancel() {
  if (runmode != 0 || pickbusy()) return;
  subset.clear();
  if (scalarfieldcmd) scalarfieldcmd->close();
}

void ScalarPageIndividuals::help() { showhelp(219); }

void ScalarPageIndividuals::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: "$s", the mode and the count of picks, and as many picked
  // indices as the count says (at most kReplayed).
  const char* line = r.line();
  if (r.action() != 's') {
    refusepageline(line);
    return;
  }
  int32_t page = 0, m = mode, n = 0;
  std::vector<int32_t> indices;
  r.group(0).values(page);
  r.group(1).values(m, n).field("mode, count");
  r.group(2).ints(indices, 1, 1, 1, kReplayed).field("indices");
  if (!r.read()) return;
  const StructureContainer& fe = festruct;
  bool valid = (m == 1 || m == 2) && n >= 0;
  for (size_t k = 0; k < indices.size() && valid; ++k)
    valid = indices[k] >= 1 && indices[k] <= (m > 1 ? fe.elemcount : fe.nodecount);
  if (!valid) {
    refusepageline(line);
    return;
  }
  if (!begin()) return;
  runmode = show ? 2 : 1;
  fill();
  beginpagereplay("Einzelwerte: Scalar/Vektorverte in Einzelnen Knoten anzeigen",
                  "Individuals: Show scalar/vector data in individual nodes", show);
  if (show) writecontrols();
  mode = m;
  // As the pick did, the field of the mode is computed when absent.
  int32_t length = 0;
  fieldofmode(mode, length, true);
  listvalues(static_cast<int32_t>(indices.size()), indices.data());
  runmode = 0;
}
