// The size rule of every reader of outside files: memory is never taken for more than the
// input can fill. A count read from a file (values per record, vertices, points of a
// surface, lines of a packet, words of a block) asks for room, and each thing it counts
// takes some bytes of the input at least: a number with the blank or line end behind it in
// a text (2 bytes), its words in a binary file. A count that the rest of the input cannot
// hold at that rate is no count of this file: the reader refuses it, with the message of
// counttoolargetext, before it takes memory for it; or it reserves no more than
// fillablecount and grows as the things come.
//
// A count read from a file reaches a reservation only through the rule: room is reserved by
// reservefor and a vector sized by resizefor, which take a ReservableCount, and only the rule makes one (reservablecount,
// fillablereserve) from the count as the file gives it (AnnouncedCount), which converts to no
// integer. A reader that would reserve what its file announces without the rule does not
// compile with these types.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Bytes that one number of a text takes at least: a digit and the blank or line end behind it.
inline constexpr int64_t kTextNumberBytes = 2;

// The most things of bytesper bytes each (at least 1) that bytesleft bytes can hold; 0 for
// no bytes. Every count a reader takes from its input passes here.
int64_t fillablecount(int64_t bytesleft, int64_t bytesper);
// Whether count things of bytesper bytes each fit into bytesleft bytes (a negative count
// does not).
inline bool countfits(int64_t count, int64_t bytesper, int64_t bytesleft) {
  return count >= 0 && count <= fillablecount(bytesleft, bytesper);
}
// The message of a refused count: what file, what count, and the most it could be.
std::string counttoolargetext(const std::string& file, const char* what, int64_t count, int64_t most);

// A count as a file gives it: a number for messages and comparisons, never room by itself.
class AnnouncedCount {
 public:
  constexpr AnnouncedCount() = default;
  constexpr explicit AnnouncedCount(int64_t announced) : announced_(announced) {}
  constexpr int64_t announced() const { return announced_; }

 private:
  int64_t announced_ = 0;
};

// A count of things that the size rule has judged: room for it can be reserved.
class ReservableCount {
 public:
  constexpr size_t value() const { return value_; }
  // No things at all: room that any input can fill.
  static constexpr ReservableCount none() { return ReservableCount(0); }

 private:
  constexpr explicit ReservableCount(size_t value) : value_(value) {}
  size_t value_;
  friend std::optional<ReservableCount> reservablecount(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);
  friend ReservableCount fillablereserve(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);
};

// The count when it fits (countfits), else none: the reader refuses the count (or passes it
// over) with the message of counttoolargetext or countignoredtext.
std::optional<ReservableCount> reservablecount(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);
// The count cut to what the input can fill (0 for a negative one): for room that grows as
// the things come anyway.
ReservableCount fillablereserve(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);

// Room for count more things in v, per entries each.
template <typename T>
void reservefor(std::vector<T>& v, ReservableCount count, size_t per = 1) {
  v.reserve(v.size() + count.value() * per);
}
// v (a vector or a string) sized to count things of per entries each, whatever it held
// before; new entries value-initialised.
template <typename Sized>
void resizefor(Sized& v, ReservableCount count, size_t per = 1) {
  v.resize(count.value() * per);
}
// v (a vector or a string) made of count things of per entries each, every entry value.
template <typename Sized, typename T>
void assignfor(Sized& v, ReservableCount count, size_t per, const T& value) {
  v.assign(count.value() * per, value);
}

// The message of a count that only announces and is passed over (no room is taken for it,
// the things are read as they come): what file, what count, and the most it could be.
std::string countignoredtext(const std::string& file, const char* what, int64_t count, int64_t most);
