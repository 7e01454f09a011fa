/*
 * Turns a constant pressure on the selected elements of the FE structure into node forces and
 * stores them as a record of the element-load table. storepressure runs its checks first, then
 * pressurerows collects the loaded faces, compactloadnodes renumbers their nodes,
 * orientelementsbyvector turns the faces and pressure_to_nodes computes the forces. The record is
 * written after that, once at least one force is known. The work is bound to the globals festruct
 * and elemloadtab, whose elements, nodes and records count from 1.
 */
#include "cpprout/loads/pressureloads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cpprout/loads/elast.h"
#include "cpprout/loads/forcerecords.h"
#include "cpprout/loads/pressure.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

namespace {

// True when a selected element has a type code from 60 to 99. pressurerows then filters its rows
// by the node selection, and storepressure insists that one was given.
bool selectedsolid(const StructureContainer& s) {
  for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemselect.size()); ++e) {
    const int32_t t = s.row(e)[1];
    if (s.elemselect[e] > 0 && t >= 60 && t < 100) return true;
  }
  return false;
}

}  // namespace

SurfaceRows pressurerows(const StructureContainer& s) {
  // Element numbers start at 1, so the selection needs elemcount + 1 entries to be passed on; a
  // shorter one is replaced by null.
  const int32_t* selected = s.elemselect.size() > static_cast<size_t>(s.elemcount) ? s.elemselect.data() : nullptr;
  SurfaceRows rows = surfacerows(s, selected, s.rowwidth);
  if (!selectedsolid(s)) return rows;
  auto picked = [&](int32_t v) {
    return v >= 1 && v <= s.nodecount && v < static_cast<int32_t>(s.nodeselect.size()) && s.nodeselect[v] > 0;
  };
  // Kept rows are packed to the front in place and their source entries move along, because
  // storepressure finds the element of a row through the same index. If rows 0 and 2 of three
  // pass, row 2 is copied to slot 1 and the count becomes 2.
  int32_t kept = 0;
  for (int32_t k = 0; k < rows.count; ++k) {
    const int32_t* row = rows.row(k);
    bool all = true;
    // Node numbers begin at word 4. Zero words name no node and are passed over; the sign is
    // dropped before the lookup.
    for (int32_t w = 4; w < rows.width && all; ++w)
      if (row[w] != 0) all = picked(std::abs(row[w]));
    if (!all) continue;
    if (kept != k) {
      std::copy(row, row + rows.width, rows.row(kept));
      rows.source[static_cast<size_t>(kept)] = rows.source[static_cast<size_t>(k)];
    }
    ++kept;
  }
  rows.count = kept;
  rows.rows.resize(static_cast<size_t>(kept) * rows.width);
  rows.source.resize(static_cast<size_t>(kept));
  return rows;
}

void orientelementsbyvector(SurfaceRows& rows, const float* coords, const float* vector) {
  if (vector[0] == 0 && vector[1] == 0 && vector[2] == 0) return;
  for (int32_t k = 0; k < rows.count; ++k) {
    int32_t* row = rows.row(k);
    const int32_t type = row[1];
    if (type < 30 || type > 49 || type == 45) continue;
    const float* p1 = coords + 3 * std::abs(row[4]);
    const float* p2 = coords + 3 * std::abs(row[5]);
    const float* p3 = coords + 3 * std::abs(row[6]);
    const double a[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double b[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    // Cross product of two edges from the first node. For corners (0,0,0), (1,0,0), (0,1,0) it is
    // (0,0,1): with vector (0,0,1) the dot product is 1 and the row stays, with (0,0,-1) it is -1
    // and the row is reversed.
    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    if (n[0] * vector[0] + n[1] * vector[1] + n[2] * vector[2] <= 0)
      reverseelement(row + 4, std::min(elemtypenodes(type), rows.width - 4), type);
  }
}

PressureStatus storepressure(PressureEntry& e, bool replace, int32_t& forces) {
  forces = 0;
  if (currentstruct != &festruct) return PressureStatus::wrongstructure;
  const StructureContainer& s = festruct;
  if (e.loadset <= 0) return PressureStatus::noloadset;
  e.leftout.clear();
  e.arealost = false;
  if (e.pressure == 0.0f || !std::isfinite(e.pressure)) return PressureStatus::nopressure;
  int32_t selected = 0;
  for (int32_t i = 1; i <= s.elemcount && i < static_cast<int32_t>(s.elemselect.size()); ++i)
    selected += s.elemselect[i] > 0 ? 1 : 0;
  if (selected == 0) return PressureStatus::noelements;
  if (selectedsolid(s) && e.nodeselection == 0) return PressureStatus::nonodeselection;
  ElementLoadTable& t = elemloadtab;
  if (t.capacity == 0) createelemloads(10);
  // The table grows by at most one record: with count 3, index 9 becomes 4. The index is settled
  // in e, so the caller sees the one used.
  if (e.index > t.count + 1) e.index = t.count + 1;
  if (e.index < 1) e.index = firstfreeelemload();
  switch (recordoccupation(e.index, 2)) {
    case 2: return PressureStatus::otherkind;
    case 1:
      if (!replace) return PressureStatus::occupied;
      break;
    default: break;
  }
  // The forces first: the record is written only when there are some.
  SurfaceRows rows = pressurerows(s);
  std::vector<float> local;
  std::vector<int32_t> newtoold, oldtonew;
  // From here on the rows hold compact node numbers that index local; newtoold leads back to the
  // FE node when its force is listed.
  const int32_t n = compactloadnodes(rows, nullptr, s.coords.data(), s.nodecount, local, newtoold, oldtonew);
  orientelementsbyvector(rows, local.data(), e.orientation);
  PressureArgs a;
  a.coords = local.data();
  a.nodecount = n;
  a.rows = rows.rows.data();
  a.rowwidth = rows.width;
  a.elemcount = rows.count;
  a.pressure = e.pressure;
  const PressureResult r = pressure_to_nodes(a);
  for (const int32_t k : r.leftout) {
    // A left-out entry is a row index: source gives the element and word 0 its ID. Several faces
    // can belong to one solid, so an ID already listed is not added again.
    const int32_t id = s.row(rows.source[static_cast<size_t>(k)])[0];
    if (std::find(e.leftout.begin(), e.leftout.end(), id) == e.leftout.end()) e.leftout.push_back(id);
  }
  e.arealost = r.lostarea > 0;
  std::vector<NodeForce> list;
  for (int32_t i = 1; i <= n; ++i) {
    const double* f = r.forces.data() + 3 * static_cast<size_t>(i);
    if (f[0] == 0 && f[1] == 0 && f[2] == 0) continue;
    NodeForce nf;
    nf.nodeid = static_cast<float>(s.nodeids[static_cast<size_t>(newtoold[static_cast<size_t>(i)])]);
    for (int32_t c = 0; c < 3; ++c) nf.force[c] = static_cast<float>(f[c]);
    list.push_back(nf);
  }
  if (list.empty()) return PressureStatus::noforces;
  reserveforcerecord(e.index);
  clearelemload(e.index);
  // The reference is taken after reserveforcerecord, so it cannot point into storage which that
  // call replaced.
  ElementLoad& rec = t.records[e.index];
  rec[0] = e.loadset;
  rec[11] = 2;
  rec[12] = static_cast<int32_t>(list.size());
  t.values[e.index][0] = e.pressure;
  std::copy(e.orientation, e.orientation + 3, t.values[e.index].begin() + 1);
  assignloadelements(e.index);
  forces = rec[12];
  t.forcelists[e.index] = std::move(list);
  return PressureStatus::stored;
}
