// Starts the application in-process as the program does, replays demo files through the
// same path as the command line (the command demo with the file name as its line), and
// runs the exit path; tests then check what the demo wrote (files, messages).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cpprout/framework/commandtable.h"
#include "support/files.h"

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a demo file into the test's scratch folder and returns its path.
  std::string writedemo(const std::string& name, const std::string& contents);
  // Plays a demo file to its end, as "vornika <file>" does headless.
  void play(const std::string& demofile);
  // Runs the exit path (also done by TearDown when a test did not).
  void exitprogram();
  // Starts the program (again) with the scratch folder as its program directory.
  void startprogram();
  // Every shown message that contains the text.
  int countmessages(const std::string& text) const;

  // Every message shown while the fixture ran, in order.
  std::vector<std::string> messages;
  // A fresh scratch folder for the test's files (removed afterwards); it is also the
  // program directory of the run (vornika.ini).
  std::string scratch;

 private:
  bool exited = false;
};

// Runs in place of a command's handler for the life of the object: the dispatcher still
// makes every check of the row, then calls the stand-in instead of the handler. The table
// itself stays as it is (it is constant); the stand-in goes through the dispatcher's test
// seam (standinhandler), which the program reset clears.
class HandlerStandIn {
 public:
  HandlerStandIn(int32_t code, std::function<int32_t(const char* line, int32_t show)> run);
  ~HandlerStandIn();
  HandlerStandIn(const HandlerStandIn&) = delete;
  HandlerStandIn& operator=(const HandlerStandIn&) = delete;

 private:
  int32_t slot;
};

// A stand-in that records the lines it was given.
class HandlerSpy {
 public:
  explicit HandlerSpy(int32_t code);
  std::vector<std::string> lines;  // "" for an interactive start
  std::vector<int32_t> shows;

 private:
  HandlerStandIn standin;
};
