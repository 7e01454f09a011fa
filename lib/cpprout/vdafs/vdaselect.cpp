#include "cpprout/vdafs/vdaselect.h"

#include <algorithm>
#include <utility>

#include "cpprout/vdafs/cmdvdafs.h"
#include "cpprout/vdafs/state.h"

namespace {

template <typename Member>
std::vector<int32_t> partwhere(Member member) {
  std::vector<int32_t> part(static_cast<size_t>(vdastore.count) + 1, 0);
  for (int32_t i = 1; i <= vdastore.count; ++i) part[i] = member(vdastore.table[i]) ? 1 : 0;
  return part;
}

int32_t partvalue(const std::vector<int32_t>& part, int32_t i) {
  return i < static_cast<int32_t>(part.size()) ? part[i] : 0;
}

// The surface name a CONS or FACE lies on; "" for other kinds.
const std::string* surfnameof(const VdaEntity& e) {
  if (const VdaCons* c = e.as<VdaCons>()) return &c->surfname;
  if (const VdaFace* f = e.as<VdaFace>()) return &f->surfname;
  return nullptr;
}

}  // namespace

std::vector<int32_t> vdapartselection(int32_t criterion, int32_t value) {
  return partwhere([&](const VdaEntity& e) {
    switch (criterion) {
      case kVdaPartAll: return true;
      case kVdaPartKind: return e.kind == value;
      case kVdaPartGroup: return e.group == value;
      case kVdaPartLayer: return e.layer == value;
      case kVdaPartSet1: return e.set1 != 0;
      case kVdaPartSet2: return e.set2 != 0;
      default: return false;
    }
  });
}

std::vector<int32_t> vdapartbylimits(const float* limits) {
  return partwhere([&](const VdaEntity& e) {
    for (int a = 0; a < 3; ++a)
      if (e.box[2 * a] < limits[2 * a] || e.box[2 * a + 1] > limits[2 * a + 1]) return false;
    return true;
  });
}

int32_t vdapartcount(const std::vector<int32_t>& part) {
  return static_cast<int32_t>(std::count_if(part.begin() + (part.empty() ? 0 : 1), part.end(),
                                            [](int32_t v) { return v != 0; }));
}

void combinevdaselection(const std::vector<int32_t>& part, int32_t combination) {
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    int32_t& s = vdastore.table[i].selected;
    const bool p = partvalue(part, i) != 0;
    switch (combination) {
      case kVdaAdd: if (p) s = 1; break;
      case kVdaIntersection: if (!p) s = 0; break;
      case kVdaRemove: if (p) s = 0; break;
      case kVdaComplementary: s = p ? 0 : 1; break;
      default: break;
    }
  }
}

int32_t vdaselectedcount(bool positive) {
  int32_t n = 0;
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const int32_t s = vdastore.table[i].selected;
    if (positive ? s > 0 : s != 0) ++n;
  }
  return n;
}

void clearvdaselection() {
  for (int32_t i = 1; i <= vdastore.count; ++i) vdastore.table[i].selected = 0;
}

void storevdaselection(int32_t set) {
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    VdaEntity& e = vdastore.table[i];
    (set == 2 ? e.set2 : e.set1) = e.selected;
  }
}

void assignvdaids(int32_t target, int32_t value) {
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    VdaEntity& e = vdastore.table[i];
    if (e.selected < 1) continue;
    switch (target) {
      case kVdaAssignGroup: e.group = value; break;
      case kVdaAssignLayer: e.layer = value; break;
      case kVdaAssignColour: e.colour = value; break;
      default: break;
    }
  }
}

int32_t markvdaplotted(int32_t choice, int32_t combine, int32_t group, int32_t layer,
                       const std::vector<int32_t>& named) {
  std::vector<int32_t> before;
  if (combine)
    for (int32_t i = 0; i <= vdastore.count; ++i) before.push_back(i == 0 ? 0 : vdastore.table[i].plotted);
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    VdaEntity& e = vdastore.table[i];
    if (choice == 7) continue;
    bool m = false;
    switch (choice) {
      case 0: m = e.kind == kVdaSurf; break;
      case 1: m = e.kind == kVdaCurve; break;
      case 2: m = e.selected != 0; break;
      case 3: m = e.kind == kVdaPoint; break;
      case 4: m = e.kind == kVdaCircle; break;
      case 5: m = e.kind == kVdaFace; break;
      case 6: m = true; break;
      case 8: m = e.set1 != 0; break;
      case 9: m = e.set2 != 0; break;
      case 10: m = partvalue(named, i) != 0; break;
      case 11: m = e.group == group; break;
      case 12: m = e.layer == layer; break;
      default: break;
    }
    e.plotted = m ? 1 : 0;
  }
  int32_t n = 0;
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    VdaEntity& e = vdastore.table[i];
    if (combine && before[i] > 0) e.plotted = before[i];
    if (e.plotted > 0) ++n;
  }
  return n;
}

std::string preparevdaremoval() {
  if (vdastore.count == 0) return {};
  const int32_t n = vdastore.count;
  for (int32_t s = 1; s <= n; ++s) {
    const VdaEntity& surf = vdastore.table[s];
    if (surf.kind != kVdaSurf || surf.selected == 0) continue;
    for (int32_t i = 1; i <= n; ++i) {
      VdaEntity& e = vdastore.table[i];
      const std::string* on = surfnameof(e);
      if (on == nullptr || *on != surf.name) continue;
      e.selected = 1;
      if (e.kind == kVdaFace) break;
    }
  }
  int32_t counts[7] = {};
  countvdaentities(1, counts);
  std::string text;
  static const int32_t kinds[7] = {kVdaSurf, kVdaCurve, kVdaCons, kVdaFace, kVdaPoint, kVdaPset, kVdaCircle};
  for (int k = 0; k < 7; ++k)
    if (counts[k] > 0) text += std::to_string(counts[k]) + " " + vdakeyword(kinds[k]) + " ";
  return text;
}

int32_t removevdaselected() {
  VdaStore& s = vdastore;
  if (s.count == 0) return 0;
  std::vector<int32_t> oldtonew(static_cast<size_t>(s.count) + 1, 0);
  int32_t kept = 0;
  for (int32_t i = 1; i <= s.count; ++i) {
    VdaEntity& e = s.table[i];
    if (e.selected != 0 && vdacountslot(e.kind) >= 0) {
      e = VdaEntity();  // the entity and its geometry go
      continue;
    }
    oldtonew[i] = ++kept;
    if (kept != i) {
      s.table[kept] = std::move(e);
      e = VdaEntity();
    }
    s.table[kept].selected = 0;
  }
  const int32_t removed = s.count - kept;
  s.count = kept;
  remapvdaentities(oldtonew);
  countvdaentities(0);
  reportvdacounts();
  return removed;
}

void remapvdaentities(const std::vector<int32_t>& oldtonew) {
  auto remap = [&](int32_t& index) {
    index = index >= 1 && index < static_cast<int32_t>(oldtonew.size()) ? oldtonew[index] : 0;
  };
  remap(vdastore.active);
  for (int32_t& n : vdaneighbours) remap(n);
  if (!vdafscmd) return;
  // What the pages hold of the store: the neighbour and the undo of the node generation,
  // the mesh last worked on, and the surfaces of the surface assignment table.
  if (VdafsPageNodes* p = vdafscmd->nodespage.get()) {
    remap(p->neighbour);
    remap(p->undoentity);
  }
  if (VdafsPageElements* p = vdafscmd->elementspage.get()) remap(p->meshentity);
  if (VdafsPageStructure* p = vdafscmd->structurepage.get())
    for (SurfAssignment& entry : p->table) remap(entry.surface);
}
