// Every function of the intersection folder is reachable from the program, none from the
// tests only. The folder is compiled with one section per function and the program is
// linked once more with unused sections dropped (vk_reachprobe, tests/CMakeLists.txt): a
// function (global or file-local, as nm lists it with type T or t) that the library
// defines and the probe lacks is one the program never reaches.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include "support/testpaths.h"

namespace {

std::set<std::string> functions(const std::string& file) {
  std::set<std::string> out;
  const std::string cmd = "nm --defined-only \"" + file + "\" 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    // "<address> <type> <name>"
    char type = 0;
    char name[4000];
    if (std::sscanf(line, "%*s %c %3999s", &type, name) == 2 && (type == 'T' || type == 't')) out.insert(name);
  }
  pclose(p);
  return out;
}

std::string demangled(const std::string& name) {
  FILE* p = popen(("c++filt '" + name + "'").c_str(), "r");
  if (p == nullptr) return name;
  char line[4096];
  std::string out = std::fgets(line, sizeof line, p) ? line : name;
  pclose(p);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(Reachability, EveryIntersectionFunctionIsReachedByTheProgram) {
#if !defined(VORNIKA_REACHPROBE) || !defined(VORNIKA_INTERSECTION_LIB)
  GTEST_SKIP() << "no reachability probe in this build";
#else
  const std::set<std::string> defined = functions(VORNIKA_INTERSECTION_LIB);
  const std::set<std::string> kept = functions(VORNIKA_REACHPROBE);
  if (defined.empty() || kept.empty()) GTEST_SKIP() << "nm is not available";
  // The probe is the program: it holds the library's entry.
  const std::string entry = "_Z6kvl000R18HiddenSurfaceInputR19HiddenSurfaceOutput";
  ASSERT_TRUE(defined.count(entry));
  EXPECT_TRUE(kept.count(entry));
  EXPECT_GT(defined.size(), 300u);
  std::string missing;
  for (const std::string& f : defined)
    if (!kept.count(f)) missing += "\n  " + demangled(f);
  EXPECT_TRUE(missing.empty()) << "defined in lib/cpprout/intersection, not reached by the program:" << missing;
#endif
}

}  // namespace
