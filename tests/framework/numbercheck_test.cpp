// The build's check that numbers come from text only through the number scanner
// (cmake/checknumberconversions.cmake), on small planted trees: a reader that converts with
// a C or C++ conversion function of its own fails the build, wherever in lib/ or app/ it
// stands; the scanner's own files, names that only look like such functions, comments and
// the tests pass.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "support/cmakescript.h"

namespace fs = std::filesystem;

namespace {

// Runs the check on a tree holding the scanner and one planted source; status and output.
std::pair<int, std::string> checkplant(const fs::path& tree, const std::string& where, const std::string& source) {
  fs::remove_all(tree);
  fs::create_directories(tree / "lib/cpprout/framework");
  // The scanner itself converts with the library.
  std::ofstream(tree / "lib/cpprout/framework/numberscan.cpp")
      << "auto r = std::from" "_chars(a, b, v);\nfloat f = std::strto" "f(s, nullptr);\n";
  std::ofstream(tree / "lib/cpprout/framework/numberscan.h") << "// reads as std::strto" "d does\n";
  fs::create_directories((tree / where).parent_path());
  std::ofstream(tree / where) << source;
  return runcmakescript("checknumberconversions.cmake", tree);
}

}  // namespace

TEST(NumberConversionCheck, ConversionsPastTheScannerFailTheBuild) {
  const fs::path tree = fs::temp_directory_path() / ("vornika_numbercheck_" + std::to_string(::getpid()));
  struct Case {
    const char* where;
    const char* source;
    const char* named;  // the function the check names; null when the source is sound
  };
  // The functions' names are split in two ("strto" "f(") so that this file reads as
  // planted text, not as a call.
  const Case cases[] = {
      {"lib/cpprout/exchange/reader.cpp",
       "NumberScan s = scanfloat(t, v, RealForm::fortran);\nint mystrtof(int); int strtofx = 1; // no strto" "d here\n",
       nullptr},
      {"tests/exchange/reader_test.cpp", "double d = std::strto" "d(s, nullptr);\n", nullptr},
      // The plant of the review: a reader converting with strtof and its own whole-word
      // check, which would take "0x1p0".
      {"lib/cpprout/exchange/reader.cpp",
       "char* end; const float v = std::strto" "f(t.c_str(), &end);\nif (*end != 0 || !std::isfinite(v)) return false;\n",
       "strtof"},
      {"lib/cpprout/post/result.cpp", "int n = ato" "i(word);\n", "atoi"},
      {"lib/cpprout/post/result.cpp", "if (ss" "canf(line, \"%d %f\", &n, &x) != 2) return;\n", "sscanf"},
      {"app/main.cpp", "const long v = std::sto" "l (text);\n", "stol"},
      {"lib/cpprout/model/m.h", "inline double d(const std::string& s) { return std::sto" "d(s); }\n", "stod"},
      {"lib/platform/p.cpp", "std::from" "_chars(b, e, value);\n", "from_chars"},
      {"lib/cpprout/model/m.cpp", "auto convert = &strto" "ull;\n", "strtoull"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where) + ": " + c.source);
    const auto [status, out] = checkplant(tree, c.where, c.source);
    if (c.named == nullptr) {
      EXPECT_EQ(status, 0) << out;
    } else {
      EXPECT_NE(status, 0);
      EXPECT_NE(out.find("Numbers converted past the number scanner"), std::string::npos) << out;
      EXPECT_NE(out.find(c.where), std::string::npos) << out;
      EXPECT_NE(out.find(std::string(": ") + c.named), std::string::npos) << out;
    }
  }
  fs::remove_all(tree);
}
