// User libraries: the "#DLL" lines, where a library is opened from, the checks of what a
// function hands back, and the example library called through the command with the
// structure and with the transfer record.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "cpprout/exchange/loaddll.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/userlib.h"
#include "cpprout/framework/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "exchangefixture.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/dialoghelpers.h"
#include "support/testpaths.h"

namespace {

namespace fs = std::filesystem;

TEST(UserLibIni, DllLinesAreReadIntoBoundedFields) {
  const std::string longname(kUserFunctionNameSize + 1, 'f');
  const std::string longpath = "/" + std::string(kUserLibPathSize, 'p');
  std::vector<std::string> refused;
  const std::vector<DllIniLine> lines = parsedllini(
      "YUK\n"
      "#DLL 0 mirror /opt/lib/a.so\r\n"
      "  #dll 1 summary libs/b.so trailing words\n"
      "#DLL 2 bad /x.so\n"
      "#DLL 0 " + longname + " /x.so\n"
      "#DLL 0 f " + longpath + "\n"
      "#DLL 1 onlythree\n"
      "Printer: lpr\n",
      refused);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].kind, 0);
  EXPECT_EQ(lines[0].function, "mirror");
  EXPECT_EQ(lines[0].path, "/opt/lib/a.so");
  EXPECT_EQ(lines[1].kind, 1);
  EXPECT_EQ(lines[1].function, "summary");
  EXPECT_EQ(lines[1].path, "libs/b.so");
  ASSERT_EQ(refused.size(), 4u);
  EXPECT_EQ(refused[0], "#DLL 2 bad /x.so");
  // A name one character below the limit is taken.
  refused.clear();
  EXPECT_EQ(parsedllini("#DLL 0 " + longname.substr(1) + " " + longpath.substr(1) + "\n", refused).size(), 1u);
  EXPECT_TRUE(refused.empty());
}

TEST(UserLibIni, LibrariesOpenOnlyFromAbsolutePathsOrTheProgramFolder) {
  EXPECT_EQ(userlibrarypath("/usr/lib/x.so", "/opt/vornika/"), "/usr/lib/x.so");
  EXPECT_EQ(userlibrarypath("x.so", "/opt/vornika/"), "/opt/vornika/x.so");
  EXPECT_EQ(userlibrarypath("../lib/x.so", "/opt/vornika/"), "/opt/vornika/../lib/x.so");
  EXPECT_EQ(userlibrarypath("", "/opt/vornika/"), "");
  EXPECT_EQ(userlibraryname("/opt/lib/libx.so"), "libx.so");
  EXPECT_EQ(userlibraryname("C:\\dlls\\old.dll"), "old.dll");
}

// An output block as a function builds it: rows of width w in one array, coordinates from
// node 1.
struct Output {
  std::vector<std::vector<int32_t>> rowdata;
  std::vector<int32_t*> rows;
  std::vector<float> coords;
  vk_structure_block block{};
  Output(int32_t w, std::vector<std::vector<int32_t>> r, std::vector<float> xyz) : rowdata(std::move(r)), coords(3, 0.0f) {
    rows.push_back(nullptr);
    for (auto& row : rowdata) {
      row.resize(static_cast<size_t>(w), 0);
      rows.push_back(row.data());
    }
    coords.insert(coords.end(), xyz.begin(), xyz.end());
    block = {static_cast<int32_t>(rowdata.size()), w, static_cast<int32_t>(xyz.size() / 3), VK_USERLIB_VERSION,
             rowdata.empty() ? nullptr : rows.data(), xyz.empty() ? nullptr : coords.data()};
  }
};

TEST(UserLibOutput, ChecksCountsTypesReferencesAndCoordinates) {
  const std::vector<float> square = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  struct Case {
    const char* what;
    int32_t width;
    std::vector<std::vector<int32_t>> rows;
    std::vector<float> coords;
    UserOutputFault fault;
    int32_t element;
    void (*tamper)(vk_structure_block&);
  };
  const Case cases[] = {
      {"good quad and flagged triangle", 8, {{1, 40, 0, 0, 1, 2, 3, 4}, {2, 30, 0, 0, -1, 2, 3}}, square, UserOutputFault::none, 0, nullptr},
      {"nothing", 8, {}, {}, UserOutputFault::none, 0, nullptr},
      {"polygon shorter than 40 entries", 9, {{1, 105, 0, 0, 1, 2, 3, 1}}, square, UserOutputFault::none, 0, nullptr},
      {"negative count", 8, {}, {}, UserOutputFault::counts, 0, [](vk_structure_block& b) { b.elemcount = -1; }},
      {"too many nodes", 8, {}, {}, UserOutputFault::counts, 0, [](vk_structure_block& b) { b.nodecount = kUserMaxNodes + 1; }},
      {"rows missing", 8, {{1, 40, 0, 0, 1, 2, 3, 4}}, square, UserOutputFault::counts, 0, [](vk_structure_block& b) { b.rows = nullptr; }},
      {"coordinates missing", 8, {}, square, UserOutputFault::counts, 0, [](vk_structure_block& b) { b.coords = nullptr; }},
      {"row width 4", 4, {{1, 1, 0, 0}}, square, UserOutputFault::counts, 0, nullptr},
      {"row width 2000", 2000, {{1, 1, 0, 0, 1}}, square, UserOutputFault::counts, 0, nullptr},
      {"one row missing", 8, {{1, 40, 0, 0, 1, 2, 3, 4}, {2, 40, 0, 0, 1, 2, 3, 4}}, square, UserOutputFault::element, 2,
       [](vk_structure_block& b) { b.rows[2] = nullptr; }},
      {"unknown type", 8, {{1, 99, 0, 0, 1, 2, 3, 4}}, square, UserOutputFault::element, 1, nullptr},
      {"type wider than the row", 8, {{1, 80, 0, 0, 1, 2, 3, 4}}, square, UserOutputFault::element, 1, nullptr},
      {"node beyond", 8, {{1, 40, 0, 0, 1, 2, 3, 5}}, square, UserOutputFault::element, 1, nullptr},
      {"flagged node beyond", 8, {{1, 30, 0, 0, 1, 2, -5}}, square, UserOutputFault::element, 1, nullptr},
      {"corner empty", 8, {{1, 40, 0, 0, 1, 2, 0, 4}}, square, UserOutputFault::element, 1, nullptr},
      {"coordinate not a number", 8, {{1, 40, 0, 0, 1, 2, 3, 4}}, {0, 0, 0, 1, 0, 0, 1, NAN, 0, 0, 1, 0}, UserOutputFault::node, 0,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Output out(c.width, c.rows, c.coords);
    if (c.tamper) c.tamper(out.block);
    const UserOutputCheck check = checkuseroutput(out.block);
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(check.element, c.element);
    if (c.fault == UserOutputFault::node) {
      EXPECT_EQ(check.node, 3);
    }
  }
}

class UserLibAppend : public ExchangeTest {};

// Nodes no output row refers to get single-point elements; words beyond a row's node
// entries are cleared; the rows land on merged nodes with renumbered IDs.
TEST_F(UserLibAppend, AppendsRowsAndSinglePointElements) {
  createstruct(10, 8, 10, 2);
  for (int32_t n = 1; n <= 2; ++n) addnode(festruct, 50 + n, static_cast<float>(n - 1), 0, 0);
  addrow(festruct, 1, 20, {1, 2});
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  // A triangle on the existing node (1,0,0) and two new ones, a stray word 7 behind it, and
  // a fourth node no row uses.
  Output out(8, {{1, 30, 4, 5, 1, 2, 3, 7}}, {1, 0, 0, 2, 0, 0, 1, 1, 0, 5, 5, 5});
  ASSERT_EQ(checkuseroutput(out.block).fault, UserOutputFault::none);
  EXPECT_EQ(appenduseroutput(out.block, 2), 2);
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.elemcount, 3);
  EXPECT_EQ(std::vector<int32_t>(s.row(2), s.row(2) + 8), (std::vector<int32_t>{2, 30, 4, 5, 2, 3, 4, 0}));
  EXPECT_EQ(std::vector<int32_t>(s.row(3), s.row(3) + 5), (std::vector<int32_t>{3, 1, 0, 0, 5}));
  EXPECT_EQ(s.nodecount, 5);
  for (int32_t n = 1; n <= s.nodecount; ++n) EXPECT_EQ(s.nodeids[n], n);
  // Only nodes: one single-point element each.
  Output nodes(8, {}, {7, 7, 7, 8, 8, 8});
  EXPECT_EQ(appenduseroutput(nodes.block, 2), 2);
  EXPECT_EQ(s.elemcount, 5);
  EXPECT_EQ(s.row(5)[1], 1);
  EXPECT_EQ(s.row(5)[4], 7);
}

#ifdef VORNIKA_EXAMPLE_USERLIB

// The library tables with three copies of the example library: a path is loaded once,
// unloading the middle one keeps the others in order with their functions, and a function
// is found only under the library and kind it was registered for.
TEST_F(UserLibAppend, TablesKeyLibrariesAndFunctions) {
  UserLibraries libs;
  std::string error;
  std::vector<std::string> paths;
  for (const char* name : {"a.so", "b.so", "c.so"}) {
    paths.push_back(path(name));
    fs::copy_file(VORNIKA_EXAMPLE_USERLIB, paths.back());
    ASSERT_EQ(libs.load(paths.back(), 0, error), static_cast<int32_t>(paths.size()) - 1) << error;
  }
  EXPECT_EQ(libs.load(paths[1], 0, error), -1);
  EXPECT_EQ(libs.load(path("none.so"), 0, error), -2);
  EXPECT_FALSE(error.empty());
  for (int32_t d = 0; d < 3; ++d) ASSERT_GE(libs.addfunction(d, "vk_centroids", 0, error), 0);
  EXPECT_EQ(libs.addfunction(0, "vk_nothing", 0, error), -1);
  EXPECT_EQ(libs.finddll("b.so", 1), -1);  // loaded as a function library
  EXPECT_EQ(libs.findfunction(2, "vk_centroids", 1), -1);
  libs.unload(libs.finddll("b.so", 0));
  ASSERT_EQ(libs.dlls().size(), 2u);
  EXPECT_EQ(libs.dlls()[0].name, "a.so");
  EXPECT_EQ(libs.dlls()[1].name, "c.so");
  const int32_t f = libs.findfunction(libs.finddll(paths[2], 0), "vk_centroids", 0);
  ASSERT_GE(f, 0);
  EXPECT_EQ(libs.functions()[static_cast<size_t>(f)].dll, 1);
  auto* call = reinterpret_cast<vk_userfunction*>(libs.functions()[static_cast<size_t>(f)].address);
  createstruct(5, 8, 5, 2);
  for (int32_t n = 1; n <= 3; ++n) addnode(festruct, n, static_cast<float>(n), 0, 0);
  addrow(festruct, 1, 30, {1, 2, 3});
  UserInput in;
  makeuserinput(festruct, in);
  vk_structure_block out{};
  out.version = VK_USERLIB_VERSION;
  EXPECT_EQ(call(nullptr, &in.block, &out, 0, 0, 0), 0);
  ASSERT_EQ(out.nodecount, 1);
  EXPECT_FLOAT_EQ(out.coords[3], 2.0f);
  EXPECT_EQ(call(nullptr, &in.block, &out, 1, 0, 0), 0);
  EXPECT_EQ(out.coords, nullptr);
}

class UserLibCommand : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    userlibdir = dir.string() + "/";
    fs::copy_file(VORNIKA_EXAMPLE_USERLIB, path("libexample.so"));
  }
  void TearDown() override {
    resetexchangestate();
    ExchangeTest::TearDown();
  }
  // A plate of two quadrilaterals right of x = 0, its left edge on the plane.
  void plate() {
    createstruct(10, 8, 10, 2);
    for (int32_t n = 0; n < 6; ++n) addnode(festruct, 10 + n, static_cast<float>(n % 3), static_cast<float>(n / 3), 0);
    addrow(festruct, 1, 40, {1, 2, 5, 4});
    addrow(festruct, 2, 40, {2, 3, 6, 5});
    currentstruct = &festruct;
    currentstructtype = kFeStruct;
  }
  void ini(const std::string& text) { std::ofstream(path("voka_interface.ini")) << text; }
};

// The "#DLL" lines load and register at the command's first use: a second line naming the
// same library registers nothing; a library that does not open is said.
TEST_F(UserLibCommand, IniLinesPreloadLibraries) {
  ini("#DLL 0 vk_mirror_x libexample.so\n"
      "#DLL 0 vk_centroids libexample.so\n"
      "#DLL 1 vk_summary " + path("libexample.so") + "\n"
      "#DLL 0 vk_mirror_x missing.so\n"
      "#DLL 7 vk_mirror_x libexample.so\n");
  loadDLL(nullptr, 0);
  ASSERT_NE(loaddllcmd, nullptr);
  const UserLibraries& libs = *loaddllcmd->libraries;
  ASSERT_EQ(libs.dlls().size(), 1u);
  EXPECT_EQ(libs.dlls()[0].path, path("libexample.so"));
  ASSERT_EQ(libs.functions().size(), 1u);
  EXPECT_EQ(libs.functions()[0].name, "vk_mirror_x");
  EXPECT_EQ(capture.count("missing.so could not be loaded"), 1) << capture.text();
  EXPECT_EQ(capture.count("not used: #DLL 7"), 1) << capture.text();
  // The dialog lists what the current kind has.
  platform::Dialog* d = loaddllcmd->dialogwindow();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->control(1911)->itemcount(), 1);
  EXPECT_EQ(d->control(1912)->itemtext(0), "vk_mirror_x");
}

// "Call function" with the example library: the mirrored plate is appended, the nodes on
// the plane x = 0 shared; the library is called again to release its output.
TEST_F(UserLibCommand, FunctionLibraryAppendsItsElements) {
  plate();
  loadDLL(nullptr, 0);
  platform::Dialog* d = loaddllcmd->dialogwindow();
  ASSERT_NE(d, nullptr);
  queuepath(path("libexample.so"));
  click(d, 1017);
  EXPECT_EQ(textof(d, 1911), "libexample.so");
  settextof(d, 1912, "vk_mirror_x");
  click(d, 1910);
  const StructureContainer& s = festruct;
  ASSERT_EQ(s.elemcount, 4);
  EXPECT_EQ(s.nodecount, 10);
  EXPECT_EQ(capture.count("Number of new elements 2"), 1) << capture.text();
  for (int32_t e = 3; e <= 4; ++e) {
    EXPECT_EQ(s.row(e)[0], e);  // IDs 1 and 2 clashed
    for (int32_t k = 4; k < 8; ++k) {
      const int32_t original = s.row(e - 2)[k];
      const float* p = s.coord(original);
      const float* q = s.coord(s.row(e)[k]);
      EXPECT_FLOAT_EQ(q[0], -p[0]);
      EXPECT_FLOAT_EQ(q[1], p[1]);
      if (p[0] == 0.0f) {
        EXPECT_EQ(s.row(e)[k], original);
      }
    }
  }
  // The same name under the interface kind is not this library's: nothing is called.
  loadDLLIntf(nullptr, 0);
  settextof(d, 1911, "libexample.so");
  settextof(d, 1912, "vk_mirror_x");
  click(d, 1910);
  EXPECT_EQ(festruct.elemcount, 4);
  EXPECT_EQ(capture.count("DLL is not loaded"), 1) << capture.text();
}

// The interface kind: the record of the saved structure goes to the function with the
// file chosen in the Save dialog.
TEST_F(UserLibCommand, InterfaceLibraryWritesFromTheSavedModel) {
  buildstructure();
  currentstruct = &festruct;
  currentstructtype = kFeStruct;
  const std::string saved = savestructure();
  currentfile = path("model");
  ini("#DLL 1 vk_summary libexample.so\n");
  loadDLLIntf(nullptr, 0);
  platform::Dialog* d = loaddllcmd->dialogwindow();
  settextof(d, 1911, "libexample.so");
  settextof(d, 1912, "vk_summary");
  std::ofstream(path("out.txt")) << "old contents\n";
  queuepath(path("out.txt"));
  click(d, 1910);
  const std::string text = readfile(path("out.txt"));
  EXPECT_EQ(text.substr(0, text.find('\n')), "elements 10 nodes 15 materials 0 properties 0");
  EXPECT_NE(text.find("node 101 0 0 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("element 11 shape 4 101 102 105 104\n"), std::string::npos) << text;
  // The beam's two slots behind its orientation node hold no node.
  EXPECT_NE(text.find("element 18 shape 2 101 103 107 0 0\n"), std::string::npos) << text;
  // A project whose files do not hold the structure: the command says so, naming the file
  // it would save; declined, it writes nothing and leaves the chosen file alone.
  std::ofstream(path("keep.txt")) << "kept\n";
  currentfile = path("nothing");
  settextof(d, 1912, "vk_summary");
  journalstate = JournalState::idle;  // the question is put to the user
  platform::queueheadlessanswer(platform::answerno);
  click(d, 1910);
  platform::clearheadlessanswers();
  journalstate = JournalState::stepping;
  EXPECT_EQ(readfile(path("keep.txt")), "kept\n");
  EXPECT_FALSE(fs::exists(path("nothing.fes")));
  EXPECT_EQ(capture.count("nothing.fes will be written with the 10 elements of the FE structure saved in model.fes"), 1)
      << capture.text();
}

#endif

}  // namespace
