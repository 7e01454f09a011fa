// The visible pieces of random scenes against a depth-buffer render of the same faces on
// the headless GL context: away from edges every pixel shows the same face.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "cpprout/intersection/kvl000.h"
#include "support/facesubtraction.h"
#include "support/glfixture.h"

namespace {

class ZBufferTest : public vktest::GlFixture {
 protected:
  void SetUp() override {
    GlFixture::SetUp();
    if (HasFatalFailure()) return;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, surfacewidth, 0, surfaceheight, -1000, 1000);  // larger z nearer
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DITHER);
    glShadeModel(GL_FLAT);
  }
  // Draws polygons (x, y, z corners) with their IDs as colours; returns the ID per pixel.
  std::vector<int32_t> render(const std::vector<std::vector<float>>& polys,
                              const std::vector<int32_t>& ids, bool depth) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (depth) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    for (size_t i = 0; i < polys.size(); ++i) {
      glColor3ub(static_cast<GLubyte>(ids[i] & 255), static_cast<GLubyte>(ids[i] >> 8), 0);
      glBegin(GL_POLYGON);
      for (size_t k = 0; k + 2 < polys[i].size(); k += 3) glVertex3f(polys[i][k], polys[i][k + 1], polys[i][k + 2]);
      glEnd();
    }
    glFinish();
    glDisable(GL_DEPTH_TEST);
    std::vector<std::uint8_t> rgba;
    EXPECT_TRUE(surface().readpixels(0, 0, surfacewidth, surfaceheight, rgba));
    std::vector<int32_t> out(static_cast<size_t>(surfacewidth) * surfaceheight, 0);
    for (size_t p = 0; p < out.size() && 4 * p + 1 < rgba.size(); ++p) out[p] = rgba[4 * p] + 256 * rgba[4 * p + 1];
    return out;
  }
};

double segdist(double ax, double ay, double bx, double by, double qx, double qy) {
  const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((qx - ax) * dx + (qy - ay) * dy) / l2 : 0;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return std::hypot(qx - ax - t * dx, qy - ay - t * dy);
}

// The outline path on faces in depth slabs of their own (they cross in the picture but do
// not pass through each other), the subtraction on faces passing through each other.
TEST_F(ZBufferTest, PiecesAgreeWithTheDepthBuffer) {
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    const bool outline = seed % 2 == 1;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(10, 118), size(8, 40), depth(-50, 50), ang(0, 6.2832);
    std::vector<int32_t> slab(30);
    for (int32_t i = 0; i < 30; ++i) slab[static_cast<size_t>(i)] = i;
    std::shuffle(slab.begin(), slab.end(), rng);
    std::vector<float> coords;
    std::vector<int32_t> faces;
    std::vector<std::vector<float>> inputs;
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < 30; ++i) {
      const double cx = pos(rng), cy = pos(rng), r = size(rng), a = ang(rng);
      const int32_t n = i % 2 ? 4 : 3;
      std::vector<float> poly;
      int32_t row[4] = {0, 0, 0, 0};
      // A plane face: depth linear in x and y.
      double z0 = depth(rng), gx = depth(rng) / 60, gy = depth(rng) / 60;
      if (outline) {
        z0 = 4.0 * slab[static_cast<size_t>(i)] - 60;
        gx *= 0.05;
        gy *= 0.05;
      }
      for (int32_t k = 0; k < n; ++k) {
        const double t = a + k * 6.2832 / n;
        const double x = cx + r * std::cos(t), y = cy + r * std::sin(t);
        const double z = z0 + gx * (x - cx) + gy * (y - cy);
        for (double v : {x, y, z}) {
          coords.push_back(float(v));
          poly.push_back(float(v));
        }
        row[k] = static_cast<int32_t>(coords.size() / 3);
      }
      faces.insert(faces.end(), row, row + 4);
      inputs.push_back(poly);
      ids.push_back(i + 1);
    }
    HiddenSurfaceInput in;
    in.eye[2] = 1000;
    in.nodecount = static_cast<int32_t>(coords.size() / 3);
    in.facecount = 30;
    in.keepview = 1;
    in.coords = coords.data();
    in.faces = faces.data();
    HiddenSurfaceOutput out;
    kvl000(in, out, outline ? processgroup : subtractgroup);
    std::vector<std::vector<float>> pieces;
    for (int32_t i = 0; i < out.facecount; ++i) {
      std::vector<float> p;
      for (int k = 0; k < 4; ++k) {
        const int32_t node = out.faces[4 * i + k];
        if (node > 0)
          for (int c = 0; c < 3; ++c) p.push_back(out.coords[3 * (node - 1) + c]);
      }
      pieces.push_back(p);
    }
    const auto zbuffer = render(inputs, ids, true);
    const auto flat = render(pieces, out.sourcefaces, false);
    int32_t compared = 0, differing = 0;
    for (int32_t y = 0; y < surfaceheight; ++y)
      for (int32_t x = 0; x < surfacewidth; ++x) {
        const double qx = x + 0.5, qy = y + 0.5;
        bool nearedge = false;
        for (const auto* set : {&inputs, &pieces})
          for (const auto& p : *set) {
            const size_t n = p.size() / 3;
            for (size_t k = 0; k < n && !nearedge; ++k)
              nearedge = segdist(p[3 * k], p[3 * k + 1], p[3 * ((k + 1) % n)], p[3 * ((k + 1) % n) + 1], qx, qy) < 1.5;
          }
        if (nearedge) continue;
        ++compared;
        differing += zbuffer[y * surfacewidth + x] != flat[y * surfacewidth + x];
      }
    EXPECT_GT(compared, 3000) << seed;
    // Where planes cross the depth buffer decides by whole depth steps; allow a handful.
    EXPECT_LE(differing, compared / 1000 + 3) << seed;
  }
}

}  // namespace
