// The readers take a file name: each fuzz input is written to a file first. The file lies
// in memory (/dev/shm) where there is one, since a file on disk would spend most of each run
// in the file system; one name per process and extension, rewritten for every input.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace filefuzz {

// The files written, removed when the process ends.
inline std::set<std::string>& inputfiles() {
  static std::set<std::string> names;
  return names;
}

inline std::string writeinput(const uint8_t* data, size_t size, const char* ext) {
  static const std::string folder = ::access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm" : "/tmp";
  const std::string name = folder + "/vk_filefuzz_" + std::to_string(::getpid()) + ext;
  if (inputfiles().empty())
    std::atexit([] {
      for (const std::string& n : inputfiles()) std::remove(n.c_str());
    });
  inputfiles().insert(name);
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return std::string();
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  return name;
}

}  // namespace filefuzz
