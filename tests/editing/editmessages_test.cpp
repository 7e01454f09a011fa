// The texts of the definition and editing messages are printf formats: each must take
// exactly the arguments its call sites pass (refuse and hint pass up to two integers, the
// biggest translation a double), so that editing a text can never become undefined
// behaviour.
#include <gtest/gtest.h>

#include <string>

#include "cpprout/framework/messages.h"
#include "support/formats.h"

namespace {

TEST(EditMessages, TextsTakeTheArgumentsTheirCallersPass) {
  struct Case {
    int id;
    const char* args;
  };
  const Case cases[] = {
      {63568, "d"}, {63528, "d"}, {63426, "d"}, {63312, "d"}, {63270, "d"}, {63318, "f"},
      {65220, "s"}, {65221, "s"}, {65222, "d"}, {65223, "d"}, {65224, "d"}, {65225, "ds"},
      // Shown as they stand.
      {63290, ""}, {63298, ""}, {63307, ""}, {63311, ""}, {63315, ""}, {63317, ""}, {63319, ""},
      {63322, ""}, {63523, ""}, {63527, ""}, {63536, ""}, {63537, ""}, {63544, ""}, {63561, ""},
      {63567, ""}, {63570, ""}, {63704, ""},
  };
  for (const Case& c : cases) {
    const std::string text = loadtext(c.id);
    EXPECT_FALSE(text.empty()) << c.id;
    EXPECT_EQ(conversions(text), c.args) << c.id << ": " << text;
  }
}

}  // namespace
