// Hidden-line pages of many faces over one place, run headless as the program runs: a stack
// of squares and fans of rectangles through one axis end with their page; a picture beyond
// what the hidden-surface computation takes fails with its reason and exit status 1, and
// leaves neither its page nor a temporary file (an older page of the name stays).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/appfixture.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

struct HeadlessRun {
  int status = -1;  // exit status; -1 when ended by a signal, -2 when it did not end in time
  std::string err;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Runs the program headless on a demo file in folder. A run that has not ended after
// seconds is killed (a hang); its address space is bounded so that a run whose memory
// grows without end fails instead of taking the machine's (not under the address
// sanitizer, which reserves far more than it uses).
HeadlessRun runheadless(const std::string& demofile, const std::string& folder, int seconds) {
  HeadlessRun r;
  const std::string runtime = folder + "/xdg", errfile = folder + "/stderr.txt";
  fs::create_directories(runtime);
  fs::permissions(runtime, fs::perms::owner_all);
  const std::string program = std::string(VORNIKA_BINARY_DIR) + "/app/vornika";
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    const int err = ::open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(null, 1);
    ::dup2(err, 2);
    if (!kSanitized) {
      rlimit l{};
      ::getrlimit(RLIMIT_AS, &l);
      l.rlim_cur = rlim_t{6} << 30;
      ::setrlimit(RLIMIT_AS, &l);
    }
    ::chdir(folder.c_str());
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::execl(program.c_str(), program.c_str(), demofile.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0) return r;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      r.status = -2;
      r.err = readfile(errfile);
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = readfile(errfile);
  return r;
}

struct Point {
  double x, y, z;
};
struct Faces {
  std::vector<Point> nodes;
  std::vector<std::array<int, 4>> quads;  // 1-based node numbers
};

// n squares of side 10 stacked 0.001 apart over one place.
Faces stacked(int n) {
  Faces f;
  for (int k = 0; k < n; ++k) {
    const double z = 0.001 * k;
    const int b = static_cast<int>(f.nodes.size());
    f.nodes.insert(f.nodes.end(), {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}});
    f.quads.push_back({b + 1, b + 2, b + 3, b + 4});
  }
  return f;
}

// n rectangles 10 by 10 about one axis (the z axis), one after the other round the whole
// circle, sharing the axis' two nodes.
Faces fan(int n) {
  Faces f;
  f.nodes = {{0, 0, 0}, {0, 0, 10}};
  for (int k = 0; k < n; ++k) {
    const double t = 2 * M_PI * k / n, c = 10 * std::cos(t), s = 10 * std::sin(t);
    const int b = static_cast<int>(f.nodes.size());
    f.nodes.insert(f.nodes.end(), {{c, s, 0}, {c, s, 10}});
    f.quads.push_back({1, b + 1, b + 2, 2});
  }
  return f;
}

// n rectangles 20 wide and 10 high through one axis (the z axis runs through the middle of
// each), turned by 180/n degrees one after the other: every two pass through each other.
Faces blades(int n) {
  Faces f;
  for (int k = 0; k < n; ++k) {
    const double t = M_PI * k / n, c = 10 * std::cos(t), s = 10 * std::sin(t);
    const int b = static_cast<int>(f.nodes.size());
    f.nodes.insert(f.nodes.end(), {{-c, -s, 0}, {c, s, 0}, {c, s, 10}, {-c, -s, 10}});
    f.quads.push_back({b + 1, b + 2, b + 3, b + 4});
  }
  return f;
}

class CrowdedFaces : public AppFixture {
 protected:
  // Writes the faces as the ASCII pair name.efp/name.efe (quadrilaterals, type 40) and a
  // demo that reads them and puts their hidden-line picture (face order 2) on name.ps.
  std::string writecase(const std::string& name, const Faces& f) {
    {
      std::ofstream p(scratch + "/" + name + ".efp");
      char line[120];
      for (size_t i = 0; i < f.nodes.size(); ++i) {
        std::snprintf(line, sizeof line, "%9zu %12.8f %12.8f %12.8f\n", i + 1, f.nodes[i].x, f.nodes[i].y,
                      f.nodes[i].z);
        p << line;
      }
      std::ofstream e(scratch + "/" + name + ".efe");
      for (size_t i = 0; i < f.quads.size(); ++i) {
        std::snprintf(line, sizeof line, "%8zu %8d %8d %8d %9d %9d %9d %9d\n", i + 1, 40, 21, 1, f.quads[i][0],
                      f.quads[i][1], f.quads[i][2], f.quads[i][3]);
        e << line;
      }
    }
    return writedemo(name + ".dem",
                     "#demovers 60\n#changestruct _1 2 \n#loadascii _1 0 0 0 0 0 0 0 0 _2 ./" + name +
                         ".efp \n#plotstruct _1 0 1 1.00 0 0 _2 0 0 30 0 0 0 _3 2 1 1 _4 m_elem \n"
                         "#drehung $s _1 10 10 10 15 _2 35 25 15 \n"
                         "#postscript _1 1 _2 1 0 _3 ./" + name + ".ps _4 1 0 0 0 2 0 0 0 \n"
                         "#plotstruct _1 1 1 1.00 0 0 _2 0 0 0 0 0 0 _3 2 1 0 _4 m_elem \n"
                         "#postscript _1 0 \n");
  }
  // The files of the scratch folder whose names end in ".part~" (temporary files left).
  std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(scratch))
      if (e.path().filename().string().find(".part~") != std::string::npos) found.push_back(e.path().string());
    return found;
  }
};

// Count of filled faces on a page.
int fills(const std::string& page) {
  int n = 0;
  for (size_t at = page.find(" fill"); at != std::string::npos; at = page.find(" fill", at + 1)) ++n;
  return n;
}

}  // namespace

// Each used to hang, grow without end or fail with "no plot done": the stack of 2,500
// squares (every face over every other), a fan of 1,000 through one axis, 600 blades that
// pass through each other. Each ends, long before the time given, with its page.
TEST_F(CrowdedFaces, ManyFacesOverOnePlaceGiveTheirPage) {
  const struct {
    const char* name;
    Faces faces;
  } cases[] = {
      {"stacked", stacked(2500)},
      {"fan", fan(1000)},
      {"blades", blades(600)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HeadlessRun run = runheadless(writecase(c.name, c.faces), scratch, 240);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("hidden surface"), std::string::npos) << run.err;
    const std::string page = readfile(scratch + "/" + c.name + ".ps");
    EXPECT_GT(fills(page), 0) << "no face drawn on the page";
    EXPECT_NE(page.find("showpage"), std::string::npos);
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
  }
}

// A fan of 20,000 rectangles through one axis overlaps in 200 million pairs: the
// computation stops at its limit instead of growing until the memory runs out. The run
// says why and which page is not written, ends with status 1, and leaves no temporary file;
// the older page of the name stays byte for byte.
TEST_F(CrowdedFaces, APictureBeyondTheLimitFailsAndLeavesNothing) {
  const std::string demo = writecase("huge", fan(20000));
  const std::string old = "%!PS-Adobe-3.0\n% an older page\n";
  { std::ofstream(scratch + "/huge.ps") << old; }
  const HeadlessRun run = runheadless(demo, scratch, 240);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("Hidden surfaces: the faces of the picture overlap in more than"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("huge.ps is not written"), std::string::npos) << run.err;
  EXPECT_EQ(readfile(scratch + "/huge.ps"), old);
  EXPECT_EQ(leftovers(), std::vector<std::string>{});
}
