#include "appfixture.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "application.h"
#include "cpprout/framework/dispatcher.h"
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
HandlerSpy* activespy[kCommandSlots] = {};
template <int32_t Slot>
int32_t spyhandler(const char* line, int32_t show) {
  if (HandlerSpy* spy = activespy[Slot]) {
    spy->lines.push_back(line ? line : "");
    spy->shows.push_back(show);
  }
  return 0;
}
template <int32_t... S>
constexpr CommandHandler spyfor(int32_t slot, std::integer_sequence<int32_t, S...>) {
  constexpr CommandHandler all[] = {&spyhandler<S>...};
  return all[slot];
}
}  // namespace

HandlerSpy::HandlerSpy(int32_t code) : slot(commandslot(code)), saved(nullptr) {
  if (slot < 0) return;
  saved = commandtable[slot].handler;
  activespy[slot] = this;
  commandtable[slot].handler = spyfor(slot, std::make_integer_sequence<int32_t, kCommandSlots>{});
}

HandlerSpy::~HandlerSpy() {
  if (slot < 0) return;
  commandtable[slot].handler = saved;
  activespy[slot] = nullptr;
}
