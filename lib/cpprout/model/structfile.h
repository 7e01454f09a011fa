// The project files: macro structure (".mes"), FE structure (".fes"), subdivision data
// (".mut") and loads (".lqd": loads/loadfile.h reads and writes them, laid out in
// loads/loadblockio.h). Files of little-endian
// 32-bit words, each opened by a header
// whose word 10 names the kind and word 11 the version, then blocks without gaps.
//
// Block routines: mode 0 or 1 writes the file anew, 2 reads the whole file, 3 the header
// only. Results: ok; cannotopen; damaged (the file is short or its counts do not fit);
// empty (nothing to write); wrongversion or wrongkind (the command warns). A read clears
// the header and fills it from the file. A whole read (mode 2) only proceeds when the
// file's header equals the header the caller passes in (the result of its mode-3 read,
// from which it sized the arrays) and the file holds every block the header announces.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cpprout/framework/fileresult.h"
#include "cpprout/framework/sizerule.h"

inline constexpr int32_t kStructHeaderWords = 12;
inline constexpr int32_t kDivisHeaderWords = 12;
// Limits a structure file must keep: the layer table and the coordinate-system table.
inline constexpr int32_t kFileLayers = 200;
inline constexpr int32_t kLayerNameBytes = 40;
inline constexpr int32_t kFileCoorSystems = 500;
// Widest element row a file may carry (polygon rows are the widest the system writes).
inline constexpr int32_t kFileRowWidthLimit = 4096;

// Arrays of a structure file to write: sizes as the header gives them. A null array of a
// block that is present is written as zeros.
struct StructBlocks {
  const int32_t* nodeids = nullptr;      // N + 1, slot 0 first
  const float* coords = nullptr;         // 3 (N + 1)
  const int32_t* rows = nullptr;         // (E + 1) W
  const int32_t* elemlayers = nullptr;   // E + 1
  const int32_t* elemcolours = nullptr;  // E + 1
  const int32_t* layerids = nullptr;     // L
  const int32_t* layercolours = nullptr; // L
  const char* layernames = nullptr;      // header word 6 bytes
  const int32_t* coorblock = nullptr;    // 21 (S + 1) words: capacity, 10 reserved, S records, 10 zeros
};
// Modes 0 and 1 write the blocks, 3 reads the header; the whole read is readstructblocks
// (mode 2 is refused here).
FileResult structblockio(int32_t mode, const char* name, int32_t* header, const StructBlocks& b);
// The blocks of a structure file's body, in file order.
enum class StructBlock { nodeids, coords, rows, elemlayers, elemcolours, layerids, layercolours, layernames, coorblock };
class WordFileReader;
// The read of the whole structure file (mode 2) with each block of the body handed to
// read(reader, block, size) in file order, sizes as StructBlocks gives them (the layer
// names in bytes): a reader that spreads a block over its own records need not hold it
// whole. read returns false when its read of the block fails.
FileResult readstructblocks(const char* name, int32_t* header,
                            const std::function<bool(WordFileReader&, StructBlock, size_t)>& read);

// The room of the blocks of a structure file, each count of its header (as mode 3 read and
// checked it) judged by the size rule against the bytes of the body, which the file holds:
// the nodes (16 bytes each: an ID and 3 coordinates), the elements (a row of width words and
// two words more each), the row width (words of each row) and the coordinate systems.
// Elements without a row width carry no blocks: their count sizes nothing. None for a
// header that mode 3 would not pass.
struct StructRoom {
  ReservableCount nodes = ReservableCount::none(), elements = ReservableCount::none();
  ReservableCount width = ReservableCount::none(), systems = ReservableCount::none();
};
std::optional<StructRoom> structroom(const int32_t* header);

// records: (R + 1) x 15 words; refpoints: P x 14 words (header word 2).
FileResult divisblockio(int32_t mode, const char* name, int32_t* header, int32_t* records,
                        int32_t* refpoints);

// The file of type (1..4) under name: its full name into file, then cannotopen (message
// 63239) when it cannot be opened, refused for a type outside 1..4 or no name.
FileResult openstructfile(int32_t type, const char* name, int32_t old, std::string& file);
// Loads a file: type 1 macro, 2 FE, 3 subdivision (4, loads, is refused: readloadfile);
// what is in memory is replaced without a question (the command asks first, and releases
// what was derived from the structure that goes). append reads a structure into the
// scratch container and appends it; old takes the old two-file format names (which are
// recognised, not read: refused); with groupswitch > 0 the new elements get groupid.
// Subdivision data are taken over only when the file holds a record for each macro element
// (otherwise refused: the command asks and uses readdivisfile).
// Result ok, or why not: a structure file that is wrongversion, wrongkind, damaged or
// toolarge (the command warns), a subdivision file that is damaged (64965 shown), refused,
// empty.
FileResult readstructfile(int32_t type, const char* name, int32_t append, int32_t old,
                          int32_t groupswitch, int32_t groupid);
// Whether project files may be written under name now: not without a name, nor while a
// demo plays on by itself (its own project files stay).
bool projectfilewritable(const char* name);
// Writes the file of type (1-3; 4, loads: writeloadfile). An existing file is overwritten
// only with overwrite set: otherwise the result is exists (the command asks 63539 and writes
// again). Result ok; refused (projectfilewritable says no); empty (no subdivision data);
// cannotwrite (the write failed; subdivision files say so with 64961, the command warns for
// a structure file; flags kept).
FileResult writestructfile(int32_t type, const char* name, int32_t oldext, bool overwrite);

// A subdivision file read whole and checked, not yet taken over.
struct LoadedDivision {
  int32_t header[kDivisHeaderWords] = {};  // word 0 the record count, word 11 the version
  std::vector<int32_t> records, refwords;
  std::string file;  // the file read
};
// Reads and checks the subdivision file: ok, refused (the macro structure has no elements),
// empty (no records), cannotopen or damaged or toolarge (message 64965), wrongversion or
// wrongkind (the command warns). Version 1 files are read (the command warns 63713).
FileResult readdivisfile(const char* name, LoadedDivision& f);
// Takes the file over into the macro structure's records (with replace the records are
// cleared before the loaded ones are linked in) and the reference points; message 63390.
void installdivisfile(const LoadedDivision& f, bool replace);

// The name with the kind's extension (the extension rule of the project files).
std::string structfilename(const char* name, int32_t type, int32_t old);

// After a file from outside replaced a structure in memory (an import): the project title
// becomes the file's name without its extension, unless a project file of that name
// (".mes", ".fes", ".mut", ".lqd") exists already; then the model is untitled (the title
// empty), so that no later save of the project writes the imported model over the files of
// another. type 1 or 2 (0: none) remembers the file as the one that structure came from
// (loadedother, which the window title names).
void titleimportedmodel(const std::string& file, int32_t type);
