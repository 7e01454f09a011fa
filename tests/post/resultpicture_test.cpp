// The scalar-field pictures pixel for pixel: the plot's kept picture (pieces gathered into
// blocks of shared points and drawn in runs by colour) must give exactly the pixels of a
// plain drawing of the same pieces in the order the plot made them, in immediate mode: the
// fills pushed back by the polygon offset, then the edges, then the isolines in their
// width. Plates large enough for several blocks, rough and smooth fields, each plot kind
// drawn through that path. Colour bands of equal classes are drawn on screen as the faces'
// triangles through a band texture: there the pictures may differ only on pixels where the
// plain drawing changes colour (the band boundaries), and only on a few of them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/scalarfield.h"
#include "cpprout/post/scalarplot.h"
#include "cpprout/post/state.h"
#include "support/graphicsfixture.h"
#include "support/meshfixtures.h"

namespace {

constexpr int kW = vktest::GraphicsFixture::surfacewidth;
constexpr int kH = vktest::GraphicsFixture::surfaceheight;

// Gathers what the plot paints as the plot's own painter takes it (the stencil-marking
// passes left out), to draw it plainly afterwards.
struct PlainPainter : ScalarPainter {
  struct Piece {
    std::vector<float> p;  // 3 per point
    int32_t colour;
  };
  std::vector<Piece> fills, edgelines, isolines;

  void edges(const float* points, const int32_t* face, const int32_t* codes, int32_t sides,
             int32_t stencil) override {
    if (stencil == 1) return;
    for (int32_t i = 0; i < sides; ++i) {
      if (codes[i] < 0) continue;
      const int32_t j = (i == sides - 1 && sides > 1) ? 0 : i + 1;
      const float* a = points + 3 * face[i];
      const float* b = points + 3 * face[j];
      edgelines.push_back({{a[0], a[1], a[2], b[0], b[1], b[2]}, drawcolour});
    }
  }
  void segments(const float* s, int32_t count, const int32_t* colours, int32_t stencil) override {
    if (stencil == 1) return;
    for (int32_t k = 0; k < count; ++k)
      isolines.push_back({std::vector<float>(s + 6 * k, s + 6 * k + 6), colours[k]});
  }
  void band(const float* corners, int32_t count, int32_t colour) override {
    // The fan of triangles from the first corner.
    for (int32_t k = 2; k < count && k < 5; ++k) {
      Piece t{{}, colour};
      for (int32_t c : {0, k - 1, k}) t.p.insert(t.p.end(), corners + 3 * c, corners + 3 * c + 3);
      fills.push_back(t);
    }
  }
  void fill(const float* points, const int32_t* face, int32_t colour, const float*) override {
    auto tri = [&](int32_t a, int32_t b, int32_t c) {
      Piece t{{}, colour};
      for (int32_t q : {a, b, c}) t.p.insert(t.p.end(), points + 3 * q, points + 3 * q + 3);
      fills.push_back(t);
    };
    tri(face[0], face[1], face[2]);
    if (face[3] != 0) tri(face[2], face[3], face[0]);
  }

  // The plain drawing, as a list with the view list first.
  uint32_t draw(bool depth) const {
    const uint32_t list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glCallList(kViewList);
    if (depth) glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glBegin(GL_TRIANGLES);
    for (const Piece& t : fills) {
      setcolor(t.colour);
      for (int k = 0; k < 3; ++k) glVertex3fv(t.p.data() + 3 * k);
    }
    glEnd();
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The edges, then the isolines in their width.
    for (const std::vector<Piece>* lines : {&edgelines, &isolines}) {
      if (lines == &isolines && facevalues.isolinewidth > 0) glLineWidth(facevalues.isolinewidth);
      glBegin(GL_LINES);
      for (const Piece& l : *lines) {
        setcolor(l.colour);
        glVertex3fv(l.p.data());
        glVertex3fv(l.p.data() + 3);
      }
      glEnd();
    }
    glLineWidth(1);
    glDisable(GL_DEPTH_TEST);
    glEndList();
    return list;
  }
};

std::vector<uint8_t> picture(uint32_t list) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  calllist(static_cast<int32_t>(list));
  glFinish();
  std::vector<uint8_t> rgb(3 * kW * kH);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  glLineWidth(1);
  return rgb;
}

int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int n = 0;
  for (size_t p = 0; p + 2 < a.size(); p += 3) n += (a[p] != b[p] || a[p + 1] != b[p + 1] || a[p + 2] != b[p + 2]);
  return n;
}

// A value in [0, 1) from (i, j), the same on every run.
float noise(int32_t i, int32_t j) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(j) * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// Pixels of a that differ from b where b has the same colour all around (3 x 3): a
// difference there is not on a boundary of b's colours.
int offboundary(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  auto same = [&](int p, int q) { return b[3 * p] == b[3 * q] && b[3 * p + 1] == b[3 * q + 1] && b[3 * p + 2] == b[3 * q + 2]; };
  int n = 0;
  for (int y = 1; y + 1 < kH; ++y)
    for (int x = 1; x + 1 < kW; ++x) {
      const int p = y * kW + x;
      if (a[3 * p] == b[3 * p] && a[3 * p + 1] == b[3 * p + 1] && a[3 * p + 2] == b[3 * p + 2]) continue;
      bool flat = true;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) flat = flat && same(p, p + dy * kW + dx);
      n += flat;
    }
  return n;
}

struct Case {
  const char* name;
  int32_t plotkind;
  int32_t side;   // quadrilaterals per side of the plate
  bool rough;     // node values with noise, many class pieces per element
  bool elementvalues;
  float phi, psi;
  int32_t noisolines = 0;
  float narrow = 0;      // the classes span the field's range less this share at each end
  bool individual = false;  // limits of unequal steps
  // Elements left out of the selection after the surface was built, others hidden from the
  // plot, and a beam across the first quadrilateral.
  bool gaps = false;
};

class ResultPictureTest : public vktest::GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    resetmodelstate();
    resetpoststate();
    glViewport(0, 0, kW, kH);
  }
  void TearDown() override {
    deletelists(nullptr, 1, 0);
    resetpoststate();
    resetmodelstate();
    GraphicsFixture::TearDown();
  }

  // A plate of side x side quadrilaterals, a little warped, with a node field (or element
  // values) and 12 equal classes over its range.
  void plate(const Case& c) {
    const int32_t m = c.side;
    createstruct(m * m + 2, 8, (m + 1) * (m + 1) + 1, 2);
    StructureContainer& s = festruct;
    const float h = 1.0f / static_cast<float>(m);
    const int32_t first = meshfixtures::addgridnodes(s, m, m, 0);
    for (int32_t v = first; v <= s.nodecount; ++v) {
      float* p = s.editcoord(v);
      p[0] *= h;
      p[1] *= h;
      p[2] = 0.2f * p[0] * p[1];
    }
    meshfixtures::addgridquads(s, m, m, 0, first, [&s](int32_t e) { s.elemselect[e] = 1; });
    if (c.gaps) {
      const int32_t e = ++s.elemcount;
      int32_t* row = s.editrow(e);
      row[0] = e;
      row[1] = 20;
      row[4] = first;
      row[5] = first + m + 2;
      s.elemselect[e] = 1;
    }
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
    poststore.nodecount = s.nodecount;
    poststore.elemcount = s.elemcount;
    ResultSet set;
    set.kind = c.elementvalues ? 2 : 0;
    const PostKind* k = postkind(set.kind);
    set.vectorflag = k ? k->vectorflag : 0;
    set.elementbased = k ? k->elementbased : 0;
    set.valuecount = 1;
    const int32_t count = c.elementvalues ? s.elemcount : s.nodecount;
    set.present.assign(static_cast<size_t>(count) + 1, 1);
    set.present[0] = 0;
    set.values.assign(static_cast<size_t>(count) + 1, 0.0f);
    float lo = 1e30f, hi = -1e30f;
    for (int32_t n = 1; n <= count; ++n) {
      const int32_t i = (n - 1) % (m + 1), j = (n - 1) / (m + 1);
      const float wave = 50.0f + 40.0f * std::sin(6.0f * static_cast<float>(i) * h) * std::cos(5.0f * static_cast<float>(j) * h);
      const float v = c.rough ? 0.5f * wave + 50.0f * noise(i, j) : wave;
      set.values[static_cast<size_t>(n)] = v;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    poststore.sets.push_back(set);
    ASSERT_EQ(nodescalarfield(), 1);
    ASSERT_GT(buildsurface(2), 0);
    if (c.gaps) {
      scalarselection.assign(s.elemselect.begin(), s.elemselect.begin() + s.elemcount + 1);
      scalarselectioncount = s.elemcount;
      for (int32_t e = 1; e < s.elemcount; ++e) {
        if (e % 11 == 0) s.elemselect[e] = 0;
        if (e % 7 == 0) scalarselection[e] = 0;
      }
    }
    scalarstate.classmode = 1;
    scalarstate.classcount = 12;
    scalarstate.firstcolour = 20;
    scalarstate.abovecolour = 40;
    classbounds[0] = lo;
    classbounds[1] = hi;
    fieldrange.smallest = lo;
    fieldrange.largest = hi;
    const float cut = c.narrow * (hi - lo);
    classbounds[0] = lo + cut;
    classbounds[1] = hi - cut;
    if (c.individual) {
      scalarstate.classmode = 2;
      scalarstate.limitcount = 6;
      const float at[6] = {0.0f, 0.1f, 0.3f, 0.35f, 0.7f, 1.0f};
      for (int32_t k = 0; k < 6; ++k) scalarstate.limitvalues[k] = lo + at[k] * (hi - lo);
      scalarstate.limitcolourson = 0;
    }
    ASSERT_EQ(buildcolourclasses(), 0);
    scalarstate.noisolines = c.noisolines;
    scalarstate.plotkind = c.plotkind;
    facevalues.isolinewidth = 2;
    scalarstate.columnsize = 0.6f;
    scalarstate.columnheight = 0.3f;
    scalarstate.columnlight = 0;
    mainview.phi = c.phi;
    mainview.psi = c.psi;
    fitbox(0, 1, 0, 1, 0, c.plotkind == 4 ? 0.5f : 0.2f);
  }
};

TEST_F(ResultPictureTest, KeptPicturesEqualThePlainDrawingOfTheirPieces) {
  const Case cases[] = {
      // The pieces fill several blocks of points.
      {"rough bands and isolines", 2, 120, true, false, 30, 20},
      {"smooth bands and isolines", 2, 24, false, false, -40, 60},
      {"smooth bands without isolines", 2, 24, false, false, -40, 60, 1},
      {"rough bands without isolines, classes inside the range", 2, 60, true, false, 30, 20, 1, 0.2f},
      {"rough bands and isolines of unequal steps", 2, 120, true, false, 30, 20, 0, 0, true},
      {"isolines in class colours", 14, 40, true, false, 10, 10},
      {"background fill and isolines", 3, 30, true, false, 20, 45},
      {"element colours", 8, 20, false, true, 35, 25},
      {"columns", 4, 12, false, true, 30, 40},
      // Faces in several ranges of the banded picture's making.
      {"bands of a plate with gaps and a beam", 2, 200, false, false, 30, 20, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    plate(c);
    if (HasFatalFailure()) return;
    PlainPainter plain;
    plotscalarfield(&plain);
    ASSERT_FALSE(plain.fills.empty() && plain.isolines.empty());
    plotscalarfield();
    const int32_t slot = findnameslot("isoplot", 0);
    ASSERT_GE(slot, 0);
    const auto plotted = picture(static_cast<uint32_t>(glnames[slot].id));
    size_t blocks = 0;
    bool banded = false;
    for (const KeptDrawing& k : keptdrawings)
      if (k.list == glnames[slot].id) {
        blocks = k.result.blocks.size();
        banded = !k.result.banded.indices.empty();
        if (banded) {
          // Its sides are the plot's edges, in their order.
          const ResultPicture::Banded& b = k.result.banded;
          std::vector<std::vector<float>> sides;
          for (size_t i = 0; i + 1 < b.sides.size(); i += 2) {
            std::vector<float> l(b.points.begin() + 3 * b.sides[i], b.points.begin() + 3 * b.sides[i] + 3);
            l.insert(l.end(), b.points.begin() + 3 * b.sides[i + 1], b.points.begin() + 3 * b.sides[i + 1] + 3);
            sides.push_back(l);
          }
          std::vector<std::vector<float>> edges;
          for (const PlainPainter::Piece& l : plain.edgelines) edges.push_back(l.p);
          EXPECT_TRUE(sides == edges) << sides.size() << " sides kept, " << edges.size() << " edges plotted";
          // The isolines cut while the banded picture is drawn are the plot's own, bit for
          // bit (in another order, of one colour), in shares of any size.
          std::vector<std::vector<float>> made, plotted;
          for (const PlainPainter::Piece& l : plain.isolines) plotted.push_back(l.p);
          std::vector<float> share;
          size_t shares = 0;
          const size_t triangles = k.result.banded.indices.size() / 3;
          // Shares of 37 triangles, whatever their count of segments.
          for (size_t next = 0; next < triangles; next += 37, ++shares) {
            const size_t count = bandedisolines(k.result.banded, next, next + 37, share);
            for (size_t i = 0; i < count; ++i) made.emplace_back(share.begin() + 6 * i, share.begin() + 6 * i + 6);
          }
          std::sort(made.begin(), made.end());
          std::sort(plotted.begin(), plotted.end());
          EXPECT_TRUE(made == plotted) << made.size() << " segments cut, " << plotted.size() << " plotted";
          if (!c.noisolines) {
            EXPECT_GT(shares, 2u);
          }
        }
      }
    // Equal classes of a node field go through the band texture, unequal ones are cut.
    EXPECT_EQ(banded, c.plotkind == 2 && !c.individual);
    if (c.rough && c.plotkind == 2 && !banded) {
      EXPECT_GE(blocks, 2u);
    }
    savepicture((std::string("plotted ") + c.name).c_str());
    const uint32_t ref = plain.draw(c.plotkind != 14);
    const auto reference = picture(ref);
    savepicture((std::string("reference ") + c.name).c_str());
    glDeleteLists(ref, 1);
    int shown = 0;
    for (size_t p = 0; p < reference.size(); p += 3) shown += reference[p] || reference[p + 1] || reference[p + 2];
    EXPECT_GT(shown, kW * kH / 8);  // the plate fills a good part of the window
    const int differ = differing(plotted, reference);
    if (!banded) {
      EXPECT_EQ(differ, 0);
    } else {
      // Only boundary pixels, and few of them (isolines cover most boundaries).
      int boundary = 0;
      for (int p = 0; p < kW * kH; ++p) {
        const int x = p % kW, y = p / kW;
        if (x == 0 || y == 0 || x + 1 == kW || y + 1 == kH) continue;
        for (int q : {p - 1, p + 1, p - kW, p + kW})
          if (reference[3 * p] != reference[3 * q] || reference[3 * p + 1] != reference[3 * q + 1] ||
              reference[3 * p + 2] != reference[3 * q + 2]) {
            ++boundary;
            break;
          }
      }
      std::printf("%s: %d of %d pixels differ, %d pixels on colour boundaries\n", c.name, differ, kW * kH, boundary);
      EXPECT_EQ(offboundary(plotted, reference), 0);
      EXPECT_LE(differ, boundary / 4);
    }
    TearDown();
  }
}

}  // namespace
