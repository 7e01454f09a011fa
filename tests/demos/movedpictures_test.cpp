// Pictures of moved coordinates (the deformed structure, the frames of a vibration) after
// any earlier plot equal the same picture as the first plot of a fresh run: whatever an
// earlier plot kept (outer faces, edge codes, normals, element centres, the view) belongs to
// the structure it was made for, never to the moved one, and the moved picture leaves
// nothing of its own behind. On the screen (read back from the headless window) and on the
// page, for the edges, the hidden lines and the shaded faces.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/graphics/services.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/model/state.h"
#include "mfcrout/glwindow.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/pictureappfixture.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// A block of twelve hexahedra sheared and folded by its displacements, seen in perspective
// from a corner.
const char* kStart =
    "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./block \n"
    "#postdata $l _1 0 _2 ./shear.txt \n#drehung $s _1 10 10 10 15 _2 35 25 15 \n";

struct Earlier {
  const char* name;
  const char* lines;
};
// The plots a moved picture may follow (none: the fresh run it is compared with).
const Earlier kEarlier[] = {
    {"edges", "#plotstruct _1 0 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n"},
    {"hidden lines", "#plotstruct _1 1 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n"},
    {"shaded", "#plotstruct _1 3 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n"},
    {"shaded, then edges",
     "#plotstruct _1 3 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n"
     "#plotstruct _1 0 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 0 _4 m_elem \n"},
    {"another deformation", "#vectorfield 372 _1 3 1 1 0 30 3 _2 1,2 _3 0,1 \n"},
};

struct Moved {
  const char* name;
  const char* line;
  bool onpage = true;  // the frames of a vibration are pictures of the window: a page refuses them
};
const Moved kMoved[] = {
    {"deformed edges", "#vectorfield 372 _1 0 1 1 0 30 1 _2 1,2 _3 0,1 \n"},
    {"deformed edges over the structure", "#vectorfield 372 _1 0 1 1 1 30 1 _2 1,2 _3 0,1 \n"},
    {"deformed hidden lines", "#vectorfield 372 _1 1 1 1 0 30 1 _2 1,2 _3 0,1 \n"},
    {"deformed shaded faces", "#vectorfield 372 _1 3 1 1 0 30 1 _2 1,2 _3 0,1 \n"},
    // The frames of a vibration (mode 1, style, 3 images, 1 cycle, no delay, amplitude 1,
    // edge angle 30), made and shown: the window keeps the last one shown.
    {"vibration of the edges",
     "#vectorfield 373 $p _1 1 0 3 1 0 1 30 _2 0,0 \n#vectorfield 373 $s _1 1 0 3 1 0 1 30 _2 0,0 \n", false},
    {"vibration of the hidden lines",
     "#vectorfield 373 $p _1 1 1 3 1 0 1 30 _2 0,0 \n#vectorfield 373 $s _1 1 1 3 1 0 1 30 _2 0,0 \n", false},
};

class MovedPictures : public PictureAppFixture {
 protected:
  void SetUp() override {
    PictureAppFixture::SetUp();
    if (HasFatalFailure()) return;
    fs::copy_file(std::string(VORNIKA_SOURCE_DIR) + "/examples/block.fes", scratch + "/block.fes",
                  fs::copy_options::overwrite_existing);
    // One line per node: x moves by z / 2, and the two inner nodes of the top rise by 1, so
    // that the flat top folds into a ridge (the block's nodes 1..36 lie on the unit grid of
    // 0..3 x 0..2 x 0..2, numbered along x, then y, then z).
    std::string text = "1 1 3\nShear and ridge\n\n";
    for (int n = 1; n <= 36; ++n) {
      const int z = (n - 1) / 12;
      const double up = n == 30 || n == 31 ? 1.0 : 0.0;
      text += std::to_string(n) + " " + std::to_string(0.5 * z) + " 0.0 " + std::to_string(up) + "\n";
    }
    writedemo("shear.txt", text);
  }

  // A run of its own: a fresh program with a fresh window.
  void freshrun() {
    exitprogram();
    startprogram();
    destroygraphicswindow();
    installgraphicshooks();
    installgraphicswindow();
    creategraphicswindow();
  }
  WindowPicture screen(const std::string& earlier, const std::string& moved) {
    freshrun();
    play(writedemo("screen.dem", kStart + earlier + moved));
    return capturewindow();
  }
  std::string page(const std::string& earlier, const std::string& moved) {
    freshrun();
    fs::remove(scratch + "/moved.ps");
    play(writedemo("page.dem", kStart + earlier + "#postscript _1 1 _2 2 0 _3 ./moved.ps \n" + moved +
                                   "#postscript _1 0 \n"));
    return undatedpostscript(readfile(scratch + "/moved.ps"));
  }
};

TEST_F(MovedPictures, AfterAnyEarlierPlotAsInAFreshRun) {
  for (const Moved& m : kMoved) {
    SCOPED_TRACE(m.name);
    const WindowPicture fresh = screen("", m.line);
    ASSERT_GT(fresh.width, 0);
    const std::string freshpage = m.onpage ? page("", m.line) : std::string();
    if (m.onpage) {
      ASSERT_NE(freshpage.find(" l\n"), std::string::npos);
    }
    for (const Earlier& e : kEarlier) {
      SCOPED_TRACE(e.name);
      const WindowPicture after = screen(e.lines, m.line);
      EXPECT_EQ(after.width, fresh.width);
      EXPECT_TRUE(after.rgba == fresh.rgba) << "the screen differs";
      if (m.onpage) {
        EXPECT_EQ(page(e.lines, m.line), freshpage);
      }
    }
  }
}

// The structure after a moved picture is the structure as before: its plot equals the plot
// of a run that never moved it.
TEST_F(MovedPictures, TheStructureComesBackAsItWas) {
  const char* plots[] = {"#plotstruct _1 0 1 1.00 0 0 _2 1 0 30 0 0 0 _3 2 1 0 _4 m_elem \n",
                         "#plotstruct _1 1 1 1.00 0 0 _2 1 0 30 0 0 0 _3 2 1 0 _4 m_elem \n",
                         "#plotstruct _1 3 1 1.00 0 0 _2 1 0 30 0 0 0 _3 2 1 0 _4 m_elem \n"};
  for (const char* plot : plots) {
    SCOPED_TRACE(plot);
    const WindowPicture never = screen(plot, plot);
    for (const Moved& m : kMoved) {
      SCOPED_TRACE(m.name);
      const WindowPicture after = screen(plot, std::string(m.line) + plot);
      EXPECT_TRUE(after.rgba == never.rgba) << "the structure's picture differs after the moved one";
    }
  }
}

}  // namespace
