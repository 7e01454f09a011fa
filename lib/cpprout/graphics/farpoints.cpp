#include "cpprout/graphics/farpoints.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"

FarReach farreach() {
  FarReach r;
  const ViewRecord* v = currentview;
  if (v == nullptr) return r;
  for (int k = 0; k < 3; ++k) r.centre_[k] = v->centre[k];
  // The window's extent in model units (the picture scale is model units per pixel at the
  // target), or the fitted box when it is larger: a picture zoomed in keeps its far points
  // within what the GL library computes well.
  const double window = static_cast<double>(v->scale) * std::max(glwidth, glheight);
  const double extent = std::max(std::isfinite(window) ? window : 0.0, static_cast<double>(v->largest));
  if (!(extent > 0.0) || !std::isfinite(extent)) return r;
  bool centred = true;
  for (const double c : r.centre_) centred = centred && std::isfinite(c);
  if (centred) r.reach_ = kFarPictures * extent;
  return r;
}

double farweight(const FarReach& r, const float* p) {
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return 0.0;
  const double reach = r.reach();
  if (reach <= 0.0) return 1.0;
  // Squares of float differences stay far inside the double range.
  const double* c = r.centre();
  const double x = p[0] - c[0], y = p[1] - c[1], z = p[2] - c[2];
  const double d2 = x * x + y * y + z * z;
  return d2 > reach * reach ? reach / std::sqrt(d2) : 1.0;
}

void farpoint(const FarReach& r, const float* p, double* out) {
  const double w = farweight(r, p);
  if (w == 0.0) {
    bool any = false;
    for (int k = 0; k < 3; ++k) {
      out[k] = std::isinf(p[k]) ? std::copysign(1.0, p[k]) : 0.0;
      any = any || out[k] != 0.0;
    }
    if (!any) out[0] = 1.0;
    out[3] = 0.0;
    return;
  }
  if (w == 1.0) {
    for (int k = 0; k < 3; ++k) out[k] = p[k];
    out[3] = 1.0;
    return;
  }
  // The point less the centre is scaled, then the centre's share added back: (w p, w) with
  // the numbers of the picture's size.
  const double* c = r.centre();
  for (int k = 0; k < 3; ++k) out[k] = c[k] * w + (p[k] - c[k]) * w;
  out[3] = w;
}

namespace {
// The point as it is (plain), or in homogeneous coordinates when it is far.
template <class Plain, class Homogeneous>
void handover(const FarReach& r, const float* p, Plain plain, Homogeneous homogeneous) {
  if (farweight(r, p) == 1.0) {
    plain(p);
    return;
  }
  double h[4];
  farpoint(r, p, h);
  homogeneous(h);
}
}  // namespace

void modelvertex(const FarReach& r, const float* p) {
  handover(r, p, [](const float* q) { glVertex3fv(q); }, [](const double* h) { glVertex4d(h[0], h[1], h[2], h[3]); });
}

void modelrasterpos(const FarReach& r, const float* p) {
  handover(r, p, [](const float* q) { glRasterPos3fv(q); },
           [](const double* h) { glRasterPos4d(h[0], h[1], h[2], h[3]); });
}

FarCopy farvertexarray(const FarReach& r, const float* points, size_t count) {
  FarCopy far;
  far.of_ = points;
  far.count_ = count;
  far.made_ = true;
  size_t k = 0;
  while (k < count && farweight(r, points + 3 * k) == 1.0) ++k;
  if (k == count) return far;
  far.homogeneous_.resize(4 * count);
  for (size_t i = 0; i < count; ++i) {
    double h[4];
    farpoint(r, points + 3 * i, h);
    for (int c = 0; c < 4; ++c) far.homogeneous_[4 * i + static_cast<size_t>(c)] = static_cast<float>(h[c]);
  }
  return far;
}

void modelvertexpointer(const float* points, size_t count, const FarCopy& far) {
  if (!far.made_ || far.of_ != points || far.count_ != count) {
    // A copy made for other points (or none): the rule is applied here, into a copy that
    // stays until the next call, as the arrays' draws that follow need it.
    static FarCopy here;
    here = farvertexarray(farreach(), points, count);
    modelvertexpointer(points, count, here);
    return;
  }
  if (far.empty())
    glVertexPointer(3, GL_FLOAT, 0, points);
  else
    glVertexPointer(4, GL_FLOAT, 0, far.homogeneous_.data());
}

void drawmodelarrays(uint32_t mode, int32_t first, int32_t count) {
  glDrawArrays(static_cast<GLenum>(mode), first, static_cast<GLsizei>(count));
}

void drawmodelelements(uint32_t mode, int32_t count, uint32_t indextype, const void* indices) {
  glDrawElements(static_cast<GLenum>(mode), static_cast<GLsizei>(count), static_cast<GLenum>(indextype), indices);
}

std::vector<float> fartexcoords(const FarCopy& far, const float* coords, size_t count) {
  std::vector<float> st;
  if (far.empty()) return st;
  st.assign(4 * count, 0.0f);
  for (size_t i = 0; i < count && 4 * i + 3 < far.homogeneous_.size(); ++i) {
    const float w = far.homogeneous_[4 * i + 3];
    st[4 * i] = coords[i] * w;
    st[4 * i + 3] = w;
  }
  return st;
}

namespace flat {
void vertex(WindowPoint p) { glVertex3f(p.x(), p.y(), p.z()); }
void rasterpos(WindowPoint p) { glRasterPos3f(p.x(), p.y(), p.z()); }
void rect(WindowPoint corner, WindowPoint opposite) { glRectf(corner.x(), corner.y(), opposite.x(), opposite.y()); }
}  // namespace flat
