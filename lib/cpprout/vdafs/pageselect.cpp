// The Select / Remove page of the VDAFS sheet (page 765, dialog 332): a part selection built
// by one of eight criteria, merged into the total selection (the selected word of every
// entity) by a combination; two stored selections; group, layer and colour IDs; markers
// and names of either selection; removal of the selected entities with their dependents.
// What reaches the total selection, the stored sets, the IDs, the removal and the picture is
// journalled; a part selection is written with the action that uses it, as the list of its
// members, however it was made (a pick, a name, a criterion).
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/namepick.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdapick.h"
#include "cpprout/vdafs/vdaplot.h"
#include "cpprout/vdafs/vdaselect.h"

namespace {

// The VDAFS kind of each kind button.
constexpr int32_t kKindOfButton[6] = {kVdaCurve, kVdaSurf, kVdaFace, kVdaPoint, kVdaPset, kVdaCircle};
// Member indices written on one physical line of a part list.
constexpr int32_t kMembersPerLine = 40;
// xmin, xmax, ymin, ymax, zmin, zmax: fewer are said as such (63731), more refused.
constexpr ListCount kLimitsField{"XYZ limits", 0, 6};

// " _3 <count> <indices>" of a part selection, continued on further lines as it grows.
JournalFields partfields(const std::vector<int32_t>& part) {
  std::vector<int32_t> members;
  for (size_t i = 1; i < part.size(); ++i)
    if (part[i] != 0) members.push_back(static_cast<int32_t>(i));
  JournalFields fields("_3 ");
  fields << static_cast<int32_t>(members.size());
  for (size_t k = 0; k < members.size(); ++k) {
    if (k % kMembersPerLine == 0) fields << "\n ";
    fields << members[k];
  }
  return fields;
}

// The part selection of a replayed line's "_3" list, its count and then as many members
// (the line's record held them so); false for a list that names no entity of the store.
bool readpart(const std::vector<int32_t>& list, std::vector<int32_t>& part) {
  const int32_t count = list.empty() ? -1 : list[0];
  if (count < 0 || count > vdastore.count || static_cast<int32_t>(list.size()) != count + 1) return false;
  part.assign(static_cast<size_t>(vdastore.count) + 1, 0);
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t index = list[static_cast<size_t>(k)];
    if (index < 1 || index > vdastore.count) return false;
    part[static_cast<size_t>(index)] = 1;
  }
  return true;
}

void journalselect(const JournalFields& fields) {
  if (journalstate == JournalState::recording)
    writejournalline(kVdafsCode, JournalFields() << kVdafsPageSelect << "_1 " << fields);
}

}  // namespace

bool VdafsPageSelect::nodata() {
  if (vdastore.count > 0) return false;
  msgid(63742);
  return true;
}

void VdafsPageSelect::close() {
  discardpart();
  if (vdafscmd) vdafscmd->close();
}

void VdafsPageSelect::readcontrols() {
  kindindex = std::max(getradioindex(kindradios, 6), 0);
  combination = std::max(getradioindex(combinationradios, 4), 0);
  target = std::max(getradioindex(assignradios, 3), 0);
  shownames = getctlcheck(namescheck);
  groupvalue = getctlint(groupedit);
  assignvalue = getctlint(valueedit);
  layervalue = getctlint(layeredit);
  limits = getctlnumbers(limitsedit, 80);
}

void VdafsPageSelect::fillcontrols() {
  for (int32_t k = 0; k < 6; ++k) setctlcheck(kindradios[k], k == kindindex ? 1 : 0);
  for (int32_t k = 0; k < 4; ++k) setctlcheck(combinationradios[k], k == combination ? 1 : 0);
  for (int32_t k = 0; k < 3; ++k) setctlcheck(assignradios[k], k == target ? 1 : 0);
  setctlcheck(namescheck, shownames);
  setctlint(groupedit, groupvalue);
  setctlint(layeredit, layervalue);
  setctlint(valueedit, assignvalue);
  setctltext(limitsedit, limits.c_str());
  writectlint(parttext, 0);
  showtotal();
}

void VdafsPageSelect::showtotal(bool positive) { writectlint(totaltext, vdaselectedcount(positive)); }

void VdafsPageSelect::activate() {
  if (nodata()) return;
  showtotal(true);
  fillcontrols();
}

void VdafsPageSelect::deactivate() { discardpart(); }

void VdafsPageSelect::discardpart() {
  part.clear();
  partcount = 0;
}

void VdafsPageSelect::setpart(std::vector<int32_t> flags) {
  if (vdastore.count == 0) return;
  flags.resize(static_cast<size_t>(vdastore.count) + 1, 0);
  part = std::move(flags);
  partcount = vdapartcount(part);
  writectlint(parttext, partcount);
}

void VdafsPageSelect::newpart() {
  discardpart();
  writectlint(parttext, 0);
}

void VdafsPageSelect::all() {
  if (nodata()) return;
  setpart(vdapartselection(kVdaPartAll, 0));
}

void VdafsPageSelect::bykind() {
  readcontrols();
  setpart(vdapartselection(kVdaPartKind, kKindOfButton[kindindex]));
}

void VdafsPageSelect::graphically() {
  readcontrols();
  if (nodata()) return;
  std::vector<int32_t> flags(static_cast<size_t>(vdastore.count) + 1, 0);
  pickvdagraphically(flags.data(), kKindOfButton[kindindex]);
  setpart(std::move(flags));
}

void VdafsPageSelect::bylimits() {
  readcontrols();
  float values[6] = {};
  if (!listcount(limits, kLimitsField)) return;
  if (parsefloats(limits.c_str(), values, 6) < 6) {
    msgid(63731);
    return;
  }
  setpart(vdapartbylimits(values));
}

void VdafsPageSelect::bygroup() {
  readcontrols();
  setpart(vdapartselection(kVdaPartGroup, groupvalue));
}

void VdafsPageSelect::bylayer() {
  readcontrols();
  setpart(vdapartselection(kVdaPartLayer, layervalue));
}

void VdafsPageSelect::byname() {
  if (nodata()) return;
  std::vector<int32_t> flags(static_cast<size_t>(vdastore.count) + 1, 0);
  pickvdabyname(flags.data(), 0);
  setpart(std::move(flags));
}

void VdafsPageSelect::fromset(int32_t n) { setpart(vdapartselection(n == 2 ? kVdaPartSet2 : kVdaPartSet1, 0)); }

void VdafsPageSelect::namelist() { showvdanamelist(0); }

void VdafsPageSelect::plotpart() {
  readcontrols();
  if (nodata() || part.empty()) return;
  plotvdanames(kVdaNameList, 3, 2, kVdaNamesFlags, part.data(), shownames, 0);
  journalselect(JournalFields("6 _2 ") << shownames << partfields(part));
}

void VdafsPageSelect::newtotal() {
  clearvdaselection();
  writectlint(totaltext, 0);
  journalselect("2 ");
}

void VdafsPageSelect::applycombination() {
  readcontrols();
  if (nodata()) return;
  combinevdaselection(part, combination);
  journalselect(JournalFields("1 _2 ") << combination << partfields(part));
  showtotal();
  discardpart();
  writectlint(parttext, 0);
}

void VdafsPageSelect::plottotal() {
  readcontrols();
  if (nodata()) return;
  plotvdanames(kVdaNameList, 3, 2, kVdaNamesSelected, nullptr, shownames, 0);
  journalselect(JournalFields("7 _2 ") << shownames);
}

void VdafsPageSelect::storeset(int32_t n) {
  storevdaselection(n == 2 ? 2 : 1);
  journalselect(JournalFields("3 _2 ") << (n == 2 ? 2 : 1));
}

void VdafsPageSelect::assign() {
  readcontrols();
  assignvdaids(target, assignvalue);
  journalselect(JournalFields("4 _2 ") << target << assignvalue);
}

void VdafsPageSelect::remove(int32_t replayed) {
  const std::string counts = preparevdaremoval();
  if (!counts.empty()) {
    char text[400];
    std::snprintf(text, sizeof text, loadtext(63743).c_str(), counts.c_str());
    // A replayed line carries the answer; a declined removal still marked the dependents.
    const bool yes = replayed >= 0 ? replayed == 1 : confirmedtext(text);
    journalselect(JournalFields("5 _2 ") << (yes ? 1 : 0));
    if (yes) removevdaselected();
  }
  discardpart();
  writectlint(parttext, 0);
  showtotal();
}

void VdafsPageSelect::replay(JournalRecord& r, int32_t show, const VdafsBegin& begin) {
  // The line is read whole first: the action and what it holds - the combination and the
  // part (1), the set (3), the target and its value (4), the answer (5), show names and
  // the part (6), show names (7). A line without an action only activates the page, as a
  // line of the page always did.
  const char* line = r.line();
  const int32_t named = vdafslineaction(r);
  int32_t page = 0, action = 0, a = 0, b = 0;
  std::vector<int32_t> list;  // the part's count and members
  r.group(0).values(page);
  r.group(1).values(action).field("action");
  if (named == 4) r.group(2).values(a, b).field("target, value").required();
  else if (named == 1 || named == 3 || named == 5 || named == 6 || named == 7) r.group(2).values(a).required();
  // The part: its count, then as many members as it says (a count of no part of the store
  // names none, refused below).
  int32_t members = -1;
  if ((named == 1 || named == 6) && r.peek(3, 0, members) && members >= 0 && members <= vdastore.count)
    r.group(3).ints(list, members + 1, members + 1).field("count, part members").required();
  else if (named == 1 || named == 6)
    r.group(3).ints(list, 1, vdastore.count + 1).field("count, part members").required();
  if (!r.read()) return;
  // The values are checked against the store before anything changes.
  std::vector<int32_t> chosen;
  bool ok = !r.has(1) || vdastore.count > 0;
  if (ok && r.has(1)) {
    switch (action) {
      case 1: ok = a >= 0 && a <= 3 && readpart(list, chosen); break;
      case 2:
      case 7: break;
      case 3: ok = a == 1 || a == 2; break;
      case 4: ok = a >= 0 && a <= 2; break;
      case 5: ok = a == 0 || a == 1; break;
      case 6: ok = readpart(list, chosen); break;
      default: ok = false; break;
    }
  }
  if (!ok) {
    if (!journalrefused(line)) reportfailure(64943, line);
    return;
  }
  begin();
  if (!r.has(1)) return;
  beginreplay("VDAFS-Auswahl: Auswaehlen / Entfernen", "VDAFS-Selection: Select / Remove", show,
              vdafscmd->sheetwindow());
  switch (action) {
    case 1:
      part = std::move(chosen);
      combinevdaselection(part, a);
      discardpart();
      break;
    case 2: clearvdaselection(); break;
    case 3: storevdaselection(a); break;
    case 4: assignvdaids(a, b); break;
    case 5: remove(a); break;
    case 6:
      part = std::move(chosen);
      plotvdanames(kVdaNameList, 3, 2, kVdaNamesFlags, part.data(), a != 0 ? 1 : 0, 0);
      discardpart();
      break;
    default: plotvdanames(kVdaNameList, 3, 2, kVdaNamesSelected, nullptr, a != 0 ? 1 : 0, 0); break;
  }
  if (show) fillcontrols();
}

void VdafsPageSelect::shownumber() { reportvdacounts(); }

void VdafsPageSelect::help() { showhelp(332); }
