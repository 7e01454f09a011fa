// The exit path: the program ini file, the save questions, and an exit during playback.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "application.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotstruct.h"
#include "platform/dialogs.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/structure.h"
#include "support/appfixture.h"
#include "support/messagecapture.h"

using Exit = AppFixture;

namespace {
// Gives the macro structure one element that was never saved.
void unsavedmacro() {
  createstruct(10, 8, 10, 1);
  macrostruct.elemcount = 1;
}

// One node load that no load file holds.
void unsavedload() {
  createnodeloads(3);
  nodeloadtab.count = 1;
  nodeloadtab.records[1] = {5, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  nodeloadtab.values[1] = {1.f, 0.f, 0.f, 1.f, 0.f, 0.f};
  nodeloadtab.nodelists[1] = {1};
}
}  // namespace

// A headless run (a build machine, a session over ssh) has the offscreen platform's window
// sizes: its exit writes no ini file, and one already there stays as it was.
TEST_F(Exit, HeadlessRunWritesNoWindowSlots) {
  play(writedemo("plot.dem", "#demovers 60\n#changestruct _1 2 \n#changestruct _1 1 \n"));
  exitprogram();
  EXPECT_FALSE(std::filesystem::exists(scratch + "/vornika.ini"));
  const std::string kept = " 0  0  1280  994\n 100  120  300  200\n";
  std::ofstream(scratch + "/vornika.ini") << kept;
  startprogram();
  EXPECT_EQ(winslots[1].x, 100);
  runcommand(10, 0, nullptr);  // the plot dialog opens and is placed
  exitprogram();
  EXPECT_EQ(readfile(scratch + "/vornika.ini"), kept);
}

// What a desktop exit keeps is read at the next start.
TEST_F(Exit, WindowPlacesWrittenAndReadAtStart) {
  winslots[5] = WindowSlot{11, 22, 133, 144};
  app::savewindowplaces();
  const std::string ini = readfile(scratch + "/vornika.ini");
  EXPECT_NE(ini.find("\n 11  22  133  144\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("#font "), std::string::npos);
  exitprogram();
  startprogram();
  EXPECT_EQ(winslots[5].x, 11);
  EXPECT_EQ(winslots[5].height, 144);
}

TEST_F(Exit, QuestionsOnlyForUnsavedData) {
  MessageCapture capture;
  app::unload();
  EXPECT_EQ(capture.count("Save"), 0) << capture.text();
  app::exitdone = 0;
  unsavedmacro();
  capture.clear();
  app::unload();
  EXPECT_EQ(capture.count("Save macro structure to disc file?"), 1) << capture.text();
  EXPECT_EQ(capture.count("Save FE structure ?"), 0) << capture.text();
  EXPECT_EQ(macrostruct.elemcount, 0);  // freeall released it after the answer no
  app::exitdone = 0;
  unsavedload();
  capture.clear();
  app::unload();
  EXPECT_EQ(capture.count("Save load file?"), 1) << capture.text();
}

// The end of a run without a desktop asks nothing and prints no question, whatever is
// left unsaved; its status says whether a command failed.
TEST_F(Exit, HeadlessEndAsksNothing) {
  unsavedmacro();
  macrostruct.subdivrecords.assign(3 * kSubdivRecordWords, 0);
  macrostruct.subdivrecords[kSubdivRecordWords] = 1;
  unsavedload();
  MessageCapture capture;
  clearrunfailures();
  EXPECT_EQ(app::finishheadless(), 0);
  EXPECT_TRUE(capture.boxes().empty()) << capture.text();
  EXPECT_EQ(capture.count("Save"), 0) << capture.text();
  EXPECT_EQ(macrostruct.elemcount, 0);  // released all the same
  app::exitdone = 0;
  noterunfailure("a command failed");
  EXPECT_EQ(app::finishheadless(), 1);
}

// Stop during a playback: the playback ends first, so the save questions are put for
// real instead of being answered yes while the save commands are refused.
TEST_F(Exit, ExitDuringPlaybackAsksRealQuestions) {
  struct Stop {
    static int32_t handler(const char*, int32_t) {
      app::unload();
      return 0;
    }
  };
  unsavedmacro();
  HandlerSpy spy(1);
  HandlerStandIn stop(7, &Stop::handler);
  MessageCapture capture;
  play(writedemo("stop.dem", "#demovers 60\n#defelem _1 1\n#defnode\n#defelem _1 2\n"));
  EXPECT_EQ(capture.count("Save macro structure to disc file?"), 1) << capture.text();
  EXPECT_EQ(spy.lines.size(), 1u);  // nothing after the exit runs
  EXPECT_EQ(journalstate, JournalState::idle);
  EXPECT_EQ(countmessages("Demo file finished"), 1);
}

// A second exit request (a message handled before the quit) releases the data again but
// asks nothing.
TEST_F(Exit, SecondExitAsksNothing) {
  app::unload();
  ASSERT_EQ(app::exitdone, 1);
  const std::string ini = scratch + "/vornika.ini";
  unsavedmacro();
  MessageCapture capture;
  app::unload();
  EXPECT_EQ(capture.count("Save"), 0) << capture.text();
  EXPECT_EQ(readfile(ini), "");
  EXPECT_EQ(macrostruct.elemcount, 0);
}

// The plot dialog still open at a desktop exit: its present place goes into slot 2 of the
// ini file.
TEST_F(Exit, OpenPlotDialogIsRememberedAtExit) {
  runcommand(10, 0, nullptr);
  ASSERT_NE(plotstructcmd, nullptr);
  ASSERT_NE(plotstructcmd->dialog, nullptr);
  plotstructcmd->dialog->moveto(123, 77);
  app::savewindowplaces();
  const std::string ini = readfile(scratch + "/vornika.ini");
  size_t third = 0;
  for (int i = 0; i < 2; ++i) third = ini.find('\n', third) + 1;
  EXPECT_EQ(ini.substr(third, 10), " 123  77  ") << ini;
}
