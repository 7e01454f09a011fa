// Files of little-endian 32-bit words: a writer that writes beside the target and renames
// only after every byte reached the disk, and a reader that knows the file size, so that
// every count can be checked against what the file holds before memory is touched.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class WordFileWriter {
 public:
  WordFileWriter() = default;
  WordFileWriter(const WordFileWriter&) = delete;
  WordFileWriter& operator=(const WordFileWriter&) = delete;
  ~WordFileWriter();  // an uncommitted file is removed, the target left as it was
  bool open(const std::string& name);
  void ints(const int32_t* p, size_t n);
  void floats(const float* p, size_t n);
  void doubles(const double* p, size_t n);
  void bytes(const void* p, size_t n);
  void zeros(size_t words);
  // Flushes, closes and renames over the target; false when any step failed.
  bool commit();
  bool good() const { return ok_; }

 private:
  void raw(const void* p, size_t n);
  std::FILE* file_ = nullptr;
  std::string name_, temp_;
  bool ok_ = false;
};

class WordFileReader {
 public:
  WordFileReader() = default;
  WordFileReader(const WordFileReader&) = delete;
  WordFileReader& operator=(const WordFileReader&) = delete;
  ~WordFileReader();
  bool open(const std::string& name);
  // Bytes not yet read.
  int64_t remaining() const { return size_ - pos_; }
  // Each read fails (false, nothing beyond the file read) when the file is shorter; a null
  // destination skips the words.
  bool ints(int32_t* p, size_t n);
  bool floats(float* p, size_t n);
  bool doubles(double* p, size_t n);
  bool bytes(void* p, size_t n);

 private:
  bool raw(void* p, size_t n);
  std::FILE* file_ = nullptr;
  int64_t size_ = 0;
  int64_t pos_ = 0;
};

// The extension rule of the project files: a tail of at most four characters after the
// last "." of the file name (not of a directory) is cut, then ext is appended.
std::string withextension(const std::string& name, const char* ext);
bool fileexists(const std::string& name);
