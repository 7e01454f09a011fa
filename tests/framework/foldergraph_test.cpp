// The folder graph of lib/cpprout (cmake/foldergraph.py): the project's own graph has no
// upward edge and no cycle, and on small planted trees the script names every upward edge
// and every cycle it is shown, so that its clean report on the project means something.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

// Runs the script on a source tree (with a build folder: on what its compiler saw): exit
// status and what it printed.
std::pair<int, std::string> foldergraph(const fs::path& tree, const std::string& build = "") {
  const std::string cmd = std::string("python3 \"") + VORNIKA_SOURCE_DIR + "/cmake/foldergraph.py\" \"" +
                          tree.string() + "\"" + (build.empty() ? "" : " \"" + build + "\"") + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, out};
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A tree laid out as the project: the rank list and the given files of lib/cpprout.
void plant(const fs::path& base, const std::vector<std::pair<std::string, std::string>>& files) {
  fs::remove_all(base);
  fs::create_directories(base / "cmake");
  std::ofstream(base / "cmake/folderranks.txt") << "# lowest first\nframework\nmodel graphics\ncommands\n";
  for (const auto& [path, text] : files) {
    fs::create_directories((base / "lib/cpprout" / path).parent_path());
    std::ofstream(base / "lib/cpprout" / path) << text;
  }
}

}  // namespace

TEST(FolderGraph, TheProjectHasNoUpwardEdgeAndNoCycle) {
  const auto [status, out] = foldergraph(VORNIKA_SOURCE_DIR, VORNIKA_BINARY_DIR);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("upward edges: 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("cycles: 0\n"), std::string::npos) << out;
  // The graph is the real one: the model is included from above, many times.
  EXPECT_NE(out.find("  graphics -> model: "), std::string::npos) << out;
}

TEST(FolderGraph, PlantedEdgesAndCyclesAreNamed) {
  const fs::path base = fs::temp_directory_path() / ("vornika_foldergraph_" + std::to_string(::getpid()));
  const std::string model = "#include \"cpprout/framework/messages.h\"\n";
  const std::string graphics = "#include <cpprout/model/structure.h>\n  #  include \"cpprout/model/state.h\"\n";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> extra;
    int status;
    std::vector<const char*> said;
  } cases[] = {
      {"sound", {}, 0, {"graphics -> model: 2", "upward edges: 0", "cycles: 0"}},
      {"a services.h above", {{"model/geometry.cpp", "#include \"cpprout/graphics/services.h\"\n"}}, 1,
       {"upward edges: 1", "model/geometry.cpp -> cpprout/graphics/services.h", "cycles: 1", "  model graphics\n"}},
      {"upward without a cycle", {{"graphics/plot.cpp", "#include \"cpprout/commands/release.h\"\n"}}, 1,
       {"graphics -> commands: 1", "upward edges: 1", "cycles: 0"}},
      {"a cycle of three", {{"model/a.h", "#include \"cpprout/commands/b.h\"\n"},
                            {"commands/b.h", "#include \"cpprout/graphics/c.h\"\n"}}, 1,
       {"upward edges: 1", "cycles: 1", "  model graphics commands\n"}},
      {"a folder without a rank", {{"extra/x.cpp", "#include \"cpprout/model/structure.h\"\n"}}, 1,
       {"folders without a rank: extra"}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> files = {{"model/structure.cpp", model},
                                                               {"graphics/plot.cpp", graphics}};
    for (const auto& e : c.extra) {
      bool replaced = false;
      for (auto& f : files)
        if (f.first == e.first) f.second = e.second, replaced = true;
      if (!replaced) files.push_back(e);
    }
    plant(base, files);
    const auto [status, out] = foldergraph(base);
    EXPECT_EQ(status, c.status) << c.name << "\n" << out;
    for (const char* text : c.said) EXPECT_NE(out.find(text), std::string::npos) << c.name << ": " << text << "\n" << out;
  }
  fs::remove_all(base);
}
