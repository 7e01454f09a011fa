// Headless runs make the GL context at the first GL call: a run that never draws never
// makes it, and a run that draws after other work shows what it would have shown with the
// context made at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "cpprout/graphics/windowcapture.h"
#include "cpprout/model/structure.h"
#include "platform/glsurface.h"
#include "platform/glwrap.h"
#include "support/pictureappfixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kHead = "#demovers 60\n";
// The macro strip of the examples, meshed by its subdivision file, the FE strip saved and
// made current (its view is fitted: GL state only).
const std::string kMesh = kHead +
                          "#changestruct _1 1 \n"
                          "#loadstruct _1 1 _2 0 0 _3 ./strip \n"
                          "#division 327 _1 1 0 _2 _ \n"
                          "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n"
                          "#savestruct _1 2 _2 1 _3 ./strip_fe \n"
                          "#changestruct _1 2 \n";
// The FE strip plotted, with its node numbers (text in the bitmap fonts made at start).
const std::string kPlot = kHead +
                          "#plotstruct _1 0 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 1 _4 m_elem \n"
                          "#plotnum _1 1 1 0.700000 \n";

class LazyContext : public PictureAppFixture {
 protected:
  void SetUp() override {
    PictureAppFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const char* f : {"strip.mes", "strip.mut"})
      fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/" + f, scratch + "/" + f);
  }
  // The meshing demo, then the plot; the picture of the window.
  WindowPicture meshandplot() {
    play(writedemo("mesh.dem", kMesh));
    play(writedemo("plot.dem", kPlot));
    return capturewindow();
  }
};

}  // namespace

TEST_F(LazyContext, RunsThatNeverDrawNeverMakeTheContext) {
  EXPECT_TRUE(platform::headlesscontextpending());
  struct Case {
    const char* name;
    std::string demo;
    const char* made;  // a file the run writes
  };
  const Case cases[] = {
      {"empty", kHead, nullptr},
      {"mesh", kMesh, "strip_fe.fes"},
      {"nastran", kHead + "#loadstruct _1 2 _2 0 0 _3 ./strip_fe \n#nastran _1 0 0 1 _2 ./strip_fe.dat \n"
                          "#nastran $r _2 ./strip_fe.dat \n#savestruct _1 2 _2 1 _3 ./again \n",
       "again.fes"},
  };
  for (const Case& c : cases) {
    play(writedemo(std::string(c.name) + ".dem", c.demo));
    EXPECT_TRUE(platform::headlesscontextpending()) << c.name;
    if (c.made) {
      EXPECT_TRUE(fs::exists(scratch + "/" + c.made)) << c.name;
    }
  }
  EXPECT_GT(festruct.elemcount, 2);
  // The first GL call makes it.
  play(writedemo("plot.dem", kPlot));
  EXPECT_FALSE(platform::headlesscontextpending());
}

TEST_F(LazyContext, MeshingThenPlottingShowsThePictureOfAContextMadeAtStart) {
  const WindowPicture later = meshandplot();
  ASSERT_GT(later.width, 0);
  // The reference: the same run with the context made at start, each GL call issued as it
  // comes.
  exitprogram();
  resetviewcommand();
  resetgraphictexts();
  destroygraphicswindow();
  platform::setheadlesscontextwait(false);
  startprogram();
  platform::setheadlesscontextwait(true);
  installgraphicshooks();
  ASSERT_FALSE(platform::headlesscontextpending());
  ASSERT_TRUE(platform::glwrap::ready);
  const WindowPicture atstart = meshandplot();
  ASSERT_EQ(atstart.width, later.width);
  ASSERT_EQ(atstart.height, later.height);
  // A picture with a plot on its background (the first pixel's colour): lines and numbers.
  int drawn = 0;
  for (size_t i = 4; i + 4 <= later.rgba.size(); i += 4)
    if (!std::equal(later.rgba.begin() + i, later.rgba.begin() + i + 4, later.rgba.begin())) ++drawn;
  EXPECT_GT(drawn, 100);
  EXPECT_TRUE(later.rgba == atstart.rgba);
}
