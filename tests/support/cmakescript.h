// Runs the build's check scripts (cmake/<name>) and other commands from the tests: the
// exit status and what the command printed (standard output and error).
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include "support/testpaths.h"

inline std::pair<int, std::string> runcaptured(const std::string& command) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return {-1, out};
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A CMake script run on a planted source tree.
inline std::pair<int, std::string> runcmakescript(const char* script, const std::filesystem::path& tree) {
  return runcaptured(std::string("\"") + VORNIKA_CMAKE + "\" -DSRC=\"" + tree.string() + "\" -P \"" +
                     VORNIKA_SOURCE_DIR + "/cmake/" + script + "\"");
}
