#include "cpprout/framework/blockio.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr bool kLittle = std::endian::native == std::endian::little;

// Byte order of words of `width` bytes turned in place (only on big-endian hosts).
void swapwords(void* p, size_t n, size_t width) {
  auto* b = static_cast<unsigned char*>(p);
  for (size_t i = 0; i < n; ++i, b += width)
    for (size_t k = 0; k < width / 2; ++k) std::swap(b[k], b[width - 1 - k]);
}

}  // namespace

// --- Writer -------------------------------------------------------------------------------

WordFileWriter::~WordFileWriter() {
  if (file_) {
    std::fclose(file_);
    ::unlink(temp_.c_str());
  }
}

// The temporary file is created exclusively and never through a link: a stale file or a
// link of that name is removed (only the entry itself) and the creation tried once more.
// It takes the permissions of the file it will replace.
bool WordFileWriter::open(const std::string& name) {
  name_ = name;
  temp_ = name + ".part~";
  ok_ = false;
  if (name.empty()) return false;
  int fd = -1;
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt > 0) break;
    struct stat st {};
    if (::lstat(temp_.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) break;
    if (::unlink(temp_.c_str()) != 0) break;
  }
  if (fd < 0) return false;
  struct stat target {};
  if (::stat(name.c_str(), &target) == 0 && S_ISREG(target.st_mode))
    (void)::fchmod(fd, target.st_mode & 07777);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    ::unlink(temp_.c_str());
    return false;
  }
  ok_ = true;
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  return ok_;
}

void WordFileWriter::raw(const void* p, size_t n) {
  if (!ok_ || n == 0) return;
  if (std::fwrite(p, 1, n, file_) != n) ok_ = false;
}

template <typename T>
static void writewords(WordFileWriter& w, const T* p, size_t n, void (WordFileWriter::*out)(const void*, size_t)) {
  if constexpr (kLittle) {
    (w.*out)(p, n * sizeof(T));
  } else {
    std::vector<T> copy(p, p + n);
    swapwords(copy.data(), n, sizeof(T));
    (w.*out)(copy.data(), n * sizeof(T));
  }
}

void WordFileWriter::ints(const int32_t* p, size_t n) { writewords(*this, p, n, &WordFileWriter::raw); }
void WordFileWriter::floats(const float* p, size_t n) { writewords(*this, p, n, &WordFileWriter::raw); }
void WordFileWriter::doubles(const double* p, size_t n) { writewords(*this, p, n, &WordFileWriter::raw); }
void WordFileWriter::bytes(const void* p, size_t n) { raw(p, n); }

void WordFileWriter::zeros(size_t words) {
  static const int32_t none[256] = {};
  while (words > 0) {
    const size_t k = words < 256 ? words : 256;
    raw(none, k * 4);
    words -= k;
  }
}

bool WordFileWriter::commit() {
  if (!file_) return false;
  if (std::fflush(file_) != 0) ok_ = false;
  if (ok_ && ::fsync(fileno(file_)) != 0) ok_ = false;
  if (std::fclose(file_) != 0) ok_ = false;
  file_ = nullptr;
  if (ok_ && std::rename(temp_.c_str(), name_.c_str()) != 0) ok_ = false;
  if (!ok_) {
    ::unlink(temp_.c_str());
    return false;
  }
  // The new directory entry reaches the disk too.
  const size_t slash = name_.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : name_.substr(0, slash + 1);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
  return ok_;
}

// --- Reader -------------------------------------------------------------------------------

WordFileReader::~WordFileReader() {
  if (file_) std::fclose(file_);
}

bool WordFileReader::open(const std::string& name) {
  file_ = std::fopen(name.c_str(), "rb");
  if (!file_) return false;
  struct stat st {};
  if (::fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  size_ = static_cast<int64_t>(st.st_size);
  pos_ = 0;
  return true;
}

bool WordFileReader::raw(void* p, size_t n) {
  if (!file_) return false;
  if (static_cast<uint64_t>(n) > static_cast<uint64_t>(remaining())) return false;
  if (n == 0) return true;
  if (!p) {
    if (std::fseek(file_, static_cast<long>(n), SEEK_CUR) != 0) return false;
  } else if (std::fread(p, 1, n, file_) != n) {
    return false;
  }
  pos_ += static_cast<int64_t>(n);
  return true;
}

bool WordFileReader::ints(int32_t* p, size_t n) {
  if (!raw(p, n * 4)) return false;
  if (!kLittle && p) swapwords(p, n, 4);
  return true;
}
bool WordFileReader::floats(float* p, size_t n) {
  if (!raw(p, n * 4)) return false;
  if (!kLittle && p) swapwords(p, n, 4);
  return true;
}
bool WordFileReader::doubles(double* p, size_t n) {
  if (!raw(p, n * 8)) return false;
  if (!kLittle && p) swapwords(p, n, 8);
  return true;
}
bool WordFileReader::bytes(void* p, size_t n) { return raw(p, n); }

// --- Names --------------------------------------------------------------------------------

std::string withextension(const std::string& name, const char* ext) {
  std::string base = name;
  const size_t slash = base.find_last_of("/\\");
  const size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
      base.size() - dot <= 4)
    base.erase(dot);
  return base + ext;
}

bool fileexists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}
