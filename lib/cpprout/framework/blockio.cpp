#include "cpprout/framework/blockio.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cpprout/framework/state.h"

namespace {

constexpr bool kLittle = std::endian::native == std::endian::little;

// Byte order of words of `width` bytes turned in place (only on big-endian hosts).
void swapwords(void* p, size_t n, size_t width) {
  auto* b = static_cast<unsigned char*>(p);
  for (size_t i = 0; i < n; ++i, b += width)
    for (size_t k = 0; k < width / 2; ++k) std::swap(b[k], b[width - 1 - k]);
}

}  // namespace

// --- Reader -------------------------------------------------------------------------------

InputFile::~InputFile() { close(); }

void InputFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = allocated_ = 0;
}

// Opened without blocking, so that a FIFO cannot hold the open itself, and checked before
// anything is read; a regular file then reads as usual.
static std::FILE* openregular(const std::string& name, FileResult& result, struct stat& st) {
  result = FileResult::cannotopen;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    result = FileResult::notregular;
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    ::close(fd);
    return nullptr;
  }
  result = FileResult::ok;
  return file;
}

std::FILE* openregularfile(const std::string& name, FileResult& result) {
  struct stat st {};
  return openregular(name, result, st);
}

bool sparsefile(int64_t size, int64_t allocated) {
  return size > (int64_t{64} << 20) && allocated * 16 < size;
}

int64_t openfilesize(std::FILE* file) {
  struct stat st {};
  return file && ::fstat(fileno(file), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

bool sparsefile(std::FILE* file) {
  struct stat st {};
  return file && ::fstat(fileno(file), &st) == 0 &&
         sparsefile(static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_blocks) * 512);
}

FileResult readwholefile(const std::string& name, std::string& text, int64_t limit) {
  text.clear();
  InputFile f;
  if (const FileResult opened = f.open(name); opened != FileResult::ok) return opened;
  if (f.size() > limit || f.sparse()) return FileResult::toolarge;
  resizefor(text, fillablereserve(AnnouncedCount(f.size()), 1, f.size()));
  if (!text.empty() && std::fread(text.data(), 1, text.size(), f.stream()) != text.size()) {
    text.clear();
    return FileResult::damaged;
  }
  return FileResult::ok;
}

FileResult InputFile::open(const std::string& name) {
  close();
  struct stat st {};
  FileResult result;
  file_ = openregular(name, result, st);
  if (!file_) return result;
  size_ = static_cast<int64_t>(st.st_size);
  allocated_ = static_cast<int64_t>(st.st_blocks) * 512;
  return FileResult::ok;
}

FileResult WordFileReader::open(const std::string& name) {
  pos_ = 0;
  return input_.open(name);
}

FileResult WordFileReader::openheader(const std::string& name, int32_t* header, int32_t* expected,
                                      size_t words) {
  std::copy(header, header + words, expected);
  std::fill(header, header + words, 0);
  if (const FileResult opened = open(name); opened != FileResult::ok) return opened;
  return ints(header, words) ? FileResult::ok : FileResult::damaged;
}

bool WordFileReader::raw(void* p, size_t n) {
  std::FILE* file = input_.stream();
  if (!file) return false;
  if (static_cast<uint64_t>(n) > static_cast<uint64_t>(remaining())) return false;
  if (n == 0) return true;
  if (!p) {
    if (std::fseek(file, static_cast<long>(n), SEEK_CUR) != 0) return false;
  } else if (std::fread(p, 1, n, file) != n) {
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
bool WordFileReader::counts(AnnouncedCount* p, size_t n) {
  for (size_t k = 0; k < n; ++k) {
    int32_t word = 0;
    if (!ints(&word, 1)) return false;
    if (p) p[k] = AnnouncedCount(word);
  }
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

bool hasextension(const std::string& name, const char* ext) {
  const size_t n = std::strlen(ext);
  if (n == 0 || name.size() <= n) return false;
  for (size_t k = 0; k < n; ++k)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - n + k])) !=
        std::tolower(static_cast<unsigned char>(ext[k])))
      return false;
  return true;
}

std::string withextension(const std::string& name, const char* ext) {
  if (hasextension(name, ext)) return name;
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

FileStamp filestamp(const std::string& name) {
  struct stat st {};
  FileStamp s;
  if (::stat(name.c_str(), &st) != 0) return s;
  s.device = static_cast<uint64_t>(st.st_dev);
  s.inode = static_cast<uint64_t>(st.st_ino);
  s.size = static_cast<int64_t>(st.st_size);
  s.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return s;
}
