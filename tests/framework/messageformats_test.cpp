// Message texts are printf formats taken from the string table: cmake/checkmessages.py
// walks every call of a message helper with a literal id and checks the texts of the id
// against the call's arguments. Here it runs on the program's sources, and on small
// planted trees to show that it finds each kind of mismatch.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/cmakescript.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

std::pair<int, std::string> runcheck(const fs::path& tree) {
  return runcaptured(std::string(VORNIKA_PYTHON) + " '" + VORNIKA_SOURCE_DIR + "/cmake/checkmessages.py' --list --source '" +
                     tree.string() + "'");
}

// The helpers of a planted tree: declared as the framework declares them, and a refuse
// that formats with three ints as the shell's does.
constexpr const char* kHelpers =
    "#pragma once\n#include <cstdint>\n#include <string>\n"
    "void msgid(int32_t id);\nvoid msgidf(int32_t id, ...);\nvoid warnid(int32_t id);\n"
    "std::string loadtext(int32_t id);\n"
    "void refuse(int32_t id, int32_t a = 0, int32_t b = 0, int32_t c = 0);\n";
constexpr const char* kRefuse =
    "#include \"cpprout/framework/messages.h\"\n#include <cstdio>\n"
    "void refuse(int32_t id, int32_t a, int32_t b, int32_t c) {\n"
    "  char text[600];\n"
    "  std::snprintf(text, sizeof text, loadtext(id).c_str(), static_cast<int>(a), static_cast<int>(b),\n"
    "                static_cast<int>(c));\n"
    "  msgid(0);\n"
    "}\n";
constexpr const char* kStrings =
    "# id, English, German\n"
    "100\t%d items read\t%d Elemente gelesen\n"
    "101\tNothing to read\n"
    "102\tFile %s \\r\\ncan not be opened\n"
    "103\t%d of %d nodes\n"
    "104\tLargest shift %f\n"
    "105\tLine %d is damaged\tZeile %s ist besch\xc3\xa4""digt\n"
    "106\tFirst text\n"
    "106\tSecond text of the same id\n";

struct Planted {
  const char* name;
  const char* body;       // the statements of a function with the locals below
  const char* complaint;  // a text of the report; null when the calls fit
};

}  // namespace

TEST(MessageFormats, ProgramCallsFitTheirTexts) {
  const auto [status, out] = runcheck(VORNIKA_SOURCE_DIR);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("call sites checked"), std::string::npos) << out;
}

TEST(MessageFormats, PlantedMismatchesAreFound) {
  const Planted cases[] = {
      {"calls that fit",
       "msgidf(100, n); msgid(101); msgidf(102, name.c_str()); msgidf(103, n, static_cast<int>(v.size()));\n"
       "msgidf(104, shift); msgidf(104, static_cast<double>(n)); refuse(100, n); refuse(103, n, 2); warnid(101);\n"
       "msgidf(n > 0 ? 100 : 100, n); msgidf(kRead, n);",
       nullptr},
      {"a string for %d", "msgidf(100, name.c_str());", "argument 1 is a C string where the text takes an int"},
      {"a number for %s", "msgidf(102, n);", "argument 1 is an int where the text takes a C string"},
      {"a string object for %s", "msgidf(102, name);", "argument 1 is a std::string object"},
      {"a double for %d", "msgidf(100, shift);", "argument 1 is a double where the text takes an int"},
      {"a size for %d", "msgidf(100, v.size());", "argument 1 is a long where the text takes an int"},
      {"a literal of the wrong kind", "msgidf(104, 3);", "argument 1 is an int where the text takes a double"},
      {"too few arguments", "msgidf(103, n);", "1 arguments for 2 conversions"},
      {"too many arguments", "msgidf(100, n, n);", "2 arguments for 1 conversions"},
      {"a text with conversions shown as it stands", "warnid(100);", "shown as it stands"},
      {"the German text differs", "msgidf(105, n);", "German text"},
      {"a wrapper's ints for %s", "refuse(102, n);", "argument 1 is an int where the text takes a C string"},
      {"a named id", "msgidf(kOpen, n);", "msgidf(102)"},
      {"one side of a choice", "msgidf(n > 0 ? 100 : 102, n);", "msgidf(102)"},
      {"a refusal status shown by refuse", "Status r; r.refusal = 104;", "refuse(104)"},
      {"an id without a text", "msgid(999);", "no text 999 in the string table"},
  };
  // One tree holds every case in a file of its own, and one run of the check judges them
  // all: each file's complaints are the report's lines that name it.
  const fs::path base = fs::temp_directory_path() / ("vornika_messageformats_" + std::to_string(::getpid()));
  fs::remove_all(base);
  fs::create_directories(base / "resources/strings");
  fs::create_directories(base / "lib/cpprout/framework");
  fs::create_directories(base / "lib/cpprout/model");
  std::ofstream(base / "resources/strings/strings.txt") << kStrings;
  std::ofstream(base / "lib/cpprout/framework/messages.h") << kHelpers;
  std::ofstream(base / "lib/cpprout/framework/journal.cpp") << kRefuse;
  const auto fileof = [](size_t i) { return "lib/cpprout/model/reader" + std::to_string(i) + ".cpp"; };
  for (size_t i = 0; i < std::size(cases); ++i)
    std::ofstream(base / fileof(i))
        << "#include \"cpprout/framework/messages.h\"\n#include <string>\n#include <vector>\n"
           "constexpr int32_t kRead = 100;\nconstexpr int32_t kOpen = 102;\n"
           "struct Status { int32_t refusal = 0; };\n"
           "void report(int32_t n, const std::string& name, const std::vector<int32_t>& v, double shift) {\n"
        << "  " << cases[i].body << "\n}\n";
  // An argument whose kind the sources do not tell is listed, not judged.
  std::ofstream(base / "lib/cpprout/model/untyped.cpp")
      << "#include \"cpprout/framework/messages.h\"\nvoid report() { auto count = 3; msgidf(100, count); }\n";
  const auto [status, out] = runcheck(base);
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("not typed: lib/cpprout/model/untyped.cpp:2: msgidf(100, count)"), std::string::npos) << out;
  EXPECT_EQ(out.find("\nlib/cpprout/model/untyped.cpp:"), std::string::npos) << out;
  EXPECT_NE(out.find("resources/strings/strings.txt:9: id 106 has a text already in line 8"), std::string::npos)
      << out;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Planted& c = cases[i];
    std::string said;  // the report's lines on this case's file
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(fileof(i) + ":", 0) == 0) said += line + "\n";
    if (!c.complaint) {
      EXPECT_EQ(said, "") << c.name;
      continue;
    }
    EXPECT_NE(said.find(c.complaint), std::string::npos) << c.name << "\n" << out;
  }
  fs::remove_all(base);
}
