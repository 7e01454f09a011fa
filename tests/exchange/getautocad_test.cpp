// The getautocad command end to end: a session recorded through dialog 109 by control id,
// its journal replayed headless to the same structure file; the forms of its lines, Undo,
// the IDs of appended readings, and the bad inputs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/exchange/cmdgetautocad.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/model/structure.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "platform/helpviewer.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

class GetautocadCommand : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    for (const char* f : {"entities.dxf", "polylines.dxf", "lwpolylines.dxf"})
      fs::copy_file(std::string(VORNIKA_TEST_DATA) + "/" + f, path(f), fs::copy_options::overwrite_existing);
    while (currentstructtype != kMacroStruct) runcommand(53, 0, nullptr);
  }
  void TearDown() override {
    platform::setheadlessanswer(platform::answerno);
    platform::clearheadlessanswers();
    AppFixture::TearDown();
    platform::clearqueueddialoganswers();
  }
  std::string path(const std::string& name) const { return scratch + "/" + name; }
  platform::Dialog* dialog() const { return getautocadcmd ? getautocadcmd->dialogwindow() : nullptr; }
  // The dialog opened and the file chosen through the "DXF-File" check box.
  void openwith(const std::string& file) {
    runcommand(41, 0, nullptr);
    ASSERT_NE(dialog(), nullptr);
    queuepath(path(file));
    click(dialog(), 1640);
  }
  void chooselayers(std::initializer_list<int32_t> positions) {
    platform::Control* list = dialog()->control(1001);
    for (int32_t i = 0; i < list->itemcount(); ++i) list->setselected(i, false);
    for (int32_t p : positions) list->setselected(p, true);
  }
  std::string saved(const std::string& name) {
    EXPECT_EQ(writestructfile(1, path(name).c_str(), 0, true), FileResult::ok);
    return readfile(path(name + ".mes"));
  }
};

}  // namespace

// A reading through the dialog with two of the five layers, group ID 5, T105 and an entity
// type: the journal holds the file and the reading, and replaying it on a fresh program
// makes the same structure file.
TEST_F(GetautocadCommand, RecordedSessionReplaysToTheSameFile) {
  startrecording(path("rec.dem"));
  openwith("entities.dxf");
  ASSERT_EQ(dialog()->control(1001)->itemcount(), 5);
  EXPECT_EQ(dialog()->control(1001)->itemtext(2), "Floor");  // sorted by name
  chooselayers({2, 4});                                      // Floor, Walls
  settextof(dialog(), 1799, "5");
  click(dialog(), 1484);  // T105
  click(dialog(), 1287);  // only one type
  settextof(dialog(), 1844, "  ARC extra");
  click(dialog(), 1);
  const int32_t arcs = macrostruct.elemcount;
  EXPECT_EQ(arcs, 2);  // the two arcs of layer Floor (the third lies on layer 0)
  EXPECT_EQ(macrostruct.row(1)[3], 5);
  // Append the rest of the drawing: the group field then names a group above the first.
  EXPECT_EQ(textof(dialog(), 1799), "6");
  click(dialog(), 1022);  // all types
  click(dialog(), 1017);  // select all layers
  click(dialog(), 1);
  EXPECT_EQ(macrostruct.elemcount, arcs + 12);
  click(dialog(), 2);
  stoprecording();
  EXPECT_EQ(readfile(path("rec.dem")),
            "#demovers 60\n#changestruct _1 1 _2 1 \n"
            "#getautocad $f _4 ./entities.dxf \n"
            "#getautocad $l _1 1 5 1 _2 50 160 1 1 _3 0 0 40 0 _4 ./entities.dxf _5 5 2 _6 2 4 _7 2 ARC \n"
            "#getautocad $l _1 1 6 2 _2 50 160 1 0 _3 0 0 40 0 _4 ./entities.dxf _5 5 0 _7 0 \n");
  const std::string before = saved("recorded");

  exitprogram();
  startprogram();
  play(path("rec.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(saved("replayed"), before);
}

// Two readings appended, then Undo: only the second goes; its journal line undoes it in a
// replay too. A third reading accepts the second first.
TEST_F(GetautocadCommand, UndoTakesBackTheLastReadingOnly) {
  startrecording(path("rec.dem"));
  openwith("entities.dxf");
  click(dialog(), 1017);
  click(dialog(), 1);
  const int32_t first = macrostruct.elemcount, firstnodes = macrostruct.nodecount;
  ASSERT_GT(first, 0);
  EXPECT_EQ(dialog()->control(1087)->check(), 1);  // "Append new elements" from now on
  // The elements of the first reading get group IDs up to 7 by hand: the field shows 8.
  macrostruct.editrow(first)[3] = 7;
  click(dialog(), 1087);
  EXPECT_EQ(textof(dialog(), 1799), "8");
  queuepath(path("polylines.dxf"));
  click(dialog(), 1846);  // another file
  ASSERT_EQ(getautocadcmd->filename, path("polylines.dxf"));
  // The reading gives every element its position as ID; Undo gives them back theirs.
  macrostruct.editrow(1)[0] = 77;
  click(dialog(), 1017);
  click(dialog(), 1);
  ASSERT_GT(macrostruct.elemcount, first);
  EXPECT_EQ(macrostruct.row(first + 1)[3], 8);
  EXPECT_EQ(macrostruct.row(1)[0], 1);
  EXPECT_EQ(dialog()->control(1833)->isenabled(), true);
  click(dialog(), 1833);
  EXPECT_EQ(macrostruct.elemcount, first);
  EXPECT_EQ(macrostruct.nodecount, firstnodes);
  EXPECT_EQ(macrostruct.row(1)[0], 77);
  EXPECT_EQ(dialog()->control(1833)->isenabled(), false);
  click(dialog(), 2);
  stoprecording();
  const std::string journal = readfile(path("rec.dem"));
  EXPECT_NE(journal.find("#getautocad $u _1 " + std::to_string(first) + " " + std::to_string(firstnodes) + " \n"),
            std::string::npos)
      << journal;
  exitprogram();
  startprogram();
  play(path("rec.dem"));
  EXPECT_EQ(runfailures(), 0);
  EXPECT_EQ(macrostruct.elemcount, first);
  EXPECT_EQ(macrostruct.nodecount, firstnodes);
}

// Reopening keeps the file, the layer list and the mesh counts, and sets the other fields
// back; every layer chosen is written as k = 0, the first and third as their positions.
TEST_F(GetautocadCommand, DefaultsAndLayerFields) {
  openwith("entities.dxf");
  settextof(dialog(), 1583, "3 4");
  settextof(dialog(), 1799, "9");
  settextof(dialog(), 1457, "120");
  settextof(dialog(), 1658, "0.5");
  click(dialog(), 1289);  // T400
  click(dialog(), 1017);
  click(dialog(), 1);
  ASSERT_GT(macrostruct.elemcount, 0);
  click(dialog(), 2);
  runcommand(41, 0, nullptr);
  EXPECT_EQ(dialog()->control(1001)->itemcount(), 5);
  EXPECT_EQ(textof(dialog(), 1583), "3 4");
  EXPECT_EQ(textof(dialog(), 1799), "1");
  EXPECT_EQ(textof(dialog(), 1457), "160");
  EXPECT_EQ(textof(dialog(), 1465), "50");
  EXPECT_EQ(textof(dialog(), 1658), "0");
  EXPECT_EQ(dialog()->control(1002)->check(), 1);
  EXPECT_EQ(dialog()->control(1186)->check(), 1);
  EXPECT_NE(textof(dialog(), 1845).find("entities"), std::string::npos);
  click(dialog(), 1274);  // the help page exists
  EXPECT_EQ(platform::lasthelpviewerpage(), ":/help/en/ReadAutoCAD.htm");
  EXPECT_EQ(countmessages("No help available"), 0);
  startrecording(path("rec.dem"));
  chooselayers({0, 2});
  click(dialog(), 1);
  click(dialog(), 1017);
  click(dialog(), 1);
  stoprecording();
  const std::string journal = readfile(path("rec.dem"));
  EXPECT_NE(journal.find("_3 3 4 40 0 _4 ./entities.dxf _5 5 2 _6 0 2 _7 0 \n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("_5 5 0 _7 0 \n"), std::string::npos) << journal;
}

// A "$l" line without a file reads the file of the "$f" line before it; a recorded layer
// count the file no longer has is a hint, and the positions refer to the file's list.
TEST_F(GetautocadCommand, ReplayedLinesReadTheChosenFile) {
  play(writedemo("a.dem",
                 "#demovers 60\n#getautocad $f _4 ./lwpolylines.dxf \n"
                 "#getautocad $l _1 1 3 4 _2 50 160 0 1 _3 0 0 40 0 _5 9 1 _6 8 \n"
                 "#getautocad $l _1 1 3 4 _2 50 160 0 1 _3 0 0 40 0 _5 9 0 \n"));
  EXPECT_EQ(runfailures(), 1);  // the first reading chose no layer of the file
  EXPECT_EQ(macrostruct.elemcount, 2);
  EXPECT_EQ(macrostruct.row(2)[2], 4);
  EXPECT_EQ(countmessages("The journal line names 9 layers, the DXF file has 5"), 2);
}

// Bad inputs: nothing changes, and replayed ones are failures of the run.
TEST_F(GetautocadCommand, BadInputsChangeNothing) {
  play(writedemo("one.dem", "#demovers 60\n#getautocad $f _4 ./entities.dxf \n"
                            "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0 _5 5 0 \n"));
  ASSERT_EQ(runfailures(), 0);
  const int32_t n = macrostruct.elemcount;
  ASSERT_EQ(n, 12);
  struct Case {
    const char* what;
    std::string lines;
    std::string says = "";  // what the message says, when the file is to blame
    bool choosable = false;  // the file's layers become program layers (in the saved file)
  };
  const std::string tablesonly = path("tablesonly.dxf");
  std::ofstream(tablesonly) << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
  // Files that give no layer list: each is refused with its reason, chosen or read.
  std::ofstream(path("empty.dxf")).close();
  std::string noise(5000, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
  std::ofstream(path("random.dxf"), std::ios::binary) << noise;
  std::ofstream(path("sparse.dxf")).close();
  fs::resize_file(path("sparse.dxf"), 64 << 20);
  std::ofstream(path("nolayers.dxf")) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
  // Broken drawings: a code line that holds no group code in the entities (line 33) or in
  // the LAYER table before any layer (line 11), an LWPOLYLINE that lost a vertex (line 22).
  const std::string layera = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nA\n0\nENDTAB\n0\nENDSEC\n";
  const std::string square = "10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n";
  std::ofstream(path("nocode.dxf")) << layera << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nA\n90\n4\n70\n1\n"
                                    << "10\n0\n20\n0\n-10\n1\n20\n0\n10\n1\n20\n1\n10\n0\n20\n1\n0\nENDSEC\n0\nEOF\n";
  std::ofstream(path("notables.dxf")) << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n\nA\n0\nENDTAB\n";
  std::ofstream(path("count.dxf")) << layera << "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nA\n90\n5\n70\n1\n"
                                   << square << "0\nENDSEC\n0\nEOF\n";
  fs::create_directory(path("folder.dxf"));
  ASSERT_EQ(::mkfifo(path("fifo.dxf").c_str(), 0600), 0);
  const std::string read = "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0 _5 1 0 \n";
  const std::string cannot = "can not be read: ";
  const Case cases[] = {
      {"missing file", "#getautocad $f _4 ./missing.dxf \n", cannot + "No such file or directory"},
      {"missing file read", "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0 _4 ./missing.dxf _5 5 0 \n",
       cannot + "No such file or directory"},
      {"empty file", "#getautocad $f _4 ./empty.dxf \n", cannot + "the file is empty"},
      {"empty file read", "#getautocad $f _4 ./empty.dxf \n" + read, cannot + "the file is empty"},
      {"random bytes", "#getautocad $f _4 ./random.dxf \n", cannot + "it is no DXF drawing"},
      {"sparse file", "#getautocad $f _4 ./sparse.dxf \n", cannot + "it is no DXF drawing"},
      {"entities without layers", "#getautocad $f _4 ./nolayers.dxf \n" + read, cannot + "its TABLES section holds no LAYER"},
      {"a code line without a group code before the layers", "#getautocad $f _4 ./notables.dxf \n",
       "notables.dxf: line 11 holds no group code (\"\")"},
      {"folder", "#getautocad $f _4 ./folder.dxf \n" + read, "is no file that can be read (a folder, pipe or device)"},
      {"FIFO", "#getautocad $f _4 ./fifo.dxf \n" + read, "is no file that can be read (a folder, pipe or device)"},
      {"no type", "#getautocad $l _1 1 1 1 _2 50 160 0 1 _3 0 0 40 0 _4 ./entities.dxf _5 5 0 _7 2 \n"},
      {"no such reading to undo", "#getautocad $u _1 40 2 \n", "there is nothing to undo"},
      {"an undo that would cut elements", "#getautocad $u _1 3 1 \n", "there is nothing to undo"},
      // Last: their layer A becomes a program layer.
      {"a code line without a group code", "#getautocad $f _4 ./nocode.dxf \n" + read,
       "nocode.dxf: line 33 holds no group code (\"-10\")", true},
      {"a vertex count that disagrees", "#getautocad $f _4 ./count.dxf \n" + read,
       "count.dxf: the LWPOLYLINE on line 22 says it has 5 vertices (group 90) and holds 4", true},
      {"no entities, delete old", "#getautocad $f _4 ./tablesonly.dxf \n" + read, "No entities from AutoCAD read", true},
  };
  const std::string before = saved("before");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearrunfailures();
    messages.clear();
    play(writedemo("bad.dem", "#demovers 60\n" + c.lines));
    EXPECT_GE(runfailures(), 1);
    EXPECT_EQ(macrostruct.elemcount, n);
    if (!c.choosable) {
      EXPECT_EQ(saved("after"), before);
    }
    if (!c.says.empty()) {
      EXPECT_GE(countmessages(c.says), 1) << ::testing::PrintToString(messages);
    }
    EXPECT_EQ(countmessages("Select an AutoCAD layer"), 0) << ::testing::PrintToString(messages);
    EXPECT_EQ(countmessages("The journal line names"), 0) << ::testing::PrintToString(messages);
  }
  // Interactive: no layer chosen is a warning, and the structure stays with "Delete old".
  openwith("entities.dxf");
  chooselayers({});
  click(dialog(), 1);
  EXPECT_EQ(macrostruct.elemcount, n);
}
