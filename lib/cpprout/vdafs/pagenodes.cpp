// The Node generation page of the VDAFS sheet (page 762, dialog 329): the active SURF, the
// nodes of its surface mesh in six generation modes (surfnodes.h), their undo and removal,
// a neighbour surface whose nodes can be taken over, and the meshes of neighbouring
// surfaces. Every action writes its journal line; the picks of a generation travel in its
// line (node pairs, neighbour nodes, placed parameters), so a replay makes the same nodes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/selection/pickloop.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/surfnodes.h"
#include "cpprout/vdafs/vdaeval.h"
#include "cpprout/vdafs/vdapick.h"
#include "cpprout/vdafs/vdaplot.h"

namespace {
// "# intermediate nodes" of "Divide bounding curve" below 0, and beyond what the curves take.
constexpr int32_t kCountNotPositive = 66174;
constexpr int32_t kCountTooDense = 66175;
// "# intermediate nodes" of "Between 2 SURF nodes" beyond what any two nodes take.
constexpr int32_t kCountTooDenseBetween = 66176;

constexpr int32_t kModes = 6;
constexpr int32_t kModeBetween = 2;
constexpr int32_t kModeNeighbour = 4;
constexpr int32_t kModeGraphical = 5;
// Values per physical journal line of a long list (the player joins continuation lines).
constexpr int32_t kValuesPerLine = 40;

// Integers as " v1 v2 ...", a line break before every kValuesPerLine-th.
// The values after the tag of group n, a continuation line after every kValuesPerLine.
template <typename T>
JournalFields grouplist(int32_t n, const std::vector<T>& values) {
  JournalFields out;
  out.group(n);
  for (size_t k = 0; k < values.size(); ++k) {
    if (k > 0 && k % kValuesPerLine == 0) out << "\n ";
    out << values[k];
  }
  return out;
}

// The most picks a line of a generation holds (a list of its own, on continuation lines).
constexpr int32_t kMostPicks = 1 << 20;

}  // namespace

bool VdafsPageNodes::refused(bool needactive, bool needidle) {
  if (vdastore.count == 0) {
    vdafsrefuse(63742);
    return true;
  }
  if (needactive && vdasurfat(vdastore.active) == nullptr) {
    vdafsrefuse(63732);
    return true;
  }
  if (needidle && vdafscmd->picking()) {
    vdafswarn(63561);
    return true;
  }
  return false;
}

void VdafsPageNodes::journal(int32_t action) {
  if (journalstate != JournalState::recording) return;
  writejournalline(kVdafsCode, JournalFields() << kVdafsPageNodes << "_1 " << action << "_2 " << vdastore.active << "_3 " << mode << count << colour << neighbour);
}

void VdafsPageNodes::close() {
  if (pickpending != 0) {
    vdafswarn(63561);
    return;
  }
  if (vdafscmd) vdafscmd->close();
}

void VdafsPageNodes::activate() {
  if (vdastore.count == 0) {
    msgid(63742);
    return;
  }
  setctltext(activetext, activesurfname().c_str());
  writecontrols();
}

void VdafsPageNodes::deactivate() {
  if (pickpending != 0) vdafswarn(63561);
}

void VdafsPageNodes::readcontrols() {
  if (playing()) return;
  count = getctlint(countedit);
  mode = std::max(getradioindex(moderadios, kModes), 0);
  colour = getctlint(colouredit);
  if (colour == 1) colour = drawcolour;
}

void VdafsPageNodes::writecontrols() {
  setctlint(countedit, count);
  setctlint(colouredit, colour);
  setchecks(moderadios, kModes, 0);
  if (mode >= 0 && mode < kModes) setctlcheck(moderadios[mode], 1);
}

void VdafsPageNodes::activatesurf(int32_t how) {
  if (refused(false, true)) return;
  ::activatesurf(how);
  setctltext(activetext, activesurfname().c_str());
  journal(1);
}

void VdafsPageNodes::generatenodes() {
  if (refused(false, true)) return;
  readcontrols();
  int32_t origin = mode + 1;
  VdaSurf* surf = vdasurfat(vdastore.active);
  if (surf == nullptr) {
    vdafsrefuse(63732);
    return;
  }
  const bool demoplays = playing();
  // A count the generation cannot take is refused before anything changes, the undo of the
  // last generation too: 0 (the ends of the curves' segments alone) or more on the boundary
  // curves, and no more than the curves, or any two nodes, take before their nodes would
  // only collapse onto each other.
  if (mode == 0 && count < 0) {
    refuse(kCountNotPositive, count);
    return;
  }
  if (mode == 0 || mode == kModeBetween) {
    const int32_t asked = mode == kModeBetween && demoplays && replayed.counted ? replayed.count : count;
    const int32_t most = mode == 0 ? mostboundarynodes() : mostnodesbetween();
    if (most >= 0 && asked > most) {
      refuse(mode == 0 ? kCountTooDense : kCountTooDenseBetween, asked, most);
      return;
    }
  }
  undocount = surf->nodecount;
  undoentity = vdastore.active;
  JournalFields data;  // the picks of the generation, for its journal line
  switch (mode) {
    case 0: {
      nodesonfaceboundary(count, 1);
      break;
    }
    case 1: nodesatsegmentcorners(2); break;
    case 3: nodesatconscrossings(4); break;
    case kModeNeighbour: {
      const VdaSurf* other = neighbour != vdastore.active ? vdasurfat(neighbour) : nullptr;
      if (other == nullptr) {
        vdafsrefuse(63733);
        return;
      }
      fromneighbour();
      if (!pickednodes.empty()) data = grouplist(7, pickednodes);
      break;
    }
    case kModeGraphical: {
      std::vector<float> placed;
      if (demoplays) {
        placed = replayed.placed;
        for (size_t k = 0; k < placed.size(); k += 2) {
          float xyz[3];
          evalvdasurface(*surf, &placed[k], 1, xyz);
          addsurfnodes(*surf, xyz, &placed[k], 1, 1, nullptr, 0);
        }
      } else {
        pickpending = 1;
        nodesbypicking(placed);
        pickpending = 0;
      }
      if (!placed.empty()) data = grouplist(8, placed);
      break;
    }
    case kModeBetween: {
      pickpending = 1;
      if (count < 1) count = 1;
      int32_t pairs[2 * kNodePairs] = {};
      int32_t paircount = 0;
      if (demoplays) {
        if (replayed.counted) {
          count = replayed.count;
          origin = replayed.origin;
        }
        std::copy(replayed.pairs.begin(), replayed.pairs.end(), pairs);
      }
      nodesbetweennodes(count, origin, pairs, paircount);
      pickpending = 0;
      if (journalstate == JournalState::recording) {
        JournalFields fields;
        fields << kVdafsPageNodes << "_1 8  _2 " << vdastore.active << "_3 " << mode << count << colour << neighbour
               << "_7 \n ";
        writejournalline(kVdafsCode, fields.values(pairs, static_cast<size_t>(2 * paircount)));
      }
      break;
    }
    default: break;
  }
  drawnodes();
  if (journalstate == JournalState::recording && mode != kModeBetween) {
    JournalFields fields;
    fields << kVdafsPageNodes << "_1 2 _2 " << vdastore.active << "_3 " << mode << count << colour << neighbour;
    writejournalline(kVdafsCode, fields << data);
  }
}

void VdafsPageNodes::fromneighbour() {
  pickednodes.clear();
  VdaSurf* surf = vdasurfat(vdastore.active);
  const VdaSurf* other = vdasurfat(neighbour);
  if (surf == nullptr || other == nullptr) return;
  if (other->nodecount <= 0) {
    vdafsrefuse(63744);
    return;
  }
  if (other->elemcount <= 0) {
    vdafsrefuse(63728);
    return;
  }
  if (findsurfface(vdastore.active) <= 0) {
    vdafsrefuse(63745);
    return;
  }
  const float tol = activesurfextent() / 1000.0f;
  const std::vector<BoundarySample> samples = faceboundarysamples();
  std::vector<int32_t> pickable = meshusednodes(*other);
  std::vector<float> points(3 * (static_cast<size_t>(other->nodecount) + 1), 0.0f);
  for (int32_t i = 1; i <= other->nodecount; ++i) {
    const VdaMeshNode& n = other->nodes[static_cast<size_t>(i)];
    points[3 * static_cast<size_t>(i)] = n.x;
    points[3 * static_cast<size_t>(i) + 1] = n.y;
    points[3 * static_cast<size_t>(i) + 2] = n.z;
  }
  const std::vector<int32_t> picks = playing() ? replayed.neighbours : std::vector<int32_t>{};
  pickpending = 1;
  for (size_t pass = 0;; ++pass) {
    int32_t picked = 0;
    if (playing()) {
      if (pass >= picks.size()) break;
      picked = picks[pass];
    } else {
      int32_t result[1] = {0};
      if (pickpoints({.points = points.data(), .flags = pickable.data(), .count = other->nodecount, .results = result,
                      .capacity = 1, .mode = 14, .show = 1, .erase = 1}) < 1)
        break;
      picked = std::abs(result[0]);
    }
    if (picked < 1 || picked > other->nodecount || pickable[static_cast<size_t>(picked)] == 0) continue;
    pickednodes.push_back(picked);
    float distance = 0;
    const BoundarySample c = nearestboundarypoint(samples, &points[3 * static_cast<size_t>(picked)], tol, distance);
    if (c.cons == 0 || distance > 5 * tol) {
      vdafswarn(63715);
      continue;
    }
    addsurfnodes(*surf, c.xyz, c.uv, 1, kModeNeighbour + 1, nullptr, 0);
    plotsurfnodes(kVdaTempList, 3, kModeNeighbour + 1, 0);
  }
  pickpending = 0;
  deletelists(kVdaTempList, 1, 1);
}

void VdafsPageNodes::drawnodes() {
  readcontrols();
  deletelists("m_vdakn", 1, 0);
  deletelists("m_temp", 1, 1);
  const int32_t nodecolour = vdafscmd->elementspage ? vdafscmd->elementspage->nodecolour : 3;
  plotsurfnodes(vdaentitylistname(0, 1).c_str(), nodecolour, 0, 0);
}

void VdafsPageNodes::plotnodes() {
  if (refused(true, true)) return;
  drawnodes();
  journal(3);
}

void VdafsPageNodes::undo() {
  if (refused(true, true)) return;
  VdaSurf* surf = vdasurfat(vdastore.active);
  // The count of the last generation, and only on its own surface: never more nodes than
  // there are, never fewer than none.
  if (undoentity == vdastore.active && undocount >= 0 && undocount <= surf->nodecount) {
    surf->nodecount = undocount;
    if (journalstate == JournalState::recording) {
      writejournalline(kVdafsCode, JournalFields() << kVdafsPageNodes << "_1 11 _2 " << vdastore.active << "_6 " << undocount);
    }
  }
  drawnodes();
  journal(3);
}

void VdafsPageNodes::removenodes() {
  if (refused(true, true)) return;
  VdaSurf* surf = vdasurfat(vdastore.active);
  if (surf->elemcount > 0) vdafscmd->elementspage->removeunused();
  else surf->nodecount = 0;
  deletelists(kVdaTempList, 1, 0);
  if (journalstate == JournalState::recording) {
    writejournalline(kVdafsCode, JournalFields() << kVdafsPageNodes << "_1 10 _2 " << vdastore.active);
  }
}

void VdafsPageNodes::activateneighbour(int32_t how) {
  if (refused(true, true)) return;
  if (!playing()) {
    const int32_t picked = picksurf(how);
    if (picked <= 0 || picked == vdastore.active) return;
    neighbour = picked;
  }
  if (vdasurfat(neighbour) == nullptr || neighbour == vdastore.active) return;
  setctltext(neighbourtext, vdastore.table[static_cast<size_t>(neighbour)].name.c_str());
  plotactivesurf(vdastore.table[static_cast<size_t>(neighbour)].name.c_str(), neighbour);
  plotsurfnodes(vdaentitylistname(neighbour, 1).c_str(), 7, 11, neighbour);
  if (journalstate == JournalState::recording) {
    writejournalline(kVdafsCode, JournalFields() << kVdafsPageNodes << "_1 6 _5 " << neighbour);
  }
}

void VdafsPageNodes::plotneighbourelements(int32_t how) {
  if (refused(false, true)) return;
  readcontrols();
  plotneighbourmeshes(how, colour);
  if (journalstate == JournalState::recording) {
    writejournalline(kVdafsCode, JournalFields() << kVdafsPageNodes << "_1 4 _4 " << vdaneighbours[0] << vdaneighbours[1] << vdaneighbours[2] << vdaneighbours[3] << vdaneighbours[4]);
  }
}

void VdafsPageNodes::plotneighbourfaces() {
  readcontrols();
  plotneighboursurfs(1);
  if (journalstate == JournalState::recording) {
    writejournalline(kVdafsCode, JournalFields() << kVdafsPageNodes << "_1 9 _4 " << vdaneighbours[0] << vdaneighbours[1] << vdaneighbours[2] << vdaneighbours[3] << vdaneighbours[4]);
  }
}

void VdafsPageNodes::plotsurface() {
  if (refused(true, true)) return;
  plotactivesurf(nullptr, 0);
  if (journalstate == JournalState::recording) {
    writejournalline(kVdafsCode, JournalFields() << kVdafsPageNodes << "_1 7 _2 " << vdastore.active);
  }
}

void VdafsPageNodes::eraselayer() {
  if (vdafscmd->picking()) {
    vdafswarn(63561);
    return;
  }
  deletelists(nullptr, 1, 1);
  if (journalstate == JournalState::recording) writejournalline(kVdafsCode, JournalFields() << kVdafsPageNodes << "_1 5 ");
}

void VdafsPageNodes::help() { showhelp(329); }

void VdafsPageNodes::run(JournalRecord& r, int32_t show, const VdafsBegin& begin) {
  // The line is read whole first: the action and what its writer gives it - the active
  // SURF (1, 2, 3, 7, 8, 10, 11) and the settings (1, 2, 3, 8), the neighbour list (4, 9),
  // the neighbour (6), the nodes left (11), and the picks of a generation (2: the neighbour
  // nodes of mode 4 or the placed parameters of mode 5; 8: the node pairs).
  const char* line = r.line();
  const int32_t named = vdafslineaction(r);
  int32_t page = 0, action = 0, active = vdastore.active, left = -1;
  int32_t values[4] = {mode, count, colour, neighbour};
  int32_t list[5];
  std::copy(std::begin(vdaneighbours), std::end(vdaneighbours), list);
  ReplayedPicks picks;
  r.group(0).values(page);
  r.group(1).values(action).field("action");
  if (named == 1 || named == 2 || named == 3 || named == 7 || named == 8 || named == 10 || named == 11)
    r.group(2).values(active).field("active SURF");
  if (named == 1 || named == 2 || named == 3 || named == 8)
    r.group(3).values(values[0], values[1], values[2], values[3]).field("mode, count, colour, neighbour");
  if (named == 4 || named == 9) r.group(4).values(list[0], list[1], list[2], list[3], list[4]).field("neighbours");
  if (named == 6) r.group(5).values(values[3]).field("neighbour");
  if (named == 11) r.group(6).values(left).field("nodes left").required();
  if (named == 8) r.group(6).values(picks.count, picks.origin).field("count, origin");
  if (named == 2) r.group(7).ints(picks.neighbours, kMostPicks).field("neighbour nodes");
  if (named == 8) r.group(7).ints(picks.pairs, 2 * kNodePairs).field("node pairs");
  // The surface parameters u v of each node placed.
  if (named == 2) r.group(8).floats(picks.placed, 0, 2 * kMostPicks).multipleof(2).field("placed parameters");
  if (!r.read()) return;
  picks.counted = named == 8 && r.has(6);
  // Entity indices of the line name SURFs of the store (0: none), or the line is refused.
  const bool badactive = active != 0 && vdasurfat(active) == nullptr;
  const bool badneighbour = values[3] != 0 && vdasurfat(values[3]) == nullptr;
  if (badactive || badneighbour || values[0] < 0 || values[0] >= kModes) {
    reportfailure(64943, line);
    return;
  }
  begin();
  runmode = commandrunmode(line, show);
  vdastore.active = active;
  mode = values[0];
  count = values[1];
  colour = values[2];
  neighbour = values[3];
  std::copy(list, list + 5, vdaneighbours);
  writecontrols();
  setctltext(activetext, activesurfname().c_str());
  platform::Window* sheet = vdafscmd->sheetwindow();
  switch (action) {
    case 1:
      beginreplay("VDAFS-Knoten: VDAFS-Flaeche aktivieren", "VDAFS-Nodes: Activate SURF element", show, sheet);
      activatesurf(1);
      break;
    case 2:
      beginreplay("VDAFS-Knoten: Knotenpunkte erzeugen", "VDAFS-Nodes: Generate nodes", show, sheet);
      replayed = std::move(picks);
      generatenodes();
      break;
    case 3:
      beginreplay("VDAFS-Knoten: Knotenpunkte erzeugen", "VDAFS-Nodes: Generate nodes", show, sheet);
      plotnodes();
      break;
    case 4:
      beginreplay("VDAFS-Knoten: Knoten von Nachbarflaechen plotten",
                  "VDAFS-Nodes: Plot nodes of neighbouring SURF elements", show, sheet);
      plotneighbourelements(1);
      break;
    case 5:
      beginreplay("", "", show, sheet);
      eraselayer();
      break;
    case 6:
      beginreplay("VDAFS-Knoten: Nachbar-Knoten digitalisieren", "VDAFS-Nodes: Select neighbouring nodes", show, sheet);
      activateneighbour(0);
      break;
    case 7:
      beginreplay("", "", show, sheet);
      plotsurface();
      break;
    case 8:
      beginreplay("", "", show, sheet);
      replayed = std::move(picks);
      mode = kModeBetween;
      generatenodes();
      break;
    case 9:
      beginreplay("VDAFS-Knoten: Nachbar-Faceelemente plotten", "VDAFS-Nodes: Plot neighbouring FACE elements", show,
                  sheet);
      plotneighbourfaces();
      break;
    case 10:
      beginreplay("VDAFS-Knoten: Alle Knoten loeschen", "VDAFS-Nodes: Delete all nodes", show, sheet);
      removenodes();
      break;
    case 11: {
      beginreplay("", "", show, sheet);
      VdaSurf* surf = vdasurfat(vdastore.active);
      if (surf == nullptr || left < 0 || left > surf->nodecount) {
        reportfailure(64943, line);
        break;
      }
      undoentity = vdastore.active;
      undocount = left;
      undo();
      break;
    }
    default: break;
  }
  replayed = ReplayedPicks();
  runmode = 0;
}
