/*
 * Bounds the counts a file announces by the bytes left to read, and words the messages about
 * counts beyond that bound. fillablecount gives the bound; reservablecount refuses a count above
 * it, while fillablereserve cuts the count down to it.
 */
#include "cpprout/framework/sizerule.h"

#include <algorithm>
#include <cstdio>

#include "cpprout/framework/messages.h"

int64_t fillablecount(int64_t bytesleft, int64_t bytesper) {
  if (bytesleft <= 0) return 0;
  // Rounds down: 7 bytes at 2 each hold 3 things. A bytesper below 1 counts as 1, which keeps the
  // divisor from being zero.
  return bytesleft / std::max<int64_t>(bytesper, 1);
}

std::string counttoolargetext(const std::string& file, const char* what, AnnouncedCount count, int64_t most) {
  // At most 300 bytes of the file name are used, which leaves room in the 800-byte text for the
  // counts.
  const std::string shown = file.size() > 300 ? file.substr(0, 300) : file;
  const std::string counted = std::to_string(count.announced_), held = std::to_string(most);
  char text[800];
  std::snprintf(text, sizeof text, loadtext(65920).c_str(), shown.c_str(), what, counted.c_str(), held.c_str());
  return text;
}

std::optional<ReservableCount> reservablecount(AnnouncedCount count, int64_t bytesper, int64_t bytesleft) {
  // Negative counts are refused here too, so the cast to size_t cannot turn one into a huge size.
  if (!countfits(count.announced_, bytesper, bytesleft)) return std::nullopt;
  return ReservableCount(static_cast<size_t>(count.announced_));
}

ReservableCount fillablereserve(AnnouncedCount count, int64_t bytesper, int64_t bytesleft) {
  // With 7 bytes left at 2 each, a count of 10 becomes 3 and -4 becomes 0.
  return ReservableCount(
      static_cast<size_t>(std::clamp<int64_t>(count.announced_, 0, fillablecount(bytesleft, bytesper))));
}

std::string countignoredtext(const std::string& file, const char* what, AnnouncedCount count, int64_t most) {
  const std::string shown = file.size() > 300 ? file.substr(0, 300) : file;
  const std::string counted = std::to_string(count.announced_), held = std::to_string(most);
  char text[800];
  std::snprintf(text, sizeof text, loadtext(65974).c_str(), shown.c_str(), what, counted.c_str(), held.c_str());
  return text;
}

std::optional<AnnouncedCount> AnnouncedCount::plus(AnnouncedCount other) const {
  int64_t sum = 0;
  // The builtin reports overflow, so a wrapped sum is never returned as a count.
  if (__builtin_add_overflow(announced_, other.announced_, &sum)) return std::nullopt;
  return AnnouncedCount(sum);
}

std::optional<AnnouncedCount> AnnouncedCount::times(AnnouncedCount other) const {
  int64_t product = 0;
  if (__builtin_mul_overflow(announced_, other.announced_, &product)) return std::nullopt;
  return AnnouncedCount(product);
}
