#include "cpprout/graphics/keptdrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <utility>

#include "cpprout/framework/largepages.h"
#include "cpprout/graphics/edgelist.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"

namespace {

enum Op : uint32_t {
  kColor, kStencilFunc, kStencilOp, kPolygonMode, kPolygonOffset, kEnable, kDisable,
  kTwoSide, kClearStencil, kLineWidth, kNormal, kBegin, kVertex, kEnd
};

uint32_t word(float f) { return std::bit_cast<uint32_t>(f); }
float real(uint32_t w) { return std::bit_cast<float>(w); }

KeptDrawing& kept(int32_t list) {
  for (KeptDrawing& k : keptdrawings)
    if (k.list == list) return k;
  KeptDrawing& k = keptdrawings.emplace_back();
  k.list = list;
  return k;
}

// The recorded calls, made again; the model points through the rule of the view now drawn.
void replay(const std::vector<uint32_t>& w) {
  const size_t n = w.size();
  const FarReach far = farreach();
  for (size_t i = 0; i < n;) {
    switch (w[i]) {
      case kColor: glColor3f(real(w[i + 1]), real(w[i + 2]), real(w[i + 3])); i += 4; break;
      case kStencilFunc: glStencilFunc(w[i + 1], static_cast<GLint>(w[i + 2]), w[i + 3]); i += 4; break;
      case kStencilOp: glStencilOp(w[i + 1], w[i + 2], w[i + 3]); i += 4; break;
      case kPolygonMode: glPolygonMode(w[i + 1], w[i + 2]); i += 3; break;
      case kPolygonOffset: glPolygonOffset(real(w[i + 1]), real(w[i + 2])); i += 3; break;
      case kEnable: glEnable(w[i + 1]); i += 2; break;
      case kDisable: glDisable(w[i + 1]); i += 2; break;
      case kTwoSide: glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, static_cast<GLint>(w[i + 1])); i += 2; break;
      case kClearStencil: glClear(GL_STENCIL_BUFFER_BIT); i += 1; break;
      case kLineWidth: glLineWidth(real(w[i + 1])); i += 2; break;
      case kNormal: glNormal3f(real(w[i + 1]), real(w[i + 2]), real(w[i + 3])); i += 4; break;
      case kBegin: glBegin(w[i + 1]); i += 2; break;
      case kVertex: {
        const float p[3] = {real(w[i + 1]), real(w[i + 2]), real(w[i + 3])};
        modelvertex(far, p);
        i += 4;
        break;
      }
      case kEnd: glEnd(); i += 1; break;
      default: return;
    }
  }
}

void drawcoloured(const KeptColoured& k) {
  const auto n = static_cast<GLsizei>(k.points.size() / 3);
  if (n == 0) return;
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  for (GLenum other : {GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY})
    glDisableClientState(other);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  modelvertexpointer(k.points.data(), k.points.size() / 3, k.far);
  glColorPointer(3, GL_UNSIGNED_BYTE, 0, k.colours.data());
  const auto lines = static_cast<GLsizei>(k.linevertices);
  if (lines > 0) {
    glLineWidth(k.linewidth);
    glDrawArrays(GL_LINES, 0, lines);
  }
  glLineWidth(k.afterwidth);
  if (n > lines) {
    if (k.pointsize > 0) glPointSize(k.pointsize);
    glDrawArrays(GL_POINTS, lines, n - lines);
  }
  glPopClientAttrib();
  const uint8_t* last = &k.colours[k.colours.size() - 3];
  glColor3f(last[0] / 255.0f, last[1] / 255.0f, last[2] / 255.0f);
}

void drawlabels(const KeptLabels& k) {
  const size_t n = std::min(k.at.size() / 3, k.ends.size());
  // Each label's glyphs in one call: the lists base + byte, as one call per glyph would.
  GLint base = 0;
  glGetIntegerv(GL_LIST_BASE, &base);
  glListBase(k.base);
  const FarReach far = farreach();
  size_t from = 0;
  for (size_t i = 0; i < n; ++i) {
    modelrasterpos(far, k.at.data() + 3 * i);
    const size_t to = std::max(from, std::min<size_t>(k.ends[i], k.bytes.size()));
    if (to > from) glCallLists(static_cast<GLsizei>(to - from), GL_UNSIGNED_BYTE, k.bytes.data() + from);
    from = to;
  }
  glListBase(static_cast<GLuint>(base));
}

}  // namespace

void GlCalls::put(uint32_t op, std::initializer_list<uint32_t> args) {
  kept_->push_back(op);
  kept_->insert(kept_->end(), args.begin(), args.end());
}

void GlCalls::color(int32_t index) {
  if (!kept_) {
    setcolor(index);
    return;
  }
  if (index < 0 || index > 255) index = 1;
  put(kColor, {word(colourtable[index][0] / 255.0f), word(colourtable[index][1] / 255.0f),
               word(colourtable[index][2] / 255.0f)});
}

void GlCalls::rgb(const std::array<uint8_t, 3>& c) {
  const float r = c[0] / 255.0f, g = c[1] / 255.0f, b = c[2] / 255.0f;
  if (kept_) put(kColor, {word(r), word(g), word(b)});
  else glColor3f(r, g, b);
}

void GlCalls::stencilfunc(uint32_t func, int32_t ref, uint32_t mask) {
  if (kept_) put(kStencilFunc, {func, static_cast<uint32_t>(ref), mask});
  else glStencilFunc(func, ref, mask);
}

void GlCalls::stencilop(uint32_t fail, uint32_t zfail, uint32_t zpass) {
  if (kept_) put(kStencilOp, {fail, zfail, zpass});
  else glStencilOp(fail, zfail, zpass);
}

void GlCalls::polygonmode(uint32_t face, uint32_t mode) {
  if (kept_) put(kPolygonMode, {face, mode});
  else glPolygonMode(face, mode);
}

void GlCalls::polygonoffset(float factor, float units) {
  if (kept_) put(kPolygonOffset, {word(factor), word(units)});
  else glPolygonOffset(factor, units);
}

void GlCalls::enable(uint32_t cap, bool on) {
  if (kept_) put(on ? kEnable : kDisable, {cap});
  else if (on) glEnable(cap);
  else glDisable(cap);
}

void GlCalls::lightmodeltwoside(bool on) {
  if (kept_) put(kTwoSide, {on ? 1u : 0u});
  else glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, on ? GL_TRUE : GL_FALSE);
}

void GlCalls::clearstencil() {
  if (kept_) put(kClearStencil, {});
  else glClear(GL_STENCIL_BUFFER_BIT);
}

void GlCalls::linewidth(float width) {
  if (kept_) put(kLineWidth, {word(width)});
  else glLineWidth(width);
}

void GlCalls::normal(const float* n) {
  if (kept_) put(kNormal, {word(n[0]), word(n[1]), word(n[2])});
  else glNormal3fv(n);
}

void GlCalls::begin(uint32_t mode) {
  if (kept_) put(kBegin, {mode});
  else glBegin(mode);
}

void GlCalls::vertex(const float* p) {
  if (kept_) put(kVertex, {word(p[0]), word(p[1]), word(p[2])});
  else modelvertex(far_, p);
}

void GlCalls::end() {
  if (kept_) put(kEnd, {});
  else glEnd();
}

bool keeplines(int32_t list, const std::vector<float>& points, std::vector<int32_t> pairs) {
  dropkept(list);
  if (pairs.size() < 2) return false;
  KeptDrawing& k = kept(list);
  const size_t ends = pairs.size() & ~size_t{1};
  if (ends < points.size() / 3) {
    // Fewer line ends than points: only the ends are kept, in line order.
    k.points.resize(3 * ends);
    for (size_t v = 0; v < ends; ++v) {
      const size_t at = 3 * static_cast<size_t>(pairs[v]);
      std::copy(points.begin() + static_cast<std::ptrdiff_t>(at), points.begin() + static_cast<std::ptrdiff_t>(at + 3),
                k.points.begin() + static_cast<std::ptrdiff_t>(3 * v));
      pairs[v] = static_cast<int32_t>(v);
    }
    pairs.resize(ends);
  } else {
    reservetofill(k.points, points.size());
    k.points.assign(points.begin(), points.end());
  }
  k.far = farvertexarray(farreach(), k.points.data(), k.points.size() / 3);
  k.pairs = std::move(pairs);
  return true;
}

GlCalls keepcalls(int32_t list) {
  dropkept(list);
  return GlCalls(&kept(list).calls);
}

void keepresult(int32_t list, ResultPicture picture) {
  dropkept(list);
  farresultpoints(picture);
  kept(list).result = std::move(picture);
}

void keepcoloured(int32_t list, KeptColoured coloured) {
  dropkept(list);
  coloured.far = farvertexarray(farreach(), coloured.points.data(), coloured.points.size() / 3);
  kept(list).coloured = std::move(coloured);
}

void keeplabels(int32_t list, KeptLabels labels) {
  dropkept(list);
  kept(list).labels = std::move(labels);
}

void dropkept(int32_t list) {
  std::erase_if(keptdrawings, [list](const KeptDrawing& k) { return k.list == list; });
}

void dropkeptrange(int32_t first, int32_t count) {
  std::erase_if(keptdrawings, [=](const KeptDrawing& k) { return k.list >= first && k.list - first < count; });
}

void callfixedlist(uint32_t id) { glCallList(id); }

void callglyphs(const void* bytes, size_t count) {
  glCallLists(static_cast<GLsizei>(count), GL_UNSIGNED_BYTE, bytes);
}

void calllist(int32_t list) {
  glCallList(static_cast<GLuint>(list));
  for (const KeptDrawing& k : keptdrawings) {
    if (k.list != list) continue;
    if (!k.pairs.empty()) {
      drawnodepairs(k.points.data(), k.points.size() / 3, k.pairs, k.far);
      glDisable(GL_LINE_STIPPLE);
    }
    replay(k.calls);
    drawresultpicture(k.result);
    drawcoloured(k.coloured);
    drawlabels(k.labels);
  }
}

void callshownlists() {
  for (const DisplayListEntry& e : glnames)
    if (e.name[0] != '\0' && e.state == 0 && e.id > 0) calllist(e.id);
}
