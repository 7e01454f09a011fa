// The project files: macro structure (".mes"), FE structure (".fes"), subdivision data
// (".mut") and loads (".lqd", laid out in loads/loadblockio.h). Files of little-endian
// 32-bit words, each opened by a header
// whose word 10 names the kind and word 11 the version, then blocks without gaps.
//
// Block routines: mode 0 or 1 writes the file anew, 2 reads the whole file, 3 the header
// only. Results: 1 done; -1 the file cannot be opened, is short, or its counts do not fit
// (a damaged file); -2 nothing to write; -5 wrong version or kind (message shown). A read
// clears the header and fills it from the file. A whole read (mode 2) only proceeds when
// the file's header equals the header the caller passes in (the result of its mode-3 read,
// from which it sized the arrays) and the file holds every block the header announces.
#pragma once
#include <cstdint>
#include <string>

inline constexpr int32_t kStructHeaderWords = 12;
inline constexpr int32_t kDivisHeaderWords = 12;
// Limits a structure file must keep: the layer table and the coordinate-system table.
inline constexpr int32_t kFileLayers = 200;
inline constexpr int32_t kLayerNameBytes = 40;
inline constexpr int32_t kFileCoorSystems = 500;
// Widest element row a file may carry (polygon rows are the widest the system writes).
inline constexpr int32_t kFileRowWidthLimit = 4096;

// Arrays of a structure file: sizes as the header gives them. A null array of a block
// that is present is skipped on reading (and written as zeros).
struct StructBlocks {
  int32_t* nodeids = nullptr;      // N + 1, slot 0 first
  float* coords = nullptr;         // 3 (N + 1)
  int32_t* rows = nullptr;         // (E + 1) W
  int32_t* elemlayers = nullptr;   // E + 1
  int32_t* elemcolours = nullptr;  // E + 1
  int32_t* layerids = nullptr;     // L
  int32_t* layercolours = nullptr; // L
  char* layernames = nullptr;      // header word 6 bytes
  int32_t* coorblock = nullptr;    // 21 (S + 1) words: capacity, 10 reserved, S records, 10 zeros
};
int32_t structblockio(int32_t mode, const char* name, int32_t* header, const StructBlocks& b);

// records: (R + 1) x 15 words; refpoints: P x 14 words (header word 2).
int32_t divisblockio(int32_t mode, const char* name, int32_t* header, int32_t* records,
                     int32_t* refpoints);

// Loads a file: type 1 macro, 2 FE, 3 subdivision, 4 loads. append reads a structure into
// the scratch container and appends it; old takes the old two-file format names (which
// are recognised, not read); with groupswitch > 0 the new elements get groupid. Result:
// 1 loaded, 0 not.
int32_t readstructfile(int32_t type, const char* name, int32_t append, int32_t old,
                       int32_t groupswitch, int32_t groupid);
// Writes the file of type (1-4); silent skips the overwrite question. Result: 1 written,
// 0 nothing to write or declined, -1 the write failed (reported; flags kept).
int32_t writestructfile(int32_t type, const char* name, int32_t oldext, int32_t silent);
// Load file from / into the load tables. writeloads: 1 written, -1 failed, -2 nothing.
int32_t writeloads(const char* name);
int32_t readloads(const char* name);
// Subdivision file into the macro structure's records and the reference points: 1 loaded.
int32_t readdivisfile(const char* name);

// The name with the kind's extension (the extension rule of the project files).
std::string structfilename(const char* name, int32_t type, int32_t old);
