#include "cpprout/selection/selectnode.h"

#include <algorithm>
#include <utility>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/criteria.h"
#include "cpprout/selection/nestedselection.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/selectionsets.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kTemplate = 175;

std::string readnumbers(NumberText c, size_t limit) {
  std::string t = getctlnumbers(c, 256);
  if (t.size() > limit) t.resize(limit);
  return t;
}

}  // namespace

template <class F>
int32_t CmdSelectnode::onpart(F service) {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return 0;
  part.resize(static_cast<size_t>(std::max(s->nodecount, 0)) + 1, 0);
  std::swap(s->nodeselect, part);
  service();
  std::swap(s->nodeselect, part);
  part.resize(static_cast<size_t>(std::max(nodecount, 0)) + 1, 0);
  const int32_t count = partcount();
  writectlint(partcounttext, count);
  return count;
}

int32_t CmdSelectnode::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  setdefaults();
  return 1;
}

int32_t CmdSelectnode::partcount() const {
  const int32_t n = std::min(nodecount, static_cast<int32_t>(part.size()) - 1);
  int32_t c = 0;
  for (int32_t i = 1; i <= n; ++i) c += part[i] > 0 ? 1 : 0;
  return c;
}

void CmdSelectnode::showcounts() {
  writectlint(partcounttext, partcount());
  writectlint(nodecounttext, currentstruct ? countselectednodes(*currentstruct) : 0);
  writectlint(elemcounttext, currentstruct ? countselected(*currentstruct) : 0);
}

void CmdSelectnode::setdefaults() {
  StructureContainer* s = currentstruct;
  nodecount = s ? std::max(s->nodecount, 0) : 0;
  if (nodecount == 0) return;
  // Opening the dialog empties the node selection.
  s->nodeselect.assign(static_cast<size_t>(std::max(s->nodecapacity, s->nodecount)) + 1, 0);
  combination = 1;
  idtext.clear();
  boxtext.clear();
  corner = base = top = 0;
  part.assign(static_cast<size_t>(nodecount) + 1, 0);
  for (platform::Control* r : combinationradios) setctlcheck(r, 0);
  setctlcheck(combinationradios[0], 1);
  setctlcheck(cornerbox, 0);
  setctlcheck(basebox, 0);
  setctlcheck(topbox, 0);
  showcounts();
}

void CmdSelectnode::readcontrols() {
  deletelists("m_temp", 1, 1);
  combination = 1;
  for (int k = 0; k < 4; ++k)
    if (getctlcheck(combinationradios[k])) {
      combination = k + 1;
      break;
    }
  corner = getctlcheck(cornerbox);
  base = getctlcheck(basebox);
  top = getctlcheck(topbox);
  if (idedit != nullptr) idtext = readnumbers(idedit, 19);
  if (boxedit != nullptr) boxtext = readnumbers(boxedit, 49);
}

void CmdSelectnode::clearpart() {
  std::fill(part.begin(), part.end(), 0);
  writectlint(partcounttext, 0);
}

void CmdSelectnode::partall() {
  onpart([] { return selectallnodes(currentstructtype); });
}

void CmdSelectnode::partidrange() {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return;
  readcontrols();
  marknodeidrange(*s, idtext, part);
  part.resize(static_cast<size_t>(nodecount) + 1, 0);
  writectlint(partcounttext, partcount());
  idtext.clear();
  setctltext(idedit, "");
}

void CmdSelectnode::partbox() {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return;
  readcontrols();
  std::vector<int32_t> marked;
  if (!marknodebox(*s, boxtext, marked)) {
    std::fill(part.begin(), part.end(), 0);
    return;
  }
  part = std::move(marked);
  part.resize(static_cast<size_t>(nodecount) + 1, 0);
  writectlint(partcounttext, partcount());
  boxtext.clear();
  setctltext(boxedit, "");
}

void CmdSelectnode::partpick() {
  clearpart();
  onpart([] { return picknodeselection(currentstructtype); });
}

void CmdSelectnode::partfromset(int32_t n) {
  clearpart();
  StructureContainer* s = currentstruct;
  if (s == nullptr) return;
  part.resize(static_cast<size_t>(std::max(s->nodecount, 0)) + 1, 0);
  recallselectionset(*s, 1, n, part.data());
  writectlint(partcounttext, partcount());
}

void CmdSelectnode::partelementnodes() {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return;
  readcontrols();
  markelementnodes(*s, corner, base, top, part);
  part.resize(static_cast<size_t>(nodecount) + 1, 0);
  writectlint(partcounttext, partcount());
}

void CmdSelectnode::editelements() {
  writectlint(elemcounttext, askselection(dialog.get(), currentstructtype));
  currentdialogcommand = this;
}

void CmdSelectnode::plotpart() {
  onpart([] {
    highlightnodeselection(currentstructtype);
    return 0;
  });
}

void CmdSelectnode::clearselection() {
  StructureContainer* s = currentstruct;
  if (s == nullptr) return;
  const int32_t n = std::min(nodecount, static_cast<int32_t>(s->nodeselect.size()) - 1);
  std::fill(s->nodeselect.begin(), s->nodeselect.begin() + std::max(n, -1) + 1, 0);
  writectlint(nodecounttext, countselectednodes(*s));
}

void CmdSelectnode::combine() {
  StructureContainer* s = currentstruct;
  if (s == nullptr || nodecount <= 0) return;
  if (std::none_of(part.begin() + std::min<size_t>(1, part.size()), part.end(), [](int32_t f) { return f > 0; })) return;
  readcontrols();
  if (!combineselection(s->nodeselect, part, nodecount, combination)) return;
  std::fill(part.begin(), part.end(), 0);
  showcounts();
}

void CmdSelectnode::plotselection() { highlightnodeselection(currentstructtype); }

void CmdSelectnode::savetoset(int32_t n) {
  combine();
  if (currentstruct == nullptr) return;
  saveselectionset(*currentstruct, 1, n);
  journalstoredset(1, n);
}

void CmdSelectnode::help() { showhelp(175); }

void CmdSelectnode::close() { closeselectioncommand(*this); }

CmdSelectnode::~CmdSelectnode() = default;

int32_t selectnode(const char* line, int32_t show) { return runselectioncommand(selectnodecmd, line, show); }

void selectnodenested(platform::Window* parent) { runnestedselection(selectnodecmd, parent, "Node selection", "KnotenAuswahl"); }

int32_t asknodeselection(platform::Window* parent, int32_t type) {
  StructureContainer& s = selectioncontainer(type);
  if (s.elemcount <= 0) return 0;
  selectnodenested(parent);
  const int32_t count = countselectednodes(s);
  journalselection(1);
  return count;
}
