#include "cpprout/post/vectorfield.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/state.h"
#include "cpprout/post/postrelease.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/state.h"
#include "cpprout/selection/selectionsets.h"

namespace {

constexpr float kNone = 1e10f;

float length3(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

float factorof(int32_t s) {
  const VectorFieldState& v = vectorstate;
  return s >= 0 && s < static_cast<int32_t>(v.vectorfactors.size()) ? v.vectorfactors[static_cast<size_t>(s)] : 0.0f;
}

int32_t firstvectorset() {
  for (int32_t s = 0; s < poststore.setcount(); ++s)
    if (poststore.sets[static_cast<size_t>(s)].vectorflag != 0) return s;
  return -1;
}

const float* vectorof(const std::vector<float>& a, int32_t e, int32_t second) {
  const size_t p = 6 * static_cast<size_t>(std::max(e, 0)) + (second ? 3 : 0);
  return e >= 1 && p + 3 <= a.size() ? a.data() + p : nullptr;
}

struct Range {
  float lo = kNone, hi = -kNone;
  void add(float x) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
};

// Steps shared by both range computations: nothing flagged gives the overall range; then
// both ranges and the cache are stored.
void storeranges(const Range& all, Range sel) {
  VectorFieldState& v = vectorstate;
  if (sel.lo > 1e9f) sel = all;
  v.range[0] = all.lo;
  v.range[1] = all.hi;
  v.selrange[0] = sel.lo;
  v.selrange[1] = sel.hi;
  v.cachedelemcount = festruct.elemcount;
  v.cachedflagcount = v.elemflagcount;
}

bool elemflagged(int32_t e) {
  const std::vector<int32_t>& f = vectorstate.elemflags;
  return e >= 0 && static_cast<size_t>(e) < f.size() && f[static_cast<size_t>(e)] > 0;
}

}  // namespace

const float* nodevector(int32_t e, int32_t second) { return vectorof(vectorstate.nodevectors, e, second); }
const float* elemvector(int32_t e, int32_t second) { return vectorof(vectorstate.elemvectors, e, second); }

std::vector<float> movedpoints(const StructureContainer& fe, float factor) {
  std::vector<float> moved = fe.coords;
  for (int32_t i = 1; i <= fe.nodecount; ++i) {
    const float* p = nodevector(i);
    if (p == nullptr) continue;
    for (int32_t c = 0; c < 3; ++c) moved[3 * static_cast<size_t>(i) + c] += factor * p[c];
  }
  return moved;
}

int32_t firstvectorcase() {
  for (int32_t s = 0; s < poststore.setcount(); ++s)
    if (poststore.sets[static_cast<size_t>(s)].vectorflag != 0 && factorof(s) != 0.0f) return s;
  return -1;
}

void resetvectorplot() {
  VectorFieldState& v = vectorstate;
  v.elemflags.assign(static_cast<size_t>(std::max(festruct.elemcount, 0)) + 1, 1);
  v.elemflags[0] = 0;
  v.nodevectors.clear();
  v.elemvectors.clear();
  v.nodevectorcount = 0;
  v.elemvectorcount = 0;
  v.vectorfactors.clear();
  v.vectorfactorcount = 0;
}

void initvectorfield() {
  dropstalevectors();
  resetvectorplot();
  buildvectorfield();
  VectorFieldState& v = vectorstate;
  if (v.nodevectors.empty()) return;
  v.multiplier = 1.0f;
  v.images = 12;
  v.delay = 0;
  v.cycles = 15;
  v.plotmode = 1;
}

int32_t buildvectorfield() {
  VectorFieldState& v = vectorstate;
  const int32_t first = firstvectorset();
  if (first < 0) {
    msgid(63458);
    return 0;
  }
  const int32_t sets = poststore.setcount();
  if (v.vectorfactorcount != sets || static_cast<int32_t>(v.vectorfactors.size()) != sets) {
    v.vectorfactors.assign(static_cast<size_t>(sets), 0.0f);
    v.vectorfactorcount = sets;
    v.vectorfactors[static_cast<size_t>(first)] = 1.0f;
  }
  int32_t chosen = firstvectorcase();
  if (chosen < 0) {
    v.vectorfactors[static_cast<size_t>(first)] = 1.0f;
    chosen = first;
  }
  const ResultSet& set = poststore.sets[static_cast<size_t>(chosen)];
  v.vectorkind = set.kind;
  v.elementbased = set.elementbased != 0 ? 1 : 0;
  v.twovectors = set.kind == 7 || set.kind == 21 || set.kind == 22 ? 1 : 0;
  v.nodevectors.clear();
  v.elemvectors.clear();
  v.nodevectorcount = 0;
  v.elemvectorcount = 0;
  notestructgenerations(v.structgenerations);
  if (!v.elementbased) {
    v.nodevectorcount = poststore.nodecount;
    v.nodevectors.assign(6 * (static_cast<size_t>(std::max(poststore.nodecount, 0)) + 1), 0.0f);
  } else if (set.kind == 21 || set.kind == 22) {
    pointvectorrange();
    return 1;
  } else {
    v.elemvectorcount = poststore.elemcount;
    v.elemvectors.assign(6 * (static_cast<size_t>(std::max(poststore.elemcount, 0)) + 1), 0.0f);
  }
  switch (set.kind) {
    case 1: addnodevectors(1); break;
    case 5: addelementvectors(5); break;
    case 7: addprincipalvectors(7); break;
    default:
      msgid(63486);
      return 0;
  }
  vectorrange(1);
  return 1;
}

namespace {
// The first vector of every valued entry of the data sets of a kind, times their factors.
void addfirstvectors(int32_t kind, std::vector<float>& into, int32_t entries) {
  for (int32_t s = 0; s < poststore.setcount(); ++s) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
    const float f = factorof(s);
    if (set.kind != kind || f == 0.0f) continue;
    for (int32_t e = 1; e <= entries; ++e) {
      if (!set.given(e) || 6 * static_cast<size_t>(e) + 3 > into.size()) continue;
      for (int32_t c = 0; c < 3; ++c) into[6 * static_cast<size_t>(e) + c] += f * set.value(e, c);
    }
  }
}
}  // namespace

void addnodevectors(int32_t kind) {
  addfirstvectors(kind, vectorstate.nodevectors, poststore.nodecount);
  vectorrange(1);
}

void addelementvectors(int32_t kind) { addfirstvectors(kind, vectorstate.elemvectors, poststore.elemcount); }

bool principalvectors(const float* coords, int32_t nodecount, const int32_t* row, const float* values,
                      bool keepshortedge, float* v1, float* v2) {
  int32_t n[3];
  for (int32_t k = 0; k < 3; ++k) {
    n[k] = std::abs(row[4 + k]);
    if (n[k] < 1 || n[k] > nodecount) return false;
  }
  const float a = values[2] * (2.0f * std::atan(1.0f)) / 90.0f;
  const float* p = coords + 3 * static_cast<size_t>(n[0]);
  const float* q = coords + 3 * static_cast<size_t>(n[1]);
  float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
  float normal[3], t[3];
  trianglenormal(coords, normal, n[0], n[1], n[2], 1);
  vectorcross(normal, d, t, 1);
  const float len = length3(d);
  if (len < 0.00001f) {
    if (!keepshortedge) return false;
  } else {
    for (float& c : d) c /= len;
  }
  const float b = a - 2.0f * std::atan(1.0f);
  for (int32_t c = 0; c < 3; ++c) {
    v1[c] = values[0] * (std::cos(a) * d[c] + std::sin(a) * t[c]);
    v2[c] = values[1] * (std::cos(b) * d[c] + std::sin(b) * t[c]);
  }
  return true;
}

void addprincipalvectors(int32_t kind) {
  StructureContainer& fe = festruct;
  std::vector<float>& into = vectorstate.elemvectors;
  const int32_t elems = std::min(poststore.elemcount, fe.hasrows() ? fe.elemcount : 0);
  for (int32_t s = 0; s < poststore.setcount(); ++s) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
    const float f = factorof(s);
    if (set.kind != kind || f == 0.0f || set.valuecount < 3) continue;
    for (int32_t e = 1; e <= elems; ++e) {
      if (!set.given(e) || 6 * static_cast<size_t>(e) + 6 > into.size()) continue;
      const float values[3] = {set.value(e, 0), set.value(e, 1), set.value(e, 2)};
      float v1[3], v2[3];
      if (!principalvectors(fe.coords.data(), fe.nodecount, fe.row(e), values, false, v1, v2)) continue;
      for (int32_t c = 0; c < 3; ++c) {
        into[6 * static_cast<size_t>(e) + c] += f * v1[c];
        into[6 * static_cast<size_t>(e) + 3 + c] += f * v2[c];
      }
    }
  }
}

void vectorrange(int32_t force) {
  dropstalevectors();
  VectorFieldState& v = vectorstate;
  StructureContainer& fe = festruct;
  if (force == 0 && v.cachedelemcount == fe.elemcount && v.cachedflagcount == v.elemflagcount) return;
  v.cachedelemcount = 0;
  if (v.vectorkind > 20) {
    pointvectorrange();
    return;
  }
  if (v.nodevectors.empty() && v.elemvectors.empty()) return;
  Range all, sel;
  const bool flags = !v.elemflags.empty() && v.elemflagcount == fe.elemcount;
  if (!v.nodevectors.empty()) {
    bool nodeflagsmade = false;
    if (flags && fe.hasrows() && fe.elemcount > 0) {
      // The vector field's elements stand in for the FE element selection while the nodes
      // of the selected elements are flagged; the node selection keeps that result.
      int32_t* eflags = elementflags(fe);
      std::vector<int32_t> saved(eflags, eflags + fe.elemcount + 1);
      for (int32_t e = 1; e <= fe.elemcount; ++e) eflags[e] = elemflagged(e) ? 1 : 0;
      selectnodesofelements(fe);
      std::copy(saved.begin(), saved.end(), elementflags(fe));
      nodeflagsmade = true;
    }
    for (int32_t i = 1; i <= v.nodevectorcount; ++i) {
      const float* p = nodevector(i);
      if (p == nullptr) break;
      const float l = length3(p);
      all.add(l);
      if (nodeflagsmade && i <= fe.nodecount && fe.nodeselect[static_cast<size_t>(i)] > 0) sel.add(l);
    }
  } else {
    for (int32_t e = 1; e <= v.elemvectorcount; ++e) {
      const float* p = elemvector(e);
      if (p == nullptr) break;
      const float l = length3(p);
      all.add(l);
      if (!v.elemflags.empty() && elemflagged(e)) sel.add(l);
    }
  }
  storeranges(all, sel);
}

void pointvectorrange() {
  VectorFieldState& v = vectorstate;
  StructureContainer& fe = festruct;
  if (v.cachedelemcount == fe.elemcount && v.cachedflagcount == v.elemflagcount) return;
  int32_t chosen = -1;
  for (int32_t s = 0; s < poststore.setcount() && chosen < 0; ++s)
    if (factorof(s) != 0.0f) chosen = s;
  if (chosen < 0) return;
  const ResultSet& set = poststore.sets[static_cast<size_t>(chosen)];
  if (v.elemflags.empty() || v.elemflagcount != fe.elemcount) {
    const int32_t n = std::max(fe.elemcount, 0);
    v.elemflags.assign(static_cast<size_t>(n) + 1, 0);
    for (int32_t e = 1; e <= n && static_cast<size_t>(e) < fe.elemselect.size(); ++e)
      v.elemflags[static_cast<size_t>(e)] = fe.elemselect[static_cast<size_t>(e)];
    v.elemflagcount = n;
  }
  Range all, sel;
  const int32_t points = set.valuecount / 3;
  for (int32_t e = 1; e <= v.elemflagcount && e <= poststore.elemcount; ++e) {
    if (!set.given(e)) continue;
    for (int32_t k = 0; k < points; ++k) {
      const float x = set.value(e, 3 * k), y = set.value(e, 3 * k + 1), z = set.value(e, 3 * k + 2);
      float lengths[2] = {std::sqrt(x * x + y * y + z * z), 0.0f};
      int32_t count = 1;
      if (set.kind != 21) {
        lengths[0] = std::fabs(x);
        lengths[1] = std::fabs(y);
        count = 2;
      }
      for (int32_t j = 0; j < count; ++j) {
        all.add(lengths[j]);
        if (elemflagged(e)) sel.add(lengths[j]);
      }
    }
  }
  storeranges(all, sel);
}
