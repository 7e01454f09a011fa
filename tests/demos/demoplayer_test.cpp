// Demo files replayed headless through the command demo, as the command line plays them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpprout/commands/demo.h"
#include "cpprout/commands/demoplayer.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/state.h"
#include "platform/boxes.h"
#include "platform/dialogs.h"
#include "support/appfixture.h"
#include "support/dialoghelpers.h"
#include "support/messagecapture.h"

using DemoPlayer = AppFixture;

namespace {
constexpr int32_t kDefelem = 1;  // no element needed, pauses in step playback
constexpr int32_t kView = 58;    // no pause in step playback (f4)
}  // namespace

TEST_F(DemoPlayer, ContinuationLinesCommentsAndTutorialTexts) {
  HandlerSpy spy(kDefelem);
  play(writedemo("a.dem",
                 "#demovers 60\n"
                 "\n"
                 "// a comment\n"
                 "#defelem _1 1 2\n"
                 " _2 3\n"
                 " _3 4\n"
                 "#defelem _1 5\n"
                 "// a comment ends the line: the continuation after it is skipped\n"
                 " _2 6\n"
                 "#text 1 Hello tutorial\n"
                 "#text 0 Hallo\n"
                 "#unknownkeyword _1 1\n"
                 "#defelem $x _1 7\n"));
  ASSERT_EQ(spy.lines.size(), 3u);
  EXPECT_EQ(spy.lines[0], "#defelem _1 1 2  _2 3  _3 4");
  EXPECT_EQ(spy.lines[1], "#defelem _1 5");
  EXPECT_EQ(spy.lines[2], "#defelem $x _1 7");
  EXPECT_EQ(countmessages("Tutorial: Hello tutorial"), 1);
  EXPECT_EQ(countmessages("Hallo"), 0);
  EXPECT_EQ(journalstate, JournalState::idle);
  // The unknown keyword is the one failure: the comments, the empty line and the
  // continuation a comment cut off pass without a word.
  EXPECT_EQ(countmessages("a.dem: no command has the keyword \"unknownkeyword\": line skipped: #unknownkeyword _1 1"), 1);
  EXPECT_EQ(runfailures(), 1);
}

// The end of a playback takes away what the demo put up for the watcher: the picture
// texts ("text..." lists), the caption "dlgbox_text" and the animation frames; other
// lists stay.
TEST_F(DemoPlayer, EndOfPlaybackClearsTextsCaptionAndFrames) {
  HandlerStandIn standin(kDefelem, [](const char*, int32_t) {
    for (const char* name : {"textgr_1", "dlgbox_text", "kept"}) listid(name);
    animationframes.frames.push_back(listid("kept_frame"));
    animationframes.framecount = 1;
    return 0;
  });
  play(writedemo("t.dem", "#demovers 60\n#defelem _1 1\n"));
  EXPECT_EQ(findnameslot("textgr_1", 0), -1);
  EXPECT_EQ(findnameslot("dlgbox_text", 0), -1);
  EXPECT_GE(findnameslot("kept", 0), 0);
  EXPECT_EQ(animationframes.framecount, 0);
  EXPECT_TRUE(animationframes.frames.empty());
  EXPECT_EQ(runfailures(), 0);
}

TEST_F(DemoPlayer, VersionSixtyAndAbovePlays) {
  for (const char* first : {"#demovers 60\n", "#demovers 61\n"}) {
    HandlerSpy spy(kDefelem);
    play(writedemo("v.dem", std::string(first) + "#defelem _1 1\n"));
    EXPECT_EQ(spy.lines.size(), 1u) << first;
  }
  HandlerSpy spy(kDefelem);
  MessageCapture capture;
  play(writedemo("v59.dem", "#demovers 59\n#defelem _1 1\n"));
  play(writedemo("none.dem", "#defelem _1 1\n"));
  EXPECT_TRUE(spy.lines.empty());
  EXPECT_EQ(capture.count("Old demo files are obsolete"), 2) << capture.text();
}

TEST_F(DemoPlayer, StepPlaybackPausesExceptAfterNoPauseCommands) {
  HandlerSpy elem(kDefelem);
  HandlerSpy view(kView);
  demopausecount = 0;
  play(writedemo("p.dem", "#demovers 60\n#defelem _1 1\n#view _1 0\n#defelem _1 2\n#view\n"));
  EXPECT_EQ(elem.lines.size(), 2u);
  EXPECT_EQ(view.lines.size(), 2u);
  EXPECT_EQ(demopausecount, 2);
}

TEST_F(DemoPlayer, StopInThePauseEndsThePlayback) {
  HandlerSpy spy(kDefelem);
  demopauseanswer = [] { return 0; };
  play(writedemo("s.dem", "#demovers 60\n#defelem _1 1\n#defelem _1 2\n"));
  EXPECT_EQ(spy.lines.size(), 1u);
  EXPECT_EQ(countmessages("Demo file finished"), 1);
  EXPECT_EQ(journalstate, JournalState::idle);
}

TEST_F(DemoPlayer, NestedFilesResumeTheirCaller) {
  HandlerSpy spy(kDefelem);
  writedemo("inner.dem", "#demovers 60\n#defelem _1 2\n");
  play(writedemo("outer.dem",
                 "#demovers 60\n#defelem _1 1\n#demofile inner.dem\n#defelem _1 3\n#demofile ./inner\n"
                 "#demofile \\inner.txt\n#demofile missing.dem\n#defelem _1 4\n"));
  ASSERT_EQ(spy.lines.size(), 6u);
  EXPECT_EQ(spy.lines[0], "#defelem _1 1");
  EXPECT_EQ(spy.lines[1], "#defelem _1 2");
  EXPECT_EQ(spy.lines[2], "#defelem _1 3");
  EXPECT_EQ(spy.lines[3], "#defelem _1 2");
  EXPECT_EQ(spy.lines[4], "#defelem _1 2");  // "\inner.txt": old form, extension replaced
  EXPECT_EQ(spy.lines[5], "#defelem _1 4");
  EXPECT_EQ(countmessages("File can not be opened"), 1);
}

TEST_F(DemoPlayer, NestingStopsAtTenSuspendedFiles) {
  HandlerSpy spy(kDefelem);
  // n0 -> n1 -> ... -> n11: ten files are suspended when n10 names n11.
  for (int i = 0; i <= 11; ++i)
    writedemo("n" + std::to_string(i) + ".dem",
              "#demovers 60\n#defelem _1 " + std::to_string(i) + "\n#demofile n" + std::to_string(i + 1) +
                  ".dem\n");
  play(scratch + "/n0.dem");
  ASSERT_EQ(spy.lines.size(), 11u);
  EXPECT_EQ(spy.lines.back(), "#defelem _1 10");
  EXPECT_EQ(countmessages("nested more than 10 deep"), 1);
  // The player's own lines never reach the command table.
  EXPECT_EQ(findcommand("#demofile n11.dem"), -1);
}

TEST_F(DemoPlayer, AFileThatNamesItselfRestartsUntilStopped) {
  HandlerSpy spy(kDefelem);
  demopauseanswer = [] { return demopausecount >= 7 ? 0 : 1; };
  demopausecount = 0;
  play(writedemo("self.dem", "#demovers 60\n#defelem _1 1\n#demofile self.dem\n"));
  EXPECT_EQ(spy.lines.size(), 7u);
  EXPECT_EQ(countmessages("Demo-File: self.dem"), 7);
}

TEST_F(DemoPlayer, RepetitionsPlayTheFileAgain) {
  HandlerSpy spy(kDefelem);
  const std::string file = writedemo("r.dem", "#demovers 60\n#defelem _1 1\n");
  runcommand(52, 0, nullptr);  // the dialog, as from the menu
  ASSERT_NE(democmd, nullptr);
  ASSERT_NE(democmd->repetitionsedit, nullptr);
  static_cast<platform::Control*>(democmd->repetitionsedit)->settext("2");
  queuepath(file);
  democmd->playbutton->click();
  EXPECT_EQ(spy.lines.size(), 3u);
  EXPECT_EQ(journalstate, JournalState::idle);
}

TEST_F(DemoPlayer, OverLongLinesAreRefused) {
  HandlerSpy spy(kDefelem);
  const std::string longline = "#defelem _1 " + std::string(600, '9') + "\n";
  const std::string fits = "#defelem _1 " + std::string(499 - 12, '8');  // 499 characters
  play(writedemo("long.dem", "#demovers 60\n" + longline + fits + "\n#defelem _1 2\n"));
  ASSERT_EQ(spy.lines.size(), 2u);
  EXPECT_EQ(spy.lines[0], fits);
  EXPECT_EQ(spy.lines[1], "#defelem _1 2");
  EXPECT_EQ(countmessages("Line of more than 499 characters"), 1);
}

// A zero byte inside an over-long line hides nothing: the whole line is refused, and the
// text behind the zero byte never runs as a line of its own.
TEST_F(DemoPlayer, ZeroByteInsideAnOverLongLineHidesNothing) {
  HandlerSpy spy(kDefelem);
  std::string hidden = "#defelem _1 1";
  hidden += '\0';
  hidden += std::string(600, ' ') + "#defelem _1 666\n";
  play(writedemo("nul.dem", "#demovers 60\n" + hidden + "#defelem _1 2\n"));
  ASSERT_EQ(spy.lines.size(), 1u);
  EXPECT_EQ(spy.lines[0], "#defelem _1 2");
  EXPECT_EQ(countmessages("Line of more than 499 characters"), 1);
}

// A zero byte is no part of any value or word: the command whose line (or continuation
// line) holds one is refused, and said, and never given the text before the zero byte as
// its line ("7,0,2<NUL>5" once made a node at z = 2). The lines around it run.
TEST_F(DemoPlayer, ZeroByteRefusesItsCommand) {
  const std::string nul(1, '\0');
  {
    HandlerSpy spy(kDefelem);
    play(writedemo("z.dem", "#demovers 60\n#defelem _1 1" + nul + "5\n#defelem _1 2\n _2 3" + nul + "4\n" +
                                "#defelem _1 3\n#defelem _1 5\n"));
    ASSERT_EQ(spy.lines.size(), 2u);
    EXPECT_EQ(spy.lines[0], "#defelem _1 3");
    EXPECT_EQ(spy.lines[1], "#defelem _1 5");
    EXPECT_EQ(countmessages("z.dem: a zero byte is no part of any value or word: line refused: #defelem _1 1<NUL>5"), 1);
    EXPECT_EQ(countmessages("line refused: #defelem _1 2  _2 3<NUL>4"), 1);
    EXPECT_EQ(runfailures(), 2);
  }
  clearrunfailures();
  for (const std::string& line : {"#defnode $e _1 1 0 0 _2 7,0,2" + nul + "5 \n", "#defnode $e _1 1 0 0 _2 7,0,2 " + nul + "\n",
                                  "#defnode $e _1 1 0 0 _2 " + nul + "7,0,2 \n"}) {
    SCOPED_TRACE(line);
    play(writedemo("n.dem", "#demovers 60\n#changestruct _1 2 \n#loescheall \n" + line + "#defnode $e _1 1 1 0 _2 1,2,3 \n"));
    ASSERT_EQ(festruct.nodecount, 1);
    EXPECT_EQ(std::vector<float>(festruct.coord(1), festruct.coord(1) + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_GE(runfailures(), 1);
    clearrunfailures();
  }
  // The structure switch and the element selection: refused alike, the structure kept.
  play(writedemo("c.dem", "#demovers 60\n#changestruct _1 2 \n#changestruct _1 1" + nul + "2 \n#ewahldlg $w _1 7 8" + nul +
                              "9 \n"));
  EXPECT_EQ(currentstructtype, 2);
  EXPECT_EQ(countmessages("c.dem: a zero byte is no part of any value or word: line refused: #changestruct _1 1<NUL>2"), 1);
  EXPECT_EQ(countmessages("line refused: #ewahldlg $w _1 7 8<NUL>9"), 1);
  EXPECT_EQ(runfailures(), 2);
}

TEST_F(DemoPlayer, ShowDialogModeShowsOnFirstLineOnly) {
  HandlerSpy spy(kDefelem);
  HandlerSpy view(kView);  // f2: never shows its dialog
  const std::string file = writedemo("d.dem", "#demovers 60\n#defelem _1 1\n#defelem _1 2\n#view\n");
  runcommand(52, 0, nullptr);
  democmd->showdialogsbox->setcheck(1);
  queuepath(file);
  democmd->playbutton->click();
  ASSERT_EQ(spy.shows.size(), 2u);
  EXPECT_EQ(spy.shows[0], 1);
  EXPECT_EQ(spy.shows[1], 0);
  ASSERT_EQ(view.shows.size(), 1u);
  EXPECT_EQ(view.shows[0], 0);
}

TEST_F(DemoPlayer, ChangestructLinesSwitchTheStructure) {
  play(writedemo("c.dem", "#demovers 60\n#changestruct _1 2 \n"));
  EXPECT_EQ(currentstructtype, 2);
  EXPECT_EQ(currentstruct, &festruct);
  play(writedemo("c1.dem", "#demovers 60\n#changestruct _1 1 \n"));
  EXPECT_EQ(currentstructtype, 1);
}

TEST_F(DemoPlayer, DeleteAllRunsWithoutQuestionInPlayback) {
  createstruct(10, 8, 10, 1);
  macrostruct.elemcount = 1;
  MessageCapture capture;
  play(writedemo("del.dem", "#demovers 60\n#loescheall \n"));
  EXPECT_EQ(capture.count("Do you really want to delete all"), 0) << capture.text();
  EXPECT_EQ(macrostruct.elemcount, 0);
}

// A scripted session recorded through the dialog writes the expected journal, and
// replaying that journal does the same again.
TEST_F(DemoPlayer, RecordingWritesTheJournalThatReplays) {
  const std::string rec = scratch + "/session.txt";
  runcommand(52, 0, nullptr);
  queuepath(rec);
  democmd->recordbutton->click();
  ASSERT_EQ(journalstate, JournalState::recording);
  EXPECT_EQ(democmd->recordbutton->text(), "Close");
  runcommand(53, 0, nullptr);  // macro -> FE
  platform::setheadlessanswer(platform::answeryes);
  runcommand(60, 0, nullptr);  // delete all, confirmed
  platform::setheadlessanswer(platform::answerno);
  runcommand(60, 0, nullptr);  // declined: no line
  runcommand(63, 0, nullptr);  // delete loads: never journalled
  runcommand(53, 0, nullptr);  // FE -> macro
  runcommand(52, 0, nullptr);
  democmd->recordbutton->click();  // ends the recording
  EXPECT_EQ(journalstate, JournalState::idle);
  EXPECT_EQ(democmd->recordbutton->text(), "Open");
  // The extension of at most four characters is replaced by ".dem".
  const std::string journal = readfile(scratch + "/session.dem");
  EXPECT_EQ(journal, "#demovers 60\n#changestruct _1 1 _2 1 \n#changestruct _1 2 \n#loescheall \n#changestruct _1 1 \n");

  HandlerSpy spy(53);
  play(scratch + "/session.dem");
  ASSERT_EQ(spy.lines.size(), 3u);
  EXPECT_EQ(spy.lines[0], "#changestruct _1 1 _2 1 ");
  EXPECT_EQ(spy.lines[1], "#changestruct _1 2 ");
  EXPECT_EQ(spy.lines[2], "#changestruct _1 1 ");
}

// A recording starts with the structure that is current: played after other work, or twice
// in one run, it works on the same structure.
TEST_F(DemoPlayer, RecordingStartsWithTheCurrentStructure) {
  runcommand(52, 0, nullptr);
  runcommand(53, 0, nullptr);  // macro -> FE, before the recording
  ASSERT_EQ(currentstructtype, 2);
  startrecording(scratch + "/fe.dem");
  stoprecording();
  EXPECT_EQ(readfile(scratch + "/fe.dem"), "#demovers 60\n#changestruct _1 2 _2 1 \n");
  for (int pass = 0; pass < 2; ++pass) {
    runcommand(53, 0, nullptr);  // FE -> macro
    ASSERT_EQ(currentstructtype, 1);
    play(scratch + "/fe.dem");
    EXPECT_EQ(currentstructtype, 2) << pass;
  }
}

TEST_F(DemoPlayer, PlayingEndsARecordingAndDoesNotRecordItself) {
  runcommand(52, 0, nullptr);
  queuepath(scratch + "/rec.dem");
  democmd->recordbutton->click();
  ASSERT_EQ(journalstate, JournalState::recording);
  play(writedemo("p.dem", "#demovers 60\n#changestruct _1 2 \n"));
  EXPECT_EQ(journalstate, JournalState::idle);
  EXPECT_EQ(readfile(scratch + "/rec.dem"), "#demovers 60\n#changestruct _1 1 _2 1 \n");
}

TEST_F(DemoPlayer, MenuCommandsAreRefusedWhilePlaying) {
  struct Probe {
    static int32_t handler(const char*, int32_t) {
      runcommand(53, 0, nullptr);  // as from the menu during a pause
      return 0;
    }
  };
  {
    HandlerStandIn probe(kDefelem, &Probe::handler);
    play(writedemo("m.dem", "#demovers 60\n#defelem\n"));
  }
  EXPECT_EQ(countmessages("Finish Demo first"), 1);
  EXPECT_EQ(currentstructtype, 1);
}

// The buttons of the control window: "Fast" never goes below 20 ms and ends the current
// wait; "Slowly" has no upper limit and lets the wait run on.
TEST_F(DemoPlayer, FastAndSlowlyChangeTheDelay) {
  runcommand(52, 0, nullptr);
  ASSERT_NE(democmd, nullptr);
  demosession->delay = 150;
  demosession->timerdone = 0;
  demofaster();
  EXPECT_EQ(demosession->delay, 50);
  EXPECT_EQ(demosession->timerdone, 1);
  EXPECT_EQ(countmessages("New delay time (ms): 50"), 1);
  demofaster();
  demofaster();
  EXPECT_EQ(demosession->delay, 20);
  demosession->timerdone = 0;
  for (int i = 0; i < 100; ++i) demoslower();
  EXPECT_EQ(demosession->delay, 10020);
  EXPECT_EQ(demosession->timerdone, 0);
}

namespace {
// A stand-in handler of defelem that presses a control-window button on a given line and
// notes the journal state and delay each line runs in.
struct Pressing {
  static inline int line = 0;
  static inline int pressat = 0;
  static inline void (*press)() = nullptr;
  static inline std::vector<JournalState> states;
  static inline std::vector<int32_t> delays;
  static inline std::vector<bool> controlshown;
  static int32_t handler(const char*, int32_t) {
    ++line;
    states.push_back(journalstate);
    delays.push_back(demosession->delay);
    controlshown.push_back(democontrolwindow && democontrolwindow->dialog &&
                           democontrolwindow->dialog->isvisible());
    if (line == pressat && press) press();
    return 0;
  }
  explicit Pressing(int at, void (*button)()) : standin(kDefelem, &handler) {
    line = 0;
    pressat = at;
    press = button;
    states.clear();
    delays.clear();
    controlshown.clear();
  }
  HandlerStandIn standin;
};

// Plays a file through the dialog with "Show pictures automatically" and a short delay.
void playcontinuously(const std::string& file, const char* delay) {
  runcommand(52, 0, nullptr);
  democmd->autopicturebox->setcheck(1);
  static_cast<platform::Control*>(democmd->delayedit)->settext(delay);
  queuepath(file);
  democmd->playbutton->click();
}
}  // namespace

TEST_F(DemoPlayer, FinishDemoEndsAContinuousPlayback) {
  Pressing p(2, &finishdemo);
  playcontinuously(writedemo("f.dem", "#demovers 60\n#defelem _1 1\n#defelem _1 2\n#defelem _1 3\n"), "10");
  EXPECT_EQ(Pressing::line, 2);
  EXPECT_EQ(Pressing::states, (std::vector<JournalState>{JournalState::continuous, JournalState::continuous}));
  EXPECT_TRUE(Pressing::controlshown[0]);  // the control window is up while it plays
  EXPECT_FALSE(democontrolwindow->dialog->isvisible());
  EXPECT_EQ(countmessages("Demo file finished"), 1);
  EXPECT_EQ(journalstate, JournalState::idle);
  EXPECT_EQ(demopausecount, 0);
}

TEST_F(DemoPlayer, StopAfterEachGraphicReturnsToStepPlayback) {
  Pressing p(1, &demostepwise);
  playcontinuously(writedemo("s.dem", "#demovers 60\n#defelem _1 1\n#defelem _1 2\n#defelem _1 3\n"), "10");
  EXPECT_EQ(Pressing::states, (std::vector<JournalState>{JournalState::continuous, JournalState::stepping, JournalState::stepping}));
  EXPECT_EQ(demopausecount, 2);  // after lines 2 and 3
  EXPECT_FALSE(Pressing::controlshown[1]);
}

// The automatic button in the pause switches to continuous playback with at least 300 ms.
TEST_F(DemoPlayer, AutomaticInThePauseSwitchesToContinuousPlayback) {
  Pressing p(0, nullptr);
  demopauseanswer = [] { return 2; };
  play(writedemo("a.dem", "#demovers 60\n#defelem _1 1\n#defelem _1 2\n"));
  EXPECT_EQ(Pressing::states, (std::vector<JournalState>{JournalState::stepping, JournalState::continuous}));
  EXPECT_EQ(Pressing::delays, (std::vector<int32_t>{250, 300}));
  EXPECT_TRUE(Pressing::controlshown[1]);
  EXPECT_EQ(demopausecount, 1);
  EXPECT_EQ(journalstate, JournalState::idle);
}

TEST_F(DemoPlayer, RecordNamesAndAFileThatCannotBeCreated) {
  runcommand(52, 0, nullptr);
  // An extension longer than four characters counting its point stays; ".dem" follows.
  queuepath(scratch + "/take.backup");
  democmd->recordbutton->click();
  ASSERT_EQ(journalstate, JournalState::recording);
  democmd->recordbutton->click();
  EXPECT_EQ(readfile(scratch + "/take.backup.dem"), "#demovers 60\n#changestruct _1 1 _2 1 \n");
  queuepath(scratch + "/no/such/dir/x.dem");
  democmd->recordbutton->click();
  EXPECT_EQ(journalstate, JournalState::idle);
  EXPECT_EQ(countmessages("x.dem can not be written (No such file or directory)"), 1);
  EXPECT_EQ(countmessages("Demo output file is open"), 1);  // only the first recording
}

// Without a desktop nobody can press Stop: a demo that starts a file already playing (itself,
// or a cycle a -> b -> a) ends its playback with a message instead of looping for ever.
TEST_F(DemoPlayer, RestartOfAPlayingFileEndsAHeadlessPlayback) {
  // The session: switch to the FE structure and back, recorded through the command.
  demo(nullptr, 0);
  queuepath(scratch + "/self.dem");
  democmd->record();
  runcommand(53, 0, nullptr);
  runcommand(53, 0, nullptr);
  democmd->record();
  const std::string session = readfile(scratch + "/self.dem");
  ASSERT_NE(session.find("#changestruct _1 2"), std::string::npos) << session;
  writedemo("self.dem", session + "#demofile self.dem\n");
  writedemo("a.dem", session + "#demofile b.dem\n");
  writedemo("b.dem", "#demovers 60\n#changestruct _1 2 \n#demofile a.dem\n");
  ASSERT_EQ(demopauseanswer, nullptr);  // nobody answers the pauses
  struct Case {
    const char* file;
    int changes;  // changestruct lines run before the playback ended
  };
  for (const Case c : {Case{"self.dem", 3}, Case{"a.dem", 4}}) {
    SCOPED_TRACE(c.file);
    HandlerSpy spy(53);
    messages.clear();
    clearrunfailures();
    play(scratch + "/" + c.file);
    EXPECT_EQ(static_cast<int>(spy.lines.size()), c.changes);
    EXPECT_EQ(countmessages("is already playing"), 1);
    EXPECT_EQ(countmessages("Demo file finished"), 1);
    EXPECT_GT(runfailures(), 0);
    EXPECT_EQ(journalstate, JournalState::idle);
  }
}
