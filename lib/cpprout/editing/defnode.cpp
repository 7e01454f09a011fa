/*
 * Adds nodes to the current structure as point elements: from typed coordinates, by dividing the
 * distance between two nodes, or from clicks on a line, circle or plane given by picked nodes.
 * Typed and clicked points go through addnode, divided ones through dividepair. committednodes and
 * committedelems hold the counts to which undo cuts back; commit moves them up and so makes
 * earlier nodes final, which is why an action calls it before it adds anything. Replayed journal
 * lines use the same functions, while runmode keeps the dialog's fields and buttons out.
 */
#include "cpprout/editing/defnode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpprout/editing/commands.h"
#include "cpprout/editing/defelem.h"
#include "cpprout/editing/editcommon.h"
#include "cpprout/editing/state.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/journalrecord.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/numlist.h"
#include "cpprout/framework/state.h"
#include "cpprout/framework/windowslots.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/idassignment.h"
#include "cpprout/selection/pickloop.h"
#include "platform/dialogs.h"

namespace {
constexpr int32_t kDefnodeCode = 7;
constexpr int32_t kTemplate = 261;
// A new node's coordinates: x, y and z, where a missing one is 0 ("1,2" is the node
// (1, 2, 0)); a fourth number is refused.
constexpr ListCount kPointField{"Individual node x y z", 1, 3};
// An existing node's new coordinates: all three.
constexpr ListCount kAssignField{"Coordinates", 3, 3};
constexpr int32_t kHelpId = 261;
constexpr int32_t kCirclePoints = 16;
constexpr int32_t kPlaneNodes = 25;  // most nodes picked for the plane guide
constexpr double kPi = 3.14159265358979323846;

StructureContainer& current() { return structbytype(currenttype()); }

// Window x and y of point i (1-based) of a projectpoints result.
void windowpoint(const int32_t* projected, int32_t i, int32_t xy[2]) {
  // A projected point takes three words and slot 0 is unused, so point 2 has its x and y in words
  // 6 and 7.
  xy[0] = projected[3 * i];
  xy[1] = projected[3 * i + 1];
}
}  // namespace

// --- The geometry of the modes ------------------------------------------------------------

bool dividepoints(const float* a, const float* b, int32_t m, int32_t coordsys, float* out) {
  // The ends are converted into the coordinate system, divided there and converted back, so the
  // steps are even in that system's own coordinates. With m = 3 and x running from 0 to 8 the
  // points get x = 2, 4 and 6; the ends themselves are not repeated. out counts from 1 and needs 3
  // * (m + 1) floats.
  float ends[9] = {0, 0, 0, a[0], a[1], a[2], b[0], b[1], b[2]};
  if (coordsys != 0 && convertcoords(coordsys, 0, ends, 2) == 0) return false;
  for (int32_t j = 1; j <= m; ++j)
    for (int k = 0; k < 3; ++k)
      out[3 * j + k] = ends[3 + k] + static_cast<float>(j) * (ends[6 + k] - ends[3 + k]) / static_cast<float>(m + 1);
  // Back into global coordinates from any system, the temporary ones (negative numbers)
  // too: the points were made in its local coordinates.
  if (coordsys != 0) convertcoords(coordsys, 1, out, m);
  return true;
}

// Drops the click at a right angle onto the line a-b: t is 0 at a and 1 at b, and it is not
// limited, so clicks beyond the ends extend the line. With a = (100, 100), b = (300, 100) and a
// click at (150, 140), t is 50 * 200 / 40000 = 0.25.
bool lineclickparameter(const int32_t a[2], const int32_t b[2], const int32_t q[2], float& t) {
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  // Ends that fall on the same or a directly adjoining pixel give no direction, and equal ones
  // would divide by zero.
  if (std::abs(dx) + std::abs(dy) < 2) return false;
  t = static_cast<float>(((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / (dx * dx + dy * dy));
  return true;
}

// Finds the segment nearest to the click. points17 holds 17 window points, the last one repeating
// the first. The result is 1 to 16, or 0 with s untouched when the click lies beside none of the
// segments.
int32_t circleclicksegment(const int32_t* points17, const int32_t q[2], float& s) {
  int32_t best = 0;
  double bestdistance = 10000;
  for (int32_t k = 1; k <= kCirclePoints; ++k) {
    const int32_t* p = points17 + 2 * (k - 1);
    const int32_t* r = points17 + 2 * k;
    if (p[0] + p[1] <= 0 || r[0] + r[1] <= 0) continue;
    const double dx = r[0] - p[0], dy = r[1] - p[1];
    const double length2 = dx * dx + dy * dy;
    if (length2 <= 0) continue;
    const double t = ((q[0] - p[0]) * dx + (q[1] - p[1]) * dy) / length2;
    // The shifted limits give a click level with a shared corner to one segment: t = 1 counts for
    // the segment that ends there, t = 0 of the next one does not.
    if (t < 0.001 || t > 1.001) continue;
    // Foot point and distance in whole pixels.
    const double fx = std::trunc(p[0] + t * dx), fy = std::trunc(p[1] + t * dy);
    const double distance = std::trunc(std::hypot(q[0] - fx, q[1] - fy));
    if (distance < bestdistance) {
      bestdistance = distance;
      best = k;
      s = static_cast<float>(t);
    }
  }
  return best;
}

// Solves q - p0 = u * (p1 - p0) + w * (pl - p0) in window coordinates. With p0 = (100, 100), p1 =
// (300, 100), pl = (100, 200) and a click at (150, 150), det is 20000, u is 0.25 and w is 0.5. A
// small det means that the three points lie almost on one line, as when the plane is seen edge on;
// no answer is given then.
bool planeclickparameters(const int32_t p0[2], const int32_t p1[2], const int32_t pl[2], const int32_t q[2],
                          float& u, float& w) {
  for (const int32_t* p : {p0, p1, pl})
    if (p[0] <= 0 || p[1] <= 0) return false;
  const double ax = p1[0] - p0[0], ay = p1[1] - p0[1];
  const double bx = pl[0] - p0[0], by = pl[1] - p0[1];
  const double det = ax * by - ay * bx;
  if (std::fabs(det) < 10) return false;
  const double vx = q[0] - p0[0], vy = q[1] - p0[1];
  u = static_cast<float>((vx * by - vy * bx) / det);
  w = static_cast<float>((vy * ax - vx * ay) / det);
  return true;
}

// --- Command ------------------------------------------------------------------------------

CmdDefnode::CmdDefnode() = default;
CmdDefnode::~CmdDefnode() = default;

int32_t defnode(const char* line, int32_t show) {
  CmdDefnode* c = ensurecommand(defnodecmd);
  ensurecommand(defelemcmd);
  return c->run(line, show);
}

int32_t CmdDefnode::run(const char* line, int32_t show) {
  // The dialog is shown before init, which fills its controls.
  if (line == nullptr || show) showcommanddialog(dialog, kTemplate, *this);
  if (line == nullptr && dialog) dialogrunning = 1;
  // While runmode is not 0, readcontrols leaves the fields alone and the actions return at once,
  // so the values of a replayed line cannot be replaced by what the dialog shows.
  runmode = commandrunmode(line, show);
  init();
  if (line == nullptr) return 1;
  beginreplay("Zusatzknoten: Neue Knotenpunkte definieren", "NewNodes: define additional nodes", show,
              dialogwindow());
  JournalRecord r(line);
  const char action = r.action();
  if (action == 'e') {
    int32_t values[3] = {};
    std::string text;
    r.group(1).values(values[0], values[1], values[2]).required();
    r.group(2).list(text, kDefnodeText, kPointField).required();
    if (!r.read()) {
      // refused as it was read
    } else if (text.empty()) {
      refuseunreadable(line);
    } else {
      // values[1], the node count at the time of recording, is not used: the count that matters is
      // that of the structure at hand.
      group = values[0];
      coordsys = values[2];
      nodetext = text;
      if (show) writecontrols();
      commit();
      committednodes = current().nodecount;
      createnode(text);
    }
  } else if (action == 'g') {
    int32_t values[5] = {};
    std::vector<int32_t> pairs;
    r.group(1).values(values[0], values[1], values[2], values[3], values[4]).required();
    r.group(2).ints(pairs, 1, 0, 2, 2 * kJournalPairs).required();
    if (!r.read()) {
      // refused as it was read
    } else if (values[0] < 1 || values[0] > kJournalPairs) {
      refuseunreadable(line);
    } else {
      divisions = values[1];
      coordsys = values[2];
      group = values[3];
      if (show) writecontrols();
      if (divisions < 1) {
        refuseunreadable(line);
      } else if (coordsys != 0 && coorsysslot(coordsys) < 0) {
        refuse(63312, coordsys);
      } else if (roomfordivisions(static_cast<int64_t>(divisions) * values[0])) {
        // The room for the pairs was tested together, so a line that does not fit is refused
        // before its first pair and not half way. A pair that names a node outside the structure
        // is passed over and the rest still divided.
        for (size_t k = 0; k < pairs.size(); k += 2) dividepair(pairs[k], pairs[k + 1]);
      }
    }
  } else if (action == 'u') {
    int32_t counts[2] = {};
    StructureContainer& s = current();
    r.group(1).values(counts[0], counts[1]).required();
    if (!r.read()) {
      // refused as it was read
    } else if (counts[0] < 0 || counts[1] < 0) {
      refuseunreadable(line);
    } else if (!s.hasrows() || counts[0] > s.nodecount || counts[1] > s.elemcount ||
               (counts[0] == s.nodecount && counts[1] == s.elemcount)) {
      // The structure does not hold the nodes the recorded Undo took back.
      refusenothingtoundo(line);
    } else {
      // A "$u" line carries the counts that were left after the Undo. Taken as the marks, they
      // make undo cut back to them: with 12 nodes and 9 elements, the counts 10 and 7 drop the
      // last two of each.
      committednodes = counts[0];
      committedelems = counts[1];
      undo();
    }
  } else if (r.read()) {
    refuseunreadable(line);
  }
  // Nodes from a replayed line become final at once, and runmode is reset only after that, whether
  // the line was carried out or refused.
  commit();
  runmode = 0;
  return 1;
}

// The marks start at the present counts, so Undo cannot reach nodes that were there before. It has
// to run again whenever elements were deleted by another command.
void CmdDefnode::init() {
  const std::vector<int32_t> choices = coorsyschoices();
  fillcombonumbers(coorscombo, choices.data(), static_cast<int32_t>(choices.size()));
  const StructureContainer& s = current();
  group = nextattributeid(s, 1);
  committednodes = s.hasrows() ? s.nodecount : 0;
  committedelems = s.hasrows() ? s.elemcount : 0;
  coordsys = 0;
  divisions = 0;
  nodetext.clear();
  coordstext.clear();
  nodeid = 0;
  writecontrols();
  enablectl(undobutton, 0);
}

void CmdDefnode::writecontrols() {
  setctlint(coorscombo, coordsys);
  setctltext(nodecombo, nodetext.c_str());
  setctlint(divedit, divisions);
  setctlint(groupedit, group);
  setctlint(nodeidedit, nodeid);
  setctltext(coordsedit, coordstext.c_str());
}

void CmdDefnode::readcontrols() {
  if (runmode != 0) return;
  group = getctlint(groupedit);
  coordsys = getcoorsysfield(coorscombo);
  nodetext = getctlnumbers(nodecombo, kDefnodeText + 1);
  coordstext = getctlnumbers(coordsedit, kDefnodeText + 1);
  divisions = getctlint(divedit);
  nodeid = getctlint(nodeidedit);
}

bool CmdDefnode::stillpicking() {
  if (picking == 0) return false;
  warnid(63561);
  return true;
}

// runmode is tested first, so that a replay does not bring up the warning about a running pick.
bool CmdDefnode::mayact() { return runmode == 0 && !stillpicking(); }

void CmdDefnode::commit() {
  const int32_t type = currenttype();
  StructureContainer& s = structbytype(type);
  // Without new elements nothing happens here, and committednodes stays as it is too. That is why
  // the actions set committednodes themselves after calling commit.
  if (!s.hasrows() || s.elemcount <= committedelems) return;
  committedelems = s.elemcount;
  committednodes = s.nodecount;
  deletelists("elem_neu", 1, 0);
  // The new nodes join the picture: the plotted set grows by them, or, when the picture
  // showed no part of this structure (a structure begun here), the whole structure is drawn.
  if (plotparams.structtype == type && !plotparams.plotted.empty())
    reselectandplot(type, 0);
  else
    plotwholestructure(type);
  enablectl(undobutton, 0);
}

namespace {
// The nodes from firstnode on and the point elements just added to the structure of type:
// the nodes drawn into "elem_neu", the elements added to the plotted set.
void plotaddedpoints(int32_t type, int32_t firstnode) {
  StructureContainer& s = structbytype(type);
  setlistname("elem_neu");
  // The nodes are passed as an array counted from 1, so the pointer goes to the slot before the
  // first new node: for from = 11 it skips 30 floats and stands at node 10. The lower limit of 1
  // keeps it inside the table.
  const int32_t from = std::max(firstnode, 1);
  if (from <= s.nodecount)
    plottempnodes(s.coords.data() + 3 * static_cast<std::ptrdiff_t>(from - 1), nullptr,
                  s.nodecount - from + 1, 1);
  plotnewelems(type, 0, nullptr);
}
}  // namespace

void CmdDefnode::addnode(const float* xyz) {
  if (!roomfornewelements(current(), 1)) return;
  const int32_t type = currenttype();
  const float point[6] = {0, 0, 0, xyz[0], xyz[1], xyz[2]};
  // The number of the first new node must be taken before addpointelements, which raises
  // nodecount.
  const int32_t first = structbytype(type).nodecount + 1;
  if (addpointelements(type, point, 1, group, first) > 0) plotaddedpoints(type, first);
  // The new node is highlighted where the window shows it: a node beyond the framed box
  // (a structure begun here has none yet) frames every node of the structure anew.
  if (currentview != nullptr) {
    const float* box = currentview->box;
    // A box without extent in all three directions holds no node yet. A box that is flat in one
    // direction still works, as the limits belong to it: with z from 0 to 0 a node at z = 0 is
    // inside.
    bool inside = box[1] > box[0] || box[3] > box[2] || box[5] > box[4];
    for (int32_t k = 0; k < 3 && inside; ++k) inside = xyz[k] >= box[2 * k] && xyz[k] <= box[2 * k + 1];
    const StructureContainer& s = structbytype(type);
    if (!inside && s.nodecount > 0) {
      float tolerance = 0;
      // This can change the view between two clicks of one action, so the click modes must project
      // their guide points again for each click.
      pointbbox(s.coords.data(), s.nodecount, currentview->box, tolerance);
      fitview();
      redraw();
    }
  }
  enablectl(undobutton, 1);
}

namespace {
// The point of a node text (x y z, missing ones 0) into p (3 floats); the number read.
int32_t readnodepoint(const std::string& text, float* p) {
  p[0] = p[1] = p[2] = 0.0f;
  return parsefloats(text.c_str(), p, 3);
}
}  // namespace

// The replay's way to a typed node. It makes the same checks as individualnode but refuses the
// line, and it leaves the journal and the list of earlier inputs alone.
bool CmdDefnode::createnode(const std::string& text) {
  float p[6] = {};
  if (!finitefields({}, {text}) || !listcount(text, kPointField)) return false;
  if (readnodepoint(text, p + 3) < kPointField.least) {
    refuse(63709);
    return false;
  }
  if (coordsys != 0 && coorsysslot(coordsys) < 0) {
    refuse(63312, coordsys);
    return false;
  }
  convertcoords(coordsys, 1, p, 1);
  addnode(p + 3);
  return true;
}

// A new point needs one node and one element, so count is tested for both. It has 64 bits because
// divisions times pairs may exceed 32; for the message it is cut to the largest 32-bit number.
bool CmdDefnode::roomfordivisions(int64_t count) {
  const StructureContainer& s = current();
  if (!structurecanhold(s, count, count)) {
    refuse(65224, static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)));
    return false;
  }
  return roomfornewelements(s, count);
}

bool CmdDefnode::dividepair(int32_t a, int32_t b) {
  StructureContainer& s = current();
  if (a < 1 || b < 1 || a > s.nodecount || b > s.nodecount || divisions < 1) return false;
  if (!roomfordivisions(divisions)) return false;
  // The commit per pair means that Undo takes back the last divided pair only, even when several
  // were picked in one go. The end points are read from the node table before addpointelements
  // enlarges it.
  commit();
  committednodes = s.nodecount;
  std::vector<float> points(3 * (static_cast<size_t>(divisions) + 1), 0.0f);
  if (!dividepoints(s.coord(a), s.coord(b), divisions, coordsys, points.data())) return false;
  const int32_t first = s.nodecount + 1;
  if (addpointelements(currenttype(), points.data(), divisions, group, first) > 0)
    plotaddedpoints(currenttype(), first);
  enablectl(undobutton, 1);
  return true;
}

void CmdDefnode::individualnode() {
  if (!mayact()) return;
  // The previous action becomes final here, even if the text read below turns out to be empty or
  // is refused.
  commit();
  committednodes = current().nodecount;
  readcontrols();
  if (trimmed(nodetext).empty()) return;
  if (!finitefields({}, {nodetext}) || !listcount(nodetext, kPointField) ||
      !roomfornewelements(current(), 1))
    return;
  float p[6] = {};
  if (readnodepoint(nodetext, p + 3) < kPointField.least) return;
  if (coordsys != 0 && coorsysslot(coordsys) < 0) {
    msgidf(63312, static_cast<int>(coordsys));
    return;
  }
  convertcoords(coordsys, 1, p, 1);
  const std::string typed = trimmed(nodetext);
  // Recorded only after the checks above, and before addnode, so that committednodes is still the
  // count without the new node.
  if (journalstate == JournalState::recording) {
    JournalFields fields("$e _1 ");
    fields << group << committednodes << coordsys << "_2 ";
    writejournalline(kDefnodeCode, fields.list(floatlist(typed)));
  }
  // The newest input goes to the front and the oldest drops out.
  for (int32_t k = kNodeHistory - 1; k > 0; --k) history[k] = history[k - 1];
  history[0] = typed;
  const char* texts[kNodeHistory];
  int32_t n = 0;
  for (const std::string& h : history)
    if (!h.empty()) texts[n++] = h.c_str();
  fillcombo(nodecombo, texts, n);
  addnode(p + 3);
  // The blank empties the field, so pressing the button again stops at the test for an empty text
  // and does not add the same node twice.
  nodetext.assign(1, ' ');
  setctltext(nodecombo, nodetext.c_str());
}

void CmdDefnode::divide() {
  if (!mayact()) return;
  commit();
  readcontrols();
  StructureContainer& s = current();
  committednodes = s.nodecount;
  if (divisions < 1) return;
  if (coordsys != 0 && coorsysslot(coordsys) < 0) {
    msgidf(63312, static_cast<int>(coordsys));
    return;
  }
  if (!roomfordivisions(divisions)) return;
  msgid(63401);
  const int32_t existing = s.nodecount;
  std::vector<int32_t> recorded;
  picking = 1;
  for (;;) {
    // Only the nodes that were there when the action started.
    std::vector<int32_t> mask(static_cast<size_t>(s.nodecount) + 1, 0);
    // The mask is built anew for each pair because nodecount has grown; the new nodes keep the 0.
    std::fill(mask.begin() + 1, mask.begin() + existing + 1, 1);
    int32_t picked[2] = {};
    if (pickedcount(picknodes(currenttype(), picked, 2, mask.data())) < 2) break;
    // dividepair stands first, so it runs for each picked pair, and a pair it turned down is not
    // recorded. The record stops at kJournalPairs, the most pairs that a replayed line may name.
    if (dividepair(picked[0], picked[1]) && recorded.size() < 2 * static_cast<size_t>(kJournalPairs)) {
      recorded.push_back(picked[0]);
      recorded.push_back(picked[1]);
    }
  }
  picking = 0;
  deletelists("m_temp", 1, 1);
  if (journalstate == JournalState::recording && !recorded.empty()) {
    const int32_t pairs = static_cast<int32_t>(recorded.size() / 2);
    // The order is pairs, divisions, coordinate system, group and node count; the replay reads the
    // last one but does not use it.
    JournalFields fields("$g _1 ");
    fields << pairs << divisions << coordsys << group << committednodes << "_2 ";
    if (pairs > 10) fields << "\n ";
    writejournalline(kDefnodeCode, fields.values(recorded.data(), recorded.size()));
  }
}

void CmdDefnode::straightline() {
  if (!mayact()) return;
  commit();
  readcontrols();
  msgid(63533);
  StructureContainer& s = current();
  committednodes = s.nodecount;
  picking = 1;
  int32_t picked[2] = {};
  if (pickedcount(picknodes(currenttype(), picked, 2, nullptr)) >= 2) {
    // The ends are copied, since addnode enlarges the node table while the loop still needs them.
    float ends[9] = {};
    std::copy(s.coord(picked[0]), s.coord(picked[0]) + 3, ends + 3);
    std::copy(s.coord(picked[1]), s.coord(picked[1]) + 3, ends + 6);
    int32_t w[9] = {};
    projectpoints(ends, nullptr, w, 2, 0);
    int32_t a[2], b[2];
    windowpoint(w, 1, a);
    windowpoint(w, 2, b);
    float t = 0.0f;
    // The click on a itself only tests whether the line is long enough in the window to be clicked
    // on.
    if (lineclickparameter(a, b, a, t)) {
      const int32_t guide[2] = {1, 2};
      deletelists("m_temp", 1, 0);
      plotnodepolyline(ends, guide, 1, 2, 2, 2, "m_temp");
      msgid(63535);
      int32_t flags[3] = {0, 1, 1};
      int32_t q[2] = {};
      while (pickwindowpoint(ends, flags, 2, q) > 0) {
        // The view may have turned since the last click.
        projectpoints(ends, nullptr, w, 2, 0);
        windowpoint(w, 1, a);
        windowpoint(w, 2, b);
        if (!lineclickparameter(a, b, q, t)) break;
        float p[3];
        // The window's parameter is applied in space. With ends at x = 0 and x = 10, t = 1.2
        // places the node at x = 12, on the extension of the line.
        for (int k = 0; k < 3; ++k) p[k] = ends[3 + k] + t * (ends[6 + k] - ends[3 + k]);
        addnode(p);
      }
      deletelists("m_temp", 1, 1);
    }
  }
  endclicks();
}

void CmdDefnode::circle() {
  if (!mayact()) return;
  commit();
  readcontrols();
  msgid(63534);
  StructureContainer& s = current();
  committednodes = s.nodecount;
  picking = 1;
  int32_t picked[3] = {};
  float points[3 * kCirclePoints] = {};
  float frame[9] = {};
  Circle3Nodes c;
  c.coords = s.coords.data();
  c.count = kCirclePoints;
  c.points = points;
  c.frame = frame;
  if (pickedcount(picknodes(currenttype(), picked, 3, nullptr)) >= 3) {
    c.a = picked[0];
    c.b = picked[1];
    c.c = picked[2];
  }
  if (c.c != 0 && circle3nodes(c) > 0) {
    // The guide: the 16 points, 1-based, closed by the first again.
    float guide[3 * (kCirclePoints + 2)] = {};
    int32_t outline[kCirclePoints + 1];
    for (int32_t k = 0; k <= kCirclePoints; ++k) {
      // The remainder brings k = 16 back to the first point, which fills slot 17 and closes the
      // outline.
      std::copy(points + 3 * (k % kCirclePoints), points + 3 * (k % kCirclePoints) + 3, guide + 3 * (k + 1));
      outline[k] = k + 1;
    }
    deletelists("m_temp", 1, 0);
    plotnodepolyline(guide, outline, kCirclePoints, 2, 2, 2, "m_temp");
    msgid(63535);
    int32_t flags[kCirclePoints + 2];
    std::fill(flags, flags + kCirclePoints + 2, 1);
    flags[0] = 0;
    int32_t q[2] = {};
    while (pickwindowpoint(guide, flags, kCirclePoints + 1, q) > 0) {
      int32_t w[3 * (kCirclePoints + 2)] = {};
      projectpoints(guide, nullptr, w, kCirclePoints + 1, 0);
      int32_t window[2 * (kCirclePoints + 1)];
      for (int32_t k = 1; k <= kCirclePoints + 1; ++k) windowpoint(w, k, window + 2 * (k - 1));
      float t = 0.0f;
      const int32_t segment = circleclicksegment(window, q, t);
      if (segment == 0) continue;
      // Segment k starts at (k - 1) / 16 of a turn. A click in the middle of segment 5 gives 4.5 /
      // 16 of a turn, or 101.25 degrees. The node is then computed from centre, radius and the two
      // axes in frame, so it lies on the circle and not on the straight guide segment.
      const double angle = 2.0 * kPi * (segment - 1 + t) / kCirclePoints;
      float p[3];
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<float>(frame[k] + c.radius * (std::cos(angle) * frame[3 + k] + std::sin(angle) * frame[6 + k]));
      addnode(p);
    }
    deletelists("m_temp", 1, 1);
  }
  endclicks();
}

void CmdDefnode::plane() {
  if (!mayact()) return;
  commit();
  msgid(63574);
  if (currentview != nullptr && currentview->projection != 2) msgid(63575);
  readcontrols();
  StructureContainer& s = current();
  committednodes = s.nodecount;
  picking = 1;
  int32_t picked[kPlaneNodes + 1] = {};
  const int32_t got = pickedcount(picknodes(currenttype(), picked, kPlaneNodes, nullptr));
  if (got >= 3) {
    // Repeating the first node closes the drawn outline; picked has one entry more than
    // kPlaneNodes for this.
    picked[got] = picked[0];
    deletelists("m_temp", 1, 0);
    plotnodepolyline(s.coords.data(), picked, got, 2, 2, 2, "m_temp");
    // P0, P1 and the last picked node span the plane.
    float span[12] = {};
    // Of five picked nodes the first, second and fifth are used; the third and fourth only shape
    // the outline.
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t node = k == 2 ? picked[got - 1] : picked[k];
      std::copy(s.coord(node), s.coord(node) + 3, span + 3 * (k + 1));
    }
    int32_t flags[4] = {0, 1, 1, 1};
    int32_t q[2] = {};
    while (pickwindowpoint(span, flags, 3, q) > 0) {
      int32_t w[12] = {};
      projectpoints(span, nullptr, w, 3, 0);
      int32_t p0[2], p1[2], pl[2];
      windowpoint(w, 1, p0);
      windowpoint(w, 2, p1);
      windowpoint(w, 3, pl);
      float u = 0.0f, v = 0.0f;
      if (!planeclickparameters(p0, p1, pl, q, u, v)) break;
      float p[3];
      // u and v are not limited, so a node may lie outside the outline but still in the plane.
      // With u = v = 0.5 it lies half way between P1 and the last picked node.
      for (int k = 0; k < 3; ++k)
        p[k] = span[3 + k] + u * (span[6 + k] - span[3 + k]) + v * (span[9 + k] - span[3 + k]);
      addnode(p);
    }
    deletelists("m_temp", 1, 1);
  }
  endclicks();
}

// Reached also when the picking was broken off; without it picking would stay 1 and the other
// actions would be turned away.
void CmdDefnode::endclicks() {
  picking = 0;
  pickmode = 0;
  const StructureContainer& s = current();
  enablectl(undobutton, s.hasrows() && s.elemcount > committedelems ? 1 : 0);
}

void CmdDefnode::graphically() {
  const int32_t type = currenttype();
  const int32_t n = pickedcount(picknode(type));
  const StructureContainer& s = structbytype(type);
  if (n < 1 || n > s.nodecount) return;
  nodeid = s.nodeids[n];
  // The coordinates as they are: four decimals where those give them back, else all the
  // digits they need, so that an Assign of the text shown leaves the node where it is.
  coordstext.clear();
  for (int32_t k = 0; k < 3; ++k) coordstext += (k > 0 ? " " : "") + fieldtext(s.coord(n)[k], 4);
  setctlint(nodeidedit, nodeid);
  setctltext(coordsedit, coordstext.c_str());
}

void CmdDefnode::assign() {
  if (runmode != 0) return;
  readcontrols();
  if (nodeid == 0 || trimmed(coordstext).empty()) return;
  StructureContainer& s = current();
  int32_t index = 0;
  for (int32_t i = 1; i <= s.nodecount && index == 0; ++i)
    if (s.nodeids[i] == nodeid) index = i;
  if (index == 0 || !finitefields({}, {coordstext})) return;
  if (!listcount(coordstext, kAssignField)) return;
  float p[3] = {};
  parsefloats(coordstext.c_str(), p, 3);
  // The checks are over by now, so a refused text leaves the node unchanged. The numbers are
  // stored as typed, without a conversion from the chosen coordinate system, which matches what
  // graphically shows.
  std::copy(p, p + 3, s.editcoord(index));
  // The node moved: what was derived from the old place goes, and the file is out of date.
  nodeid = 0;
  coordstext.clear();
  setctltext(nodeidedit, "");
  setctltext(coordsedit, "");
}

void CmdDefnode::undo() {
  StructureContainer& s = current();
  if (s.hasrows() && (s.nodecount > committednodes || s.elemcount > committedelems)) {
    // New nodes and elements stand at the end of their tables, so lowering the counts is enough to
    // drop them. The smaller value is taken so that a count is never raised. The marks stay as
    // they are, and a second call finds nothing to do.
    s.nodecount = std::min(s.nodecount, committednodes);
    s.elemcount = std::min(s.elemcount, committedelems);
    if (journalstate == JournalState::recording) {
      writejournalline(kDefnodeCode, JournalFields("$u _1 ") << s.nodecount << s.elemcount);
    }
  }
  enablectl(undobutton, 0);
  deletelists("elem_neu", 1, 1);
}

void CmdDefnode::deleteelements() {
  if (runmode != 0 || stillpicking()) return;
  deletelistsprefix("eltemp", 1, 0);
  deletelists("m_temp", 1, 1);
  if (dialog) dialog->hide();
  dialogrunning = 0;
  commit();
  deleteelemnested(dialog.get());
  // The marks must follow the deletion. With committedelems still at 20 after five elements were
  // deleted, a new node would bring the count to 16, and commit would take it for nothing new.
  init();
}

void CmdDefnode::help() { showhelp(kHelpId); }

void CmdDefnode::close() {
  if (runmode != 0 || stillpicking()) return;
  // Closing keeps the nodes added so far: they become final and are not taken back.
  commit();
  if (dialog) dialog->hide();
  dialogrunning = 0;
  rememberwindow(dialog.get(), 1);
}
