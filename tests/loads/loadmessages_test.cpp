// The texts of the load messages are printf formats: each must take exactly the arguments
// its call sites pass, so that editing a text can never turn into undefined behaviour.
#include <gtest/gtest.h>

#include <string>

#include "cpprout/framework/messages.h"
#include "support/formats.h"

namespace {

TEST(LoadMessages, TextsTakeTheArgumentsTheirCallersPass) {
  struct Case {
    int id;
    const char* args;
  };
  const Case cases[] = {
      {63215, "d"}, {63220, "dd"}, {63230, "dd"}, {63497, "dd"}, {63505, "dd"}, {63634, "d"},
      {63635, "d"}, {63636, "d"},  {63414, "d"},  {64970, "s"},  {64972, "d"}, {64966, "s"},
      {65227, "s"}, {65228, "s"}, {65226, ""},
      // Shown as they stand (no arguments) or with text after them.
      {63285, ""}, {63286, ""}, {63364, ""}, {63415, ""}, {63416, ""}, {63697, ""}, {63280, ""},
      {63501, ""}, {63502, ""}, {63503, ""}, {63506, ""}, {63581, ""}, {63587, ""}, {63606, ""},
      {63630, ""}, {63631, ""}, {63632, ""}, {63486, ""}, {63599, ""}, {63600, ""},
      {63491, ""}, {63498, ""}, {63499, ""}, {63500, ""}, {63507, ""},
      {63508, ""}, {63509, ""}, {63510, ""}, {63511, ""}, {63512, ""},
  };
  for (const Case& c : cases) {
    const std::string text = loadtext(c.id);
    EXPECT_FALSE(text.empty()) << c.id;
    EXPECT_EQ(conversions(text), c.args) << c.id << ": " << text;
  }
}

}  // namespace
