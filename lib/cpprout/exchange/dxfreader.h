// The DXF reader: the text form of a DXF drawing as the getautocad command reads it. It
// lists the layers of the drawing (every LAYER record of its TABLES section with its colour
// number), positions the file at its ENTITIES section, and hands out the drawing entities
// one at a time as chains of the result-buffer pool (resbufpool.h).
//
// The file is a sequence of group pairs, two lines each: the integer group code, then the
// value. A record starts with a group-0 pair whose value is its name. Entities read:
// POLYLINE (with its VERTEX records), LWPOLYLINE, LINE, POINT, CIRCLE, ARC, SOLID, TRACE
// (handed out as a SOLID chain) and 3DFACE; any other record in the entities is passed over
// and its name reported once per reading (message 63400). Blocks are not expanded: an
// INSERT asks once per reading whether to go on (the reader takes the answer from its
// continueafterinsert decision). The entities end at the ENDSEC that closes their section,
// at an EOF record or at the physical end of the file, whichever comes first; the last
// entity before any of them is handed out whole.
//
// Points: the X group (10..13, 210) is followed by its Y and Z groups (code + 10, + 20);
// a point without them is two-dimensional (or shorter) and the code read is the next
// group's.
//
// Lines: a line ends at its line feed; a carriage return ends its text; a value keeps at
// most 255 characters (the rest of a longer line is dropped, so pairs never slip). Values
// are read as reals (single precision) or integers by the number scanner, white space around
// them allowed. A value of a number group that does not read (no number, a real that is not
// finite or beyond 1e20 in magnitude, a 16-bit count or flag beyond the int16 range, a
// 32-bit count beyond int32) keeps the value it had (0 for a fresh point) and is counted in
// badvalues: the conversion leaves its entity out. Counts and flags are held as int16, the
// vertex count of an LWPOLYLINE (group 90) as int32.
//
// Group codes: a code line holds a group code of the DXF format and nothing else but blanks
// around it (isdxfgroupcode). Every code line passes one gate (readcode, also for the code
// line a shorter point leaves): a line that holds no group code (empty or blank, a sign, a
// real, a NUL or other byte among its digits, a number the format gives no group) ends every
// walk there, as the end of the file would, and is kept in nocode: from that line on it is
// not known which line is a code and which a value, so a caller reads nothing of the file.
// Only blanks as the very last line of the file are its end, not a fault.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cpprout/exchange/resbufpool.h"

// Characters of a layer name (with its terminating zero) and of a value line.
inline constexpr int32_t kDxfNameSize = 40;
inline constexpr int32_t kDxfLineSize = 256;
// The most layers a layer list holds.
inline constexpr int32_t kDxfMaxLayers = 200;

// One LAYER record: its name (first blank-delimited word, at most 39 characters) and its
// colour number (absolute value of group 62; 1 without one).
struct DxfLayer {
  std::string name;
  int32_t colour = 1;
};

// The entity names reported as not read during one reading: the seven that are never
// reported, then at most 30 names in all.
struct DxfNameList {
  DxfNameList() { reset(); }
  void reset();
  bool contains(const char* name) const;
  // Adds the name while there is room; true when it was added (and so is reported).
  bool add(const char* name);
  std::vector<std::string> names;
  bool operator==(const DxfNameList&) const = default;
};
inline constexpr int32_t kDxfReportedCapacity = 30;
inline constexpr int32_t kDxfReportedPresets = 7;

// Whether the integer is a group code of the DXF format: one of the ranges the format's
// table of group code value types gives a type (0..79, 90..102, 105, 110..149, 160..179,
// 210..239, 270..481, 999, 1000..1071). Negative codes are no codes of a file: they mark
// entity data an application holds in memory and are never written.
bool isdxfgroupcode(int32_t code);
// The group code of a code line: decimal digits (no sign) with blanks or tabs around them,
// whose number is a group code; false for anything else.
bool scandxfgroupcode(std::string_view text, int32_t& code);

// The first code line of a file that holds no group code: its line (from 1; 0 while every
// code line read held one) and what it holds.
struct DxfNoCode {
  int64_t line = 0;
  std::string text;
  explicit operator bool() const { return line != 0; }
};

// What nextdxfentity hands out.
enum class DxfStep {
  entity,  // a chain starts at resbufchain()
  none,    // no entity this time (the caller's polyline ended, or the walk ran out)
  end,     // the entities are over (or the user ended the reading at an INSERT)
};

class DxfReader {
 public:
  DxfReader();
  ~DxfReader();
  DxfReader(const DxfReader&) = delete;
  DxfReader& operator=(const DxfReader&) = delete;

  // Opens the file as the reader's stream (closing one that is open); false when it cannot
  // be opened.
  bool opendxf(const std::string& path);
  // Closes the stream, when one is open, and releases the result-buffer pool.
  void closedxf();
  bool isopen() const { return file != nullptr; }

  // Opens path and positions the stream after the pair that names the ENTITIES section;
  // false when the name is empty, the file cannot be opened or has no such section.
  bool finddxfentities(const std::string& path);
  // Reads pairs up to and with the next group-0 pair; false at a record named EOF, an
  // empty one, or the end of the file. The line then holds the record's name.
  bool nextdxfrecord();
  // The next entity; with onlyvertex set, none as soon as the record is not a VERTEX.
  DxfStep nextdxfentity(bool onlyvertex);

  // The current line (after nextdxfrecord: the current record's name); valid until the
  // next read.
  std::string_view currentline() const { return line; }
  // The line (from 1) of the name of the record nextdxfentity handed out last.
  int64_t recordline() const { return namedline; }
  // The code line that held no group code, where one did (all walks ended there).
  const DxfNoCode& nocode() const { return broken; }
  const char* layername() const { return layer; }
  // Reads lines, codes and values alike, up to the first one that begins with the word
  // TABLE (not TABLES), which starts the tables; false at a line holding EOF or at the end
  // of the file. The pairs go on after that line as if it were a value.
  bool findtable();
  // The next group pair: the code (of the code line readdxfpoint left, if any), then the
  // value line; false at the end of the file or at a code line that holds no group code.
  // A code line is read through readpair alone.
  bool readpair(int32_t& code);
  // The current layer name becomes the first blank-delimited word of the line.
  void setlayer();

  // Set by the caller before a reading.
  DxfNameList* reported = nullptr;                  // names reported; null reports none
  std::function<bool()> continueafterinsert;        // asked once per reading; unset: yes
  int32_t insertasked = 0;                          // cleared by the caller at a reading's start
  // Values of the number groups kept in the chains handed out that did not read, counted
  // since the file was opened (a caller compares the count before and after an entity),
  // and the group code of the last of them.
  int32_t badvalues = 0;
  int32_t badcode = 0;

 private:
  // The next line; false at the end of the file.
  bool readline();
  // The gate of every code line: the next group code, or false at the end of the file or
  // at a line that holds none (kept in broken; every later call is false too).
  bool readcode(int32_t& code);
  // The point of the X group whose value line is current; the group code of its first
  // value that does not read, 0 when all read.
  int32_t readdxfpoint(int32_t xcode, float* point);
  void notebad(int32_t code);
  void readrecord(int32_t kind, int32_t recordtype);

  std::FILE* file = nullptr;
  // Read ahead: sized by the file it is opened for (up to 1 MB), kept for the next file, and
  // never cleared (only bytes read into it are looked at).
  std::unique_ptr<char[]> buffer;
  size_t buffersize = 0;
  size_t begin = 0, end = 0;  // unread bytes of the buffer
  bool eof = false;
  void setline(const char* p, size_t n);
  std::string_view line;      // the current line, in the buffer (or in spill)
  std::string spill;          // the start of a line longer than the buffer
  bool pendingcode = false;   // readdxfpoint left a code line in line
  int32_t pendingvalue = 0;   // its code
  int64_t lines = 0;          // lines read
  int64_t namedline = 0;      // the line of the name of the record handed out last
  DxfNoCode broken;
  char layer[kDxfNameSize] = {};
};

// The layers of a drawing: every LAYER record from the first TABLE to the next section, in
// file order, at most capacity of them; empty when the file cannot be opened or has none.
std::vector<DxfLayer> readdxflayers(const std::string& path, int32_t capacity);

// Why a file gives no layer list (readdxflayers found none).
enum class DxfLayerless {
  notregular,  // a folder, pipe or device
  cannotopen,  // error receives errno of the open
  empty,       // the file holds nothing
  nodrawing,   // no ENTITIES section: no DXF drawing
  nolayers,    // a drawing without LAYER records
  nocode,      // a code line before the entities, after line 1, holds no group code
               // (nocode receives it; one on line 1 makes the file no drawing)
};
DxfLayerless whydxfhasnolayers(const std::string& path, int& error, DxfNoCode* nocode = nullptr);

// Message 63400 for a name not read, when the list takes it.
void reportunreadname(DxfNameList* list, const char* name);
