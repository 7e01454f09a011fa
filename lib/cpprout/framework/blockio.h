// The file layer every writer and reader of the program goes through.
// - SafeFileWriter writes beside the target and puts the new file in place only after
//   every byte reached the disk: on any failure (a full disk, no permission) the old target
//   stays as it was and no temporary file is left. A target that is a symbolic link is
//   written where the link points (the link stays); a link that leads in a circle or to
//   nothing is refused. Files that belong together are put in place together or not at
//   all (commitall). The new file keeps the old one's mode
//   and, where the user may give them, its owner and group. A target with further hard
//   links is replaced by a file of its own (the other names keep the old contents).
// - InputFile opens only regular files: a directory, FIFO, socket or device (also behind
//   a link) is refused before a byte is read, and the size the file had when it was opened
//   bounds what a reader takes from it.
// - WordFileWriter and WordFileReader add little-endian 32-bit words, so that every count
//   can be checked against what the file holds before memory is touched.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cpprout/framework/fileresult.h"
#include "cpprout/framework/sizerule.h"

class SafeFileWriter {
 public:
  SafeFileWriter() = default;
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;
  ~SafeFileWriter();  // an uncommitted file is removed, the target left as it was
  bool open(const std::string& name);
  // The temporary file for writers of text (fprintf); null when not open. A failed write is
  // seen by commit.
  std::FILE* stream() const { return file_; }
  void bytes(const void* p, size_t n);
  // Flushes, syncs, closes and renames over the target; false when any step or any write
  // before failed (the target is then unchanged and the temporary file gone).
  bool commit();
  // commit for files that belong together: each is written whole beside its target before
  // any is put in place, and a file that cannot be put in place takes the ones before it
  // back. -1 when all are in place; otherwise the index of the first that failed (its
  // error() says why), every target unchanged and no temporary file left.
  static int commitall(SafeFileWriter* const* writers, size_t count);
  // Drops what was written; the target stays as it was.
  void abandon();
  bool good() const { return ok_; }
  // errno of the first step that failed (0 while none did); also kept in lastfileerror
  // (framework state) for the command that reports it.
  int error() const { return error_; }
  // The file the data goes to (the target of a link), once open was called.
  const std::string& target() const { return name_; }

 protected:
  void raw(const void* p, size_t n);
  void fail(int error);

 private:
  // Flushes, syncs and closes the temporary file, which stays beside the target.
  bool finish();
  std::FILE* file_ = nullptr;
  std::string name_, temp_;
  bool finished_ = false;  // closed whole, not yet in place
  bool ok_ = false;
  int error_ = 0;
};

class WordFileWriter : public SafeFileWriter {
 public:
  void ints(const int32_t* p, size_t n);
  void floats(const float* p, size_t n);
  void doubles(const double* p, size_t n);
  void zeros(size_t words);
};

// The error of a save target that is a symbolic link to nothing (no errno names it).
inline constexpr int kDanglingLinkError = -1000;

// What went wrong with a file, for messages: "the disk is full", "permission denied", a
// link that leads in a circle or to nothing, or the system's own text of the error.
std::string filefailure(int error);

// The stream of a regular file for reading (the caller closes it), or null with result
// cannotopen or notregular; as InputFile::open, nothing of another kind of file is read.
std::FILE* openregularfile(const std::string& name, FileResult& result);

// The size of the file of an open stream, -1 when it cannot be told.
int64_t openfilesize(std::FILE* file);

// A large file with holes: over 64 MB that take less than a sixteenth of it on the disk.
// Its length and its counts ask for time and memory that no file another program wrote
// needs, so readers refuse it.
bool sparsefile(int64_t size, int64_t allocated);
// Whether the file of an open stream is such a file.
bool sparsefile(std::FILE* file);

// The whole of a regular file into text: ok; cannotopen; notregular; toolarge, nothing
// read, when it holds more than limit bytes or is sparse; damaged when it cannot be read
// whole. text is empty unless the answer is ok.
FileResult readwholefile(const std::string& name, std::string& text, int64_t limit);

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();
  // ok; cannotopen (missing, unreadable); notregular (not a regular file, nothing read).
  FileResult open(const std::string& name);
  std::FILE* stream() const { return file_; }
  // Bytes the file held when it was opened, and bytes it takes on the disk (smaller for a
  // file with holes).
  int64_t size() const { return size_; }
  int64_t allocated() const { return allocated_; }
  bool sparse() const { return sparsefile(size_, allocated_); }
  void close();

 private:
  std::FILE* file_ = nullptr;
  int64_t size_ = 0;
  int64_t allocated_ = 0;
};

class WordFileReader {
 public:
  WordFileReader() = default;
  WordFileReader(const WordFileReader&) = delete;
  WordFileReader& operator=(const WordFileReader&) = delete;
  // As InputFile::open: ok, cannotopen or notregular.
  FileResult open(const std::string& name);
  // Bytes not yet read.
  int64_t remaining() const { return input_.size() - pos_; }
  // Bytes the file takes on the disk (see InputFile).
  int64_t allocated() const { return input_.allocated(); }
  // A large file with holes (sparsefile): its counts ask for memory that no file the
  // program saved needs, so readers refuse it.
  bool sparse() const { return input_.sparse(); }
  // Where the next read starts (bytes from the file's start), and the open file (null
  // before open): a reader may take a block later from the same file by its position.
  int64_t position() const { return pos_; }
  std::FILE* stream() const { return input_.stream(); }
  // Each read fails (false, nothing beyond the file read) when the file is shorter; a null
  // destination skips the words.
  bool ints(int32_t* p, size_t n);
  // Words that announce how many things follow: counts as the file gives them, which become
  // room only through the size rule (sizerule.h).
  bool counts(AnnouncedCount* p, size_t n);
  bool floats(float* p, size_t n);
  bool doubles(double* p, size_t n);
  bool bytes(void* p, size_t n);
  // Opens name and reads its header of `words` words into header; what header held before
  // (the header the caller expects to find) goes to expected. header is zero where it was
  // not read. ok, what open gives, or damaged for a file shorter than its header.
  FileResult openheader(const std::string& name, int32_t* header, int32_t* expected, size_t words);

 private:
  bool raw(void* p, size_t n);
  InputFile input_;
  int64_t pos_ = 0;
};

// The extension rule of the project files: a tail of at most four characters after the
// last "." of the file name (not of a directory) is cut, then ext is appended. A name that
// already ends in ext in other letter case ("DECK.DAT" for ".dat") keeps its own spelling.
std::string withextension(const std::string& name, const char* ext);
// Whether the name ends in ext, letter case aside.
bool hasextension(const std::string& name, const char* ext);
bool fileexists(const std::string& name);

// What tells one state of a file on the disk from another: the file (device and inode, so
// that another name of the same file, a link or a rename, is the same file), its size and
// the time of its last write. A file that is written again, or replaced, gets another
// stamp; a missing file has size -1.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = -1;
  int64_t modified = 0;  // nanoseconds
  bool operator==(const FileStamp&) const = default;
};
FileStamp filestamp(const std::string& name);
