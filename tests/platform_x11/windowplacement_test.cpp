// Where the graphics window stands under a window manager: its place is that of its frame
// (title bar and border included), as the window slots remember it, so that the title bar
// never opens above the top of the screen and a remembered place comes back unchanged.
//
// The shared test display has no window manager (the other desktop tests rely on that), so
// this test starts a display of its own with twm on it and runs its checks in a child
// process of this test program on that display.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "mfcrout/glwindow.h"
#include "platform/glsurface.h"
#include "x11fixture.h"

namespace {

constexpr const char* kChildVariable = "VORNIKA_PLACEMENT_CHILD";

bool inchild() {
  const char* v = std::getenv(kChildVariable);
  return v != nullptr && *v != '\0';
}

// What the child measured, one "name value" per line, for the parent to check.
void report(const std::string& line) {
  const char* path = std::getenv(kChildVariable);
  std::ofstream(path, std::ios::app) << line << "\n";
}

// --- The child: on the private display with its window manager ---------------------------

// Opens the graphics window at the slot's place and reports where its frame and its
// drawing area stand once the window manager has framed it.
class PlacementChild : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!inchild()) GTEST_SKIP() << "runs only as the child of GraphicsWindowPlacement";
    SKIP_WITHOUT_X11();
  }
  void TearDown() override { destroygraphicswindow(); }

  // Opens the window at the slot's place (or, with a rectangle, moves the open window there).
  void place(const char* name, WindowSlot slot, const platform::SurfaceRect* moveto = nullptr) {
    if (moveto == nullptr) {
      destroygraphicswindow();
      winslots[4] = slot;
      creategraphicswindow();
    } else {
      glwindow->surface()->setwindowrect(*moveto);
    }
    ASSERT_NE(glwindow, nullptr);
    QWindow* w = findwindow("VORNIKA-Grafik");
    ASSERT_NE(w, nullptr);
    // Framed: the window manager has put a title bar around the drawing area.
    ASSERT_TRUE(waitfor([w] { return w->isExposed() && w->frameMargins().top() > 0; }))
        << "the window manager did not frame the window";
    // The window manager may move the frame once more after framing it: settled when it
    // stands still for a while.
    for (int k = 0; k < 20; ++k) {
      const QRect before = w->frameGeometry();
      QElapsedTimer t;
      t.start();
      while (t.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (w->frameGeometry() == before) break;
    }
    const QRect frame = w->frameGeometry(), client = w->geometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const platform::SurfaceRect kept = glwindow->surface()->windowrect();
    char line[300];
    std::snprintf(line, sizeof line, "%s %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d", name, frame.x(), frame.y(),
                  frame.width(), frame.height(), client.x(), client.y(), client.width(), client.height(),
                  screen.y(), kept.x, kept.y, kept.width, kept.height, w->frameMargins().top(),
                  w->frameMargins().left());
    report(line);
  }
};

TEST_F(PlacementChild, DefaultAndRememberedPlaces) {
  place("default", WindowSlot{});
  place("remembered", WindowSlot{120, 70, 500, 400});
  const platform::SurfaceRect moved{200, 150, 300, 250};
  place("moved", WindowSlot{}, &moved);
}

// --- The parent: a display with a window manager, the child run on it --------------------

class GraphicsWindowPlacement : public X11Test {
 protected:
  void SetUp() override {
    if (inchild()) GTEST_SKIP() << "the child runs only the placement itself";
    X11Test::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (std::system("command -v twm >/dev/null 2>&1") != 0)
      SKIP_OR_FAIL_UNDER_CI("no window manager (twm) to frame the windows");
    scratch = "/tmp/vornika_placement_" + std::to_string(::getpid());
    std::system(("mkdir -p " + scratch).c_str());
    startdisplay();
  }
  void TearDown() override {
    // Only the processes this test started, by their ids.
    for (pid_t pid : {wm, xvfb})
      if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
      }
    if (!scratch.empty()) std::system(("rm -rf " + scratch).c_str());
  }

  static pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraenv,
                     posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string s = *e;
      bool replaced = false;
      for (const std::string& x : extraenv) replaced = replaced || s.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
      if (!replaced) env.push_back(s);
    }
    env.insert(env.end(), extraenv.begin(), extraenv.end());
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
  }

  // A display of its own (the number Xvfb picks, as the test run's shared display does) with
  // twm on it; twm draws its titles in the server's built-in font, and places every window
  // where the window asks to stand.
  void startdisplay() {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    xvfb = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, {}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    ASSERT_GT(xvfb, 0);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    display = ":" + number;
    const std::string rc = scratch + "/twmrc";
    std::ofstream(rc) << "UsePPosition \"on\"\nRandomPlacement\nNoGrabServer\nTitleFont \"fixed\"\n"
                         "ResizeFont \"fixed\"\nMenuFont \"fixed\"\nIconFont \"fixed\"\nIconManagerFont \"fixed\"\n";
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    wm = spawn({"twm", "-f", rc}, {"DISPLAY=" + display}, &quiet);
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_GT(wm, 0);
  }

  // Runs the child test on the private display; its measurements by name.
  std::vector<std::vector<int>> runchild() {
    const std::string out = scratch + "/placement.txt";
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    const pid_t child = spawn({self, "--gtest_filter=PlacementChild.*"},
                              {"DISPLAY=" + display, std::string(kChildVariable) + "=" + out,
                               "VORNIKA_DESKTOP_TESTS=1", "QT_QPA_PLATFORM=xcb",
                               // the whole filter, not the share of a shard this one runs in
                               "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"});
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child test failed: " << status;
    std::vector<std::vector<int>> rows;
    std::ifstream in(out);
    std::string name;
    while (in >> name) {
      std::vector<int> v(15);
      for (int& x : v) in >> x;
      rows.push_back(v);
    }
    return rows;
  }

  std::string scratch, display;
  pid_t xvfb = -1, wm = -1;
};

TEST_F(GraphicsWindowPlacement, TheFrameStandsWhereTheSlotSays) {
  struct Place {
    const char* name;
    int x, y, width, height;  // the frame's corner, the drawing area's size (0: the default)
    bool moved;               // moved while shown (setwindowrect), not opened there
  };
  const Place places[] = {{"default place", 10, 10, 0, 0, false},
                          {"remembered place", 120, 70, 500, 400, false},
                          {"moved while shown", 200, 150, 300, 250, true}};
  const std::vector<std::vector<int>> rows = runchild();
  ASSERT_EQ(rows.size(), std::size(places));
  // Columns: frame x y w h, drawing area x y w h, screen top, remembered x y w h, title
  // height, border width.
  for (size_t k = 0; k < rows.size(); ++k) {
    const std::vector<int>& r = rows[k];
    const Place& p = places[k];
    SCOPED_TRACE(p.name);
    EXPECT_GT(r[13], 0) << "no title bar";
    // The frame's corner, title bar included, at the slot's corner: inside the screen. (twm
    // takes a move of a framed window as the place inside its border: a border's width off.)
    const int slack = p.moved ? r[14] : 0;
    EXPECT_NEAR(r[0], p.x, slack);
    EXPECT_NEAR(r[1], p.y, slack);
    EXPECT_GE(r[1], r[8]) << "the title bar stands above the top of the screen";
    // The drawing area below the title bar, of the slot's size.
    EXPECT_NEAR(r[5], p.y + r[13], slack);
    if (p.width > 0) {
      EXPECT_EQ(r[6], p.width);
      EXPECT_EQ(r[7], p.height);
    }
    // What the slot will remember is where the window stands: no drift from run to run.
    EXPECT_EQ(r[9], r[0]);
    EXPECT_EQ(r[10], r[1]);
    EXPECT_EQ(r[11], r[6]);
    EXPECT_EQ(r[12], r[7]);
  }
}

}  // namespace
