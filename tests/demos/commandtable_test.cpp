// Every row of the command table, run from a demo line on a loaded plate: a built command
// runs (it never answers "not available"), a row without a handler says so and does nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "cpprout/framework/commandtable.h"
#include "cpprout/model/state.h"
#include "support/appfixture.h"
#include "support/testpaths.h"

using CommandTableDemo = AppFixture;

TEST_F(CommandTableDemo, EveryRowRunsOrSaysItIsNotBuilt) {
  {
    std::ifstream in(std::string(VORNIKA_SOURCE_DIR) + "/examples/plate.fes", std::ios::binary);
    std::ofstream out(scratch + "/plate.fes", std::ios::binary);
    out << in.rdbuf();
  }
  int32_t built = 0;
  for (int32_t slot = 0; slot < kCommandCount; ++slot) {
    const std::string keyword = commandtable[slot].keyword;
    messages.clear();
    play(writedemo("row.dem", "#demovers 60\n#changestruct _1 2 \n#loadstruct _1 2 _2 0 0 _3 ./plate \n#" +
                                  keyword + " \n"));
    const int answered = countmessages("Command " + keyword + " is not available yet");
    if (commandbuilt(slot)) {
      ++built;
      EXPECT_EQ(answered, 0) << keyword;
    } else {
      EXPECT_EQ(answered, 1) << keyword;
    }
  }
  // The commands built so far, by keyword, so that a row losing its handler is seen.
  for (const char* keyword : {"loadstruct", "savestruct", "plotstruct", "plotnum", "lightsource", "defcolor",
                              "postcolor", "displaytext", "view", "kamera", "drehung", "font", "postscript",
                              "comprim", "changestruct", "ewahldlg", "kwahldlg", "loescheall", "sicherung",
                              "loeschelast", "demo"})
    EXPECT_TRUE(commandbuilt(commandslot(commandtable[findcommand(("#" + std::string(keyword)).c_str())].code)))
        << keyword;
  EXPECT_GE(built, 21);
}
