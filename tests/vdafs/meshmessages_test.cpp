// The texts of the messages of the meshing on VDAFS surfaces are printf formats: each takes
// exactly the arguments its call sites pass.
#include <gtest/gtest.h>

#include <string>

#include "cpprout/framework/messages.h"
#include "support/formats.h"

namespace {

TEST(VdaMeshMessages, TextsTakeTheArgumentsTheirCallersPass) {
  struct Case {
    int id;
    const char* args;
  };
  const Case cases[] = {
      {63421, "d"}, {63722, "d"}, {63724, "d"}, {63729, "d"}, {63741, "f"}, {64945, "d"}, {64946, "s"}, {64947, "ds"}, {64948, "ds"},
      // Shown as they stand.
      {63278, ""}, {63715, ""}, {63719, ""}, {63720, ""}, {63721, ""}, {63723, ""}, {63727, ""}, {63728, ""},
      {63732, ""}, {63733, ""}, {63734, ""}, {63737, ""}, {63738, ""}, {63739, ""}, {63742, ""}, {63744, ""},
      {63745, ""}, {63561, ""},
  };
  for (const Case& c : cases) {
    const std::string text = loadtext(c.id);
    EXPECT_FALSE(text.empty()) << c.id;
    EXPECT_EQ(conversions(text), c.args) << c.id << ": " << text;
  }
}

}  // namespace
