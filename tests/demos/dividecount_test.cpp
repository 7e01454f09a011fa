// "Divide bounding curve" with a count from a journal line: a count below 0, one that would
// put a boundary curve's nodes closer than the surface's coincidence tolerance (1,000,000 ran
// for about an hour and gave no more nodes than a few hundred) and the largest int are refused
// naming the field and the largest count the curves take, and change nothing; that largest
// count divides the curves into nodes no two of which coincide.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/store.h"
#include "cpprout/vdafs/vdfile.h"
#include "support/appfixture.h"
#include "support/demohelpers.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

class DivideCount : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    for (const auto& f : fs::directory_iterator(std::string(VORNIKA_TEST_DATA) + "/vdafs/divide_count"))
      fs::copy_file(f.path(), scratch + "/" + f.path().filename().string(), fs::copy_options::overwrite_existing);
  }
  // The case's demo with its count of intermediate nodes; the exit status.
  int divide(const std::string& count) {
    std::string lines = readfile(scratch + "/run.dem");
    lines = std::regex_replace(lines, std::regex(" 0 1000000 1 0 "), " 0 " + count + " 1 0 ");
    std::ofstream(scratch + "/count.dem", std::ios::binary) << lines;
    fs::remove(scratch + "/o.vd");
    return playheadless(scratch, "count.dem");
  }
  std::string errors() { return readfile(scratch + "/err.txt"); }
  // The node parameters of every SURF of the saved store (the divided one: surf); the
  // store must have been saved, refused or not.
  std::vector<std::pair<float, float>> nodes(const VdaSurf** surf = nullptr) {
    std::vector<std::pair<float, float>> out;
    EXPECT_EQ(loadvda((scratch + "/o.vd").c_str()), FileResult::ok);
    for (int32_t e = 1; e <= vdastore.count; ++e)
      if (const VdaSurf* s = vdastore.table[static_cast<size_t>(e)].as<VdaSurf>()) {
        for (int32_t k = 1; k <= s->nodecount; ++k) out.emplace_back(s->nodes[static_cast<size_t>(k)].u, s->nodes[static_cast<size_t>(k)].v);
        if (surf != nullptr && s->nodecount > 0) *surf = s;
      }
    return out;
  }
};

TEST_F(DivideCount, CountsTheCurvesCannotTakeAreRefused) {
  // The case as it came: refused at once, naming the field and the largest count.
  EXPECT_EQ(playheadless(scratch, "run.dem"), 1);
  std::smatch m;
  const std::string said = errors();
  ASSERT_TRUE(std::regex_search(said, m, std::regex("# intermediate nodes: 1000000 .* take at most ([0-9]+)"))) << said;
  const int most = std::stoi(m[1]);
  ASSERT_GT(most, 10);
  // Nothing was divided: the store as with no division at all.
  const auto none = nodes();
  EXPECT_TRUE(none.empty());
  for (const std::string& count : std::vector<std::string>{"-5", "2147483647", std::to_string(most + 1)}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(divide(count), 1);
    EXPECT_NE(errors().find("# intermediate nodes: " + count), std::string::npos) << errors();
    EXPECT_EQ(nodes(), none);
  }
  // The largest count is taken, and no two of its nodes coincide (a 300th of the ranges).
  EXPECT_EQ(divide(std::to_string(most)), 0) << errors();
  const VdaSurf* surf = nullptr;
  const auto at = nodes(&surf);
  ASSERT_NE(surf, nullptr);
  ASSERT_GT(at.size(), static_cast<size_t>(most));
  const double du = std::fabs(surf->ubreaks.back() - surf->ubreaks.front()) / 300.0;
  const double dv = std::fabs(surf->vbreaks.back() - surf->vbreaks.front()) / 300.0;
  for (size_t i = 0; i < at.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      ASSERT_FALSE(std::fabs(at[i].first - at[j].first) <= du && std::fabs(at[i].second - at[j].second) <= dv)
          << i << " and " << j << " coincide";
  // A count of 0 puts nodes at the ends of the curves' segments.
  EXPECT_EQ(divide("0"), 0) << errors();
  const auto ends = nodes();
  EXPECT_FALSE(ends.empty());
}

TEST_F(DivideCount, NodesBetweenTwoNodesTakeNoMoreThanAnyPairHolds) {
  // The segment ends, then nodes between the first two of them (the count in the line).
  auto between = [&](const std::string& count) {
    std::string lines = readfile(scratch + "/run.dem");
    lines = std::regex_replace(lines, std::regex(" 0 1000000 1 0 "), " 0 0 1 0 ");
    const std::string pair = "#VDAFS 762 _1 8  _2 2 _3 2 " + count + " 1 0 _7\n 1 2\n";
    lines = std::regex_replace(lines, std::regex("#VDAFS 760 _1 3"), pair + "#VDAFS 760 _1 3");
    std::ofstream(scratch + "/between.dem", std::ios::binary) << lines;
    fs::remove(scratch + "/o.vd");
    return playheadless(scratch, "between.dem");
  };
  ASSERT_EQ(divide("0"), 0) << errors();
  const auto ends = nodes();
  ASSERT_GE(ends.size(), 2u);
  // The largest int (whose m + 1 overflowed and whose nodes filled memory) and the first
  // count beyond the one named are refused, naming the field; the mesh stays the ends'.
  EXPECT_EQ(between("2147483647"), 1);
  std::smatch m;
  const std::string said = errors();
  ASSERT_TRUE(std::regex_search(said, m, std::regex("# intermediate nodes: 2147483647 .* take[s]? at most ([0-9]+)"))) << said;
  const int most = std::stoi(m[1]);
  EXPECT_EQ(nodes(), ends);
  EXPECT_EQ(between(std::to_string(most + 1)), 1);
  EXPECT_EQ(nodes(), ends);
  // Between the corners of the parameter ranges that many nodes would still stay apart,
  // one more would not (a 300th of each range is the coincidence tolerance).
  const VdaSurf* surf = nullptr;
  (void)nodes(&surf);
  ASSERT_NE(surf, nullptr);
  for (const int count : {most, most + 1}) {
    const double su = std::fabs(surf->ubreaks.back() - surf->ubreaks.front()) / (count + 1);
    const double sv = std::fabs(surf->vbreaks.back() - surf->vbreaks.front()) / (count + 1);
    const double tu = std::fabs(surf->ubreaks.back() - surf->ubreaks.front()) / 300.0;
    const double tv = std::fabs(surf->vbreaks.back() - surf->vbreaks.front()) / 300.0;
    EXPECT_EQ(su > tu * (1 + 1e-6) || sv > tv * (1 + 1e-6), count == most) << count;
  }
  // A count the pair takes adds that many nodes on the line between the two.
  ASSERT_EQ(between("3"), 0) << errors();
  const auto after = nodes();
  ASSERT_EQ(after.size(), ends.size() + 3);
  for (size_t k = ends.size(); k < after.size(); ++k) {
    const double t = static_cast<double>(k - ends.size() + 1) / 4.0;
    EXPECT_NEAR(after[k].first, ends[0].first + t * (ends[1].first - ends[0].first), 1e-5);
    EXPECT_NEAR(after[k].second, ends[0].second + t * (ends[1].second - ends[0].second), 1e-5);
  }
}

}  // namespace
