// Which file holds which state of the project data: the one bookkeeping behind "saved".
//
// Each kind of project data (1 macro structure, 2 FE structure, 3 subdivision data of the
// macro structure, 4 loads) has a content value: a 64-bit hash of what its file stores, taken
// from memory (structcontent here; the loads' in loads/loadfile.h). Every write of a project
// file and every read that puts a whole file into memory notes the file, the content value
// it holds and the file's stamp on the disk (blockio.h). A file holds the data in memory when
// a note of that file (by its stamp: another name of the same file counts, and a file written
// since by anyone does not) carries the content value memory has now. So the data are saved
// whenever some file holds them, whatever name they were saved under, and a change that is
// undone is saved again; no command has to remember to clear a flag. Only the writers and
// readers of the project files note a file: a note takes a FileHolds, which they alone make
// once their write or read is done, so that no command can call data saved that it did not
// write.
//
// The content covers what a reader takes back from the file: for a structure its nodes (IDs
// and coordinates), its element rows without their trailing empty words, each element's
// layer and colour, and the layers of its own range (macro files give the macro layers below
// 100, FE files the layers from 100); the coordinate systems, which every structure file
// carries and a read merges into the one table of the program, are not part of it. For the
// subdivision data: the records of the macro elements and the reference points.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/fileresult.h"

// A 64-bit value of a sequence of 32-bit words that tells one content from another (not a
// secret, not kept anywhere: the same program computes and compares it). Words go in pairs
// to four lanes in turn, so that the multiplications of neighbouring pairs overlap; each
// step of a lane is one to one in its state, so a single changed word always changes the
// value, and other changes do so but by a chance of about 2^-64.
class ContentHash {
 public:
  void word(uint32_t w) {
    if (half_) {
      mix(pending_ | static_cast<uint64_t>(w) << 32);
      half_ = false;
    } else {
      pending_ = w;
      half_ = true;
    }
  }
  void ints(const int32_t* p, size_t n) { words(p, n); }
  void floats(const float* p, size_t n) { words(p, n); }
  void doubles(const double* p, size_t n) { words(p, 2 * n); }
  void bytes(const char* p, size_t n);
  uint64_t value() const;

 private:
  // n 32-bit words from p (the bit patterns of ints or floats), as word() takes them.
  void words(const void* p, size_t n);
  void mix(uint64_t v) {
    uint64_t& h = lanes_[count_++ & 3];
    h = (h ^ v) * 0x9e3779b97f4a7c15ull;
  }
  uint64_t lanes_[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull, 0x2325cbf29ce48422ull};
  uint64_t count_ = 0;
  uint64_t pending_ = 0;
  bool half_ = false;
};

// A file noted as holding one state of a kind's data.
struct HeldFile {
  std::string file;      // the name it was written or read under (for messages)
  uint64_t content = 0;  // the content value it holds
  FileStamp stamp{};     // the file on the disk when it was noted
  bool loaded = false;   // read into memory (else written from it)
  int32_t count = 0;     // elements (structures, subdivision data) or records (loads)
  uint64_t lineage = 0;  // the generation of the structure then in memory (datalineage)
  bool operator==(const HeldFile&) const = default;
};

// The content value of the macro (1) or FE (2) structure, or of the subdivision data (3).
uint64_t structcontent(int32_t kind);
// How many items the content of kind 1..3 has, as the questions name them: elements of the
// structure, macro elements for the subdivision data.
int32_t structcontentcount(int32_t kind);

struct LoadedDivision;

// The proof that a file holds content of kind 1..4: the file (its full name as the writer or
// reader used it), the content value, whether it was read (else written) and the count of
// items. Only the writer that wrote the file whole and the reader that read it whole make one.
class FileHolds {
 public:
  FileHolds(FileHolds&&) = default;
  FileHolds(const FileHolds&) = delete;
  FileHolds& operator=(const FileHolds&) = delete;

 private:
  FileHolds(int32_t kind, std::string file, uint64_t content, bool loaded, int32_t count)
      : kind_(kind), file_(std::move(file)), content_(content), loaded_(loaded), count_(count) {}
  int32_t kind_;
  std::string file_;
  uint64_t content_;
  bool loaded_;
  int32_t count_;

  friend void noteheldfile(FileHolds held);
  // The writers and readers of the project files (model/structfile.h, loads/loadfile.h).
  friend FileResult writestructfile(int32_t type, const char* name, int32_t oldext, bool overwrite);
  friend FileResult readstructfile(int32_t type, const char* name, int32_t append, int32_t old,
                                   int32_t groupswitch, int32_t groupid);
  friend void installdivisfile(const LoadedDivision& f, bool replace);
  friend FileResult writeloads(const char* name);
  friend FileResult readloads(const char* name);
};

// Notes that the file of held holds its content. A note of the same file on the disk is
// replaced; notes of files changed or gone since are dropped.
void noteheldfile(FileHolds held);
// Forgets the note of file (a backup copy that is not to count as a save).
void forgetheldfile(int32_t kind, const std::string& file);
// The newest note of kind whose file still holds content (unchanged on the disk since it was
// noted); with a file name only a note of that file counts. Null when there is none.
const HeldFile* fileholding(int32_t kind, uint64_t content, const std::string& file = std::string());
// Where the data of kind in memory came from or were last saved to, whatever they hold now:
// the newest note whose file is unchanged on the disk and was noted for the structure in
// memory as it was made (not for one made anew since: an import, a mesh run, a release).
// Null when there is none.
const HeldFile* originfile(int32_t kind);
// The generation of the container that holds the data of kind (1 and 3 the macro, 2 the FE
// structure; 0 for the loads, which are never made anew as a whole).
uint64_t datalineage(int32_t kind);

// The notes of each kind (1..4), oldest first: read by anyone, added to only by noteheldfile.
class HeldFileNotes {
 public:
  // The notes of kind; none for a kind out of 1..4.
  const std::vector<HeldFile>& of(int32_t kind) const;
  // Forgets every note of kind: its data came from no file (made anew or released).
  void forget(int32_t kind);
  // The notes of kind set aside, to be put back as they were (a piece of work on fresh tables
  // that reads and writes files of its own).
  class Aside {
   private:
    friend class HeldFileNotes;
    Aside(int32_t kind, std::vector<HeldFile> notes) : kind_(kind), notes_(std::move(notes)) {}
    int32_t kind_;
    std::vector<HeldFile> notes_;
  };
  Aside setaside(int32_t kind) const { return Aside(kind, of(kind)); }
  void putback(Aside aside);
  bool operator==(const HeldFileNotes&) const = default;

 private:
  friend void noteheldfile(FileHolds held);
  friend void forgetheldfile(int32_t kind, const std::string& file);
  std::vector<HeldFile>* notesof(int32_t kind);
  std::array<std::vector<HeldFile>, 5> notes_{};
};
