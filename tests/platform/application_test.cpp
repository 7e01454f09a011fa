#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "platform/application.h"

TEST(Application, OffscreenAndCNumbers) {
  EXPECT_TRUE(platform::headless());
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", 1.5);
  EXPECT_STREQ(buf, "1.50");
  EXPECT_FALSE(platform::programdirectory().empty());
}
