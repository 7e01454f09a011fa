// NASTRAN bulk data in: grid points, coordinate systems and element connectivity of a deck in
// free, small or large field become the current structure. Property, material, load and
// constraint cards are not read (they are counted and reported).
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cpprout/framework/fileresult.h"

// The physical lines of a deck. A line keeps at most kMaxLine characters (the rest of a
// longer line is dropped and counted); its line end (LF, CR-LF) is not part of it. One line
// can be handed back to be read again.
class NastranLines {
 public:
  static constexpr size_t kMaxLine = 1024;
  // The read-ahead is sized by the file (at most 256 KB) and not cleared: a short file is not
  // given a quarter megabyte to clear.
  explicit NastranLines(std::FILE* file);
  // The next line as a view into the reader's buffer: it stays valid until the next call
  // of next (a line is not copied, so a deck is read at the speed of its parsing).
  bool next(std::string_view& line);
  // The next line as a copy.
  bool next(std::string& line);
  // The next call of next gives line again; line must be the one next gave last.
  void holdback(std::string_view line) {
    heldline_ = line;
    held_ = true;
  }
  int64_t linenumber() const { return linenumber_; }
  int32_t cutlines() const { return cutlines_; }

 private:
  bool fill();
  std::string_view finish(const char* text, size_t length, bool cut);
  std::FILE* file_;
  size_t size_;  // of the read-ahead, before it
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool held_ = false;
  std::string_view heldline_;
  std::string straddling_;  // a line that runs past the end of the buffer, gathered
  int64_t linenumber_ = 0;
  int32_t cutlines_ = 0;
};

// One card: its name and its data fields (field 2 onwards of its first line, then those of
// its continuation lines), each parsed as an integer and/or a real.
struct NastranCard {
  static constexpr int32_t kMaxFields = 64;  // fields beyond are ignored
  static constexpr int32_t kClearedFields = 24;  // the readers look at no field beyond
  std::string name;                          // upper case, without the large-field "*"
  int32_t count = 0;                         // data fields spanned by the card's lines
  // Fields below count, and all below kClearedFields, are defined: 0 for an empty field or
  // (ints) one that is no integer, which also sets its bit in badints; reals are inf when
  // out of range, NaN when no number.
  int32_t ints[kMaxFields] = {};
  double reals[kMaxFields] = {};
  uint64_t badints = 0;  // bit k: field k, read as an integer, is none
  bool badint(int32_t field) const { return field >= 0 && field < kMaxFields && ((badints >> field) & 1) != 0; }
  std::string idtext;  // the first data field (the card's ID) as written, for messages
};

inline constexpr int32_t kNastranInts = 1;
inline constexpr int32_t kNastranReals = 2;

// Splits the card whose first line is line into its data fields: free field when the line
// holds a comma (fields between commas), else fixed field with tabs expanded to 8-column
// stops: small field 8 columns, large field ("*" in the name field) 16 columns, data in
// columns 9 to 72. Each line of a card carries 8 fields (large field: 4); a card goes on
// while the next line is a continuation line (first character "+", "*", "," or a blank on
// a line that is not blank); comment lines ("$") and blank lines in between are passed
// over. The line that ends the card is handed back to in. Text from a "$" on is a comment.
// mode: kNastranInts and/or kNastranReals. Integer fields hold digits only (a sign, a
// point, a letter or a value beyond int32 makes them 0 and bad); real fields take a
// mantissa with an exponent "E", "D" or the short form "+n"/"-n" ("1.5+3" is 1500), and
// nothing behind it (a field with text behind the number, "1.5abc", is no number: NaN).
// The numbers are read by the one number scanner (framework/numberscan.h, Fortran form).
// Returns card.count.
int32_t nastranfields(std::string_view line, NastranCard& card, NastranLines& in, int32_t mode);

// Reads the deck and makes it the current structure (macro or FE), replacing what it held;
// coordinate systems CORD2R/C/S go into free slots of the coordinate-system table (or
// replace a system of the same number). Card names are exact (upper or lower case, a
// large-field "*" dropped); the case control above BEGIN BULK and everything behind ENDDATA
// are passed over. A card whose points do not make an element of its own family, or with
// an invalid ID (an element ID above kMaxElementId too) or value (a coordinate that is no
// number or beyond the float range), is refused. The elements read pass the settling of
// every reading (model/settle.h): an element with a blank corner or one naming a point that
// no GRID defines, a flat element (a rod, bar or beam whose ends lie at one point, a face on
// one line, a solid in one plane) and one whose outline crosses itself are left out, an
// element that repeats the ID of an earlier one gets a new ID above the largest. A node ID
// defined twice keeps its first GRID; coordinates given in a local system (GRID CP, CORD
// RID) are taken as global; the constraints of GRID cards (PS) are not read, nor are
// INCLUDE files: each of these is counted and reported, as are the cards of kinds that are
// not read (the refused and left-out cards, the renumbered elements and the repeated node
// IDs also on standard error of a headless run, as hints). When the node IDs are not 1..N in
// file order, nodes that no element uses are dropped.
// Returns ok when the structure was rebuilt; cannotopen when the name is shorter than 2
// characters or the file cannot be opened (message 63239); empty when the file holds no
// grid point (message 64938) or no element that can be read (65929, noted as a failure):
// structure and coordinate systems unchanged.
FileResult readnastran(const std::string& filename);
