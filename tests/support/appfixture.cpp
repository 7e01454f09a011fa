#include "appfixture.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include "application.h"
#include "cpprout/commands/dispatcher.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "platform/boxes.h"
#include "platform/loops.h"
#include "support/messagecapture.h"

namespace fs = std::filesystem;

void AppFixture::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps runs of the same test apart (parallel ctest, other checkouts).
  scratch = (fs::temp_directory_path() / ("vornika_" + std::string(info->test_suite_name()) + "_" +
                                          info->name() + "_" + std::to_string(::getpid())))
                .string();
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  startprogram();
}

void AppFixture::startprogram() {
  static int argc = 1;
  static char name[] = "vornika";
  static char* argv[] = {name, nullptr};
  // A program starts from a fresh state, whatever the tests before this one in the same
  // process left behind (a failure counted, a hook table emptied).
  app::resetprogramstate();
  platform::clearquit();
  platform::setheadlessanswer(platform::answerno);
  platform::clearheadlessanswers();
  app::programdir = scratch + "/";
  ASSERT_TRUE(app::initinstance(argc, argv));
  setmessageecho([this](const std::string& shown) { messages.push_back(shown); });
  exited = false;
}

void AppFixture::TearDown() {
  exitprogram();
  // A capture that lived across the exit path put the fixture's echo back after the reset
  // had dropped it: it must not outlive the fixture.
  setmessageecho(nullptr);
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

std::string AppFixture::writedemo(const std::string& name, const std::string& contents) {
  const std::string path = scratch + "/" + name;
  std::ofstream(path) << contents;
  return path;
}

void AppFixture::play(const std::string& demofile) { runcommand(52, 1, demofile.c_str()); }

void AppFixture::exitprogram() {
  if (exited) return;
  exited = true;
  app::unload();
  // What the end of the process would release.
  app::resetprogramstate();
}

int AppFixture::countmessages(const std::string& text) const { return countlines(messages, text); }

namespace {
// The stand-ins in place, by command-table slot.
std::map<int32_t, std::function<int32_t(const char*, int32_t)>> standins;
}  // namespace

HandlerStandIn::HandlerStandIn(int32_t code, std::function<int32_t(const char*, int32_t)> run)
    : slot(commandslot(code)) {
  if (slot < 0) return;
  standins[slot] = std::move(run);
  standinhandler = [](int32_t s, const char* line, int32_t show) {
    const auto it = standins.find(s);
    if (it == standins.end()) return false;
    it->second(line, show);
    return true;
  };
}

HandlerStandIn::~HandlerStandIn() {
  if (slot < 0) return;
  standins.erase(slot);
  if (standins.empty()) standinhandler = nullptr;
}

HandlerSpy::HandlerSpy(int32_t code)
    : standin(code, [this](const char* line, int32_t show) {
        lines.push_back(line ? line : "");
        shows.push_back(show);
        return 0;
      }) {}
