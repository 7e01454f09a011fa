// The size rule of every reader of outside files: memory is never taken for more than the
// input can fill. A count read from a file (values per record, vertices, points of a
// surface, lines of a packet, words of a block) asks for room, and each thing it counts
// takes some bytes of the input at least: a number with the blank or line end behind it in
// a text (2 bytes), its words in a binary file. A count that the rest of the input cannot
// hold at that rate is no count of this file: the reader refuses it, with the message of
// counttoolargetext, before it takes memory for it; or it reserves no more than
// fillablecount and grows as the things come.
//
// A count read from a file reaches a reservation only through the rule: the file's count is
// an AnnouncedCount, which gives no integer out; only the rule makes a ReservableCount of it
// (reservablecount, fillablereserve), and only a ReservableCount sizes a container
// (reservefor, resizefor, assignfor). In the readers of outside files, the layering check
// (cmake/checklayers.py) finds every container sized by any other code in the compiled
// objects, so that a reader sizing from a raw number fails the build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cpprout/framework/largepages.h"

class ReservableCount;
template <typename Held>
constexpr ReservableCount heldcount(const Held& held, size_t per = 1);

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
// A count as a file gives it: compared, checked in sums and products and shown in messages,
// never an integer by itself and never room; only the rule turns it into a ReservableCount.
class AnnouncedCount {
 public:
  constexpr AnnouncedCount() = default;
  constexpr explicit AnnouncedCount(int64_t announced) : announced_(announced) {}
  constexpr bool atleast(int64_t n) const { return announced_ >= n; }
  constexpr bool below(int64_t n) const { return announced_ < n; }
  constexpr bool below(AnnouncedCount other) const { return announced_ < other.announced_; }
  constexpr bool operator==(int64_t n) const { return announced_ == n; }
  constexpr bool operator==(AnnouncedCount other) const { return announced_ == other.announced_; }
  // The sum and the product of two counts, none where they leave int64_t.
  std::optional<AnnouncedCount> plus(AnnouncedCount other) const;
  std::optional<AnnouncedCount> times(AnnouncedCount other) const;
  // The count as the file gives it, for a message.
  std::string text() const { return std::to_string(announced_); }

 private:
  int64_t announced_ = 0;
  friend std::optional<ReservableCount> reservablecount(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);
  friend ReservableCount fillablereserve(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);
  friend std::string counttoolargetext(const std::string& file, const char* what, AnnouncedCount count, int64_t most);
  friend std::string countignoredtext(const std::string& file, const char* what, AnnouncedCount count, int64_t most);
};

// A count of things that the size rule has judged: room for it can be reserved. Made by the
// rule only: from a count as a file gives it (reservablecount, fillablereserve), from the
// things a container already holds (heldcount), or a count the program fixes (constant).
class ReservableCount {
 public:
  constexpr size_t value() const { return value_; }
  // No things at all: room that any input can fill.
  static constexpr ReservableCount none() { return ReservableCount(0); }
  // A count the program fixes itself (a buffer's size), none a file gave.
  template <size_t N>
  static constexpr ReservableCount constant() {
    return ReservableCount(N);
  }
  // A count cut to a bound the program fixes itself (the most a buffer takes).
  template <size_t N>
  static constexpr ReservableCount upto(size_t count) {
    return ReservableCount(count < N ? count : N);
  }
  // The smaller and the larger of two judged counts.
  constexpr ReservableCount min(ReservableCount other) const {
    return ReservableCount(value_ < other.value_ ? value_ : other.value_);
  }
  constexpr ReservableCount max(ReservableCount other) const {
    return ReservableCount(value_ < other.value_ ? other.value_ : value_);
  }
  // K things more, K fixed by the program (a slot 0 before things counted from 1, an end
  // mark, spare slots).
  template <size_t K>
  constexpr ReservableCount plus() const {
    return ReservableCount(value_ + K);
  }

 private:
  constexpr explicit ReservableCount(size_t value) : value_(value) {}
  size_t value_;
  friend std::optional<ReservableCount> reservablecount(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);
  friend ReservableCount fillablereserve(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);
  template <typename Held>
  friend constexpr ReservableCount heldcount(const Held& held, size_t per);
  template <typename Held>
  friend constexpr ReservableCount heldupto(const Held& held, int64_t count);
};

// The count when it fits (countfits), else none: the reader refuses the count (or passes it
// over) with the message of counttoolargetext or countignoredtext.
std::optional<ReservableCount> reservablecount(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);
// The count cut to what the input can fill (0 for a negative one): for room that grows as
// the things come anyway.
ReservableCount fillablereserve(AnnouncedCount count, int64_t bytesper, int64_t bytesleft);
// The things of per entries each that a container already holds in memory: room sized from
// what was read (a map over the nodes read), never from a number.
template <typename Held>
constexpr ReservableCount heldcount(const Held& held, size_t per) {
  return ReservableCount(held.size() / (per ? per : 1));
}
// count things (0 for a negative count), and never more than held holds: a count the
// program keeps beside the container it counts (a structure's elements beside their flags).
template <typename Held>
constexpr ReservableCount heldupto(const Held& held, int64_t count) {
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  return ReservableCount(n < held.size() ? n : held.size());
}

// The message of a refused count: what file, what count, and the most it could be.
std::string counttoolargetext(const std::string& file, const char* what, AnnouncedCount count, int64_t most);
// The message of a count that only announces and is passed over (no room is taken for it,
// the things are read as they come): what file, what count, and the most it could be.
std::string countignoredtext(const std::string& file, const char* what, AnnouncedCount count, int64_t most);

// The only functions that size a container in a reader of outside files (the layering
// check holds every reader to it, cmake/checklayers.py): each takes a judged count. They are
// never inlined, so that the compiled code shows who sized.
namespace sizerule {

// Room for count more things in v (a vector or a string), per entries each.
template <typename Sized>
[[gnu::noinline]] void reservefor(Sized& v, ReservableCount count, size_t per = 1) {
  v.reserve(v.size() + count.value() * per);
}
// reservefor for a large block filled at once: the room comes in large pages, made ahead of
// its first write (largepages.h).
template <typename T>
[[gnu::noinline]] void reservetofillfor(std::vector<T>& v, ReservableCount count, size_t per = 1) {
  const size_t n = v.size() + count.value() * per;
  v.reserve(n);
  preferlargepages(v.data(), v.capacity() * sizeof(T));
  makepages(v.data(), n * sizeof(T));
}
// reservefor for a large block: the room asked to come in large pages (largepages.h).
template <typename T>
[[gnu::noinline]] void reservelargefor(std::vector<T>& v, ReservableCount count, size_t per = 1) {
  v.reserve(v.size() + count.value() * per);
  preferlargepages(v.data(), v.capacity() * sizeof(T));
}
// count things of per entries each appended to v, every entry value.
template <typename T>
[[gnu::noinline]] void appendfor(std::vector<T>& v, ReservableCount count, size_t per, const T& value) {
  v.insert(v.end(), count.value() * per, value);
}
// v (a vector or a string) sized to count things of per entries each, whatever it held
// before; new entries value-initialised.
template <typename Sized>
[[gnu::noinline]] void resizefor(Sized& v, ReservableCount count, size_t per = 1) {
  v.resize(count.value() * per);
}
// v (a vector or a string) made of count things of per entries each, every entry value.
template <typename Sized, typename T>
[[gnu::noinline]] void assignfor(Sized& v, ReservableCount count, size_t per, const T& value) {
  v.assign(count.value() * per, value);
}
// An array of count things of per entries each, left unwritten: for a block read whole.
template <typename T>
[[gnu::noinline]] std::unique_ptr<T[]> arrayfor(ReservableCount count, size_t per = 1) {
  return std::make_unique_for_overwrite<T[]>(count.value() * per);
}
// v cut to at most most entries: it never grows (what was read is kept up to there).
template <typename Sized>
[[gnu::noinline]] void shrinkfor(Sized& v, size_t most) {
  if (most < v.size()) v.resize(most);
}

}  // namespace sizerule

using sizerule::appendfor;
using sizerule::arrayfor;
using sizerule::assignfor;
using sizerule::reservefor;
using sizerule::reservelargefor;
using sizerule::reservetofillfor;
using sizerule::resizefor;
using sizerule::shrinkfor;
