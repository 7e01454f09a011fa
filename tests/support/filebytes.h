// Byte-level helpers of the binary file tests: little-endian words as the files store
// them, damaged copies of a file image, and a scratch folder for the files a fixture writes
// (whole files in and out: files.h).
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

// Overwrites one word of a file image; a fixture that points past the end fails the test.
inline void setword(std::vector<char>& b, size_t word, int32_t v) {
  ASSERT_LE(4 * word + 4, b.size());
  const uint32_t u = static_cast<uint32_t>(v);
  for (size_t k = 0; k < 4; ++k) b.at(4 * word + k) = static_cast<char>((u >> (8 * k)) & 0xff);
}
inline void putword(std::vector<char>& b, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((u >> (8 * k)) & 0xff));
}
inline void putfloat(std::vector<char>& b, float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  putword(b, v);
}
inline int32_t wordat(const std::vector<char>& b, size_t word) {
  uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= static_cast<uint32_t>(static_cast<unsigned char>(b[4 * word + k])) << (8 * k);
  return static_cast<int32_t>(u);
}

// Damaged copies of a good file image for the refusal tests: the image cut at every word
// boundary, then one copy with a single word changed for every patch.
class DamagedFiles {
 public:
  explicit DamagedFiles(const std::vector<char>& image) : good(image) {
    for (size_t cut = 0; cut + 4 <= good.size(); cut += 4)
      corpus.emplace_back("cut " + std::to_string(cut), std::vector<char>(good.begin(), good.begin() + cut));
  }
  void patch(const std::string& what, size_t word, int32_t v) {
    std::vector<char> b = good;
    setword(b, word, v);
    corpus.emplace_back(what, b);
  }

  std::vector<std::pair<std::string, std::vector<char>>> corpus;

 private:
  std::vector<char> good;
};

// A folder under the test temp directory, named per process so that parallel test runs
// never share files; fixtures make it in SetUp and remove it in TearDown.
class ScratchFolder {
 protected:
  void makefolder(const std::string& name) {
    dir = std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void removefolder() { std::filesystem::remove_all(dir); }
  std::string path(const std::string& leaf) const { return (dir / leaf).string(); }

  std::filesystem::path dir;
};
