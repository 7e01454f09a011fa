// Properties over generated inputs (RapidCheck), bounded for CI.
//
//   property::Generator<Model> decks() {
//     return property::edged(models(kMaxElementId, -30, 9),
//                            {{"a scale of 1e-30", [](const Model& m) { return m.scale < 1e-29; }},
//                             {"an element ID at the largest", ...}});
//   }
//   VORNIKA_PROPERTY(Suite, Name, 60, decks(), (const Model& model)) { RC_ASSERT(...); }
//
// is a GoogleTest test that checks the property over at most 60 models the generator makes
// (the bound a CI run can afford; VORNIKA_PROPERTY_CASES=N in the environment runs N cases
// instead, for a longer search by hand). Under CI the seed is pinned per property
// (pinnedseed below), by hand it is drawn anew. Every run prints its seed; RC_PARAMS="seed=..."
// runs the same cases again. A failure prints the shrunk case and the reproduce string
// (RC_PARAMS="reproduce=...") that runs that case alone: keep the shrunk case as a fixture
// beside the property, as a plain test of its own, so that the case is tried on every run
// whatever the seed. The body may draw more values (*gen) where they depend on the first.
//
// The edges: every property states the edges its generator must reach (the scales, the
// degenerate elements, the ID limits, the ends of the types it is about), each a name and
// whether a value lies on it, stated apart from the generator's own parameters. Before its
// cases run, the property draws a sample of its generator (kEdgeDraws values over every
// size) and fails naming each edge that no value of the sample reached: a generator
// narrowed by a careless change (scales cut to 1e-3..1e3, a kind of element left out) is
// noticed, though every case it still makes passes. A property without edges fails too.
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
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

// An integer from low to high, both included, drawn evenly at every size. rc::gen::inRange
// narrows its range at small sizes and gives the top of it only at the largest size, which a
// run of 40 cases draws once: a generator whose edge lies at the top of a range draws it
// here.
template <typename T>
rc::Gen<T> between(T low, T high) {
  return rc::gen::resize(rc::kNominalSize, rc::gen::inRange<T>(low, high + 1));
}

// An edge a generator must reach: what it is called and whether a value lies on it.
template <typename T>
struct Edge {
  std::string name;
  std::function<bool(const T&)> on;
};

// The generator of a property with the edges it must reach.
template <typename T>
struct Generator {
  rc::Gen<T> gen;
  std::vector<Edge<T>> edges;
};

template <typename T>
Generator<T> edged(rc::Gen<T> gen, std::vector<Edge<T>> edges) {
  return {std::move(gen), std::move(edges)};
}

// The values drawn to see the edges reached: enough that an edge a generator reaches once in
// a hundred draws is missed by chance about once in 20,000 runs.
inline constexpr int kEdgeDraws = 1000;

// The names of the edges that none of draws values of the generator reached (sizes from 0
// to the largest a run uses, in turn); the drawing stops once every edge is reached. A
// value the generator gives up on (a suchThat that found none) counts as no draw.
template <typename T>
std::vector<std::string> unreached(const Generator<T>& g, int draws, uint64_t seed) {
  const int maxsize = rc::detail::configuration().testParams.maxSize;
  std::vector<bool> reached(g.edges.size(), false);
  size_t left = g.edges.size();
  rc::Random random(seed);
  for (int i = 0; i < draws && left > 0; ++i) {
    try {
      const T value = g.gen(random.split(), i % (maxsize + 1)).value();
      for (size_t k = 0; k < g.edges.size(); ++k)
        if (!reached[k] && g.edges[k].on(value)) reached[k] = true, --left;
    } catch (const rc::GenerationFailure&) {
    }
  }
  std::vector<std::string> out;
  for (size_t k = 0; k < g.edges.size(); ++k)
    if (!reached[k]) out.push_back(g.edges[k].name);
  return out;
}

// Checks the property body over values of the generator, after its edges.
template <typename T, typename Body>
void check(const Generator<T>& g, Body&& body, int bound) {
  using namespace rc::detail;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  TestMetadata metadata;
  metadata.id = std::string(info->test_suite_name()) + "/" + info->name();
  metadata.description = info->name();
  const Configuration& config = configuration();
  TestParams params = config.testParams;
  params.maxSuccess = cases(bound);
  params.seed = pinnedseed(metadata.id, params.seed);
  // The edges, from a sample of their own (pinned under CI as the cases are).
  const uint64_t edgeseed = pinnedseed(metadata.id + "/edges", (uint64_t{std::random_device{}()} << 32) ^ params.seed);
  if (g.edges.empty()) {
    ADD_FAILURE() << metadata.id << ": the property states no edges its generator must reach";
  } else {
    const std::vector<std::string> missed = unreached(g, kEdgeDraws, edgeseed);
    std::string names;
    for (const std::string& name : missed) names += "\n  " + name;
    if (!missed.empty())
      ADD_FAILURE() << metadata.id << ": " << kEdgeDraws << " values of the generator (edge seed " << edgeseed
                    << ") never reached the edges" << names;
  }
  std::printf("property %s: seed=%llu cases=%d (RC_PARAMS=\"seed=%llu\" runs them again)\n", metadata.id.c_str(),
              static_cast<unsigned long long>(params.seed), params.maxSuccess,
              static_cast<unsigned long long>(params.seed));
  std::fflush(stdout);
  // The library's own listener and the reproduce strings of RC_PARAMS go with these params.
  const auto result = checkTestable(
      [&] {
        const T value = *g.gen;
        body(value);
      },
      metadata, params);
  if (!result.template is<SuccessResult>()) {
    std::ostringstream text;
    printResultMessage(result, text);
    FAIL() << text.str() << "\nseed=" << params.seed
           << "; keep the shrunk case above as a fixture test beside the property";
  }
}

}  // namespace property

// A property test: Generated is the property's Generator (with its edges), ArgList the
// parenthesised parameter its body takes a generated value by.
#define VORNIKA_PROPERTY(Suite, Name, Bound, Generated, ArgList)                                 \
  void vornikaProperty_##Suite##_##Name ArgList;                                                \
  TEST(Suite, Name) { ::property::check(Generated, &vornikaProperty_##Suite##_##Name, Bound); } \
  void vornikaProperty_##Suite##_##Name ArgList
