/*
 * Gives selected beam elements their additional nodes: a third node for orientation and a fourth
 * and fifth as eccentricity nodes at the two ends. The kernels defbeamnodes and beamsegments work
 * on a structure without the dialog, one storing nodes in the element rows, the other producing
 * line segments to draw. CmdDefbeam feeds them either from dialog controls or from a journal line;
 * runmode tells which, and readcontrols leaves the members alone during a replay. Both ways end in
 * the same apply and plot. While a graphic pick runs, pickflag holds back Apply and closing.
 */
#include "cpprout/editing/defbeam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/selection/services.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kDefbeamCode = 15;
constexpr int32_t kTemplate = 262;
constexpr int32_t kHelpId = 262;
constexpr int32_t kBeam = 20;
// Words 4 and 5 of a beam row name its end nodes, word 6 the third node, words 7 and 8 the fourth
// and fifth. Word 8 exists only from a width of nine.
constexpr int32_t kWideRow = 9;  // words of a row with both eccentricity nodes
// The coordinates typed for a new node of each group.
constexpr ListCount kBeamPointFields[3] = {
    {"3. Node xyz", 0, 3}, {"4. Node xyz", 0, 3}, {"5. Node xyz", 0, 3}};


// Node entry w of row when it names a node of s, else 0.
int32_t beamnode(const StructureContainer& s, const int32_t* row, int32_t w) {
  // Narrow rows have no eccentricity words; answering 0 lets callers ask for words 7 and 8 at any
  // row width.
  if (w >= s.rowwidth) return 0;
  const int32_t v = std::abs(row[w]);
  return v >= 1 && v <= s.nodecount ? v : 0;
}

// Each segment takes six consecutive floats, start point then end point.
void addsegment(std::vector<float>& out, const float* a, const float* b) {
  out.insert(out.end(), a, a + 3);
  out.insert(out.end(), b, b + 3);
}
}  // namespace

// --- Kernels ------------------------------------------------------------------------------

int32_t missingbeamnode(const StructureContainer& s, const BeamNodes& b) {
  // Only groups in mode 2 use a typed number. 0 is accepted there and clears the entry in the
  // beams. The result counts groups from 1 so that 0 can mean that nothing is wrong; callers
  // subtract 1 to index the group.
  for (int32_t k = 0; k < 3; ++k)
    if (b.mode[k] == 2 && b.node[k] != 0 && (b.node[k] < 1 || b.node[k] > s.nodecount)) return k + 1;
  return 0;
}

// Mode 1 creates a node from typed coordinates, mode 2 takes an existing node number and mode 3
// leaves the entry as it is. The check for missing nodes comes first, so a refusal leaves the
// structure unchanged.
BeamResult defbeamnodes(int32_t type, const BeamNodes& b, int32_t& highestid) {
  BeamResult result;
  StructureContainer& s = structbytype(type);
  if (!s.hasrows()) return result;
  if (const int32_t k = missingbeamnode(s, b)) {
    result.refusal = 63426;
    result.refusalarg = b.node[k - 1];
    return result;
  }
  // What goes into words 6 to 8. It stays 0 for mode 1 with blank or unreadable text, which clears
  // that entry in the selected beams.
  int32_t store[3] = {};
  for (int32_t k = 0; k < 3; ++k) {
    if (b.mode[k] == 2) store[k] = b.node[k];
    if (b.mode[k] != 1 || trimmed(b.text[k]).empty()) continue;
    // Starts at zero so that missing numbers count as 0: "5 2" gives the point (5, 2, 0).
    float p[3] = {};
    if (parsefloats(b.text[k].c_str(), p, 3) == 0) continue;
    // Room is made before the count goes up, because the new node's coordinates and ID are written
    // at that position straight away.
    if (s.nodecount >= s.nodecapacity) reservestruct(type, 0, 1, s.rowwidth);
    const int32_t n = ++s.nodecount;
    std::copy(p, p + 3, s.editcoord(n));
    // The counter belongs to the caller and grows with each node, so two new nodes after a highest
    // ID of 40 get 41 and 42.
    s.nodeids[n] = ++highestid;
    store[k] = n;
    ++result.created;
  }
  // Rows are widened only when there is an eccentricity node to store, and before row pointers are
  // taken. Clearing entries in narrow rows needs no room: the width test in the loop skips words
  // that do not exist.
  if ((store[1] != 0 || store[2] != 0) && s.rowwidth < kWideRow) setrowwidth(type, kWideRow);
  const int32_t* flags = elementflags(s);
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t* r = s.editrow(e);
    // One node per group is shared by all selected beams; elements of other types in the selection
    // are passed over.
    if (flags[e] <= 0 || r[1] != kBeam) continue;
    for (int32_t k = 0; k < 3; ++k)
      if (b.mode[k] != 3 && 6 + k < s.rowwidth) r[6 + k] = store[k];
    ++result.changed;
  }
  return result;
}

// Works in two passes: the first finds the longest selected beam that has a third node, which sets
// one common arrow length, and the second builds the segments.
BeamSegments beamsegments(const StructureContainer& s, bool fromnode1) {
  BeamSegments out;
  if (!s.hasrows()) return out;
  const std::vector<int32_t>& flags = s.elemselect;
  const auto selectedbeam = [&](int32_t e) {
    // The selection array may be shorter than the element count; elements beyond its end count as
    // not selected.
    return e < static_cast<int32_t>(flags.size()) && flags[e] > 0 && s.row(e)[1] == kBeam;
  };
  double longest = 0;
  bool any = false;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    if (!selectedbeam(e) || !beamnode(s, r, 6) || !beamnode(s, r, 4) || !beamnode(s, r, 5)) continue;
    double l2 = 0;
    for (int c = 0; c < 3; ++c) {
      const double d = s.coord(beamnode(s, r, 5))[c] - s.coord(beamnode(s, r, 4))[c];
      l2 += d * d;
    }
    // Squared lengths are compared, so a single square root after the loop is enough.
    longest = std::max(longest, l2);
    any = true;
  }
  if (!any) longest = 1;
  // A third of the longest beam: if that is 6 long, each arrow from a beam middle is 2 long.
  const double arrow = std::sqrt(longest) / 3;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    if (!selectedbeam(e)) continue;
    const int32_t n1 = beamnode(s, r, 4), n2 = beamnode(s, r, 5), n3 = beamnode(s, r, 6);
    if (n1 && n2 && n3) {
      if (fromnode1) {
        addsegment(out.orientation, s.coord(n1), s.coord(n3));
      } else {
        // The arrow starts at the beam middle and points to the third node without reaching for
        // it. For ends (0,0,0) and (6,0,0), third node (3,0,5) and arrow length 2, it runs from
        // (3,0,0) to (3,0,2).
        float m[3], d[3];
        double d2 = 0;
        for (int c = 0; c < 3; ++c) {
          m[c] = s.coord(n1)[c] + 0.5f * (s.coord(n2)[c] - s.coord(n1)[c]);
          d[c] = s.coord(n3)[c] - m[c];
          d2 += double(d[c]) * d[c];
        }
        // A third node practically on the middle, closer than about 0.003, gives no usable
        // direction and would make the division below blow up, so no arrow is drawn.
        if (d2 >= 0.00001) {
          float tip[3];
          for (int c = 0; c < 3; ++c) tip[c] = static_cast<float>(m[c] + arrow * d[c] / std::sqrt(d2));
          addsegment(out.orientation, m, tip);
        }
      }
    }
    // Eccentricity lines join end 1 to the fourth node and end 2 to the fifth. They do not depend
    // on a third node being present.
    if (const int32_t n4 = beamnode(s, r, 7); n1 && n4) addsegment(out.eccentricity, s.coord(n1), s.coord(n4));
    if (const int32_t n5 = beamnode(s, r, 8); n2 && n5) addsegment(out.eccentricity, s.coord(n2), s.coord(n5));
  }
  return out;
}

// --- Command ------------------------------------------------------------------------------

CmdDefbeam::CmdDefbeam() = default;
CmdDefbeam::~CmdDefbeam() = default;

int32_t defbeam(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(defbeamcmd);
  return defbeamcmd->run(line, show);
}

int32_t CmdDefbeam::run(const char* line, int32_t show) {
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  if (line == nullptr && dialog) dialogrunning = 1;
  runmode = commandrunmode(line, show);
  // Resets the entries before a line is read, so a replay starts from defaults and not from what
  // an earlier run left.
  init();
  if (line == nullptr) return 1;
  JournalRecord r(line);
  if (r.action() == 'p') {
    beginreplay("Balken: Plot Zusatzknoten", "Beam: Plot additional nodes", show, dialogwindow());
    // Lines without "_1" (older files) plot from the middles, without superimposing.
    int32_t checks[2] = {};
    r.group(1).values(checks[0], checks[1]).field("Nodes 1 -> 3, Superimpose");
    if (r.read()) {
      node13 = checks[0] != 0 ? 1 : 0;
      superimpose = checks[1] != 0 ? 1 : 0;
      if (show) writecontrols();
      plot();
    }
  } else {
    beginreplay("Balken: Zusatzknoten fuer Balkenelemente", "Beam: Additional nodes for beam elements", show,
                dialogwindow());
    // The coordinates of a node count only in its mode xyz: Apply checks them.
    BeamNodes b;
    // Groups 1 and 2 carry the three modes and the three node numbers and must be present; groups
    // 3 to 5 hold the coordinate text of one node each.
    r.group(1).values(b.mode[0], b.mode[1], b.mode[2]).field("modes").required();
    r.group(2).values(b.node[0], b.node[1], b.node[2]).field("node numbers").required();
    for (int32_t k = 0; k < 3; ++k) r.group(3 + k).list(b.text[k], kBeamText);
    if (!r.read()) {
      // refused as it was read
    } else if (r.action() != 's' || std::any_of(std::begin(b.mode), std::end(b.mode), [](int32_t m) { return m < 1 || m > 3; })) {
      refuseunreadable(line);
    } else {
      // The members are replaced only after the whole line was read and its modes lie within 1 to
      // 3, so a refused line leaves them at their defaults.
      nodes = b;
      if (show) writecontrols();
      apply();
    }
  }
  // Back to interactive: from here on the buttons read the dialog again.
  runmode = 0;
  return 1;
}

void CmdDefbeam::init() {
  const StructureContainer& s = structbytype(currenttype());
  highestid = 0;
  // Looks up the highest ID in use, from which new nodes are numbered. The second bound guards
  // against an ID array shorter than the node count.
  for (int32_t v = 1; v <= s.nodecount && v < static_cast<int32_t>(s.nodeids.size()); ++v)
    highestid = std::max(highestid, s.nodeids[v]);
  node13 = superimpose = 0;
  nodes = BeamNodes{};
  writecontrols();
}

void CmdDefbeam::writecontrols() {
  for (int32_t k = 0; k < 3; ++k) {
    setchecks(moderadios[k], 3, 0);
    // Modes count from 1 and radio buttons from 0; the clamp keeps the index within 0 to 2
    // whatever the member holds.
    setctlcheck(moderadios[k][std::clamp(nodes.mode[k], 1, 3) - 1], 1);
    setctltext(coordedits[k], nodes.text[k].c_str());
    setctlint(nodeedits[k], nodes.node[k]);
  }
  setctlcheck(node13box, node13);
  setctlcheck(superimposebox, superimpose);
  if (currentstruct != nullptr) writectlint(countlabel, countselected(*currentstruct));
}

void CmdDefbeam::readcontrols() {
  // In a replay the members already hold the values of the journal line, and reading the controls
  // would overwrite them.
  if (runmode != 0) return;
  for (int32_t k = 0; k < 3; ++k) {
    // A negative radio index is raised to 0, so the mode stays within 1 to 3 and falls back to 1.
    nodes.mode[k] = std::max(getradioindex(moderadios[k], 3), 0) + 1;
    nodes.text[k] = getctlnumbers(coordedits[k], kBeamText + 1);
    nodes.node[k] = getctlint(nodeedits[k]);
  }
  node13 = getctlcheck(node13box) ? 1 : 0;
  superimpose = getctlcheck(superimposebox) ? 1 : 0;
}

void CmdDefbeam::apply() {
  if (runmode == 0 && pickflag) {
    warnid(63561);
    return;
  }
  readcontrols();
  // With all three groups left unchanged there is nothing to store, and no journal line is
  // written.
  if (nodes.mode[0] == 3 && nodes.mode[1] == 3 && nodes.mode[2] == 3) return;
  if (!finitefields({}, {nodes.text[0], nodes.text[1], nodes.text[2]})) return;
  // The coordinates of a new node: up to three numbers, a missing one 0.
  for (int32_t k = 0; k < 3; ++k)
    if (nodes.mode[k] == 1 && !listcount(nodes.text[k], kBeamPointFields[k])) return;
  const int32_t type = currenttype();
  // A node number that names no node is refused before anything is written or stored.
  if (const int32_t k = missingbeamnode(structbytype(type), nodes)) {
    // Leaves before init, so the typed entries stay in the dialog and can be corrected.
    refuse(63426, nodes.node[k - 1]);
    return;
  }
  // The line is made from what Apply read and written once the nodes are stored.
  JournalFields line("$s _1 ");
  line.values(nodes.mode, 3) << "_2 ";
  line.values(nodes.node, 3);
  // Coordinates are recorded only for groups in mode 1; the others get an empty list, so text left
  // over in an unused field does not reach the journal.
  for (int32_t k = 0; k < 3; ++k) line.group(3 + k).list(nodes.mode[k] == 1 ? floatlist(nodes.text[k]) : std::vector<float>());
  const BeamResult r = defbeamnodes(type, nodes, highestid);
  if (r.refusal != 0) refuse(r.refusal, r.refusalarg);
  else if (journalstate == JournalState::recording) writejournalline(kDefbeamCode, line);
  // Clears the entries for the next input and looks up the highest ID afresh.
  init();
}

void CmdDefbeam::plot() {
  readcontrols();
  // The two checks change the picture: the line carries them.
  if (journalstate == JournalState::recording)
    writejournalline(kDefbeamCode, JournalFields("$p _1 ") << node13 << superimpose);
  const StructureContainer& s = structbytype(currenttype());
  const BeamSegments segments = beamsegments(s, node13 != 0);
  // Superimposing raises the counter, so the new lists get names of their own, such as m_temp1_1
  // beside m_temp1_0, and earlier pictures stay. Otherwise all lists with these prefixes are
  // deleted and counting restarts at 0.
  if (superimpose) {
    ++plotcounter;
  } else {
    plotcounter = 0;
    deletelistsprefix("m_temp1", 1, 0);
    deletelistsprefix("m_temp2", 1, 1);
  }
  const auto draw = [this](const char* prefix, const std::vector<float>& points, int32_t count, int32_t colour) {
    char name[40];
    std::snprintf(name, sizeof name, "%s_%d", prefix, plotcounter);
    setlistname(name);
    setcolor(colour);
    plotsegments({.points = points.data(), .first = 1, .last = count, .markercolour = 0, .width = 1, .mode = 0});
  };
  draw("m_temp1", segments.orientation, segments.orientations(), 3);
  draw("m_temp2", segments.eccentricity, segments.eccentricities(), 4);
}

void CmdDefbeam::graphically(int32_t k) {
  if (runmode != 0 || k < 0 || k > 2) return;
  // Set only for the duration of the pick; meanwhile apply warns and close does nothing.
  pickflag = 1;
  const int32_t n = pickedcount(picknode(currenttype()));
  pickflag = 0;
  // A pick that yields no node leaves mode and number as they were.
  if (n < 1) return;
  // Fetches what was typed for the other groups first; done after the two assignments below, it
  // would overwrite the picked node with the old control contents.
  readcontrols();
  nodes.node[k] = n;
  nodes.mode[k] = 2;
  setctlint(nodeedits[k], n);
  setchecks(moderadios[k], 3, 0);
  // Button 1 stands for mode 2, so the dialog agrees with the members just set.
  setctlcheck(moderadios[k][1], 1);
}

void CmdDefbeam::selection(int32_t id) {
  if (runmode != 0) return;
  SelectionGroup g;
  g.ask = 1040;
  g.groups = 1321;
  g.groupedit = groupedit;
  g.countlabel = countlabel;
  // Identifiers that do not belong to the selection group are ignored.
  if (!isselectionbutton(g, id)) return;
  selectiongroupbutton(g, id, currenttype(), currenttype(), dialog.get(), this, &pickflag);
}

void CmdDefbeam::help() { showhelp(kHelpId); }

void CmdDefbeam::close() {
  // During a replay or a running pick the dialog stays as it is.
  if (runmode != 0 || pickflag) return;
  // The dialog keeps no place of its own: it opens where the dialogs open.
  if (dialog) dialog->hide();
  dialogrunning = 0;
}
