// A small FE structure for the result-file tests, and files written into a scratch folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cpprout/post/poststore.h"
#include "cpprout/post/state.h"
#include "post/postfixture.h"
#include "support/facemesh.h"

class ResultFileTest : public PostTest {
 protected:
  std::filesystem::path folder;
  void SetUp() override {
    PostTest::SetUp();
    folder = std::filesystem::temp_directory_path() /
             ("vk_results_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    PostTest::TearDown();
  }
  std::string write(const std::string& name, const std::string& text) {
    const std::string p = (folder / name).string();
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // A plate of nx x ny unit quadrilaterals of code 40 (node IDs 100 + n, element IDs
  // 1000 + e) as the FE structure.
  static StructureContainer& plate(int32_t nx, int32_t ny, int32_t code = 40) {
    using namespace facetest;
    StructureContainer& s = makestruct(2, nx * ny, 24, (nx + 1) * (ny + 1) + 4);
    for (int32_t j = 0; j <= ny; ++j)
      for (int32_t i = 0; i <= nx; ++i) node(s, float(i), float(j), 0);
    auto id = [nx](int32_t i, int32_t j) { return 1 + i + (nx + 1) * j; };
    for (int32_t j = 0; j < ny; ++j)
      for (int32_t i = 0; i < nx; ++i) elem(s, code, {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
    return s;
  }
  // The data set of a load-case ID (fails the test when there is none).
  static const ResultSet& caseof(int32_t id) {
    const int32_t s = findcaseid(id);
    EXPECT_GE(s, 0) << "no data set of load case " << id;
    static const ResultSet none;
    return s >= 0 ? poststore.sets[static_cast<size_t>(s)] : none;
  }
};
