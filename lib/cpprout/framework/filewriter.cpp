// The writers of blockio.h: files written beside their targets and put in place whole.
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

// Byte order of words of `width` bytes turned in place (only on big-endian hosts, where the
// writers' templates call it).
[[maybe_unused]] void swapwords(void* p, size_t n, size_t width) {
  auto* b = static_cast<unsigned char*>(p);
  for (size_t i = 0; i < n; ++i, b += width)
    for (size_t k = 0; k < width / 2; ++k) std::swap(b[k], b[width - 1 - k]);
}

}  // namespace

// --- Writer -------------------------------------------------------------------------------

namespace {

// The file a name stands for: the target of a symbolic link (followed link by link, each
// relative to the directory of the link), else the name itself. A chain that does not end
// (a loop) gives ELOOP; a link whose last target does not exist gives kDanglingLinkError:
// a save through either would put a file where the user never meant one.
std::string resolvedtarget(const std::string& name, int& error) {
  error = 0;
  std::string current = name;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (hop > 0 && errno == ENOENT) error = kDanglingLinkError;
      return current;
    }
    if (!S_ISLNK(st.st_mode)) return current;
    std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), buf.data(), buf.size() - 1);
    if (n <= 0) return current;
    std::string link(buf.data(), static_cast<size_t>(n));
    if (link[0] != '/') {
      const size_t slash = current.find_last_of('/');
      if (slash != std::string::npos) link = current.substr(0, slash + 1) + link;
    }
    current = link;
  }
  error = ELOOP;
  return name;
}

// The temporary name beside the target: the target's name with ".part~", or, when that
// would exceed the longest name the directory holds, a short name of this process.
std::string temporaryname(const std::string& target) {
  const size_t slash = target.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
  const long limit = ::pathconf(dir.empty() ? "." : dir.c_str(), _PC_NAME_MAX);
  const size_t maxleaf = limit > 0 ? static_cast<size_t>(limit) : 255;
  if (leaf.size() + 6 <= maxleaf) return target + ".part~";
  static int counter = 0;
  return dir + ".vk" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".part~";
}

}  // namespace

SafeFileWriter::~SafeFileWriter() { abandon(); }

void SafeFileWriter::fail(int error) {
  if (ok_ && error_ == 0) error_ = error != 0 ? error : EIO;
  ok_ = false;
  lastfileerror = error_;
}

void SafeFileWriter::abandon() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(temp_.c_str());
  } else if (finished_) {
    ::unlink(temp_.c_str());
  }
  finished_ = false;
  ok_ = false;
}

// The temporary file is created exclusively and never through a link: a stale file or a
// link of that name is removed (only the entry itself) and the creation tried once more.
// It takes the mode, owner and group of the file it will replace.
bool SafeFileWriter::open(const std::string& name) {
  abandon();
  error_ = 0;
  if (name.empty()) {
    error_ = lastfileerror = ENOENT;
    return false;
  }
  int linkerror = 0;
  name_ = resolvedtarget(name, linkerror);
  if (linkerror != 0) {
    name_ = name;
    error_ = lastfileerror = linkerror;
    return false;
  }
  temp_ = temporaryname(name_);
  int fd = -1;
  for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
    fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || attempt > 0) break;
    struct stat st {};
    if (::lstat(temp_.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) break;
    if (::unlink(temp_.c_str()) != 0) break;
  }
  if (fd < 0) {
    error_ = lastfileerror = errno;
    return false;
  }
  struct stat target {};
  if (::stat(name_.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
    // Root keeps owner and group; a user may keep a group of its own, else it becomes its.
    (void)::fchown(fd, target.st_uid, target.st_gid);
    (void)::fchmod(fd, target.st_mode & 07777);
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    error_ = lastfileerror = errno;
    ::close(fd);
    ::unlink(temp_.c_str());
    return false;
  }
  ok_ = true;
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  return ok_;
}

namespace {

// A block of at least this size goes to the file from the caller's memory, not through the
// stream's buffer (it would only be copied there).
constexpr size_t kDirectBytes = size_t{64} << 10;

}  // namespace

void SafeFileWriter::raw(const void* p, size_t n) {
  if (!ok_ || n == 0) return;
  if (n < kDirectBytes) {
    if (std::fwrite(p, 1, n, file_) != n) fail(errno);
    return;
  }
  if (std::fflush(file_) != 0) return fail(errno);
  const int fd = fileno(file_);
  const auto* b = static_cast<const char*>(p);
  while (n > 0) {
    const ssize_t put = ::write(fd, b, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return fail(put < 0 ? errno : EIO);
    b += put;
    n -= static_cast<size_t>(put);
  }
}

bool SafeFileWriter::finish() {
  if (!file_) return false;
  if (std::ferror(file_)) fail(errno);
  if (std::fflush(file_) != 0) fail(errno);
  if (ok_ && ::fsync(fileno(file_)) != 0) fail(errno);
  if (std::fclose(file_) != 0) fail(errno);
  file_ = nullptr;
  if (!ok_) {
    ::unlink(temp_.c_str());
    return false;
  }
  finished_ = true;
  return true;
}

namespace {

// The new directory entry reaches the disk too.
void syncfolder(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    (void)::fsync(dfd);
    ::close(dfd);
  }
}

bool isregularfile(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool SafeFileWriter::commit() {
  if (!finish()) return false;
  finished_ = false;
  if (std::rename(temp_.c_str(), name_.c_str()) != 0) {
    fail(errno);
    ::unlink(temp_.c_str());
    return false;
  }
  syncfolder(name_);
  return ok_;
}

// Every file is complete beside its target before the first one is put in place. An old
// target is swapped with its new file (the old one then waits under the temporary name),
// so that a later file that cannot be put in place lets every earlier one be swapped back.
// A file system that cannot swap takes a plain rename, which cannot be undone.
int SafeFileWriter::commitall(SafeFileWriter* const* writers, size_t count) {
  int failed = -1;
  for (size_t i = 0; i < count && failed < 0; ++i)
    if (!writers[i]->finish()) failed = static_cast<int>(i);
  if (failed >= 0) {
    for (size_t i = 0; i < count; ++i) writers[i]->abandon();
    lastfileerror = writers[failed]->error();
    return failed;
  }
  enum class Placed { none, swapped, renamed };
  std::vector<Placed> placed(count, Placed::none);
  for (size_t i = 0; i < count && failed < 0; ++i) {
    SafeFileWriter& w = *writers[i];
    if (isregularfile(w.name_) &&
        ::renameat2(AT_FDCWD, w.temp_.c_str(), AT_FDCWD, w.name_.c_str(), RENAME_EXCHANGE) == 0) {
      placed[i] = Placed::swapped;
    } else if (std::rename(w.temp_.c_str(), w.name_.c_str()) == 0) {
      placed[i] = Placed::renamed;
    } else {
      w.fail(errno);
      failed = static_cast<int>(i);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    SafeFileWriter& w = *writers[i];
    if (failed >= 0 && placed[i] == Placed::swapped)
      (void)::renameat2(AT_FDCWD, w.temp_.c_str(), AT_FDCWD, w.name_.c_str(), RENAME_EXCHANGE);
    else if (failed >= 0 && placed[i] == Placed::renamed)
      (void)std::rename(w.name_.c_str(), w.temp_.c_str());
    if (placed[i] != Placed::renamed || failed >= 0) ::unlink(w.temp_.c_str());
    w.finished_ = false;
    if (failed < 0) syncfolder(w.name_);
    else w.ok_ = false;
  }
  if (failed >= 0) lastfileerror = writers[failed]->error();
  return failed;
}

template <typename T>
static void writewords(WordFileWriter& w, const T* p, size_t n) {
  if constexpr (kLittle) {
    w.bytes(p, n * sizeof(T));
  } else {
    std::vector<T> copy(p, p + n);
    swapwords(copy.data(), n, sizeof(T));
    w.bytes(copy.data(), n * sizeof(T));
  }
}

void WordFileWriter::ints(const int32_t* p, size_t n) { writewords(*this, p, n); }
void WordFileWriter::floats(const float* p, size_t n) { writewords(*this, p, n); }
void WordFileWriter::doubles(const double* p, size_t n) { writewords(*this, p, n); }
void SafeFileWriter::bytes(const void* p, size_t n) { raw(p, n); }

void WordFileWriter::zeros(size_t words) {
  static const int32_t none[256] = {};
  while (words > 0) {
    const size_t k = words < 256 ? words : 256;
    raw(none, k * 4);
    words -= k;
  }
}

std::string filefailure(int error) {
  switch (error) {
    case kDanglingLinkError: return "it is a symbolic link to a file that does not exist";
    case ELOOP: return "it is a symbolic link that leads in a circle";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "the disk is full";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the disk is read-only";
    default: return std::strerror(error);
  }
}
