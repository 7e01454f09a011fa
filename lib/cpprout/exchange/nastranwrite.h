// NASTRAN bulk data for a linear static solution ("SOL 101"), written in free field from a
// transfer record built in its NASTRAN form.
//
// Free field: fields separated by commas, the card name first; a continuation line starts
// with an empty first field, written "     ," (SPC1 cards: "   ,"). Every field a field
// writer produces ends with its comma and, except a real field, starts with a blank; the
// deck leaves out the empty fields at the end of every bulk line and the comma behind its
// last field ("GRID, 1, 0,50.00000"), which is the same card for a NASTRAN reader.
//
// Real fields: 0 is an empty field (a negative zero too: the field holds no sign of a
// zero); otherwise the value the field's 8 characters hold nearest the value, which is the
// value itself where one of them reads back as it (fielddigits in numberscan.h): fixed
// point with as many decimals as fit ("0.500000", "12.34568", "1500.000", "123456.0"), or
// NASTRAN's exponent shorthand with a normalised mantissa where that holds more digits
// ("1.2346-5", "-1.23+14", "1.5000+9"); where the value's digits need more room than
// those give, the fewest characters (".1234567", "-.012346", "1234567.", ".12345-9",
// "12345.+6"). No float of more significant digits than the field holds (7 from 0.1 to
// below 1e7, fewer further out, one fewer for a negative value) is held exactly.
//
// Markers: in the value slots of properties, materials and element data the values -99,
// -88 and -89 stand for an empty field, YES and NO. They are recognised by exact comparison
// and only where a slot may carry them; coordinates, forces and pressures are always
// written as numbers (a coordinate of -99 stays -99).
#pragma once
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "cpprout/exchange/transfer.h"

inline constexpr double kNastranEmpty = -99.0;
inline constexpr double kNastranYes = -88.0;
inline constexpr double kNastranNo = -89.0;
// The continuation marker of every card but SPC1.
inline constexpr const char* kNastranContinuation = "     ,";

// The field writers append to one output text.
class NastranFields {
 public:
  explicit NastranFields(std::string& out) : out_(out) {}

  // One real field; markers says whether the slot may carry the markers.
  void real(double v, bool markers = true);
  // One integer field: 0 (and, with markers, -99) empty, -88 YES, -89 NO, else the value
  // truncated toward zero.
  void integer(double v, bool markers = true);
  void text(const char* s) { out_ += s; }
  void text(const std::string& s) { out_ += s; }
  void newline() { out_ += '\n'; }
  void continuation() { out_ += kNastranContinuation; }

  // count real fields, behind the continuation marker when continuation is set, ended by a
  // newline when newline is set.
  void nastranreals(const double* values, int32_t count, bool newline, bool continuation,
                    bool markers = true);
  void nastranints(const double* values, int32_t count, bool newline, bool continuation);
  // Integer fields where intflags[k] is set, real fields elsewhere; 0 and markers as
  // nastranints.
  void nastranmixed(const double* values, const bool* intflags, int32_t count, bool newline,
                    bool continuation);
  // The first min(n, k) values as one line of real fields (behind the marker when
  // continuation is set), then the rest in continuation lines of at most 8; n <= 0 writes
  // only the marker (when set) and a newline.
  void nastranrows(const double* values, int32_t n, int32_t k, bool continuation);

  std::string& out() { return out_; }

 private:
  std::string& out_;
};

// The text of one real field without its comma (empty for 0), for the value as given: a
// double is rounded once, to the field, never to a float first.
std::string nastranrealtext(double v);
// The same text written at out (room for kNastranRealChars); returns its end.
inline constexpr size_t kNastranRealChars = 16;
char* nastranrealchars(double v, char* out);
// One field with its comma written at out (room for kNastranRealChars + 1, or
// kNastranFieldChars); returns its end. A real as NastranFields::real without markers; an
// integer as NastranFields::integer writes the value v (with markers); the decimal text of
// v, whatever it is (an ID, a count).
char* nastranrealfield(char* out, double v);
inline constexpr size_t kNastranFieldChars = 24;
// The 8 decimal digits of v < 10^8 (zeros in front) as one word that a little-endian host
// stores as their text: four independent pairs rather than one long chain of divisions by
// ten, kept in a register (no bytes written and read back as a word).
inline uint64_t nastraneightdigits(uint32_t v) {
  static constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (int k = 0; k < 100; ++k) {
      pairs[static_cast<size_t>(2 * k)] = static_cast<char>('0' + k / 10);
      pairs[static_cast<size_t>(2 * k + 1)] = static_cast<char>('0' + k % 10);
    }
    return pairs;
  }();
  auto pair = [](uint32_t k) {
    uint16_t p = 0;
    std::memcpy(&p, kPairs.data() + 2 * k, 2);
    return uint64_t{p};
  };
  const uint32_t high = v / 10000, low = v % 10000;
  return pair(high / 100) | pair(high % 100) << 16 | pair(low / 100) << 32 | pair(low % 100) << 48;
}
inline char* nastranidfield(char* out, int64_t v) {
  *out++ = ' ';
  if (std::endian::native == std::endian::little && v >= 0 && v < 100000000) {  // every ID of a mesh in practice
    const int count = 1 + (v >= 10) + (v >= 100) + (v >= 1000) + (v >= 10000) + (v >= 100000) +
                      (v >= 1000000) + (v >= 10000000);
    // The leading zeros shifted out; the whole word is stored (what is past the digits is
    // overwritten).
    const uint64_t word = nastraneightdigits(static_cast<uint32_t>(v)) >> (8 * (8 - count));
    std::memcpy(out, &word, 8);
    out += count;
  } else {
    out = std::to_chars(out, out + 20, v).ptr;
  }
  *out++ = ',';
  return out;
}
inline char* nastranintfield(char* out, int64_t v) {
  if (v == 0 || v == -99) {
    std::memcpy(out, " ,", 2);
    return out + 2;
  }
  if (v == -88 || v == -89) {
    std::memcpy(out, v == -88 ? " YES," : " NO, ", 5);
    return out + (v == -88 ? 5 : 4);
  }
  return nastranidfield(out, v);
}
// v truncated toward zero, clamped to the 64-bit range (0 when not finite).
int64_t nastrantruncated(double v);
// Appends the decimal text of v.
void nastranappendint(std::string& out, int64_t v);

// Writes the deck: the main file name, the record, the structure file name (labels the
// file only), geometry only, separate files (materials and properties into "<name>.nprop",
// loads into "<name>.nload"), node constraints as SPC1 cards. Returns ok after writing,
// cannotwrite when the main file cannot be written (nothing written), siblingfailed when a
// separate file cannot be written (the main file is complete up to the coordinate frames),
// damaged when the record's rows could not be read from the structure file to the end
// (nothing written); refused when some element would get no card (nastranelements) or has
// an ID of 0 or below: no file is written or replaced, and leftout, when given, says which.
FileResult writenastran(const char* name, const TransferRecord& rec, const char* structfile,
                        int32_t geometry, int32_t separate, int32_t spc1,
                        ElementKinds* leftout = nullptr);
// The same deck as texts: main, properties and loads (the last two empty unless separate).
// leftout: the elements that got no card (the texts then lack them).
struct NastranDeck {
  std::string main, properties, loads;
  ElementKinds leftout;
  // When set, the main text is handed to it, trimmed, whenever the node and element cards
  // have made it large (and at the end); it is then emptied. main then never holds the
  // whole deck: writenastran streams the cards into the file this way.
  std::function<void(std::string&)> spill;
  size_t bulkfrom = 0;      // where trimming starts in main (the BEGIN BULK line)
  bool bulkfound = false;   // the BEGIN BULK line has been looked for
  size_t trimmedto = 0;     // main is trimmed up to here
  // Trims what main got since the last call (unless trimmed says it came trimmed), and
  // hands main to spill when it has grown past the spill size (always with force); nothing
  // without spill.
  void spillmain(bool force = false, bool trimmed = false);
};
NastranDeck nastrandeck(const TransferRecord& rec, const char* structfile, int32_t geometry,
                        int32_t separate, int32_t spc1, std::time_t now,
                        std::function<void(std::string&)> spill = {});
// Leaves out the empty fields at the end of every card line from offset on, and the comma
// that ended the last field: a free-field line holds blank fields up to its end, so the
// card stays the same for a NASTRAN reader, and readers that take a comma at the end of a
// line for one more field read it as well. A continuation line keeps its marker; comment
// lines stay as they are. Works in place.
void trimtrailingfields(std::string& text, size_t offset);
// The length one card line (without its line end) keeps when it is trimmed so.
size_t nastrantrimmedlength(std::string_view line);
// The sibling file names of separate files: the extension from the last "." replaced.
std::string nastransibling(const std::string& name, const char* ext);
