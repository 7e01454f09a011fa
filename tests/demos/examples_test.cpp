// The examples folder: the two small structures are what their generator below makes
// (VORNIKA_WRITE_EXAMPLES=1 writes them into examples/ again), and every example demo
// replays without a failure; the tour writes its PostScript page into the current folder,
// which Ghostscript renders.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/windowcapture.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "mfcrout/glwindow.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(VORNIKA_SOURCE_DIR) + "/examples";

// block.fes: a block of 3 x 2 x 2 unit hexahedra (group 1), corner at the origin.
void makeblock() {
  constexpr int nx = 3, ny = 2, nz = 2;
  createstruct(nx * ny * nz, 12, (nx + 1) * (ny + 1) * (nz + 1), 2);
  StructureContainer& s = festruct;
  auto id = [](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
  for (int k = 0; k <= nz; ++k)
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) demonode(s, float(i), float(j), float(k));
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int32_t e = demoelement(s, 80, 1,
                                      {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k),
                                       id(i, j, k + 1), id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1),
                                       id(i, j + 1, k + 1)});
        s.elemcolor[e] = 4;
      }
}

// shell.fes: a quarter of a cylinder of radius 2 about the x axis, 4 long, in 6 x 6
// quadrilaterals (group 2) whose normals point outwards.
constexpr float kRadius = 2.0f;
void makeshell() {
  constexpr int nl = 6, na = 6;
  createstruct(nl * na, 8, (nl + 1) * (na + 1), 2);
  StructureContainer& s = festruct;
  auto id = [](int i, int j) { return 1 + i + (nl + 1) * j; };
  for (int j = 0; j <= na; ++j)
    for (int i = 0; i <= nl; ++i) {
      const double a = M_PI / 2 * j / na;
      demonode(s, 4.0f * i / nl, static_cast<float>(kRadius * std::cos(a)), static_cast<float>(kRadius * std::sin(a)));
    }
  for (int j = 0; j < na; ++j)
    for (int i = 0; i < nl; ++i) {
      const int32_t e = demoelement(s, 40, 2, {id(i, j), id(i, j + 1), id(i + 1, j + 1), id(i + 1, j)});
      s.elemcolor[e] = 6;
    }
}

// surfaces.fes: the three surfaces of distributed loads, with the two cylindrical coordinate
// systems the curved ones need: a 4 x 2 plate of unit quadrilaterals in the plane z = 5
// (group 1); a quarter ring r 2..4 about the z axis in the plane z = 0 in 6 x 2
// quadrilaterals (group 2, system 1); a quarter cylinder of radius 3 about the line x = 20,
// y = 0, 4 high, in 6 x 2 quadrilaterals (group 3, system 2). Element corners run
// counter-clockwise seen from +z, and outwards on the cylinder.
void makesurfaces() {
  createstruct(32, 8, 57, 2);
  StructureContainer& s = festruct;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 4; ++i) demonode(s, float(i), float(j), 5.0f);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 4; ++i) {
      const int32_t a = 1 + i + 5 * j;
      demoelement(s, 40, 1, {a, a + 1, a + 6, a + 5});
    }
  // Ring node (i, j): angle 15 i degrees, radius 2 + j.
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 6; ++i) {
      const double a = M_PI / 12 * i;
      demonode(s, static_cast<float>((2 + j) * std::cos(a)), static_cast<float>((2 + j) * std::sin(a)), 0.0f);
    }
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 6; ++i) {
      const int32_t a = 16 + i + 7 * j;
      demoelement(s, 40, 2, {a, a + 7, a + 8, a + 1});
    }
  // Cylinder node (i, j): angle 15 i degrees, height 2 j.
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 6; ++i) {
      const double a = M_PI / 12 * i;
      demonode(s, static_cast<float>(20 + 3 * std::cos(a)), static_cast<float>(3 * std::sin(a)), 2.0f * j);
    }
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 6; ++i) {
      const int32_t a = 37 + i + 7 * j;
      demoelement(s, 40, 3, {a, a + 1, a + 8, a + 7});
    }
  for (int32_t e = 1; e <= s.elemcount; ++e) s.elemcolor[e] = 2 + s.row(e)[3];
  // System 1 about the z axis, system 2 about the line x = 20, y = 0.
  const float axes[2][12] = {{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 20, 0, 0, 21, 0, 0, 20, 1, 0}};
  for (int32_t k = 0; k < 2; ++k) {
    int32_t status = 0;
    sysfrom3points(axes[k], k + 1, 2, status);
    ASSERT_EQ(status, 0);
  }
}

using Examples = AppFixture;

// The example demos of a copy of the examples folder (what they save beside themselves
// must not change the source tree), in name order; the current folder becomes workdir.
std::vector<std::string> copiedexamples(const std::string& copy, const std::string& workdir) {
  fs::copy(kExamples, copy);
  fs::current_path(workdir);
  std::vector<std::string> demos;
  for (const auto& f : fs::directory_iterator(copy))
    if (f.path().extension() == ".dem") demos.push_back(f.path().string());
  std::sort(demos.begin(), demos.end());
  return demos;
}

// The regular files under folder, as paths relative to it (only its own files unless deep).
std::set<std::string> filesin(const std::string& folder, bool deep) {
  std::set<std::string> names;
  auto add = [&](const fs::directory_entry& f) {
    if (f.is_regular_file()) names.insert(fs::relative(f.path(), folder).string());
  };
  if (deep)
    for (const auto& f : fs::recursive_directory_iterator(folder)) add(f);
  else
    for (const auto& f : fs::directory_iterator(folder)) add(f);
  return names;
}

// Whether the source tree's .gitignore keeps path (relative to the tree) out: 1 yes, 0 no,
// -1 when git cannot tell (no git, or the source is no git work tree).
int ignoredinsource(const std::string& path) {
  const std::string cmd = std::string("git -C '") + VORNIKA_SOURCE_DIR + "' check-ignore -q --no-index '" + path +
                          "' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 0 ? 1 : WEXITSTATUS(status) == 1 ? 0 : -1;
}

// The files of examples/ that git tracks (paths relative to the source tree).
std::vector<std::string> trackedexamples() {
  std::vector<std::string> names;
  const std::string cmd = std::string("git -C '") + VORNIKA_SOURCE_DIR + "' ls-files examples 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return names;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) {
    std::string line = buf.data();
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty()) names.push_back(line);
  }
  pclose(p);
  return names;
}

// The files hold the generator's structure: the same rows, the same coordinates (within
// the last bits of the cosine), and they load as any structure file does.
TEST_F(Examples, StructuresAreWhatTheGeneratorMakes) {
  struct Example {
    const char* name;
    void (*make)();
    int32_t elements, nodes;
  } examples[] = {{"block", makeblock, 12, 36}, {"shell", makeshell, 36, 49}, {"surfaces", makesurfaces, 32, 57}};
  const bool write = std::getenv("VORNIKA_WRITE_EXAMPLES") != nullptr;
  for (const Example& x : examples) {
    SCOPED_TRACE(x.name);
    x.make();
    if (HasFatalFailure()) return;
    const std::string made = scratch + "/" + x.name + ".fes";
    ASSERT_EQ(writestructfile(2, made.c_str(), 0, true), FileResult::ok);
    if (write) fs::copy_file(made, kExamples + "/" + x.name + ".fes", fs::copy_options::overwrite_existing);
    const StructureContainer want = festruct;
    freestruct(2);
    ASSERT_EQ(readstructfile(2, (kExamples + "/" + x.name + ".fes").c_str(), 0, 0, 0, 0), FileResult::ok);
    const StructureContainer& got = festruct;
    ASSERT_EQ(got.elemcount, x.elements);
    ASSERT_EQ(got.nodecount, x.nodes);
    ASSERT_EQ(want.elemcount, x.elements);
    for (int32_t e = 1; e <= got.elemcount; ++e)
      for (int32_t k = 0; k < 4 + (x.elements == 12 ? 8 : 4); ++k) EXPECT_EQ(got.row(e)[k], want.row(e)[k]) << e;
    for (int32_t n = 1; n <= got.nodecount; ++n)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got.coord(n)[k], want.coord(n)[k], 1e-6f) << n;
    freestruct(2);
  }
}

// Independent of the generator: the block fills 3 x 2 x 2 (the hexahedra's volumes by
// their corner boxes add up), every shell node lies on the cylinder.
TEST_F(Examples, StructuresHaveTheirShape) {
  ASSERT_EQ(readstructfile(2, (kExamples + "/block.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  double volume = 0;
  for (int32_t e = 1; e <= festruct.elemcount; ++e) {
    const int32_t* row = festruct.row(e);
    ASSERT_EQ(row[1], 80);
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int k = 4; k < 12; ++k)
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min(lo[c], festruct.coord(row[k])[c]);
        hi[c] = std::max(hi[c], festruct.coord(row[k])[c]);
      }
    volume += double(hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]);
  }
  EXPECT_DOUBLE_EQ(volume, 12.0);
  freestruct(2);
  ASSERT_EQ(readstructfile(2, (kExamples + "/shell.fes").c_str(), 0, 0, 0, 0), FileResult::ok);
  for (int32_t n = 1; n <= festruct.nodecount; ++n) {
    const float* p = festruct.coord(n);
    EXPECT_NEAR(std::hypot(p[1], p[2]), kRadius, 1e-5f) << n;
    EXPECT_GE(p[1], -1e-6f);
    EXPECT_GE(p[2], -1e-6f);
  }
  for (int32_t e = 1; e <= festruct.elemcount; ++e) {
    // Outward normal: the cross product of the diagonals points away from the axis.
    const int32_t* row = festruct.row(e);
    const float *a = festruct.coord(row[4]), *b = festruct.coord(row[5]), *c = festruct.coord(row[6]),
                *d = festruct.coord(row[7]);
    const float u[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]}, v[3] = {d[0] - b[0], d[1] - b[1], d[2] - b[2]};
    const float ny = u[2] * v[0] - u[0] * v[2], nz = u[0] * v[1] - u[1] * v[0];
    EXPECT_GT(ny * (a[1] + c[1]) + nz * (a[2] + c[2]), 0.0f) << e;
  }
}

// Every example demo replays in-process without a failure or an unbuilt command. The
// demos play from a copy of the folder (what they save beside themselves must not change
// the source tree); a bare name lands in the current folder, not beside the demo. What
// they leave is kept out of the repository by .gitignore, played inside examples/ (where
// the bare names land too) or from the top folder.
TEST_F(Examples, DemosReplayWithoutFailures) {
  const fs::path before = fs::current_path();
  const std::string copy = scratch + "/examples";
  const std::set<std::string> scratchbefore = filesin(scratch, false);
  const std::vector<std::string> demos = copiedexamples(copy, scratch);
  ASSERT_GE(demos.size(), 4u);
  for (const std::string& demo : demos) {
    SCOPED_TRACE(demo);
    clearrunfailures();
    messages.clear();
    play(demo);
    EXPECT_EQ(runfailures(), 0);
    EXPECT_EQ(countmessages("not available"), 0);
    EXPECT_EQ(countmessages("Demo file finished"), 1);
  }
  fs::current_path(before);
  EXPECT_TRUE(fs::exists(scratch + "/tour.ps"));
  EXPECT_FALSE(fs::exists(copy + "/tour.ps"));
  EXPECT_TRUE(fs::exists(copy + "/nastranplate.dat"));  // "./" names are beside the demo
  EXPECT_TRUE(fs::exists(copy + "/arrayplot.ps"));
  EXPECT_FALSE(fs::exists(scratch + "/arrayplot.ps"));
  EXPECT_TRUE(fs::exists(copy + "/scalarfield.ps"));
  EXPECT_FALSE(fs::exists(scratch + "/scalarfield.ps"));

  // The example files: those git tracks where it answers (demos played in the source folder
  // before leave their files there too), else the folder's.
  std::set<std::string> source = filesin(kExamples, true);
  if (ignoredinsource("examples") >= 0) {
    source.clear();
    for (const std::string& f : trackedexamples()) source.insert(fs::relative(f, "examples").string());
  }
  std::vector<std::string> left;
  for (const std::string& f : filesin(copy, true))
    if (!source.count(f)) left.push_back("examples/" + f);
  for (const std::string& f : filesin(scratch, false))
    if (!scratchbefore.count(f)) {
      left.push_back("examples/" + f);
      left.push_back(f);
    }
  EXPECT_GE(left.size(), 30u);
  // An unpacked source without git has no repository to keep them out of.
  if (ignoredinsource("examples") < 0) return;
  const std::vector<std::string> tracked = trackedexamples();
  EXPECT_GE(tracked.size(), demos.size());
  for (const std::string& f : tracked) EXPECT_EQ(ignoredinsource(f), 0) << f << " would be ignored";
  for (const std::string& f : left) EXPECT_EQ(ignoredinsource(f), 1) << f << " is not in .gitignore";
}

// The pixels of the picture that are not background.
int64_t drawnpixels(const WindowPicture& p) {
  int64_t n = 0;
  for (std::size_t k = 0; k + 3 < p.rgba.size(); k += 4)
    if (p.rgba[k] != colourtable[backgroundcolour][0] || p.rgba[k + 1] != colourtable[backgroundcolour][1] ||
        p.rgba[k + 2] != colourtable[backgroundcolour][2])
      ++n;
  return n;
}

// Every example shows what it speaks of: at its end the graphics window holds a picture of
// the structure, not just the axis triad (a thousandth of the window at least: the triad alone is a
// fifth of that).
TEST_F(Examples, DemosEndWithAPicture) {
  destroygraphicswindow();
  installgraphicshooks();
  installgraphicswindow();
  creategraphicswindow();
  const fs::path before = fs::current_path();
  const std::string copy = scratch + "/examples";
  const std::vector<std::string> demos = copiedexamples(copy, scratch);
  for (const std::string& demo : demos) {
    SCOPED_TRACE(demo);
    play(demo);
    const WindowPicture p = capturewindow();
    EXPECT_GT(p.width, 0);
    EXPECT_GT(drawnpixels(p), int64_t(p.width) * p.height / 1000);
  }
  fs::current_path(before);
  destroygraphicswindow();
}

// The tour as the README runs it, headless, in a folder of its own: status 0, no error, the
// PostScript page in that folder and rendered by Ghostscript, and no window slot written
// beside the program.
TEST_F(Examples, TourRunsHeadlessAndWritesItsPage) {
  const std::string ini = std::string(VORNIKA_BINARY_DIR) + "/app/vornika.ini";
  const bool hadini = fs::exists(ini);
  const std::string inibefore = readfile(ini);
  const std::string runtime = scratch + "/xdg";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const std::string cmd = "cd \"" + scratch + "\" && XDG_RUNTIME_DIR=\"" + runtime +
                          "\" QT_QPA_PLATFORM=offscreen " + std::string(VORNIKA_BINARY_DIR) + "/app/vornika \"" + kExamples +
                          "/tour.dem\" 2>stderr.txt";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  std::array<char, 256> buf{};
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  const int status = pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << readfile(scratch + "/stderr.txt");
  EXPECT_EQ(readfile(scratch + "/stderr.txt"), "");
  EXPECT_NE(out.find("Demo file finished"), std::string::npos) << out;
  EXPECT_EQ(fs::exists(ini), hadini);
  EXPECT_EQ(readfile(ini), inibefore);
  const std::string page = readfile(scratch + "/tour.ps");
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page.substr(page.size() - 17), "showpage\nrestore\n");
  EXPECT_NE(page.find("c fill\n"), std::string::npos);  // the hidden-line faces
  if (!havegs()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const std::string render = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -r30 -sOutputFile='" + scratch +
                             "/tour.png' '" + scratch + "/tour.ps' >/dev/null 2>&1";
  EXPECT_EQ(std::system(render.c_str()), 0);
  EXPECT_GT(fs::file_size(scratch + "/tour.png"), 0u);
}

}  // namespace
