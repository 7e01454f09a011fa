// The shape of the tree that no compiler checks: no function of the program longer than a
// reader can hold (cmake/functionlengths.py, shown to name what it is planted), and the
// program reset running the subsystems' resets in the order of the folder ranks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/cmakescript.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

std::pair<int, std::string> functionlengths(const fs::path& tree) {
  return runcaptured(std::string("python3 \"") + VORNIKA_SOURCE_DIR + "/cmake/functionlengths.py\" \"" +
                     tree.string() + "\"");
}

std::string readfile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// n lines of statements.
std::string statements(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "  x += " + std::to_string(i) + ";\n";
  return s;
}

}  // namespace

TEST(FunctionLengths, NoFunctionOfTheProgramIsLongerThan150Lines) {
  const auto [status, out] = functionlengths(VORNIKA_SOURCE_DIR);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(out, "");
}

TEST(FunctionLengths, PlantedLongFunctionsAreNamed) {
  const fs::path base = fs::temp_directory_path() / ("vornika_functionlengths_" + std::to_string(::getpid()));
  // A definition's lines run from its head to its closing brace: head, body, brace.
  const std::string at150 = "int fits(int x) {\n" + statements(147) + "  return x;\n}\n";
  const std::string at151 = "int toolong(int x) {\n" + statements(148) + "  return x;\n}\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<const char*> named;  // empty: the tree passes
  } cases[] = {
      {"150 lines fit", at150, {}},
      {"151 lines do not", at151, {"151 lib/x.cpp:1 toolong\n"}},
      {"a member defined outside its class, after a comment with braces",
       "// } {\nint Cascade::step(int x) const {\n" + statements(160) + "  return x;\n}\n",
       {"163 lib/x.cpp:2 Cascade::step\n"}},
      {"lambdas and local classes belong to their function",
       "void outer() {\n  struct A { void f() {} };\n  auto l = [&] {\n" + statements(150) + "  };\n}\n",
       {"155 lib/x.cpp:1 outer\n"}},
      {"a long class of short members and a long table are no function",
       "class Big {\n public:\n" + [] {
         std::string s;
         for (int i = 0; i < 160; ++i) s += "  int f" + std::to_string(i) + "() { return " + std::to_string(i) + "; }\n";
         return s;
       }() + "};\nconst int table[] = {\n" + [] {
         std::string s;
         for (int i = 0; i < 160; ++i) s += "  " + std::to_string(i) + ",\n";
         return s;
       }() + "};\n",
       {}},
      // Lambdas outside functions and operators are functions as well.
      {"a lambda at namespace scope",
       "#include <functional>\nconst auto step = [](int x) {\n" + statements(150) + "  return x;\n};\n",
       {"153 lib/x.cpp:2 step (lambda)\n"}},
      {"a lambda as a member's default",
       "struct Panel {\n  std::function<int(int)> onclick = [](int x) {\n" + statements(150) + "    return x;\n  };\n};\n",
       {"153 lib/x.cpp:2 onclick (lambda)\n"}},
      {"a lambda handed to a namespace-scope initialiser",
       "static const int registered = enrol(3, [] {\n  int x = 0;\n" + statements(150) + "  return x;\n});\n",
       {"154 lib/x.cpp:1 registered (lambda)\n"}},
      {"operators whose names hold \"=\"",
       "struct Row {\n  bool operator==(const Row& o) const {\n  int x = 0;\n" + statements(150) +
           "    return x == o.x;\n  }\n  Row& operator=(const Row& o) {\n  int x = 0;\n" + statements(151) +
           "    return *this;\n  }\n};\nRow& operator+=(Row& a, int x) {\n" + statements(160) + "  return a;\n}\n",
       {"163 lib/x.cpp:312 operator+=\n", "155 lib/x.cpp:156 operator=\n", "154 lib/x.cpp:2 operator==\n"}},
  };
  // One run over all cases, each in a folder of its own (lib/<case>/x.cpp): its lines of the
  // report, in the report's order, with the folder taken out of the path.
  fs::remove_all(base);
  bool anylong = false;
  for (size_t i = 0; i < std::size(cases); ++i) {
    fs::create_directories(base / "lib" / std::to_string(i));
    std::ofstream(base / "lib" / std::to_string(i) / "x.cpp") << cases[i].text;
    anylong = anylong || !cases[i].named.empty();
  }
  const auto [status, out] = functionlengths(base);
  EXPECT_EQ(status, anylong ? 1 : 0) << out;
  std::vector<std::string> reported(std::size(cases));
  std::istringstream lines(out);
  const std::regex inbase(R"((\d+ lib/)(\d+)/(.*))");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, inbase)) << line;
    const size_t i = std::stoul(m[2]);
    ASSERT_LT(i, std::size(cases)) << line;
    reported[i] += m[1].str() + m[3].str() + "\n";
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string expected;
    for (const char* n : cases[i].named) expected += n;
    EXPECT_EQ(reported[i], expected) << cases[i].name;
  }
  fs::remove_all(base);
}

TEST(ResetOrder, SubsystemsResetLowestFirst) {
  // The folder ranks, lowest first.
  std::vector<std::string> ranks;
  std::istringstream in(readfile(fs::path(VORNIKA_SOURCE_DIR) / "cmake/folderranks.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    for (std::string w; words >> w;) ranks.push_back(w);
  }
  ASSERT_GT(ranks.size(), 5u);
  // The resets as resetsubsystems calls them: reset<folder>state(), a plural folder may drop
  // its s (loads: resetloadstate).
  const std::string text = readfile(fs::path(VORNIKA_SOURCE_DIR) / "lib/cpprout/commands/reset.cpp");
  const std::regex call(R"(\breset([a-z]+)state\(\);)");
  std::vector<size_t> order;
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
    const std::string name = (*it)[1];
    size_t rank = ranks.size();
    for (size_t r = 0; r < ranks.size(); ++r)
      if (ranks[r] == name || ranks[r] == name + "s") rank = r;
    ASSERT_LT(rank, ranks.size()) << "reset" << name << "state names no folder";
    order.push_back(rank);
  }
  ASSERT_GE(order.size(), 10u);
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_LT(order[i - 1], order[i]) << ranks[order[i - 1]] << " is reset before " << ranks[order[i]];
}

TEST(QtIncludePath, NoCompileOfTheLibrariesBelowTheShellSeesQt) {
  // Every compile of lib/cpprout, as the build ran it, without a Qt include folder or a Qt
  // definition; the tests and the shell compile with them.
  const std::string commands = readfile(fs::path(VORNIKA_BINARY_DIR) / "compile_commands.json");
  ASSERT_FALSE(commands.empty());
  size_t cpprout = 0, withqt = 0;
  std::istringstream in(commands);
  std::string command;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"command\":") != std::string::npos) command = line;
    if (line.find("\"file\":") == std::string::npos) continue;
    const bool qt = command.find("qt6") != std::string::npos || command.find("-DQT_") != std::string::npos;
    if (line.find("/lib/cpprout/") != std::string::npos) {
      ++cpprout;
      EXPECT_FALSE(qt) << line;
    } else if (qt) {
      ++withqt;
    }
  }
  EXPECT_GT(cpprout, 100u);
  EXPECT_GT(withqt, 0u);  // the reading sees Qt where it is
}
