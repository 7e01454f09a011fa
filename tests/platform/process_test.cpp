// Configured commands run without a shell: the file name reaches the command as one
// argument, whatever characters it holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vk_process_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// A name that a shell would split, unquote and expand.
const std::string nastyname = "my pic 'one' \"two\" $(touch PWNED) `touch PWNED2`;x&.ps";

TEST(ProcessSplit, WordsAreSplitLikeAShellWithoutExpansion) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"lpr -P office %s", {"lpr", "-P", "office", "%s"}},
      {"  a\t b  ", {"a", "b"}},
      {"sh -c 'printf %s \"$1\" > out' sh", {"sh", "-c", "printf %s \"$1\" > out", "sh"}},
      {"\"a b\"'c d'e", {"a bc de"}},
      {"x \"\" ''", {"x", "", ""}},
      {"\"q\\\"\\$HOME\\n\"", {"q\"$HOME\\n"}},
      {"a\\ b \\'c", {"a b", "'c"}},
      {"$HOME *.ps ;", {"$HOME", "*.ps", ";"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> words{"stale"};
    std::string error;
    ASSERT_TRUE(platform::splitcommandline(c.line, words, &error)) << error;
    EXPECT_EQ(words, c.words);
  }
  for (const char* bad : {"lpr 'open", "lpr \"open", "a \"b\\\""}) {
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(platform::splitcommandline(bad, words, &error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ProcessSplit, FileReplacesPlaceholderOrIsAppended) {
  struct Case {
    const char* line;
    const char* file;
    std::vector<std::string> argv;
  };
  const Case cases[] = {
      {"lpr %s", "/tmp/a b.ps", {"lpr", "/tmp/a b.ps"}},
      {"lpr %1 -h", "f.ps", {"lpr", "f.ps", "-h"}},
      {"print /d %", "f.ps", {"print", "/d", "f.ps"}},
      {"lpr -P office", "f.ps", {"lpr", "-P", "office", "f.ps"}},
      {"lpr '%s.bak'", "f.ps", {"lpr", "%s.bak", "f.ps"}},
      {"lpr", "-rf", {"lpr", "./-rf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> argv;
    ASSERT_TRUE(platform::configuredcommandargs(c.line, c.file, argv, nullptr));
    EXPECT_EQ(argv, c.argv);
  }
  std::vector<std::string> argv;
  std::string error;
  EXPECT_FALSE(platform::configuredcommandargs("   ", "f.ps", argv, &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(ProcessTest, FileNameWithShellCharactersReachesTheCommandIntact) {
  const fs::path source = dir_ / nastyname;
  std::ofstream(source) << "%!PS-Adobe-3.0\n";
  const fs::path copy = dir_ / "copy.ps";
  const fs::path printed = dir_ / "printed.txt";

  std::string error;
  EXPECT_EQ(platform::runconfiguredcommand("/bin/cp %s '" + copy.string() + "'", source.string(),
                                           &error),
            0)
      << error;
  EXPECT_EQ(readfile(copy), "%!PS-Adobe-3.0\n");

  // Even a command that is a shell gets the name only as its positional argument. It
  // runs in the temporary folder, so that an expanded $(...) would leave its mark there.
  struct CwdGuard {
    fs::path old = fs::current_path();
    ~CwdGuard() { fs::current_path(old); }
  } guard;
  fs::current_path(dir_);
  EXPECT_EQ(platform::runconfiguredcommand(
                "sh -c 'printf %s \"$1\" > \"$0\"' '" + printed.string() + "'", source.string(),
                &error),
            0)
      << error;
  EXPECT_EQ(readfile(printed), source.string());
  EXPECT_FALSE(fs::exists(dir_ / "PWNED"));
  EXPECT_FALSE(fs::exists(dir_ / "PWNED2"));
}

TEST_F(ProcessTest, FailuresAreReported) {
  std::string error;
  EXPECT_EQ(platform::runprocess({"/bin/false"}, &error), 1);
  EXPECT_NE(error.find("status 1"), std::string::npos) << error;

  error.clear();
  EXPECT_EQ(platform::runconfiguredcommand("/bin/cp %s " + (dir_ / "out").string(),
                                           (dir_ / "missing.ps").string(), &error),
            1);
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(dir_ / "out"));

  error.clear();
  EXPECT_EQ(platform::runconfiguredcommand("vk-no-such-command-here %s", "f.ps", &error), -1);
  EXPECT_NE(error.find("cannot run vk-no-such-command-here"), std::string::npos) << error;

  error.clear();
  EXPECT_EQ(platform::runconfiguredcommand("lpr 'unbalanced", "f.ps", &error), -1);
  EXPECT_FALSE(error.empty());

  error.clear();
  EXPECT_EQ(platform::runprocess({}, &error), -1);
  EXPECT_FALSE(error.empty());

  error = "old";
  EXPECT_EQ(platform::runprocess({"/bin/true"}, &error), 0);
}

}  // namespace
