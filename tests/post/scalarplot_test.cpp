// The scalar-field plots checked on what they draw, recorded by a painter, not on pixels:
// isolines cross where the linear field has the level, the bands of a face add up to its
// area, faces within one class are filled in one colour, and the element plots draw
// columns only where they can.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cpprout/graphics/state.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/isolines.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/scalarplot.h"
#include "post/postfixture.h"
#include "support/facemesh.h"
#include "support/messagecapture.h"

namespace {

using namespace facetest;

struct Recorder : ScalarPainter {
  struct Segment {
    float a[3], b[3];
    int32_t colour;
  };
  struct Band {
    std::vector<float> corners;
    int32_t colour;
  };
  std::vector<Segment> segs;
  std::vector<Band> bands;
  std::vector<int32_t> fills;
  int32_t markedges = 0, edgepasses = 0;

  void edges(const float*, const int32_t*, const int32_t*, int32_t, int32_t stencil) override {
    ++edgepasses;
    markedges += stencil == 1;
  }
  void segments(const float* s, int32_t count, const int32_t* colours, int32_t stencil) override {
    if (stencil != 1) return;  // each segment is drawn twice; keep the first
    for (int32_t k = 0; k < count; ++k) {
      Segment g{};
      std::copy(s + 6 * k, s + 6 * k + 3, g.a);
      std::copy(s + 6 * k + 3, s + 6 * k + 6, g.b);
      g.colour = colours[k];
      segs.push_back(g);
    }
  }
  void band(const float* corners, int32_t count, int32_t colour) override {
    bands.push_back({std::vector<float>(corners, corners + 3 * count), colour});
  }
  void fill(const float*, const int32_t*, int32_t colour, const float*) override { fills.push_back(colour); }

  // Area of a band polygon in the xy plane.
  static double area(const Band& b) {
    double a = 0;
    const size_t n = b.corners.size() / 3;
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + 1) % n;
      a += b.corners[3 * i] * b.corners[3 * j + 1] - b.corners[3 * j] * b.corners[3 * i + 1];
    }
    return std::fabs(a) / 2;
  }
};

// One unit quadrilateral (nodes 1..4 counter-clockwise from the origin) with node values,
// classes 0 .. 10 in 5 equal steps.
class ScalarPlot : public PostTest {
 protected:
  void quad(const std::vector<float>& values) {
    StructureContainer& s = makestruct(2, 1, 8, 4);
    node(s, 0, 0, 0);
    node(s, 1, 0, 0);
    node(s, 1, 1, 0);
    node(s, 0, 1, 0);
    elem(s, 40, {1, 2, 3, 4});
    storefor(s);
    addset(0, 1, 4, values);
    classes();
  }
  void classes() {
    ASSERT_EQ(nodescalarfield(), 1);
    ASSERT_GT(buildsurface(2), 0);
    scalarstate.classmode = 1;
    scalarstate.classcount = 5;
    scalarstate.firstcolour = 20;
    scalarstate.abovecolour = 40;
    classbounds[0] = 0;
    classbounds[1] = 10;
    fieldrange.smallest = 0;
    fieldrange.largest = 10;
    ASSERT_EQ(buildcolourclasses(), 0);
    scalarstate.plotkind = 2;
  }
  Recorder rec;
};

TEST(ScalarPlotParts, DiagonalAndCornersOnLimits) {
  int32_t tri[2][3];
  const float even[4] = {0, 10, 0, 10};
  splitquad(even, tri);
  EXPECT_EQ(tri[0][0], 0);
  EXPECT_EQ(tri[0][2], 2);  // diagonal 1-3
  const float steep[4] = {0, 0, 10, 1};
  splitquad(steep, tri);
  EXPECT_EQ(tri[0][0], 1);
  EXPECT_EQ(tri[0][1], 3);  // diagonal 2-4
  const float limits[5] = {-1, 0, 2, 4, 5};
  const float t = 0.0002f;
  EXPECT_FLOAT_EQ(offlimit(2, limits, 5, t), 2 - 15 * t);
  EXPECT_FLOAT_EQ(offlimit(4.001f, limits, 5, t), 4.001f - 15 * t);
  EXPECT_FLOAT_EQ(offlimit(3, limits, 5, t), 3);
  EXPECT_FLOAT_EQ(offlimit(5, limits, 5, t), 5);  // the outer limits do not count
}

TEST_F(ScalarPlot, IsolinesAtTheLevelAndBandsCoverTheFace) {
  quad({1, 9, 9, 1});  // f = 1 + 8 x
  plot_scalars(0, &rec);
  // Levels 2, 4, 6 and 8, each crossing both triangles of the face where f has the level.
  ASSERT_EQ(rec.segs.size(), 8u);
  for (const Recorder::Segment& g : rec.segs) {
    EXPECT_NEAR(g.a[0], g.b[0], 1e-5f);
    const float level = 1 + 8 * g.a[0];
    EXPECT_NEAR(level, std::round(level / 2) * 2, 1e-4f);
    EXPECT_EQ(g.colour, drawcolour);
  }
  double area = 0;
  std::vector<int32_t> colours;
  for (const Recorder::Band& b : rec.bands) {
    area += Recorder::area(b);
    colours.push_back(b.colour);
  }
  EXPECT_NEAR(area, 1.0, 1e-5);
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  EXPECT_EQ(colours, (std::vector<int32_t>{20, 21, 22, 23, 24}));
  EXPECT_EQ(rec.markedges, 1);
  // A corner on a limit: no isoline runs through it.
  rec = Recorder();
  resetpoststate();
  quad({0, 10, 10, 0});
  plot_scalars(0, &rec);
  for (const Recorder::Segment& g : rec.segs) EXPECT_GT(g.a[0], 0.0f);
}

TEST_F(ScalarPlot, AFaceWithinOneClassIsOneColourWithoutIsolines) {
  quad({2.5f, 3, 4, 3.5f});
  plot_scalars(0, &rec);
  EXPECT_TRUE(rec.segs.empty());
  ASSERT_FALSE(rec.bands.empty());
  double area = 0;
  for (const Recorder::Band& b : rec.bands) {
    EXPECT_EQ(b.colour, 21);  // the second class
    area += Recorder::area(b);
  }
  EXPECT_NEAR(area, 1.0, 1e-4);
}

// A plate of 6 x 6 quadrilaterals with values across all classes (some on limits, some
// outside the range): the plot asks only the levels and bands near each triangle's values,
// and must draw exactly what going through every level and band of every triangle gives
// (each passed over only when the triangle's own value range excludes it), in the same
// order; with the limits out of order too.
TEST_F(ScalarPlot, NearLevelsGiveWhatEveryLevelGives) {
  constexpr int32_t m = 6;
  StructureContainer& s = makestruct(2, m * m, 8, (m + 1) * (m + 1));
  std::vector<float> values;
  for (int32_t j = 0; j <= m; ++j)
    for (int32_t i = 0; i <= m; ++i) {
      node(s, float(i), float(j), 0);
      const int32_t h = (i * 7 + j * 13) % 11;
      values.push_back(h == 3 ? 4.0f : h == 5 ? 12.5f : -1.5f + 1.3f * h);  // 4 is a limit
    }
  for (int32_t j = 0; j < m; ++j)
    for (int32_t i = 0; i < m; ++i) {
      const int32_t a = 1 + i + (m + 1) * j;
      elem(s, 40, {a, a + 1, a + m + 2, a + m + 1});
    }
  storefor(s);
  addset(0, 1, (m + 1) * (m + 1), values);
  classes();
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "limits out of order" : "ascending limits");
    if (reversed) std::reverse(scalarstate.classlimits.begin(), scalarstate.classlimits.begin() + scalarstate.classtablesize);
    rec = Recorder();
    plot_scalars(0, &rec);
    // Every level and band of every triangle, asked of the kernels.
    Recorder all;
    const int32_t size = scalarstate.classtablesize;
    const float* limits = scalarstate.classlimits.data();
    float t = (limits[2] - limits[1]) / 10000.0f;
    if (t == 0) t = 1e-5f;
    for (int32_t f = 0; f < s.facecount; ++f) {
      const int32_t* face = s.facepointnums.data() + 4 * f;
      float lc[15] = {}, lv[5] = {};
      for (int32_t k = 0; k < 4; ++k) {
        std::copy(s.coord(face[k]), s.coord(face[k]) + 3, lc + 3 * (k + 1));
        lv[k + 1] = offlimit(values[static_cast<size_t>(face[k] - 1)], limits, size, t);
      }
      int32_t tri[2][3];
      splitquad(lv + 1, tri);
      auto range = [&](const int32_t* r) {
        return std::minmax({lv[r[0] + 1], lv[r[1] + 1], lv[r[2] + 1]});
      };
      for (int32_t k = 1; k <= size - 2; ++k)
        for (const auto& r : tri) {
          if (range(r).first + t > limits[k] || range(r).second - t < limits[k]) continue;
          const int32_t nodes[3] = {r[0] + 1, r[1] + 1, r[2] + 1};
          float seg[6];
          int32_t crossing[3];
          IsoTriangle it{.coords = lc, .values = lv, .nodes = nodes, .tolerance = t, .level = limits[k],
                         .segment = seg, .crossing = crossing};
          isoline(it);
          if (it.found) all.segments(seg, 1, &drawcolour, 1);
        }
      for (int32_t k = 0; k <= size - 2; ++k)
        for (const auto& r : tri) {
          if ((k == 0 && limits[1] - limits[0] < 2 * t) || (k == size - 2 && limits[size - 1] - limits[size - 2] < 2 * t))
            continue;
          if (range(r).first > limits[k + 1] + t || range(r).second < limits[k] - t) continue;
          const int32_t nodes[3] = {r[0] + 1, r[1] + 1, r[2] + 1};
          float poly[18];
          IsoTriangle it{.coords = lc, .values = lv, .nodes = nodes, .tolerance = t, .lower = limits[k],
                         .upper = limits[k + 1], .polygon = poly};
          isoband(it);
          if (it.count >= 4) all.band(poly, std::min(it.count - 1, 5), scalarstate.classcolours[static_cast<size_t>(k)]);
        }
    }
    ASSERT_GT(rec.segs.size(), 20u);
    ASSERT_GT(rec.bands.size(), 40u);
    ASSERT_EQ(rec.segs.size(), all.segs.size());
    ASSERT_EQ(rec.bands.size(), all.bands.size());
    for (size_t k = 0; k < all.segs.size(); ++k) {
      EXPECT_TRUE(std::equal(all.segs[k].a, all.segs[k].a + 3, rec.segs[k].a)) << k;
      EXPECT_TRUE(std::equal(all.segs[k].b, all.segs[k].b + 3, rec.segs[k].b)) << k;
    }
    for (size_t k = 0; k < all.bands.size(); ++k) {
      EXPECT_EQ(all.bands[k].corners, rec.bands[k].corners) << k;
      EXPECT_EQ(all.bands[k].colour, rec.bands[k].colour) << k;
    }
  }
}

TEST_F(ScalarPlot, IsolinesOnlyInClassColours) {
  quad({0, 10, 10, 0});
  scalarstate.plotkind = 14;
  plot_scalars(0, &rec);
  EXPECT_EQ(rec.markedges, 0);  // no stencil passes
  EXPECT_TRUE(rec.bands.empty());
  ASSERT_FALSE(rec.segs.empty());
  for (const Recorder::Segment& g : rec.segs) EXPECT_GE(g.colour, 20);
  // One isoline colour for all.
  rec = Recorder();
  scalarstate.isocolouron = 1;
  scalarstate.isocolour = 9;
  plot_scalars(0, &rec);
  for (const Recorder::Segment& g : rec.segs) EXPECT_EQ(g.colour, 9);
}

TEST_F(ScalarPlot, EqualValuesDrawNothing) {
  quad({3, 3, 3, 3});
  fieldrange.smallest = fieldrange.largest = 3;
  MessageCapture capture;
  plot_scalars(0, &rec);
  EXPECT_EQ(capture.count("All scalar values are equal"), 1);
  EXPECT_EQ(rec.edgepasses, 0);
}

// Columns on a triangle and a quadrilateral: a warning, a column on the quadrilateral only.
TEST_F(ScalarPlot, ColumnsOnQuadrilateralsOnly) {
  StructureContainer& s = makestruct(2, 2, 8, 6);
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 3; ++i) node(s, float(i), float(j), 0);
  elem(s, 40, {1, 2, 5, 4});
  elem(s, 30, {2, 3, 5});
  storefor(s);
  addset(2, 1, 2, {4, 8});
  classes();
  scalarstate.plotkind = 4;
  scalarstate.columnsize = 0.6f;
  scalarstate.columnheight = 2;
  MessageCapture capture;
  plotscalarfield(&rec);
  EXPECT_EQ(capture.count("No plot of columns"), 1);
  EXPECT_EQ(rec.fills.size(), 6u);  // the base and five faces of one column
  // Element values all 0: nothing is drawn.
  rec = Recorder();
  poststore.sets[0].values.assign(poststore.sets[0].values.size(), 0.0f);
  elemfield.clear();
  plotelementvalues(&rec);
  EXPECT_TRUE(rec.fills.empty());
  scalarstate.plotkind = 8;
  plotelementvalues(&rec);
  EXPECT_TRUE(rec.fills.empty());
}

}  // namespace
