// Runs one of the build's check scripts (cmake/<name>) on a planted source tree: its exit
// status and what it printed.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

inline std::pair<int, std::string> runcmakescript(const char* script, const std::filesystem::path& tree) {
  const std::string cmd = std::string("\"") + VORNIKA_CMAKE + "\" -DSRC=\"" + tree.string() + "\" -P \"" +
                          VORNIKA_SOURCE_DIR + "/cmake/" + script + "\" 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, out};
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
