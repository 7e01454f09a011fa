// The Node <-> Element V page of the scalar-field sheet (page 367, dialog 226): how node
// values are gathered into element values and element values spread to the nodes (mean,
// smallest or largest value), the two fields computed again, and their ranges.
#include <algorithm>
#include <string>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/scalarplot.h"
#include "cpprout/post/sfpages.h"
#include "cpprout/post/state.h"

namespace {

constexpr int32_t kPage = 367;

// "smallest  largest" of entries 1 .. length; empty for an absent field.
void showfieldrange(platform::Control* ctl, const std::vector<float>& field, int32_t length) {
  const int32_t n = std::min(length, static_cast<int32_t>(field.size()) - 1);
  if (n < 1) {
    setctltext(ctl, "");
    return;
  }
  float v[2] = {1e20f, -1e20f};
  for (int32_t j = 1; j <= n; ++j) {
    v[0] = std::min(v[0], field[static_cast<size_t>(j)]);
    v[1] = std::max(v[1], field[static_cast<size_t>(j)]);
  }
  char buf[30];
  formatfloats(buf, sizeof buf, v, 2);
  setctltext(ctl, buf);
}

JournalFields modesfields(char action) {
  JournalFields fields;
  fields.action(action) << "_1 " << nodetoelemmode << elemtonodemode;
  return fields;
}

}  // namespace

ScalarPageNodeElement* CmdScalarfield::nodeelementpage() const {
  return dynamic_cast<ScalarPageNodeElement*>(page(367));
}

void ScalarPageNodeElement::fill() {
  if (!fecurrent()) return;
  writecontrols();
}

void ScalarPageNodeElement::readcontrols() {
  if (runmode != 0) return;
  nodetoelemmode = std::max(getradioindex(gatherbuttons, 3), 0);
  elemtonodemode = std::max(getradioindex(spreadbuttons, 3), 0);
}

void ScalarPageNodeElement::writecontrols() {
  for (int32_t k = 0; k < 3; ++k) {
    setctlcheck(gatherbuttons[k], k == nodetoelemmode ? 1 : 0);
    setctlcheck(spreadbuttons[k], k == elemtonodemode ? 1 : 0);
  }
  showranges();
}

void ScalarPageNodeElement::showranges() {
  showfieldrange(noderange, nodefield, nodefieldlength);
  showfieldrange(elemrange, elemfield, elemfieldlength);
}

void ScalarPageNodeElement::computeelements() {
  readcontrols();
  elemfield.clear();
  elemfieldlength = 0;
  elemscalarfield();
  writepageline(kPage, modesfields('e'));
  showranges();
}

void ScalarPageNodeElement::computenodes() {
  readcontrols();
  nodefield.clear();
  nodefieldlength = 0;
  nodescalarfield();
  writepageline(kPage, modesfields('k'));
  showranges();
}

void ScalarPageNodeElement::plot() {
  const PostKind* k = postkind(fieldkind);
  const bool elementbased = (k != nullptr && k->elementbased != 0) || (fieldkind >= 30 && fieldkind <= 33);
  // The field of the other side follows the one the results give.
  if (elementbased) computenodes();
  else computeelements();
  plotscalarfield();
  const int32_t kind = scalarstate.plotkind;
  if (kind != 8 && kind != 9) writepageline(kPage, "$p ");
}

void ScalarPageNodeElement::cancel() {
  if (runmode == 0 && scalarfieldcmd) scalarfieldcmd->close();
}

void ScalarPageNodeElement::help() { showhelp(226); }

void ScalarPageNodeElement::erase() { deletepostlists(); }

void ScalarPageNodeElement::replay(JournalRecord& r, int32_t show, const PageBegin& begin) {
  // The line is read whole first: "$e" and "$k" the gather and spread modes, "$p" nothing.
  const char* line = r.line();
  const char action = r.action();
  if (action != 'e' && action != 'k' && action != 'p') {
    refusepageline(line);
    return;
  }
  int32_t page = 0, gather = nodetoelemmode, spread = elemtonodemode;
  r.group(0).values(page);
  if (action == 'e' || action == 'k') r.group(1).values(gather, spread).field("gather, spread");
  if (!r.read()) return;
  if (gather < 0 || gather > 2 || spread < 0 || spread > 2) {
    refusepageline(line);
    return;
  }
  if (!begin()) return;
  runmode = show ? 2 : 1;
  fill();
  beginpagereplay("Elementwerte aus Knotenwerten berechnen und umgekehrt", "Get element data from node data", show);
  if (action == 'p') {
    plot();
    runmode = 0;
    return;
  }
  if (r.has(1)) {
    nodetoelemmode = gather;
    elemtonodemode = spread;
  }
  if (show) writecontrols();
  // As the buttons do, the field is made anew: a node field kept from before would not
  // follow the changed mode.
  if (action == 'e') computeelements();
  else computenodes();
  runmode = 0;
}
