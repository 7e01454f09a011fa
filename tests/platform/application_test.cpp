#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/application.h"

// Under a locale with a decimal comma, the application object keeps "%f" on the point: files
// and journals must read the same on every machine.
TEST(Application, NumbersKeepTheirPointUnderACommaLocale) {
  EXPECT_TRUE(platform::headless());
  EXPECT_FALSE(platform::programdirectory().empty());
  char buf[32];
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (setup.sh makes it)";
  std::snprintf(buf, sizeof buf, "%.2f", 1.5);
  ASSERT_STREQ(buf, "1,50");  // the locale is in force
  std::setlocale(LC_NUMERIC, "C");
  // The application object takes the locale from the environment, as on a German desktop.
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  platform::exitapplication();
  // The application object keeps argc and argv for its whole life.
  static int argc = 1;
  static char name[] = "vornika_test";
  static char* argv[] = {name, nullptr};
  platform::initapplication(argc, argv);
  std::snprintf(buf, sizeof buf, "%.2f", 1.5);
  EXPECT_STREQ(buf, "1.50");
  if (old)
    setenv("LC_ALL", saved.c_str(), 1);
  else
    unsetenv("LC_ALL");
}
