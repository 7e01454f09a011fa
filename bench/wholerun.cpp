// Whole runs as a user meets them: the program started headless on a demo file; start-up,
// load, work and save are all in the figure. Each run is a fresh process (cold), and every
// case is paired with what it is measured against, run in turn in the same benchmark (the
// order alternating), so that the ratio holds on any machine and under any load:
//   load   the same program run that only loads what the case works on (structure, results);
//   floor  a process that touches as much fresh memory as the case's output needs and saves
//          a file of the output's size safely (written, synced, renamed, folder synced);
//   start  the empty demo (the program's start and end alone).
// Cases, with the element counts as the argument:
//   Mesh_Quads/m:   m x m macro quadrilaterals with their subdivision file, each meshed into
//                   100 x 100 and the FE structure saved (m = 1, 3, 10; 32 with --large).
//   Mesh_Hexas/n:   one macro hexahedron meshed into n x n x n hexahedra, saved.
//   Nastran_Write/n, Nastran_Read/n: the FE block of n^3 hexahedra loaded and written as a
//                   NASTRAN deck; the deck read back (MB/s of deck after start-up).
//   Plot_Edges/n, Plot_HiddenLine/n, Plot_Shaded/n: the block loaded and plotted.
//   Plot_HiddenLineTurned/n: the block plotted with hidden lines, the view turned, and
//                   plotted again with every side shown (edge angle 0), beside the same run
//                   without the second plot (129^3 with --large: 99,846 outer faces).
//   Page_HiddenLine/n: the block loaded, plotted in hidden lines and the picture written as
//                   a PostScript page (n = 46, 100; 129 with --large), beside the same run
//                   without the page (the screen's hidden-line plot: ref_s, ref_MB), the
//                   load alone (load_s; a plot made for a page is not drawn on the screen)
//                   and, when gmsh and Xvfb are installed, gmsh drawing the block's outer
//                   quadrilaterals (faces and edges, its default EPS sort and occlusion
//                   culling) in a 1000 x 800 window and printing them as EPS; all run in
//                   turn. us/face: the page's time over the load per outer face; gmsh_s,
//                   gmsh_MB, vs_gmsh (s / gmsh_s).
//   Result_*/m:     a plate of m x m quadrilaterals with its results (.pos) loaded and shown:
//                   colour bands with isolines of a rough field (many class pieces per
//                   element) and of a smooth one, the deformed plate, and node arrows with
//                   their lengths written at their tips.
//   Peer_*:         gmsh's transfinite quadrilaterals and volume of the same counts (one
//                   thread, binary), meshio (the system python's python3-meshio) reading the
//                   deck; skipped when not installed. meshio's hexahedra are checked to have
//                   8 nodes each before its time is quoted.
//   FirstTouch:     the machine's cost of the first write to a fresh 4 KiB page, alone and
//                   as part of a 2 MiB page (the memory asked for in large pages).
// Counters: s and ref_s (medians of the case and of its reference), ratio (s / ref_s), cpu
// and ref_cpu (median processor time, user and system, of all threads: on a busy machine
// steadier than the wall time), MB and ref_MB (median peak resident memory), plus_MB (MB -
// ref_MB), faults (median minor page faults of the case), MB/s (decks: after start-up),
// pieces/elem (rough field).
// Usage: bench_wholerun [--large] [--repeats=N] [--app=PROGRAM] [--dir=FOLDER] [--rest=S]
//        [benchmark options]   (--app: another build of the program, e.g. an older one for
// a before/after figure; --dir: the files and demos are made there and kept; --rest: a
// pause of S seconds, not timed, before every process, so that a virtual machine's host has
// taken back the memory the last one freed: each run then meets fresh memory at its full
// cost, as a program started now and then does, not memory the run before left warm.)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "cpprout/model/subdivrecord.h"
#include "cpprout/post/posfile.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/state.h"
#include "support/meshfixtures.h"

namespace fs = std::filesystem;

namespace {

bool large = false;
int repeats = 5;
std::string app = VORNIKA_APP;
std::string self;
fs::path kDir = fs::temp_directory_path() / ("vk_bench_wholerun_" + std::to_string(::getpid()));
bool keepdir = false;
double restseconds = 0;

// Wall time, processor time (user and system), peak resident memory and minor page faults
// of one process.
struct Run {
  double seconds = 0;
  double cpu = 0;
  double peakmb = 0;
  double faults = 0;
  int status = -1;
};

// Runs argv in dir with standard output and error thrown away, without a display (or on
// the X display named).
Run runprocess(const std::vector<std::string>& argv, const fs::path& dir, const std::string& display = "") {
  if (restseconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(restseconds));
  Run r;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (display.empty()) {
      unsetenv("DISPLAY");
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
      setenv("DISPLAY", display.c_str(), 1);
    }
    if (std::FILE* devnull = std::fopen("/dev/null", "w")) {
      dup2(fileno(devnull), 1);
      dup2(fileno(devnull), 2);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto t1 = std::chrono::steady_clock::now();
  r.seconds = std::chrono::duration<double>(t1 - t0).count();
  r.peakmb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.faults = static_cast<double>(usage.ru_minflt);
  r.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
          1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

uintmax_t filesize(const fs::path& p) { return fs::exists(p) ? fs::file_size(p) : 0; }

// --- The floor process --------------------------------------------------------------------

// Touches `touch` bytes of fresh memory (every byte written) and saves the first `save` of
// them as `name`, as a safe save does: beside the target, synced, renamed, the folder synced.
int floorprocess(size_t touch, size_t save, const char* name) {
  const size_t bytes = std::max(touch, save);
  void* m = mmap(nullptr, std::max<size_t>(bytes, 1), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return 2;
  // The program asks for its large arrays (and its heap's start) in 2 MiB pages; the floor
  // touches its memory the same way, or it would not be a floor.
  (void)madvise(m, std::max<size_t>(bytes, 1), MADV_HUGEPAGE);
  char* p = static_cast<char*>(m);
  std::memset(p, 'x', touch);
  const std::string temp = std::string(name) + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 3;
  for (size_t done = 0; done < save;) {
    const ssize_t put = ::write(fd, p + done, std::min<size_t>(save - done, size_t{64} << 20));
    if (put <= 0) return 4;
    done += static_cast<size_t>(put);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0 || std::rename(temp.c_str(), name) != 0) return 5;
  const int dfd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
  return 0;
}

Run floorrun(size_t touch, size_t save) {
  return runprocess({self, "--floor=" + std::to_string(touch) + "," + std::to_string(save) + ",floor.out"}, kDir);
}

// The memory the FE structure of a mesh needs: its rows, the three per-element words
// (selection, colour, layer), and per node its ID, selection and three coordinates.
size_t structurebytes(double elements, int32_t rowwidth, double nodes) {
  return static_cast<size_t>(elements * (4.0 * rowwidth + 12.0) + nodes * 20.0);
}

// --- Paired runs --------------------------------------------------------------------------

// One measured case: the run of the case, and the run it is set beside. Each iteration runs
// both, the order alternating; output (when named) is removed before the case and must
// exist after it.
struct Pair {
  std::function<Run()> run;
  std::function<Run()> reference;
  const char* output = nullptr;
};

struct Figures {
  std::vector<double> s, ref, mb, refmb, faults, cpu, refcpu;
  double seconds() const { return median(s); }
};

Figures paired(benchmark::State& state, const Pair& pair) {
  Figures f;
  int i = 0;
  for (auto _ : state) {
    Run a, b;
    auto runcase = [&] {
      if (pair.output) fs::remove(kDir / pair.output);
      a = pair.run();
    };
    if (i++ % 2 == 0) {
      b = pair.reference();
      runcase();
    } else {
      runcase();
      b = pair.reference();
    }
    if (a.status != 0 || b.status != 0 || (pair.output && filesize(kDir / pair.output) == 0)) {
      state.SkipWithError("a run failed");
      break;
    }
    state.SetIterationTime(a.seconds);
    f.s.push_back(a.seconds);
    f.ref.push_back(b.seconds);
    f.mb.push_back(a.peakmb);
    f.refmb.push_back(b.peakmb);
    f.faults.push_back(a.faults);
    f.cpu.push_back(a.cpu);
    f.refcpu.push_back(b.cpu);
  }
  if (f.s.empty()) return f;
  state.counters["s"] = median(f.s);
  state.counters["ref_s"] = median(f.ref);
  state.counters["ratio"] = median(f.s) / std::max(median(f.ref), 1e-6);
  state.counters["MB"] = median(f.mb);
  state.counters["ref_MB"] = median(f.refmb);
  state.counters["plus_MB"] = median(f.mb) - median(f.refmb);
  state.counters["faults"] = median(f.faults);
  state.counters["cpu"] = median(f.cpu);
  state.counters["ref_cpu"] = median(f.refcpu);
  return f;
}

Run demo(const std::string& name) { return runprocess({app, name}, kDir); }

// --- Files and demos ----------------------------------------------------------------------

const std::string kDemoHead = "#demovers 60\n";

void writedemo(const std::string& name, const std::string& lines) { std::ofstream(kDir / name) << kDemoHead << lines; }

std::string loadfe(const std::string& base) { return "#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./" + base + " \n"; }

// m x m macro quadrilaterals of side 1, each subdivided into n x n: quads_<m>.mes/.mut and
// the demo that meshes them and saves quads_<m>_fe.fes.
void writequads(int32_t m, int32_t n) {
  const std::string base = "quads_" + std::to_string(m);
  if (fs::exists(kDir / (base + ".dem"))) return;
  resetmodelstate();
  createstruct(m * m + 1, 8, (m + 1) * (m + 1) + 1, 1);
  StructureContainer& s = macrostruct;
  const int32_t first = meshfixtures::addgridnodes(s, m, m, 0);
  meshfixtures::addgridquads(s, m, m, 0, first, [&](int32_t e) { s.editrow(e)[3] = 1; });
  for (int32_t i = 1; i <= s.elemcount; ++i) {
    int32_t* r = s.subdivrecord(i);
    defaultsubdivrecord(r, s.row(i));
    r[1] = r[2] = r[3] = r[4] = n - 1;
  }
  writestructfile(1, (kDir / (base + ".mes")).c_str(), 0, true);
  writestructfile(3, (kDir / (base + ".mut")).c_str(), 0, true);
  writedemo(base + ".dem", "#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./" + base +
                               " \n#division 327 _1 1 0 _2 _ \n"
                               "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n"
                               "#savestruct _1 2 _2 1 _3 ./" + base + "_fe \n");
  resetmodelstate();
}

// The plot command's line: a style and edge angle, otherwise the dialog's settings.
std::string plotline(int style, int edgeangle) {
  return "#plotstruct _1 " + std::to_string(style) + " 1 1.00 0 0 _2 0 0 " + std::to_string(edgeangle) +
         " 0 0 0 _3 2 1 0 _4 m_elem \n";
}

// One macro hexahedron subdivided into n x n x n (hexa_<n>.mes/.mut and its demo), and the
// n x n x n block of FE hexahedra (mechanical type 1) as block_<n>.fes with the demos that
// load, plot and exchange it.
void writehexas(int32_t n) {
  const std::string tag = std::to_string(n), block = "block_" + tag;
  if (fs::exists(kDir / (block + ".fes"))) return;
  resetmodelstate();
  createstruct(2, 12, 9, 1);
  StructureContainer& m = macrostruct;
  const int32_t first = meshfixtures::addgridnodes(m, 1, 1, 1);
  meshfixtures::addgridhexas(m, 1, 1, 1, first, [&](int32_t e) { m.editrow(e)[3] = 1; });
  int32_t* r = m.subdivrecord(1);
  defaultsubdivrecord(r, m.row(1));
  r[1] = r[2] = r[3] = r[4] = r[12] = n - 1;
  writestructfile(1, (kDir / ("hexa_" + tag + ".mes")).c_str(), 0, true);
  writestructfile(3, (kDir / ("hexa_" + tag + ".mut")).c_str(), 0, true);
  resetmodelstate();
  createstruct(n * n * n + 1, 12, (n + 1) * (n + 1) * (n + 1) + 1, 2);
  StructureContainer& s = festruct;
  const int32_t nodes = meshfixtures::addgridnodes(s, n, n, n);
  meshfixtures::addgridhexas(s, n, n, n, nodes, [&](int32_t e) { s.editrow(e)[2] = 1; });
  writestructfile(2, (kDir / (block + ".fes")).c_str(), 0, true);
  resetmodelstate();
  const std::string load = loadfe(block);
  writedemo("hexa_" + tag + ".dem", "#changestruct _1 1 \n#loadstruct _1 1 _2 0 0 _3 ./hexa_" + tag +
                                        " \n#division 327 _1 1 0 _2 _ \n"
                                        "#division 328 $d _1 0 0 0 0 1 0 0 0 0 0.000000 _2 0 0 30 \n"
                                        "#savestruct _1 2 _2 1 _3 ./hexa_" + tag + "_fe \n");
  writedemo(block + "_load.dem", load);
  writedemo(block + "_write.dem", load + "#nastran _1 0 0 1 _2 ./" + block + ".dat \n");
  writedemo(block + "_read.dem", "#changestruct _1 2 \n#nastran $r _2 ./" + block + ".dat \n");
  for (int style : {0, 1, 3}) writedemo(block + "_plot" + std::to_string(style) + ".dem", load + plotline(style, 30));
  writedemo(block + "_page.dem", load + "#postscript _1 1 _2 1 0 _3 ./" + block +
                                     ".ps \n" + plotline(1, 30) + "#postscript _1 0 \n");
}

// The block of n^3 hexahedra (writehexas) plotted with hidden lines as the dialog plots
// them, the view turned, and plotted again with every side shown (edge angle 0): the demo
// block_<n>_turnedplot.dem, and block_<n>_turned.dem that stops before that plot.
void writeturnedplot(int32_t n) {
  writehexas(n);
  const std::string block = "block_" + std::to_string(n);
  const std::string turned = loadfe(block) + plotline(1, 30) + "#drehung $s _1 10 10 10 15 _2 35 25 15 \n";
  writedemo(block + "_turned.dem", turned);
  writedemo(block + "_turnedplot.dem", turned + plotline(1, 0));
}

// The outer quadrilaterals of the n x n x n block (6 n^2, each side's faces turned outward)
// with their nodes as a gmsh mesh file (format 2.2), and the script that draws them, faces
// and edges, in a 1000 x 800 window turned as the program's view and prints the EPS.
void writesurfacemsh(int32_t n) {
  const std::string base = "surface_" + std::to_string(n);
  if (fs::exists(kDir / (base + ".geo"))) return;
  const int32_t p = n + 1;
  std::vector<int32_t> id(static_cast<size_t>(p) * p * p, 0);
  std::vector<int32_t> order;
  auto node = [&](int32_t i, int32_t j, int32_t k) {
    int32_t& slot = id[static_cast<size_t>(i) + static_cast<size_t>(p) * (j + static_cast<size_t>(p) * k)];
    if (slot == 0) {
      order.push_back(i + p * (j + p * k));
      slot = static_cast<int32_t>(order.size());
    }
    return slot;
  };
  std::vector<std::array<int32_t, 4>> quads;
  for (int32_t a = 0; a < n; ++a)
    for (int32_t b = 0; b < n; ++b) {
      quads.push_back({node(a, b, 0), node(a, b + 1, 0), node(a + 1, b + 1, 0), node(a + 1, b, 0)});
      quads.push_back({node(a, b, n), node(a + 1, b, n), node(a + 1, b + 1, n), node(a, b + 1, n)});
      quads.push_back({node(a, 0, b), node(a + 1, 0, b), node(a + 1, 0, b + 1), node(a, 0, b + 1)});
      quads.push_back({node(a, n, b), node(a, n, b + 1), node(a + 1, n, b + 1), node(a + 1, n, b)});
      quads.push_back({node(0, a, b), node(0, a, b + 1), node(0, a + 1, b + 1), node(0, a + 1, b)});
      quads.push_back({node(n, a, b), node(n, a + 1, b), node(n, a + 1, b + 1), node(n, a, b + 1)});
    }
  std::ofstream out(kDir / (base + ".msh"));
  out << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << order.size() << "\n";
  for (size_t k = 0; k < order.size(); ++k)
    out << k + 1 << ' ' << order[k] % p << ' ' << order[k] / p % p << ' ' << order[k] / p / p << '\n';
  out << "$EndNodes\n$Elements\n" << quads.size() << "\n";
  for (size_t e = 0; e < quads.size(); ++e)
    out << e + 1 << " 3 2 1 1 " << quads[e][0] << ' ' << quads[e][1] << ' ' << quads[e][2] << ' ' << quads[e][3] << '\n';
  out << "$EndElements\n";
  out.close();
  std::ofstream(kDir / (base + ".geo")) << "General.GraphicsWidth = 1000;\nGeneral.GraphicsHeight = 800;\n"
                                           "Mesh.SurfaceEdges = 1;\nMesh.SurfaceFaces = 1;\n"
                                           "Print.EpsCompress = 0;\nMerge \"" + base + ".msh\";\n"
                                           "General.RotationX = 30;\nDraw;\nPrint \"" + base + ".eps\";\nExit;\n";
}

// A hash of (i, j) in [0, 1): the rough part of the field, the same on every run.
double noise(int32_t i, int32_t j) {
  uint64_t h = static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<double>(h >> 11) / 9007199254740992.0;
}

// The three result data sets of the plate, per node (i, j) of an m x m plate: load case 1
// a rough field (a gentle wave under noise), 2 the smooth wave alone, 3 displacements.
float roughvalue(int32_t i, int32_t j, int32_t m) {
  const double w = 0.5 + 0.5 * std::sin(6.2832 * i / m) * std::cos(6.2832 * j / m);
  return static_cast<float>(60.0 * noise(i, j) + 40.0 * w);
}
float smoothvalue(int32_t i, int32_t j, int32_t m) {
  return static_cast<float>(50.0 + 50.0 * std::sin(6.2832 * i / m) * std::cos(6.2832 * j / m));
}

// Colour-class pieces per element of the rough field with 20 equal classes over its range:
// per triangle of the diagonal split one piece plus one for each class limit inside its
// value range (the plot's split and pieces, tolerances left aside).
double roughpieces(int32_t m) {
  float lo = 1e30f, hi = -1e30f;
  for (int32_t j = 0; j <= m; ++j)
    for (int32_t i = 0; i <= m; ++i) {
      lo = std::min(lo, roughvalue(i, j, m));
      hi = std::max(hi, roughvalue(i, j, m));
    }
  const double step = (hi - lo) / 20.0;
  auto inside = [&](float a, float b, float c) {
    const double x = std::min({a, b, c}), y = std::max({a, b, c});
    return 1.0 + std::max(0.0, std::ceil((y - lo) / step - 1e-9) - std::floor((x - lo) / step + 1e-9) - 1.0);
  };
  double pieces = 0;
  for (int32_t j = 0; j < m; ++j)
    for (int32_t i = 0; i < m; ++i) {
      const float v[4] = {roughvalue(i, j, m), roughvalue(i + 1, j, m), roughvalue(i + 1, j + 1, m),
                          roughvalue(i, j + 1, m)};
      if (std::fabs(v[0] - v[2]) <= std::fabs(v[1] - v[3]))
        pieces += inside(v[0], v[1], v[2]) + inside(v[0], v[2], v[3]);
      else
        pieces += inside(v[1], v[3], v[0]) + inside(v[3], v[1], v[2]);
    }
  return pieces / (static_cast<double>(m) * m);
}

// plate_<m>.fes (m x m quadrilaterals of side 1) with plate_<m>.pos and the demos that load
// and show its results.
void writeplate(int32_t m) {
  const std::string base = "plate_" + std::to_string(m);
  if (fs::exists(kDir / (base + ".pos"))) return;
  resetmodelstate();
  resetpoststate();
  createstruct(m * m + 1, 8, (m + 1) * (m + 1) + 1, 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, m, m, 0);
  meshfixtures::addgridquads(s, m, m, 0, first, [&](int32_t e) { s.editrow(e)[2] = 1; });
  writestructfile(2, (kDir / (base + ".fes")).c_str(), 0, true);
  createpoststore();
  const int32_t rough = post_add_case(0, 1, 1, "rough", 0);
  const int32_t smooth = post_add_case(0, 1, 2, "smooth", 0);
  const int32_t disp = post_add_case(1, 3, 3, "displacement", 0);
  for (int32_t j = 0; j <= m; ++j)
    for (int32_t i = 0; i <= m; ++i) {
      const auto v = static_cast<size_t>(first + i + (m + 1) * j);
      for (int32_t set : {rough, smooth, disp}) poststore.sets[static_cast<size_t>(set)].present[v] = 1;
      poststore.sets[static_cast<size_t>(rough)].values[v] = roughvalue(i, j, m);
      poststore.sets[static_cast<size_t>(smooth)].values[v] = smoothvalue(i, j, m);
      float* d = &poststore.sets[static_cast<size_t>(disp)].values[3 * v];
      d[0] = 0.01f * std::sin(6.2832f * static_cast<float>(j) / static_cast<float>(m));
      d[1] = 0.01f * std::cos(6.2832f * static_cast<float>(i) / static_cast<float>(m));
      d[2] = 0.1f * smoothvalue(i, j, m) / 100.0f;
    }
  for (int32_t set : {rough, smooth, disp})
    resultminmax(set, poststore.sets[static_cast<size_t>(set)].range[0], poststore.sets[static_cast<size_t>(set)].range[1]);
  std::string pos = (kDir / (base + ".pos")).string();
  post_write_pos(pos);
  resetpoststate();
  resetmodelstate();
  const std::string load = loadfe(base) + "#postdata $b _2 ./" + base + ".pos \n";
  writedemo(base + "_load.dem", load);
  // The load case, the colour bands with isolines (kind 2, width 2), 20 equal classes over
  // the field's range, the plot. The page of the kind is left ("$s"), as a session does
  // that sets it and plots from the page of the values: a line of that page without an
  // action plots too, and the case would draw its picture twice.
  auto contour = [&](int32_t caseid) {
    return load + "#scalarfield 362 $n \n#scalarfield 362 $s 3 _1 " + std::to_string(caseid) +
           " 1.000000 _2  \n#scalarfield 364 $s _1 2 0 2 2 0 1 1 _2 30 0.000000 _3  _4  _5  _6  _7 0 0 2 \n"
           "#scalarfield 365 $p \n";
  };
  writedemo(base + "_rough.dem", contour(1));
  writedemo(base + "_smooth.dem", contour(2));
  // The plate deformed 20 times, as edges in colour 2 (no undeformed plate beside it).
  writedemo(base + "_deformed.dem", load + "#vectorfield 372 _1 0 2 2 0 30 20 _2 1,2 _3 0,0 \n");
  // Every node's arrow, 20 times its length, with its length in two decimals at its tip.
  writedemo(base + "_vectors.dem", load + "#vectorfield 371 _1 1 0 2 1 2 0 0 1 0 _2 0 20 0 _3 2,3 _4  \n");
}

void writestartup() { writedemo("empty.dem", ""); }

// --- Cases --------------------------------------------------------------------------------

int32_t side2(int64_t elements) { return static_cast<int32_t>(std::llround(std::sqrt(static_cast<double>(elements)))); }
int32_t side3(int64_t elements) { return static_cast<int32_t>(std::llround(std::cbrt(static_cast<double>(elements)))); }

// Seconds to write one byte in every 4 KiB of `bytes` of fresh memory, in 4 KiB pages or
// (large) asked to come in 2 MiB pages.
double firsttouch(size_t bytes, bool large) {
  void* m = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return -1;
  if (large) (void)madvise(m, bytes, MADV_HUGEPAGE);
  volatile char* p = static_cast<char*>(m);
  const auto t0 = std::chrono::steady_clock::now();
  for (size_t k = 0; k < bytes; k += 4096) p[k] = 1;
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  munmap(m, bytes);
  return s;
}

void BM_FirstTouch(benchmark::State& state) {
  constexpr size_t kBytes = size_t{256} << 20, kPages = kBytes / 4096;
  std::vector<double> us, large;
  for (auto _ : state) {
    const double s = firsttouch(kBytes, false), l = firsttouch(kBytes, true);
    if (s < 0 || l < 0) return state.SkipWithError("no memory");
    state.SetIterationTime(s);
    us.push_back(s * 1e6 / kPages);
    large.push_back(l * 1e6 / kPages);
  }
  state.counters["us/page"] = median(us);
  state.counters["us/page_in_2MiB"] = median(large);
}

void BM_Startup(benchmark::State& state) {
  writestartup();
  std::vector<double> s, mb, cpu, faults;
  for (auto _ : state) {
    const Run r = demo("empty.dem");
    state.SetIterationTime(r.seconds);
    s.push_back(r.seconds);
    mb.push_back(r.peakmb);
    cpu.push_back(r.cpu);
    faults.push_back(r.faults);
  }
  state.counters["s"] = median(s);
  state.counters["MB"] = median(mb);
  state.counters["cpu"] = median(cpu);
  state.counters["faults"] = median(faults);
}

void meshcase(benchmark::State& state, const std::string& demoname, const std::string& output, double elements,
              int32_t rowwidth, double nodes) {
  const size_t touch = structurebytes(elements, rowwidth, nodes);
  paired(state, {.run = [&] { return demo(demoname); },
                 .reference = [&] { return floorrun(touch, std::max<uintmax_t>(filesize(kDir / output), 1)); },
                 .output = output.c_str()});
  state.counters["elements"] = elements;
  state.counters["touch_MB"] = static_cast<double>(touch) / 1e6;
}

void BM_Mesh_Quads(benchmark::State& state) {
  const int32_t m = static_cast<int32_t>(state.range(0));
  writequads(m, 100);
  // The output's size is known after a first run; the floor saves as much.
  const std::string base = "quads_" + std::to_string(m);
  if (filesize(kDir / (base + "_fe.fes")) == 0) demo(base + ".dem");
  const double side = 100.0 * m;
  meshcase(state, base + ".dem", base + "_fe.fes", side * side, 8, (side + 1) * (side + 1));
}

void BM_Mesh_Hexas(benchmark::State& state) {
  const int32_t n = side3(state.range(0));
  writehexas(n);
  const std::string tag = std::to_string(n);
  if (filesize(kDir / ("hexa_" + tag + "_fe.fes")) == 0) demo("hexa_" + tag + ".dem");
  meshcase(state, "hexa_" + tag + ".dem", "hexa_" + tag + "_fe.fes", double(n) * n * n, 12,
           double(n + 1) * (n + 1) * (n + 1));
}

void BM_Nastran_Write(benchmark::State& state) {
  const int32_t n = side3(state.range(0));
  writehexas(n);
  const std::string block = "block_" + std::to_string(n), deck = block + ".dat";
  if (filesize(kDir / deck) == 0) demo(block + "_write.dem");
  const uintmax_t bytes = filesize(kDir / deck);
  paired(state, {.run = [&] { return demo(block + "_write.dem"); },
                 .reference = [&] { return floorrun(bytes, bytes); },
                 .output = deck.c_str()});
  state.counters["elements"] = double(n) * n * n;
  state.counters["deck_MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_Nastran_Read(benchmark::State& state) {
  const int32_t n = side3(state.range(0));
  writehexas(n);
  writestartup();
  const std::string block = "block_" + std::to_string(n), deck = block + ".dat";
  if (filesize(kDir / deck) == 0) demo(block + "_write.dem");
  const Figures f = paired(state, {.run = [&] { return demo(block + "_read.dem"); },
                                   .reference = [&] { return demo("empty.dem"); }});
  state.counters["elements"] = double(n) * n * n;
  state.counters["MB/s"] =
      static_cast<double>(filesize(kDir / deck)) / 1e6 / std::max(median(f.s) - median(f.ref), 1e-3);
}

void structureplot(benchmark::State& state, int style) {
  const int32_t n = side3(state.range(0));
  writehexas(n);
  const std::string block = "block_" + std::to_string(n);
  paired(state, {.run = [&] { return demo(block + "_plot" + std::to_string(style) + ".dem"); },
                 .reference = [&] { return demo(block + "_load.dem"); }});
  state.counters["elements"] = double(n) * n * n;
}
void BM_Plot_Edges(benchmark::State& state) { structureplot(state, 0); }
void BM_Plot_HiddenLine(benchmark::State& state) { structureplot(state, 1); }

// --- gmsh on a virtual display ------------------------------------------------------------

// An Xvfb display for gmsh's drawing, started at the first need and kept for the run ("" if
// gmsh or Xvfb is not installed or the display did not come up).
pid_t xvfbpid = 0;
std::string peerdisplay() {
  static std::string display = [] {
    if (std::system("command -v gmsh >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") != 0) return std::string();
    int fds[2];
    if (pipe(fds) != 0) return std::string();
    xvfbpid = fork();
    if (xvfbpid == 0) {
      close(fds[0]);
      if (std::FILE* devnull = std::fopen("/dev/null", "w")) {
        dup2(fileno(devnull), 1);
        dup2(fileno(devnull), 2);
      }
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    const ssize_t got = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (got <= 0) return std::string();
    return ":" + std::string(buf, static_cast<size_t>(std::strcspn(buf, "\n")));
  }();
  return display;
}

void stoppeerdisplay() {
  if (xvfbpid > 0) {
    kill(xvfbpid, SIGTERM);
    waitpid(xvfbpid, nullptr, 0);
  }
}

// The hidden-line page of the block beside the run without it and gmsh's EPS of the block's
// outer surface, the three in turn (the order rotating).
void BM_Page_HiddenLine(benchmark::State& state) {
  const int32_t n = side3(state.range(0));
  writehexas(n);
  const std::string block = "block_" + std::to_string(n), page = block + ".ps";
  const std::string display = peerdisplay();
  if (!display.empty()) writesurfacemsh(n);
  const std::string eps = "surface_" + std::to_string(n) + ".eps";
  std::vector<std::function<bool()>> runs;
  std::vector<double> s, ref, load, gs, mb, refmb, gmb;
  runs.push_back([&] {
    fs::remove(kDir / page);
    const Run r = demo(block + "_page.dem");
    if (r.status != 0 || filesize(kDir / page) == 0) return false;
    state.SetIterationTime(r.seconds);
    s.push_back(r.seconds);
    mb.push_back(r.peakmb);
    return true;
  });
  runs.push_back([&] {
    const Run r = demo(block + "_plot1.dem");
    ref.push_back(r.seconds);
    refmb.push_back(r.peakmb);
    return r.status == 0;
  });
  runs.push_back([&] {
    const Run r = demo(block + "_load.dem");
    load.push_back(r.seconds);
    return r.status == 0;
  });
  if (!display.empty())
    runs.push_back([&] {
      fs::remove(kDir / eps);
      const Run r = runprocess({"gmsh", "surface_" + std::to_string(n) + ".geo"}, kDir, display);
      gs.push_back(r.seconds);
      gmb.push_back(r.peakmb);
      return r.status == 0 && filesize(kDir / eps) > 0;
    });
  int i = 0;
  for (auto _ : state) {
    bool ok = true;
    for (size_t k = 0; k < runs.size(); ++k) ok = runs[(k + static_cast<size_t>(i)) % runs.size()]() && ok;
    ++i;
    if (!ok) {
      state.SkipWithError("a run failed");
      break;
    }
  }
  if (s.empty()) return;
  const double faces = 6.0 * n * n;
  state.counters["s"] = median(s);
  state.counters["ref_s"] = median(ref);
  state.counters["ratio"] = median(s) / std::max(median(ref), 1e-6);
  state.counters["MB"] = median(mb);
  state.counters["ref_MB"] = median(refmb);
  state.counters["plus_MB"] = median(mb) - median(refmb);
  state.counters["faces"] = faces;
  state.counters["load_s"] = median(load);
  state.counters["us/face"] = (median(s) - median(load)) / faces * 1e6;
  state.counters["page_MB"] = static_cast<double>(filesize(kDir / page)) / 1e6;
  if (!gs.empty()) {
    state.counters["gmsh_s"] = median(gs);
    state.counters["gmsh_MB"] = median(gmb);
    state.counters["vs_gmsh"] = median(s) / std::max(median(gs), 1e-6);
  }
}
void BM_Plot_Shaded(benchmark::State& state) { structureplot(state, 3); }
void BM_Plot_HiddenLineTurned(benchmark::State& state) {
  const int32_t n = side3(state.range(0));
  writeturnedplot(n);
  const std::string block = "block_" + std::to_string(n);
  paired(state, {.run = [&] { return demo(block + "_turnedplot.dem"); },
                 .reference = [&] { return demo(block + "_turned.dem"); }});
  state.counters["elements"] = double(n) * n * n;
  state.counters["faces"] = 6.0 * n * n;
}

void resultplot(benchmark::State& state, const char* what) {
  const int32_t m = side2(state.range(0));
  writeplate(m);
  const std::string base = "plate_" + std::to_string(m);
  paired(state, {.run = [&] { return demo(base + "_" + what + ".dem"); },
                 .reference = [&] { return demo(base + "_load.dem"); }});
  state.counters["elements"] = double(m) * m;
}
void BM_Result_RoughContour(benchmark::State& state) {
  resultplot(state, "rough");
  state.counters["pieces/elem"] = roughpieces(side2(state.range(0)));
}
void BM_Result_SmoothContour(benchmark::State& state) { resultplot(state, "smooth"); }
void BM_Result_Deformed(benchmark::State& state) { resultplot(state, "deformed"); }
void BM_Result_Vectors(benchmark::State& state) { resultplot(state, "vectors"); }

// --- Peers --------------------------------------------------------------------------------

bool havegmsh() { return std::system("command -v gmsh >/dev/null 2>&1") == 0; }

void peerrun(benchmark::State& state, const std::vector<std::string>& argv, double elements) {
  std::vector<double> s, mb;
  for (auto _ : state) {
    const Run r = runprocess(argv, kDir);
    if (r.status != 0) {
      state.SkipWithError("the peer failed");
      break;
    }
    state.SetIterationTime(r.seconds);
    s.push_back(r.seconds);
    mb.push_back(r.peakmb);
  }
  state.counters["s"] = median(s);
  state.counters["MB"] = median(mb);
  state.counters["elements"] = elements;
}

// gmsh's transfinite square of the same count of quadrilaterals, binary output.
void BM_Peer_GmshQuads(benchmark::State& state) {
  if (!havegmsh()) return state.SkipWithError("gmsh not installed");
  const int64_t side = 100 * state.range(0);
  std::ofstream(kDir / "square.geo")
      << "Point(1) = {0, 0, 0}; Point(2) = {1, 0, 0}; Point(3) = {1, 1, 0}; Point(4) = {0, 1, 0};\n"
         "Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {3, 4}; Line(4) = {4, 1};\n"
         "Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};\n"
      << "Transfinite Curve{1, 2, 3, 4} = " << side + 1 << "; Transfinite Surface{1}; Recombine Surface{1};\n";
  peerrun(state, {"gmsh", "-2", "-nt", "1", "square.geo", "-o", "square.msh", "-bin"}, double(side) * side);
}

// gmsh's transfinite volume of the unit cube, n x n x n hexahedra, binary output.
void BM_Peer_GmshHexas(benchmark::State& state) {
  if (!havegmsh()) return state.SkipWithError("gmsh not installed");
  const int32_t n = side3(state.range(0));
  std::ofstream(kDir / "cube.geo") << "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 1, 1, 1};\n"
                                   << "Transfinite Curve{:} = " << n + 1
                                   << "; Transfinite Surface{:}; Recombine Surface{:};\nTransfinite Volume{:};\n";
  peerrun(state, {"gmsh", "-3", "-nt", "1", "cube.geo", "-o", "cube.msh", "-bin"}, double(n) * n * n);
}

// The deck the program wrote, in the form meshio reads: the empty coordinate fields of GRID
// cards written as "0." (meshio takes an empty field for an error) and each continuation
// line marked by "+" in its first column (meshio takes a line that starts with a blank
// field for a card of its own, so a CHEXA would lose its last two nodes).
bool meshiodeck(const fs::path& from, const fs::path& to) {
  std::ifstream in(from);
  std::ofstream out(to);
  std::string line;
  bool any = false;
  while (std::getline(in, line)) {
    any = true;
    if (line.rfind("GRID,", 0) == 0) {
      std::vector<std::string> fields;
      size_t at = 0;
      for (size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1)
        fields.push_back(line.substr(at, comma - at));
      fields.push_back(line.substr(at));
      fields.resize(std::max<size_t>(fields.size(), 6));
      line.clear();
      for (size_t k = 0; k < fields.size(); ++k) {
        const bool blank = fields[k].find_first_not_of(' ') == std::string::npos;
        if (k) line += ',';
        line += blank ? std::string("0.") : fields[k];
      }
    } else if (!line.empty() && line[0] == ' ') {
      const size_t comma = line.find(',');
      if (comma != std::string::npos && line.find_first_not_of(' ') == comma) line = "+" + line.substr(comma);
    }
    out << line << '\n';
  }
  return any;
}

// meshio (the system python's python3-meshio) reading the deck; first checked to give
// every hexahedron its 8 nodes and the deck's count of them.
void BM_Peer_MeshioNastranRead(benchmark::State& state) {
  const int32_t n = side3(state.range(0));
  writehexas(n);
  const std::string block = "block_" + std::to_string(n);
  if (filesize(kDir / (block + ".dat")) == 0) demo(block + "_write.dem");
  if (std::system("/usr/bin/python3 -c 'import meshio' >/dev/null 2>&1") != 0 ||
      !meshiodeck(kDir / (block + ".dat"), kDir / "meshio.dat"))
    return state.SkipWithError("python3-meshio not installed or no deck");
  const std::string check =
      "import meshio, sys; m = meshio.read('meshio.dat', file_format='nastran'); "
      "h = [c.data.shape for c in m.cells if c.type == 'hexahedron']; "
      "sys.exit(0 if h and all(s[1] == 8 for s in h) and sum(s[0] for s in h) == " +
      std::to_string(int64_t(n) * n * n) + " else 1)";
  if (runprocess({"/usr/bin/python3", "-c", check}, kDir).status != 0)
    return state.SkipWithError("meshio does not read 8 nodes for every CHEXA of the deck");
  peerrun(state, {"/usr/bin/python3", "-c", "import meshio; meshio.read('meshio.dat', file_format='nastran')"},
          double(n) * n * n);
}

void registerall() {
  std::vector<int64_t> macros = {1, 3, 10};
  std::vector<int64_t> counts = {10648, 97336, 1000000};  // 22^3, 46^3, 100^3 (and ~1e4, 1e5 plates)
  if (large) macros.push_back(32);
  using Case = void (*)(benchmark::State&);
  auto timed = [](benchmark::internal::Benchmark* b) {
    b->Iterations(repeats)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  timed(benchmark::RegisterBenchmark("BM_FirstTouch", BM_FirstTouch));
  timed(benchmark::RegisterBenchmark("BM_Startup", BM_Startup));
  for (const auto& [name, f] : {std::pair<const char*, Case>{"BM_Mesh_Quads", BM_Mesh_Quads},
                                {"BM_Peer_GmshQuads", BM_Peer_GmshQuads}}) {
    auto* b = benchmark::RegisterBenchmark(name, f);
    for (int64_t m : macros) b->Arg(m);
    timed(b);
  }
  const std::pair<const char*, Case> sized[] = {
      {"BM_Mesh_Hexas", BM_Mesh_Hexas},
      {"BM_Peer_GmshHexas", BM_Peer_GmshHexas},
      {"BM_Nastran_Write", BM_Nastran_Write},
      {"BM_Nastran_Read", BM_Nastran_Read},
      {"BM_Peer_MeshioNastranRead", BM_Peer_MeshioNastranRead},
      {"BM_Plot_Edges", BM_Plot_Edges},
      {"BM_Plot_HiddenLine", BM_Plot_HiddenLine},
      {"BM_Plot_Shaded", BM_Plot_Shaded},
      {"BM_Result_RoughContour", BM_Result_RoughContour},
      {"BM_Result_SmoothContour", BM_Result_SmoothContour},
      {"BM_Result_Deformed", BM_Result_Deformed},
      {"BM_Result_Vectors", BM_Result_Vectors}};
  for (const auto& [name, f] : sized) {
    auto* b = benchmark::RegisterBenchmark(name, f);
    for (int64_t c : counts) b->Arg(c);
    timed(b);
  }
  // The block of 129^3 has 99,846 outer faces.
  auto* turned = benchmark::RegisterBenchmark("BM_Plot_HiddenLineTurned", BM_Plot_HiddenLineTurned);
  for (int64_t c : counts) turned->Arg(c);
  if (large) turned->Arg(2146689);
  timed(turned);
  // 46^3, 100^3 and 129^3 hexahedra: 12,696, 60,000 and 99,846 outer faces.
  auto* page = benchmark::RegisterBenchmark("BM_Page_HiddenLine", BM_Page_HiddenLine);
  for (int64_t c : {int64_t{97336}, int64_t{1000000}}) page->Arg(c);
  if (large) page->Arg(2146689);
  timed(page);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--floor=", 8) == 0) {
      unsigned long long touch = 0, save = 0;
      char name[256] = {};
      if (std::sscanf(argv[i] + 8, "%llu,%llu,%255s", &touch, &save, name) != 3) return 1;
      return floorprocess(touch, save, name);
    }
  // The fixtures are written through the library, with its hooks as the program installs them.
  installlibraryhooks();
  self = fs::canonical("/proc/self/exe").string();
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--large") == 0) large = true;
    else if (std::strncmp(argv[i], "--repeats=", 10) == 0) repeats = std::max(1, std::atoi(argv[i] + 10));
    else if (std::strncmp(argv[i], "--app=", 6) == 0) app = fs::absolute(argv[i] + 6).string();
    else if (std::strncmp(argv[i], "--dir=", 6) == 0) kDir = fs::absolute(argv[i] + 6), keepdir = true;
    else if (std::strncmp(argv[i], "--rest=", 7) == 0) restseconds = std::max(0.0, std::atof(argv[i] + 7));
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  fs::create_directories(kDir);
  registerall();
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  stoppeerdisplay();
  if (!keepdir) fs::remove_all(kDir);
  benchmark::Shutdown();
  return 0;
}
