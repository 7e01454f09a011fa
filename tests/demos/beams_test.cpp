// Beam result diagrams on two beams along x (nodes at x = 0, 4, 8; elements 1 and 2, type
// 20): the bands of the beam result kinds, the sets that take part, the beams left out, and
// the diagram of a replayed Visualize line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/palette.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/beamdiagram.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/state.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/pictureappfixture.h"
#include "support/testpaths.h"

namespace {

const char* const kFrame =
    "#demovers 60\n#changestruct _1 2 \n#defnode $e _1 1 0 0 _2 0,0,0 \n#defnode $e _1 1 1 0 _2 4,0,0 \n"
    "#defnode $e _1 1 2 0 _2 8,0,0 \n#defelem _1 1 20 1 1 _2 1,2 \n#defelem _1 2 20 1 1 _2 2,3 \n";

class Beams : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    play(writedemo("frame.dem", kFrame));
    // The two beams (the last node defined also stands as a point element, 3).
    ASSERT_GE(festruct.elemcount, 2);
    ASSERT_EQ(festruct.row(1)[1], 20);
    ASSERT_EQ(festruct.row(2)[1], 20);
  }
  // A set of the kind with n values per element: element e gets values[e - 1].
  static ResultSet beamset(int32_t kind, int32_t n, const std::vector<std::vector<float>>& values) {
    ResultSet s;
    s.kind = kind;
    s.elementbased = 1;
    s.valuecount = n;
    s.values.assign(static_cast<size_t>(3 * n), 0.0f);
    s.present.assign(3, 1);
    for (size_t e = 0; e < values.size(); ++e)
      for (int32_t j = 0; j < n; ++j) s.values[(e + 1) * static_cast<size_t>(n) + static_cast<size_t>(j)] = values[e][static_cast<size_t>(j)];
    return s;
  }
};

// A single set of kind 31 with the values 2 and -1 on the first beam (length 4 along x),
// height 1, no plane: a trapezoid from (0, 0, 1) over the first node to (4, 0, -0.5) over
// the second.
TEST_F(Beams, TrapezoidOfTwoEndValues) {
  PostStore store;
  store.sets = {beamset(31, 2, {{2, -1}, {0, 0}})};
  const std::vector<int32_t> selection = {0, 1, 1};
  const float plane[3] = {0, 0, 0};
  const std::vector<BeamFace> faces = beambands(festruct, store, {1}, selection, 1, plane);
  ASSERT_EQ(faces.size(), 2u);
  const float expect[4][3] = {{0, 0, 0}, {4, 0, 0}, {4, 0, -0.5f}, {0, 0, 1}};
  for (int32_t k = 0; k < 4; ++k)
    for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(faces[0].p[k][i], expect[k][i], 1e-6f) << k << " " << i;
  // The second beam's band is flat (values 0).
  EXPECT_NEAR(faces[1].p[2][2], 0.0f, 1e-6f);
}

// The sets that take part, the segments of kind 32 and the beams left out.
TEST_F(Beams, SetsSegmentsAndLeftOutBeams) {
  const std::vector<int32_t> both = {0, 1, 1};
  const float none[3] = {0, 0, 0};
  PostStore store;
  // Two sets of kind 30 with factors 1 and 2 add up (3 and 6: the largest gets height 2);
  // a set of kind 31 after them is ignored.
  store.sets = {beamset(30, 1, {{1}, {2}}), beamset(30, 1, {{1}, {2}}), beamset(31, 2, {{50, 50}, {50, 50}})};
  std::vector<BeamFace> faces = beambands(festruct, store, {1, 2, 1}, both, 2, none);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_NEAR(faces[0].p[3][2], 1.0f, 1e-6f);
  EXPECT_NEAR(faces[0].p[2][2], 1.0f, 1e-6f);
  EXPECT_NEAR(faces[1].p[2][2], 2.0f, 1e-6f);
  // Kind 32 with five values per beam: four segments at t = 0, 0.25, 0.5, 0.75, 1.
  store.sets = {beamset(32, 5, {{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}})};
  faces = beambands(festruct, store, {1}, {0, 1, 0}, 5, none);
  ASSERT_EQ(faces.size(), 4u);
  for (int32_t k = 0; k < 4; ++k) {
    EXPECT_NEAR(faces[static_cast<size_t>(k)].p[0][0], static_cast<float>(k), 1e-6f);
    EXPECT_NEAR(faces[static_cast<size_t>(k)].p[3][2], static_cast<float>(k + 1), 1e-5f);
  }
  // A beam parallel to the plane vector gets a flat band.
  const float alongx[3] = {1, 0, 0};
  faces = beambands(festruct, store, {1}, {0, 1, 0}, 5, alongx);
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_NEAR(faces[3].p[2][2], 0.0f, 1e-6f);
  // Outside the selection, of another type, or all values 0: nothing.
  EXPECT_TRUE(beambands(festruct, store, {1}, {0, 0, 1}, 5, none).empty());
  festruct.editrow(1)[1] = 21;
  EXPECT_TRUE(beambands(festruct, store, {1}, {0, 1, 0}, 5, none).empty());
  festruct.editrow(1)[1] = 20;
  store.sets = {beamset(30, 1, {{0}, {0}})};
  EXPECT_TRUE(beambands(festruct, store, {1}, both, 5, none).empty());
  // No set with a factor: nothing.
  EXPECT_TRUE(beambands(festruct, store, {0}, both, 5, none).empty());
}

// Constant moments of kind 30 read from a result file and plotted through the Visualize
// page: the diagram list is there and the bands are as high as the page says.
TEST_F(Beams, DiagramOfAVisualizeLine) {
  writedemo("m30.txt", "30 1 1\nBeam forces\n\n1 3\n2 -3\n");
  clearrunfailures();
  play(writedemo("plot.dem", std::string(kFrame) +
                                 "#postdata $l _1 0 _2 ./m30.txt \n#ewahldlg $t 20 \n#scalarfield 362 $n \n"
                                 "#scalarfield 362 $s 1 _1 0 1.000000 _2  \n"
                                 "#scalarfield 364 _1 13 0 2 2 0 1 0 _2 30 0.000000 _3  _4  _5  _6 2,0,1,0,4 _7 0 0 1 \n"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_GE(findnameslot("m_bar", 0), 0);
  EXPECT_EQ(scalarstate.beamheight, 2.0f);
  const std::vector<BeamFace> faces =
      beambands(festruct, poststore, casefactors, scalarselection, scalarstate.beamheight, scalarstate.beamplane);
  ASSERT_EQ(faces.size(), 2u);
  // The plane (0, 1, 0) puts the bands into the x-y plane.
  EXPECT_NEAR(std::abs(faces[0].p[3][1]), 2.0f, 1e-5f);
  EXPECT_NEAR(faces[0].p[3][1], -faces[1].p[3][1], 1e-5f);
}

// The diagram of examples/beams.dem seen from the side, the z axis downwards: where the
// moment changes sign along a beam, each side of the beam is filled between the beam and the
// diagram's line, up to the zero crossing, and nothing across it (a band drawn as one
// quadrilateral that crosses itself filled the wrong triangles).
class BeamPicture : public PictureAppFixture {};

TEST_F(BeamPicture, SignChangeFillsEachSideUpToTheCrossing) {
  namespace fs = std::filesystem;
  for (const char* f : {"beams.dem", "beams_moments.txt"})
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + f, scratch + "/" + f);
  installgraphicswindow();
  creategraphicswindow();
  clearrunfailures();
  play(scratch + "/beams.dem");
  ASSERT_EQ(runfailures(), 0);
  ASSERT_GE(findnameslot("m_bar", 0), 0);
  // Parallel view along y, z downwards on the screen, framing both beams and their bands.
  currentview->projection = 2;
  currentview->axiscase = 2;
  for (int32_t& r : currentview->rot) r = 0;
  const float box[6] = {-1, 9, -1, 1, -2, 2};
  std::copy(box, box + 6, currentview->box);
  fitview();
  parallelview(1);
  const WindowPicture p = capturewindow();
  ASSERT_GT(p.width, 0);
  auto colourat = [&p](float x, float z) {
    const float at[6] = {0, 0, 0, x, 0, z};
    int32_t w[6] = {};
    projectpoints(at, nullptr, w, 1, 0);
    EXPECT_TRUE(w[3] >= 0 && w[4] >= 0 && w[3] < p.width && w[4] < p.height) << x << " " << z;
    const size_t k = 4 * (static_cast<size_t>(std::clamp(w[4], 0, p.height - 1)) * p.width +
                          static_cast<size_t>(std::clamp(w[3], 0, p.width - 1)));
    return std::array<uint8_t, 3>{p.rgba[k], p.rgba[k + 1], p.rgba[k + 2]};
  };
  const std::array<uint8_t, 3> fill = {colourtable[4][0], colourtable[4][1], colourtable[4][2]};
  const std::array<uint8_t, 3> empty = {colourtable[backgroundcolour][0], colourtable[backgroundcolour][1],
                                        colourtable[backgroundcolour][2]};
  // Beam 1 (x 0 to 4): moments 2 and -1, bands 1.5 and -0.75 high, zero at x = 8/3. Beam 2
  // (x 4 to 8): -1 and 1.5, bands -0.75 and 1.125, zero at x = 5.6.
  struct Probe {
    float x, z;
    bool filled;
  };
  const Probe probes[] = {
      {0.5f, 0.6f, true},    {2.0f, 0.2f, true},    {3.6f, -0.4f, true},   {4.5f, -0.3f, true},
      {7.5f, 0.6f, true},    {2.0f, -0.25f, false}, {3.0f, -0.4f, false},  {1.0f, -0.15f, false},
      {5.0f, 0.15f, false},   {6.5f, -0.3f, false},  {2.0f, 0.6f, false},   {4.5f, -0.7f, false},
  };
  for (const Probe& q : probes) {
    const std::array<uint8_t, 3> c = colourat(q.x, q.z);
    EXPECT_EQ(c, q.filled ? fill : empty) << "x " << q.x << " z " << q.z;
  }
  destroygraphicswindow();
}

}  // namespace
