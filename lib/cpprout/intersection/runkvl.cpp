/*
 * Runs the hidden-surface computation kvl000 on a structure and stores the result as a new
 * structure of point, triangle and quadrilateral elements. runkvl checks the mesh, lets
 * buildfacedata supply face rows where they are missing or do not fit, gets the eye point from
 * kvleyepoint and copies the result over. A run that stops early leaves the target structure as it
 * was and reports through KvlStop, which kvlstoptext turns into a message. Elements and nodes
 * count from 1 but faces from 0, so indices shift by one wherever the two meet.
 */
#include "cpprout/intersection/runkvl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/intersection/kvl000.h"
#include "cpprout/intersection/state.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/structure.h"

namespace {

constexpr float kDegree = 3.1416f / 180.0f;

bool surfacetype(int32_t code) { return code == 30 || code == 40; }

// Makes a container current for the duration of a call.
struct CurrentGuard {
  // Put back by the destructor, so the early returns of runkvl restore the caller's structure too.
  StructureContainer* saved;
  explicit CurrentGuard(StructureContainer& s) : saved(currentstruct) { currentstruct = &s; }
  ~CurrentGuard() { currentstruct = saved; }
};

}  // namespace

void buildfacedata(StructureContainer& s) {
  const int32_t n = s.elemcount, m = s.nodecount;
  // Valid rows with another face count are rebuilt as well, because the result must pair face i -
  // 1 with element i.
  if (facesvalid(s) && s.facecount == n && !s.facepointnums.empty()) return;
  s.facepointnums.assign(4 * (static_cast<size_t>(n) + 1), 0);
  s.faceedgecodes.assign(4 * (static_cast<size_t>(n) + 1), 0);
  s.elemfirstface.assign(static_cast<size_t>(n) + 1, 0);
  s.elemfacecount.assign(static_cast<size_t>(n) + 1, 0);
  s.faceelem.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t* row = s.row(i);
    const int32_t slots = std::min(elemtypenodes(row[1]), 4);
    for (int32_t k = 0; k < slots; ++k) {
      // The sign of a node number is dropped, and a number beyond the node count becomes 0, an
      // empty corner.
      const int32_t p = std::abs(row[4 + k]);
      s.facepointnums[4 * static_cast<size_t>(i - 1) + k] = p <= m ? p : 0;
    }
  }
  faceedgeangles(s.coords.data(), s.facepointnums.data(), s.faceedgecodes.data(), n, m);
  s.facekeycount = n;
  s.facekeyselect.assign(static_cast<size_t>(n) + 1, 1);
  s.facecount = n;
  s.facecapacity = n + 1;
  s.facepoints = m;
  for (int32_t i = 1; i <= n; ++i) {
    s.elemfirstface[i] = i - 1;
    s.elemfacecount[i] = 1;
    s.faceelem[i - 1] = i;
  }
  s.facerevision = s.revision();
}

void kvleyepoint(int32_t eyemode, float* eye) {
  if (eyemode != 0 && eyemode != 2) return;
  const ViewRecord& v = currentview ? *currentview : mainview;
  float a, e;
  if (eyemode == 0) {
    a = v.phi * kDegree;
    e = v.psi * kDegree;
  } else {
    // Mode 2 reads its angles from eye and then overwrites them with the point, so a second call
    // needs fresh angles. Elevation 30 and azimuth 0 give a polar angle of 60 degrees and an eye
    // about (86603, 0, 50000) from the target.
    a = eye[1] * kDegree;
    e = (90.0f - eye[0]) * kDegree;
  }
  eye[0] = v.target[0] + 100000.0f * std::cos(a) * std::sin(e);
  eye[1] = v.target[1] + 100000.0f * std::sin(a) * std::sin(e);
  eye[2] = v.target[2] + 100000.0f * std::cos(e);
}

// The loaded texts serve as printf formats: the first three must take a long and then a string,
// the last one only a string. Results beyond 799 characters are cut.
std::string kvlstoptext(const KvlStop& stop, const std::string& undone) {
  char text[800] = {};
  if (stop.status == kHiddenTooManyPairs)
    std::snprintf(text, sizeof text, loadtext(65780).c_str(), static_cast<long>(stop.limit), undone.c_str());
  else if (stop.status == kHiddenTooManyPieces)
    std::snprintf(text, sizeof text, loadtext(65781).c_str(), static_cast<long>(stop.limit), undone.c_str());
  else if (stop.status == kHiddenTooMuchWork)
    std::snprintf(text, sizeof text, loadtext(65785).c_str(), static_cast<long>(stop.limit), undone.c_str());
  else
    std::snprintf(text, sizeof text, loadtext(65782).c_str(), undone.c_str());
  return text;
}

// Returns the element count of the new structure, or 0 when none was made. stop is written only
// when kvl000 ends early, so the caller must preset it to tell that from a refusal. In modes 0 and
// 2 eye returns holding the computed point.
int32_t runkvl(int32_t target, StructureContainer& s, float* eye, int32_t groupsize,
               float tolerance, int32_t perspective, int32_t eyemode, KvlStop* stop) {
  CurrentGuard guard(s);
  if (s.elemcount < 2 || !s.hasrows()) return 0;
  bool surfaces = true;
  for (int32_t i = 1; i <= s.elemcount && surfaces; ++i) surfaces = surfacetype(s.row(i)[1]);
  if (target == 0 && !surfaces) {
    msgid(63756);
    return 0;
  }
  const bool hasfaces = facesvalid(s) &&
                        s.facepointnums.size() >= 4 * static_cast<size_t>(s.facecount);
  // Target 0 needs exactly one face per element; other targets accept existing rows of any count.
  if (target == 0 ? (!hasfaces || s.facecount != s.elemcount) : !hasfaces) {
    // Picture faces of other structures (outer faces of volumes) come with their face rows.
    if (!surfaces) return 0;
    buildfacedata(s);
  }
  kvleyepoint(eyemode, eye);

  const int32_t n = s.elemcount, nfaces = s.facecount;
  std::vector<int32_t> values(static_cast<size_t>(nfaces) + 1, 0);
  std::vector<int32_t> groups(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) groups[i] = s.row(i)[3];
  for (int32_t f = 0; f < nfaces; ++f) {
    const int32_t e = static_cast<size_t>(f) < s.faceelem.size() ? s.faceelem[f] : 0;
    values[f] = e >= 1 && e <= n ? s.row(e)[2] : 0;
  }
  HiddenSurfaceInput in;
  std::copy(eye, eye + 3, in.eye);
  in.perspective = perspective;
  in.nodecount = s.nodecount;
  in.facecount = nfaces;
  in.groupsize = groupsize;
  in.tolerance = tolerance;
  in.keepview = 1;
  // Skips the unused slot 0, so node 1 comes first; the output coordinates have no such slot
  // either.
  in.coords = s.coords.data() + 3;
  in.faces = s.facepointnums.data();
  in.edgecodes = s.faceedgecodes.size() >= 4 * static_cast<size_t>(nfaces) ? s.faceedgecodes.data() : nullptr;
  in.facevalues = values.data();
  HiddenSurfaceOutput out;
  // The picture faces never carry penetration points, whatever the test command set.
  const int32_t penetration = kvlpenetrationpoints;
  if (target != 0) kvlpenetrationpoints = 0;
  const std::time_t t0 = std::time(nullptr);
  kvl000(in, out);
  const std::time_t t1 = std::time(nullptr);
  // Restored ahead of the status test, so that a stopped run cannot leave the setting at 0.
  kvlpenetrationpoints = penetration;
  char text[80];
  std::snprintf(text, sizeof text, "\nComputing time of kvl000: %d sec", static_cast<int>(t1 - t0));
  msgtext(text);
  if (out.status != kHiddenDone) {
    if (stop != nullptr) *stop = KvlStop{out.status, out.limit};
    return 0;
  }
  if (out.facecount <= 0) return 0;

  // Success: only now is the target structure replaced.
  if (target == 0) msgid(63758);
  const int32_t type = target == 0 ? 1 : 3;
  const int32_t fc = out.facecount, nc = out.nodecount;
  // From here on s is no longer read; the group numbers were copied beforehand.
  createstruct(fc + 10, 8, nc + 10, type);
  StructureContainer& r = structbytype(type);
  r.facepointnums.assign(4 * (static_cast<size_t>(fc) + 10), 0);
  r.faceedgecodes.assign(4 * (static_cast<size_t>(fc) + 10), 0);
  r.elemfirstface.assign(static_cast<size_t>(fc) + 10, 0);
  r.elemfacecount.assign(static_cast<size_t>(fc) + 10, 0);
  r.faceelem.assign(static_cast<size_t>(fc) + 10, 0);
  int32_t faces = 0;
  for (int32_t i = 1; i <= fc; ++i) {
    const int32_t* f = out.faces.data() + 4 * static_cast<size_t>(i - 1);
    const int32_t src = out.sourcefaces[i - 1];
    const int32_t id = src > 0 ? src : 1;
    // Empty corners decide the type: {7, 0, 0, 0} is a point, {7, 8, 9, 0} a triangle.
    const int32_t code = f[1] == 0 ? 1 : (f[3] == 0 ? 30 : 40);
    int32_t* row = r.editrow(i);
    row[0] = id;
    row[1] = code;
    row[2] = code == 1 ? 0 : out.facevalues[i - 1];
    // groups is indexed by element while id comes from the source face, which agrees only under
    // target 0's one face per element.
    row[3] = (target == 0 && code != 1 && id <= n) ? groups[id] : 0;
    for (int k = 0; k < 4; ++k) row[4 + k] = f[k];
    r.elemselect[i] = 1;
    r.elemcolor[i] = code == 1 ? 3 : 2;
    if (code == 1) continue;  // point elements: no face, face count 0
    // faces falls behind i with each point element: for triangle, point, quadrilateral the third
    // element gets face 1, and its edge codes still come from output row 2.
    for (int k = 0; k < 4; ++k) {
      r.facepointnums[4 * static_cast<size_t>(faces) + k] = f[k];
      r.faceedgecodes[4 * static_cast<size_t>(faces) + k] =
          out.edgecodes.empty() ? 0 : out.edgecodes[4 * static_cast<size_t>(i - 1) + k];
    }
    r.elemfirstface[i] = faces;
    r.elemfacecount[i] = 1;
    r.faceelem[faces] = i;
    ++faces;
  }
  r.elemcount = fc;
  r.facecount = faces;
  r.facecapacity = fc + 10;
  r.facekeycount = fc;
  r.facekeyselect.assign(r.elemselect.begin(), r.elemselect.begin() + fc + 1);
  r.facepoints = nc;
  r.nodecount = nc;
  std::vector<float>& xyz = r.coords.edit();
  for (int32_t k = 1; k <= nc; ++k) {
    r.nodeids[k] = k;
    for (int a = 0; a < 3; ++a) xyz[3 * static_cast<size_t>(k) + a] = out.coords[3 * static_cast<size_t>(k - 1) + a];
  }
  // Taken after the coordinate edit, so the stamp belongs to the finished structure.
  r.facerevision = r.revision();
  if (target == 0) boxselected(r);
  return fc;
}
