#include "cpprout/vdafs/store.h"

#include <algorithm>
#include <iterator>

#include "cpprout/framework/messages.h"
#include "cpprout/vdafs/services.h"
#include "cpprout/vdafs/state.h"

namespace {
const char* const kKeywords[] = {"POINT", "PSET", "MDI", "CIRCLE", "CURVE", "SURF", "CONS", "FACE", "TOP"};

bool validindex(int32_t index) { return index >= 1 && index <= vdastore.count; }

int32_t findbykind(int32_t kind, const std::string& name) {
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaEntity& e = vdastore.table[i];
    if (e.kind == kind && e.name == name) return i;
  }
  return -1;
}
}  // namespace

const char* vdakeyword(int32_t kind) { return kind >= 1 && kind <= 9 ? kKeywords[kind - 1] : nullptr; }

int32_t vdacountslot(int32_t kind) {
  switch (kind) {
    case kVdaSurf: return 0;
    case kVdaCurve: return 1;
    case kVdaCons: return 2;
    case kVdaFace: return 3;
    case kVdaPoint: return 4;
    case kVdaPset: return 5;
    case kVdaCircle: return 6;
    default: return -1;
  }
}

void growvdatable() {
  VdaStore& s = vdastore;
  if (s.capacity == 0) s.count = 0;
  s.table.resize(static_cast<size_t>(s.capacity) + 21);
  s.capacity += 20;
}

int32_t appendvdaentity(VdaEntity&& entity) {
  VdaStore& s = vdastore;
  if (s.capacity == 0 || s.count >= s.capacity) growvdatable();
  const int32_t i = ++s.count;
  s.table[i] = std::move(entity);
  return i;
}

int32_t vdaentityexists(int32_t kind, const std::string& name) { return findbykind(kind, name) > 0 ? 1 : 0; }
int32_t findvdasurf(const std::string& name) { return findbykind(kVdaSurf, name); }
int32_t findvdacons(const std::string& name) { return findbykind(kVdaCons, name); }

int32_t findentitysurf(int32_t index) {
  if (!validindex(index)) return -1;
  const VdaEntity& e = vdastore.table[index];
  if (const VdaCons* c = e.as<VdaCons>()) return findvdasurf(c->surfname);
  if (const VdaFace* f = e.as<VdaFace>()) return findvdasurf(f->surfname);
  return -1;
}

int32_t findsurfface(int32_t index) {
  if (!validindex(index)) return -1;
  const std::string& name = vdastore.table[index].name;
  for (int32_t i = 1; i <= vdastore.count; ++i)
    if (const VdaFace* f = vdastore.table[i].as<VdaFace>())
      if (f->surfname == name) return i;
  return -1;
}

void countvdaentities(int32_t mode, int32_t* counts) {
  int32_t c[7] = {};
  for (int32_t i = 1; i <= vdastore.count; ++i) {
    const VdaEntity& e = vdastore.table[i];
    if (mode != 0 && e.selected == 0) continue;
    const int32_t slot = vdacountslot(e.kind);
    if (slot >= 0) ++c[slot];
  }
  int32_t* out = mode == 0 ? vdastore.counts : counts;
  if (!out) return;
  for (int k = 0; k < 7; ++k) out[k] = c[k];
}

void reportvdacounts() {
  const int32_t* c = vdastore.counts;
  msgidf(63714, c[0], c[1], c[3], c[4], c[5], c[6]);
}

std::string vdaentitylistname(int32_t index, int32_t suffix) {
  if (index <= 0) index = vdastore.active;
  if (!validindex(index)) return {};
  std::string text = vdastore.table[index].name;
  if (suffix == 1) text += "_nodes";
  else if (suffix == 2) text += "_elem";
  return text;
}

std::string activesurfname() {
  if (!validindex(vdastore.active)) return "not active";
  return vdastore.table[vdastore.active].name;
}

int32_t vdameshelementcount() {
  int32_t sum = 0;
  for (int32_t i = 1; i <= vdastore.count; ++i)
    if (const VdaSurf* s = vdastore.table[i].as<VdaSurf>()) sum += s->elemcount;
  return sum;
}

VdaSurf* vdasurfat(int32_t index) {
  if (index < 1 || index > vdastore.count) return nullptr;
  return vdastore.table[static_cast<size_t>(index)].as<VdaSurf>();
}

bool hasvdadata() { return vdastore.count > 0; }

void freevdadata() {
  // The neighbour list names entities of the store: it goes with them.
  std::fill(std::begin(vdaneighbours), std::end(vdaneighbours), 0);
  VdaStore& s = vdastore;
  if (s.count == 0 && s.capacity == 0 && s.table.empty() && !s.textinput) return;
  // Every entity owns its geometry; dropping the table releases all of it.
  s = VdaStore();
}
