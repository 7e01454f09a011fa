// Opening a user module, calling a function from it, and the failures reported.
#include <gtest/gtest.h>

#include "platform/dynlib.h"
#include "support/testpaths.h"

namespace {

// Symbols come back as untyped addresses, so each is cast to the signature the module uses. The
// compiler cannot check these casts, so AddFn and NameFn must change together with the module's
// functions.
TEST(Dynlib, OpensModuleAndCallsFunction) {
  std::string error;
  platform::LibraryHandle lib = platform::loadlibrary(VORNIKA_TEST_MODULE, error);
  ASSERT_NE(lib, nullptr) << error;
  using AddFn = int (*)(int, int);
  auto add = reinterpret_cast<AddFn>(platform::findsymbol(lib, "vk_testmodule_add", error));
  ASSERT_NE(add, nullptr) << error;
  EXPECT_EQ(add(40, 2), 42);
  using NameFn = const char* (*)();
  auto name = reinterpret_cast<NameFn>(platform::findsymbol(lib, "vk_testmodule_name", error));
  ASSERT_NE(name, nullptr) << error;
  EXPECT_STREQ(name(), "vk_testmodule");

  // Cleared first, so that the name found in the text can only come from this failed lookup.
  error.clear();
  EXPECT_EQ(platform::findsymbol(lib, "vk_testmodule_missing", error), nullptr);
  EXPECT_NE(error.find("vk_testmodule_missing"), std::string::npos) << error;
  // add and name point into the module, so neither may be called after this.
  platform::freelibrary(lib);
}

TEST(Dynlib, FailuresAreReportedWithTheLoadersText) {
  std::string error;
  EXPECT_EQ(platform::loadlibrary("/nonexistent/dir/libnothing.so", error), nullptr);
  EXPECT_NE(error.find("libnothing.so"), std::string::npos) << error;

  // A file that is not a library.
  error.clear();
  EXPECT_EQ(platform::loadlibrary(std::string(VORNIKA_SOURCE_DIR) + "/CMakeLists.txt", error), nullptr);
  EXPECT_FALSE(error.empty());

  // The empty path would hand back the program itself.
  error.clear();
  EXPECT_EQ(platform::loadlibrary("", error), nullptr);
  EXPECT_FALSE(error.empty());

  // With dlsym a null handle can mean a search of the whole program, so null has to fail with a
  // text. Freeing null only has to return.
  error.clear();
  EXPECT_EQ(platform::findsymbol(nullptr, "f", error), nullptr);
  EXPECT_FALSE(error.empty());
  platform::freelibrary(nullptr);
}

}  // namespace
