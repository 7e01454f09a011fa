// The build's layering check (cmake/checklayers.cmake) on small planted trees: each case
// plants files laid out as the project and runs the check on them, so that the check is
// known to fail on every kind of violation and to pass what the rules allow.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/cmakescript.h"

namespace fs = std::filesystem;

namespace {

struct Planted {
  const char* name;
  std::vector<std::pair<const char*, const char*>> files;  // path below the tree, contents
  const char* complaint;  // a text of the check's report; null when the tree is sound
};

// A sound tree that every case starts from: lower folders included freely (a services.h
// among them), a command object that reaches its dialog.
const std::vector<std::pair<const char*, const char*>> kSound = {
    {"lib/cpprout/framework/messages.h", "#pragma once\n"},
    {"lib/cpprout/framework/journal.cpp", "#include \"cpprout/framework/messages.h\"\n"},
    {"lib/cpprout/model/structure.h", "#pragma once\n#include \"cpprout/framework/messages.h\"\n"},
    {"lib/cpprout/model/structure.cpp", "#include \"cpprout/model/structure.h\"  // a note\n"},
    {"lib/cpprout/graphics/services.h", "#pragma once\n"},
    {"lib/cpprout/graphics/plotstruct.cpp",
     "#include \"cpprout/model/structure.h\"\n#include \"platform/dialogs.h\"\n"
     "void CmdPlotstruct::apply() {}\n"},
    {"lib/cpprout/commands/commandtable.cpp",
     "#include \"cpprout/graphics/plotstruct.h\"\n#include \"cpprout/graphics/services.h\"\n"
     "#include \"cpprout/model/structure.h\"\n"},
    {"lib/platform/dialogs.h", "#pragma once\n#include \"platform/loops.h\"\n"},
};

}  // namespace

TEST(Layering, PlantedViolationsFailTheCheck) {
  const Planted cases[] = {
      {"sound", {}, nullptr},
      {"framework reaches the model", {{"lib/cpprout/framework/dispatcher.cpp", "#include \"cpprout/model/structure.h\"\n"}},
       "framework/ includes no other folder"},
      {"framework reaches a service", {{"lib/cpprout/framework/demo.cpp", "#include \"cpprout/graphics/services.h\"\n"}},
       "framework/ includes no other folder"},
      {"upward include", {{"lib/cpprout/model/structfile.cpp", "#include  \"cpprout/graphics/displaylists.h\"\n"}},
       "model/ reaches the higher folder graphics/"},
      {"upward through services.h", {{"lib/cpprout/model/structure.cpp", "#include \"cpprout/graphics/services.h\"\n"}},
       "model/ reaches the higher folder graphics/"},
      {"indented upward include", {{"lib/cpprout/graphics/view.h", "  #  include \"cpprout/commands/release.h\"\n"}},
       "graphics/ reaches the higher folder commands/"},
      {"services header of another name", {{"lib/cpprout/editing/editservices.h", "#pragma once\n"}},
       "is named services.h"},
      {"folder without a rank", {{"lib/cpprout/extra/thing.h", "#pragma once\n"}}, "folder extra has no rank"},
      {"kernel reaches a dialog", {{"lib/cpprout/model/coorsys.cpp", "#include \"cpprout/framework/dlghelpers.h\"\n"}},
       "dialog header in a kernel file"},
      {"kernel asks", {{"lib/cpprout/model/coorsys.cpp", "int32_t f() { return askid(63567); }\n"}},
       "question or warning box in a kernel file"},
      {"kernel warns", {{"lib/cpprout/subdivision/lengthcounts.cpp", "void g() {\n  warnid(63561);\n}\n"}},
       "question or warning box in a kernel file"},
      {"command asks", {{"lib/cpprout/model/loadsave.cpp", "void CmdLoadstruct::load() { if (!confirmed(1)) warnid(2); }\n"}},
       nullptr},
      {"the shell asks", {{"lib/cpprout/framework/dispatcher.cpp", "void h() { warnid(63561); }\n"}}, nullptr},
      {"the dispatcher warns", {{"lib/cpprout/commands/dispatcher.cpp", "void h() { warnid(63561); }\n"}},
       "question or warning box in a kernel file"},
      {"Qt in the logic", {{"lib/cpprout/model/text.cpp", "#include <QString>\n"}}, "Qt header in platform-free code"},
      {"logic reaches the user interface", {{"lib/cpprout/graphics/window.cpp", "#include \"mfcrout/glwindow.h\"\n"}},
       "the user-interface layer included below it"},
      {"platform reaches the logic", {{"lib/platform/boxes.cpp", "#include \"cpprout/framework/messages.h\"\n"}},
       "the platform layer includes a layer above it"},
  };
  const fs::path base = fs::temp_directory_path() / ("vornika_layering_" + std::to_string(::getpid()));
  for (const Planted& c : cases) {
    fs::remove_all(base);
    for (const auto& list : {kSound, c.files})
      for (const auto& [path, text] : list) {
        fs::create_directories((base / path).parent_path());
        std::ofstream(base / path) << text;
      }
    const auto [status, out] = runcmakescript("checklayers.cmake", base);
    if (!c.complaint) {
      EXPECT_EQ(status, 0) << c.name << "\n" << out;
    } else {
      EXPECT_NE(status, 0) << c.name;
      // The report names the file and the rule (CMake folds long lines: compare unfolded).
      std::string flat;
      for (char ch : out) {
        if (ch == '\n' || ch == ' ') {
          if (!flat.empty() && flat.back() != ' ') flat += ' ';
        } else {
          flat += ch;
        }
      }
      EXPECT_NE(flat.find(c.complaint), std::string::npos) << c.name << "\n" << out;
      EXPECT_NE(flat.find(c.files.front().first), std::string::npos) << c.name << "\n" << out;
    }
  }
  fs::remove_all(base);
}
