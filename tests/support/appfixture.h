// Starts the application in-process as the program does, replays demo files through the
// same path as the command line, and runs the exit path; tests then check what the demo
// wrote (files, messages).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

  // Every message shown while the fixture ran, in order.
  std::vector<std::string> messages;
  // A fresh scratch folder for the test's files (removed afterwards).
  std::string scratch;

 private:
  bool exited = false;
};
