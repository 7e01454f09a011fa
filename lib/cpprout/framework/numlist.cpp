#include "cpprout/framework/numlist.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"

namespace {

bool isseparator(char c) { return c == ' ' || c == ','; }

// Start of a number as the C conversions see it: white space skipped, an optional "+"
// accepted (from_chars takes neither). Returns null when only a sign is left.
const char* numberstart(const char* p) {
  while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+') ++p;
  return p;
}

// Reads one "%d" at p; false when nothing reads. Values beyond the 32-bit range are
// clamped instead of wrapping, so a typed 3000000000 never turns into a negative ID.
bool readint(const char* p, int32_t& value) {
  p = numberstart(p);
  const char* end = p + std::strlen(p);
  long long v = 0;
  auto res = std::from_chars(p, end, v);
  if (res.ptr == p) return false;
  if (res.ec == std::errc::result_out_of_range) {
    v = (*p == '-') ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
  }
  if (v > std::numeric_limits<int32_t>::max()) v = std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) v = std::numeric_limits<int32_t>::min();
  value = static_cast<int32_t>(v);
  return true;
}

// Reads one real at p, independent of the process locale. Tokens that would give an
// infinite or undefined value ("inf", "nan", 1e999, 1e50 for a float) do not read: such
// values would travel into the geometry unnoticed.
bool readdouble(const char* p, double& value) {
  p = numberstart(p);
  const char* end = p + std::strlen(p);
  double v = 0.0;
  auto res = std::from_chars(p, end, v, std::chars_format::general);
  if (res.ptr == p) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero, as the C conversion does; overflow does not read.
    std::size_t len = static_cast<std::size_t>(res.ptr - p);
    std::string token(p, len);
    double c = std::strtod(token.c_str(), nullptr);
    if (!std::isfinite(c)) return false;
    v = c;
  }
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

bool readfloat(const char* p, float& value) {
  double d = 0.0;
  if (!readdouble(p, d)) return false;
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  value = static_cast<float>(d);
  return true;
}

// The common loop of the three parse routines.
template <typename T, typename Reader>
int32_t parselist(const char* text, T* out, int32_t n, Reader read, bool& unreadable) {
  unreadable = false;
  if (out == nullptr || n < 1) return 0;
  for (int32_t i = 0; i < n; ++i) out[i] = T{};
  if (text == nullptr) return 0;
  const char* p = text;
  int32_t count = 0;
  while (true) {
    while (isseparator(*p)) ++p;
    if (*p == '\0') break;
    T v{};
    if (!read(p, v)) {
      unreadable = true;
      break;
    }
    out[count++] = v;
    if (count >= n) break;
    while (*p != '\0' && !isseparator(*p)) ++p;
  }
  return count;
}

// Appends piece to a text of length len in a buffer of size bytes when it fits whole.
bool appendpiece(char* text, int32_t size, int32_t& len, const char* piece) {
  int32_t plen = static_cast<int32_t>(std::strlen(piece));
  if (len + plen + 1 > size) return false;
  std::memcpy(text + len, piece, static_cast<std::size_t>(plen) + 1);
  len += plen;
  return true;
}

int32_t boundedlength(const char* text, int32_t size) {
  if (text == nullptr || size < 1) return 0;
  const void* z = std::memchr(text, '\0', static_cast<std::size_t>(size));
  return z ? static_cast<int32_t>(static_cast<const char*>(z) - text) : size - 1;
}

void printfloat(char* buf, std::size_t bufsize, float value, int32_t decimals) {
  std::snprintf(buf, bufsize, "%.*f ", static_cast<int>(decimals), static_cast<double>(value));
}

int32_t decimalsforappend(float value, int32_t fixeddecimals) {
  if (fixeddecimals >= 0 && fixeddecimals <= 8) return fixeddecimals;
  return decimalsforvalue(value);
}

}  // namespace

int32_t decimalsforvalue(float x) {
  float a = std::fabs(x);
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
    if (std::fabs(v - std::trunc(v)) > 1e-7) integral = false;
    m = std::fmax(m, std::fabs(values[i]));
  }
  if (integral) return 0;
  return decimalsforvalue(m + m * 0.001f);
}

int32_t parseints(const char* text, int32_t* out, int32_t n) {
  bool bad = false;
  return parselist(text, out, n, readint, bad);
}

int32_t parsefloats(const char* text, float* out, int32_t n) {
  bool bad = false;
  int32_t count = parselist(text, out, n, readfloat, bad);
  if (bad && !playing()) msgid(63709);
  return count;
}

int32_t parsedoubles(const char* text, double* out, int32_t n) {
  bool bad = false;
  return parselist(text, out, n, readdouble, bad);
}

bool finitenumbers(const char* text, bool floatrange) {
  if (text == nullptr) return true;
  const auto gap = [](char c) { return isseparator(c) || std::isspace(static_cast<unsigned char>(c)); };
  for (const char* p = text; *p != '\0';) {
    while (*p != '\0' && gap(*p)) ++p;
    if (*p == '\0') break;
    const char* end = p;
    while (*end != '\0' && !gap(*end)) ++end;
    // The conversion of the C library decides what the word holds: it reads "nan", "inf"
    // and numbers of any size, as "%f" in a replayed line or a dialog field would.
    const std::string word(p, end);
    char* stop = nullptr;
    const double v = std::strtod(word.c_str(), &stop);
    if (stop != word.c_str() &&
        (!std::isfinite(v) || (floatrange && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))))
      return false;
    p = end;
  }
  return true;
}

int32_t scanints(const char* text, int32_t n, int32_t* out) {
  if (text == nullptr || out == nullptr) return 0;
  const char* p = text;
  while (*p == ' ') ++p;
  int32_t count = 0;
  while (count < n && *p != '\0') {
    int32_t v = 0;
    if (!readint(p, v)) break;
    out[count++] = v;
    // The next number starts after the next blank; whatever follows the digits of this
    // one up to there is ignored.
    while (*p == ' ') ++p;
    while (*p != '\0' && *p != ' ') ++p;
  }
  return count;
}

int32_t formatints(char* out, int32_t size, const int32_t* values, int32_t n) {
  if (out == nullptr || size < 1) return 0;
  out[0] = '\0';
  int32_t len = 0;
  char piece[16];
  for (int32_t i = 0; values != nullptr && i < n; ++i) {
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
    std::snprintf(piece, sizeof piece, "%.*f", static_cast<int>(decimals),
                  static_cast<double>(values[i]));
    std::size_t plen = std::strlen(piece);
    if (std::strchr(piece, '.') != nullptr) {
      while (plen > 0 && piece[plen - 1] == '0') piece[--plen] = '\0';
    }
    std::memcpy(piece + plen, "  ", 3);
    plen += 2;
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
  int32_t count = parsefloats(text, point, 3);
  if (count == 3) return 0;
  if (count != 1) return 1;
  if (coords == nullptr || nodeids == nullptr) return 1;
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
  return 1;
}
