// Properties over generated inputs (RapidCheck), bounded for CI.
//
//   VORNIKA_PROPERTY(Suite, Name, 60, (const SomeModel& model)) { RC_ASSERT(...); }
//
// is a GoogleTest test that checks the property over at most 60 generated cases (the bound a
// CI run can afford; VORNIKA_PROPERTY_CASES=N in the environment runs N cases instead, for a
// longer search by hand). Under CI the seed is pinned per property (pinnedseed below), by
// hand it is drawn anew. Every run prints its seed; RC_PARAMS="seed=..." runs the same cases
// again. A failure prints the shrunk case and the reproduce string (RC_PARAMS="reproduce=...")
// that runs that case alone: keep the shrunk case as a fixture beside the property, as a
// plain test of its own, so that the case is tried on every run whatever the seed.
//
// The answer a property compares with is computed in the test (a round trip through the
// program's own writer and reader, geometry, a ray caster, a parser of the written file),
// never another output of the program.
#pragma once
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace property {

// The number of cases of one run: the property's bound, or VORNIKA_PROPERTY_CASES.
inline int cases(int bound) {
  if (const char* text = std::getenv("VORNIKA_PROPERTY_CASES")) {
    const int n = std::atoi(text);  // a test-only setting, read by hand
    if (n > 0) return n;
  }
  return bound;
}

// The seed of a run. CI (VORNIKA_CI set) tries the same cases on every run, a seed of its
// own per property, so that a red run is the change's and not the draw's; runs by hand
// draw new seeds and search further. RC_PARAMS with a seed or a reproduce string wins.
inline uint64_t pinnedseed(const std::string& id, uint64_t drawn) {
  const char* ci = std::getenv("VORNIKA_CI");
  const char* given = std::getenv("RC_PARAMS");
  if (ci == nullptr || *ci == 0) return drawn;
  if (given != nullptr && (std::strstr(given, "seed=") || std::strstr(given, "reproduce="))) return drawn;
  uint64_t h = 1469598103934665603ull;  // FNV-1a of the property's name
  for (const unsigned char c : id) h = (h ^ c) * 1099511628211ull;
  return h;
}

template <typename Testable>
void check(Testable&& testable, int bound) {
  using namespace rc::detail;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  TestMetadata metadata;
  metadata.id = std::string(info->test_suite_name()) + "/" + info->name();
  metadata.description = info->name();
  const Configuration& config = configuration();
  TestParams params = config.testParams;
  params.maxSuccess = cases(bound);
  params.seed = pinnedseed(metadata.id, params.seed);
  std::printf("property %s: seed=%llu cases=%d (RC_PARAMS=\"seed=%llu\" runs them again)\n", metadata.id.c_str(),
              static_cast<unsigned long long>(params.seed), params.maxSuccess,
              static_cast<unsigned long long>(params.seed));
  std::fflush(stdout);
  // The library's own listener and the reproduce strings of RC_PARAMS go with these params.
  const auto result = checkTestable(std::forward<Testable>(testable), metadata, params);
  if (!result.template is<SuccessResult>()) {
    std::ostringstream text;
    printResultMessage(result, text);
    FAIL() << text.str() << "\nseed=" << params.seed
           << "; keep the shrunk case above as a fixture test beside the property";
  }
}

}  // namespace property

#define VORNIKA_PROPERTY(Suite, Name, Bound, ArgList)                               \
  void vornikaProperty_##Suite##_##Name ArgList;                                    \
  TEST(Suite, Name) { ::property::check(&vornikaProperty_##Suite##_##Name, Bound); } \
  void vornikaProperty_##Suite##_##Name ArgList
