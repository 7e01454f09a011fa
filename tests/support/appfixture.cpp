#include "appfixture.h"

#include <filesystem>
#include <fstream>

#include "application.h"
#include "cpprout/framework/messages.h"

namespace fs = std::filesystem;

void AppFixture::SetUp() {
  static int argc = 1;
  static char name[] = "vornika";
  static char* argv[] = {name, nullptr};
  ASSERT_TRUE(app::initinstance(argc, argv));
  setmessageecho([this](const std::string& shown) { messages.push_back(shown); });
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  scratch = (fs::temp_directory_path() /
             ("vornika_" + std::string(info->test_suite_name()) + "_" + info->name()))
                .string();
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  exited = false;
}

void AppFixture::TearDown() {
  exitprogram();
  std::error_code ec;
  fs::remove_all(scratch, ec);
}

std::string AppFixture::writedemo(const std::string& name, const std::string& contents) {
  const std::string path = scratch + "/" + name;
  std::ofstream(path) << contents;
  return path;
}

void AppFixture::play(const std::string& demofile) { app::playdemofile(demofile); }

void AppFixture::exitprogram() {
  if (exited) return;
  exited = true;
  app::unload();
}
