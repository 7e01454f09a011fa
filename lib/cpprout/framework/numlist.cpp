/*
 * Turns text lists of numbers into arrays and arrays back into text. The reading side leaves the
 * splitting and conversion to scanner functions and adds the clearing of the output, the limit on
 * the count and the reporting. Its behaviour depends on the shared replayedline: when that is not
 * empty, a list that cannot be taken refuses the line, which is then kept in refusedline. The
 * writing side picks the decimals, then adds whole pieces behind a running length, so that a full
 * buffer ends the list between two values and not inside one.
 */
#include "cpprout/framework/numlist.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/state.h"

namespace {

// The common loop of the three parse routines: the numbers of the list up to the first
// word that is none (or lies beyond its type); unreadable tells whether there was one. In a
// replay such a word refuses the replayed line (once), whatever group of it the list came
// from: the command then stores nothing of it.
template <typename T, typename Scan>
int32_t parselist(const char* text, T* out, int32_t n, Scan scan, bool& unreadable) {
  unreadable = false;
  if (out == nullptr || n < 1) return 0;
  // Comes before the test of text, so that a null text still leaves zeros in all n slots.
  for (int32_t i = 0; i < n; ++i) out[i] = T{};
  if (text == nullptr) return 0;
  const NumberList list = scan(text, out, n);
  // A word that is no number; a list of reals whose commas may be decimal commas is refused
  // in a replay as well (its field's gate has said so on the desktop).
  unreadable = list.status != NumberScan::ok && list.status != NumberScan::decimalcomma;
  if (list.status != NumberScan::ok && !replayedline.empty() && !journalrefused(replayedline.c_str())) {
    refuselinenumber(replayedline.c_str(), list.word, list.status, std::is_same_v<T, int32_t>);
    refusedline = replayedline;
  }
  // The scanner's count can exceed n, since it counts even with no slots at all (see listof). A
  // text of five numbers read with n = 3 gives 3, the slots that were filled.
  return std::min(list.count, n);
}

// Appends piece to a text of length len in a buffer of size bytes when it fits whole.
bool appendpiece(char* text, int32_t size, int32_t& len, const char* piece) {
  int32_t plen = static_cast<int32_t>(std::strlen(piece));
  // The 1 is the terminating zero: with size 8 and len 4, "12 " just fits (4 + 3 + 1 = 8). On
  // false neither text nor len has changed, so the caller can stop and still hold a terminated
  // text.
  if (len + plen + 1 > size) return false;
  std::memcpy(text + len, piece, static_cast<std::size_t>(plen) + 1);
  len += plen;
  return true;
}

// Looks for the zero within size bytes only, so a buffer without one is not read past its end.
// Such a text counts as size - 1 characters, and the callers then put a zero there.
int32_t boundedlength(const char* text, int32_t size) {
  if (text == nullptr || size < 1) return 0;
  const void* z = std::memchr(text, '\0', static_cast<std::size_t>(size));
  return z ? static_cast<int32_t>(static_cast<const char*>(z) - text) : size - 1;
}

// With at most 8 decimals the longest result is 50 characters (sign, 39 digits, point, 8 decimals,
// blank), which fits the 80-byte pieces of the callers.
void printfloat(char* buf, std::size_t bufsize, float value, int32_t decimals) {
  std::snprintf(buf, bufsize, "%.*f ", static_cast<int>(decimals), static_cast<double>(value));
}

// A count outside 0..8, such as -1, lets each value choose for itself, so neighbours may differ:
// 0.5 is printed as 0.5000 and 12.25 as 12.25.
int32_t decimalsforappend(float value, int32_t fixeddecimals) {
  if (fixeddecimals >= 0 && fixeddecimals <= 8) return fixeddecimals;
  return decimalsforvalue(value);
}

}  // namespace

int32_t decimalsforvalue(float x) {
  float a = std::fabs(x);
  // Must come before the bounds below, or 0 would fall under 0.0001 and get 8 decimals.
  if (a == 0.0f || a > 1e6f || a > 9999.0f || std::floor(a) == a) return 1;
  if (a < 0.0001f) return 8;
  if (a < 0.01f) return 6;
  if (a < 1.0f) return 4;
  return 2;
}

int32_t decimalsforlist(const float* values, int32_t n) {
  if (values == nullptr || n < 1) return 0;
  bool integral = true;
  float m = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    double v = values[i];
    // The tolerance is absolute, so a tiny value such as 5e-8 counts as integral too.
    if (std::fabs(v - std::trunc(v)) > 1e-7) integral = false;
    m = std::fmax(m, std::fabs(values[i]));
  }
  if (integral) return 0;
  // The raise matters when the largest value is itself integral: for 0.5 and 2 it asks about 2.002
  // and gets 2 decimals, where 2 alone would give 1.
  return decimalsforvalue(m + m * 0.001f);
}

// The flag is dropped: outside a replay, a word that cannot be read shows only as a smaller count.
int32_t parseints(const char* text, int32_t* out, int32_t n) {
  bool bad = false;
  return parselist(text, out, n, scanintlist, bad);
}

int32_t parsefloats(const char* text, float* out, int32_t n) {
  bool bad = false;
  int32_t count = parselist(text, out, n, scanfloatlist, bad);
  // A list whose commas may be decimal commas does not set bad, so it brings no message here.
  if (bad && !playing()) msgid(63709);
  return count;
}

int32_t parsedoubles(const char* text, double* out, int32_t n) {
  bool bad = false;
  return parselist(text, out, n, scandoublelist, bad);
}

namespace {
// Scans twice: first without an output, just to count, then into a vector of exactly that size.
// Both passes must use the same scan and text for the sizes to agree.
template <typename T, typename Scan>
std::vector<T> listof(std::string_view text, Scan scan) {
  const int32_t n = scan(text, nullptr, 0).count;
  std::vector<T> out(static_cast<size_t>(n));
  if (n > 0) scan(text, out.data(), n);
  return out;
}
}  // namespace

std::vector<int32_t> intlist(std::string_view text) { return listof<int32_t>(text, scanintlist); }
std::vector<float> floatlist(std::string_view text) { return listof<float>(text, scanfloatlist); }
std::vector<double> doublelist(std::string_view text) { return listof<double>(text, scandoublelist); }

bool listcount(std::string_view text, const ListCount& c) {
  // A null line tells the overload that the text was typed and not replayed.
  return listcount(text, c, replayedline.empty() ? nullptr : replayedline.c_str());
}

bool listcount(std::string_view text, const ListCount& c, const char* line) {
  const int32_t least = c.least, most = c.most;
  const std::string_view field = c.field;
  const int32_t count = checkreallist(text).count;
  if ((count >= least && count <= most) || (count == 0 && c.orempty)) return true;
  const std::string f(field), t(trimmednumber(text));
  const bool replay = line != nullptr;
  // Stays empty for typed input, so the same format texts serve both cases.
  const std::string where = replay ? "\r\n" + quotedline(line) : std::string();
  char message[900] = {};
  // The loaded texts are format strings, so their placeholders must match these arguments in type
  // and order: field, the count or counts allowed, the text, its count, the quoted line. Only the
  // last branch passes two limits.
  if (least == most && c.orempty)
    std::snprintf(message, sizeof message, loadtext(65996).c_str(), f.c_str(), static_cast<int>(most), t.c_str(),
                  static_cast<int>(count), where.c_str());
  else if (least == most)
    std::snprintf(message, sizeof message, loadtext(65992).c_str(), f.c_str(), static_cast<int>(most), t.c_str(),
                  static_cast<int>(count), where.c_str());
  else if (least <= 0)
    std::snprintf(message, sizeof message, loadtext(65993).c_str(), f.c_str(), static_cast<int>(most), t.c_str(),
                  static_cast<int>(count), where.c_str());
  else
    std::snprintf(message, sizeof message, loadtext(65994).c_str(), f.c_str(), static_cast<int>(least),
                  static_cast<int>(most), t.c_str(), static_cast<int>(count), where.c_str());
  // A replayed line that was refused before gets no second message, yet the result is still false.
  // Typed input is reported at each failed check.
  if (!replay || !journalrefused(line)) {
    appendmessage(message);
    noterunfailure(message);
  }
  if (replay) refusedline = line;
  return false;
}

bool finitenumbers(const char* text, bool floatrange) {
  if (text == nullptr) return true;
  const NumberList list = floatrange ? checkreallist(text) : scandoublelist(text, nullptr, 0);
  return list.status != NumberScan::range;
}

int32_t scanints(const char* text, int32_t n, int32_t* out) {
  if (text == nullptr || out == nullptr) return 0;
  // Blank-separated words; the first that is no integer ends the list.
  std::string_view rest(text);
  int32_t count = 0;
  while (count < n) {
    const size_t from = rest.find_first_not_of(' ');
    if (from == std::string_view::npos) break;
    rest.remove_prefix(from);
    // For the last word find gives npos; the smaller of the two is then the rest's size, which
    // keeps remove_prefix within the view.
    const size_t end = std::min(rest.find(' '), rest.size());
    if (scanint(rest.substr(0, end), out[count]) != NumberScan::ok) break;
    ++count;
    rest.remove_prefix(end);
  }
  return count;
}

int32_t formatints(char* out, int32_t size, const int32_t* values, int32_t n) {
  if (out == nullptr || size < 1) return 0;
  out[0] = '\0';
  int32_t len = 0;
  char piece[16];
  for (int32_t i = 0; values != nullptr && i < n; ++i) {
    // Stops early even for short numbers: with size 8 and the values 1, 2, 3 the text is "1 2 "
    // and 4 bytes remain, so 3 is left out although it would fit.
    if (size - len <= 4) break;
    std::snprintf(piece, sizeof piece, "%d ", static_cast<int>(values[i]));
    if (!appendpiece(out, size, len, piece)) break;
  }
  return len;
}

int32_t formatfloats(char* out, int32_t size, const float* values, int32_t n) {
  if (out == nullptr || size < 1) return 0;
  out[0] = '\0';
  if (values == nullptr || n < 1) return 0;
  int32_t decimals = decimalsforlist(values, n);
  int32_t len = 0;
  char piece[80];
  for (int32_t i = 0; i < n; ++i) {
    // With the list's decimals where they hold the value, else as it reads back unchanged.
    const std::string text = fieldtext(values[i], decimals);
    std::snprintf(piece, sizeof piece, "%s  ", text.c_str());
    const std::size_t plen = std::strlen(piece);
    // Asks for one byte more than appendpiece does: ten characters in all need a size of 12.
    if (len + static_cast<int32_t>(plen) >= size - 1) break;
    std::memcpy(out + len, piece, plen + 1);
    len += static_cast<int32_t>(plen);
  }
  return len;
}

int32_t appendints(char* text, int32_t size, int32_t n, const int32_t* values) {
  if (text == nullptr || size < 1) return 0;
  int32_t len = boundedlength(text, size);
  text[len] = '\0';
  char piece[16];
  // With null values the text stays as it was and its length is returned.
  for (int32_t i = 0; values != nullptr && i < n; ++i) {
    std::snprintf(piece, sizeof piece, "%d ", static_cast<int>(values[i]));
    if (!appendpiece(text, size, len, piece)) break;
  }
  return len;
}

int32_t appendfloats(char* text, int32_t size, int32_t n, const float* values,
                     int32_t fixeddecimals) {
  if (text == nullptr || size < 1) return 0;
  int32_t len = boundedlength(text, size);
  text[len] = '\0';
  char piece[80];
  for (int32_t i = 0; values != nullptr && i < n; ++i) {
    printfloat(piece, sizeof piece, values[i], decimalsforappend(values[i], fixeddecimals));
    if (!appendpiece(text, size, len, piece)) break;
  }
  return len;
}

void appendints(std::string& text, int32_t n, const int32_t* values) {
  char piece[16];
  for (int32_t i = 0; values != nullptr && i < n; ++i) {
    std::snprintf(piece, sizeof piece, "%d ", static_cast<int>(values[i]));
    text += piece;
  }
}

void appendfloats(std::string& text, int32_t n, const float* values, int32_t fixeddecimals) {
  char piece[80];
  for (int32_t i = 0; values != nullptr && i < n; ++i) {
    printfloat(piece, sizeof piece, values[i], decimalsforappend(values[i], fixeddecimals));
    text += piece;
  }
}

// Works in place because the write position never passes the read position. " 1  2, 3 " becomes "
// 1,2,3," with length 7: the leading blank stays and counts, and a trailing blank leaves a comma.
int32_t normalizelist(char* text) {
  if (text == nullptr) return 0;
  char* r = text;
  while (*r == ' ') ++r;
  char* const r0 = r;
  char* w = r;
  while (*r != '\0') {
    char c = (*r == ' ') ? ',' : *r;
    // A separator right after another one adds nothing.
    if (c != ',' || w == r0 || w[-1] != ',') *w++ = c;
    ++r;
  }
  *w = '\0';
  return static_cast<int32_t>(w - text);
}

int32_t blankstoamp(char* text) {
  if (text == nullptr) return 0;
  char* p = text;
  for (; *p != '\0'; ++p) {
    if (*p == ' ') *p = '&';
  }
  return static_cast<int32_t>(p - text);
}

// Gives back the text that went into blankstoamp only if that text held no "&" of its own.
int32_t amptoblanks(char* text) {
  if (text == nullptr) return 0;
  char* p = text;
  for (; *p != '\0'; ++p) {
    if (*p == '&') *p = ' ';
  }
  return static_cast<int32_t>(p - text);
}

int32_t parsepoint(const char* text, const float* coords, const int32_t* nodeids,
                   int32_t nodecount, float* point) {
  if (point == nullptr) return 1;
  parsefloats(text, point, 3);
  // Counted again because parsefloats stops at 3: "1 2 3 4" would look like a point by its result,
  // but counts 4 here and is refused.
  const int32_t count = text == nullptr ? 0 : checkreallist(text).count;
  if (count == 3) return 0;
  if (count != 1) return 1;
  if (coords == nullptr || nodeids == nullptr) return 1;
  // Clamped first, since converting a double outside the int32_t range is undefined. A fraction is
  // cut, so 12.7 looks for node 12.
  auto id = static_cast<int32_t>(std::fmax(std::fmin(static_cast<double>(point[0]), 2147483647.0),
                                           -2147483648.0));
  for (int32_t i = 1; i <= nodecount; ++i) {
    if (nodeids[i] == id) {
      point[0] = coords[3 * i];
      point[1] = coords[3 * i + 1];
      point[2] = coords[3 * i + 2];
      return 0;
    }
  }
  // point still holds what parsefloats read, perhaps the node ID itself, so it is no position when
  // the result is 1.
  return 1;
}
