// Generated reals for the properties of the files that carry loads and results: floats and
// doubles at the edges of their types (the smallest and largest denormals, the smallest
// normal, the largest finite, negative zero), integral values, values of a few bits (halfway
// between two decimals of many widths), values a few or many steps of the type off a
// decimal of three digits, and any finite bit pattern; and the edges such a generator must
// reach, by name, for a property's generator of whole records to state.
#pragma once
#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/property.h"

namespace edgereals {

template <typename T>
using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

template <typename T>
T frombits(Bits<T> b) {
  T v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
template <typename T>
Bits<T> bitsof(T v) {
  Bits<T> b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The value steps of its type from v (up for steps above 0), no further than the largest
// finite values; through zero the steps pass from -0 to +0 in one.
template <typename T>
T stepped(T v, int64_t steps) {
  using B = Bits<T>;
  constexpr B kSign = B(1) << (8 * sizeof(T) - 1);
  const int64_t top = static_cast<int64_t>(bitsof(std::numeric_limits<T>::max()));
  const B b = bitsof(v);
  int64_t ordered = (b & kSign) ? -static_cast<int64_t>(b & ~kSign) : static_cast<int64_t>(b);
  ordered = std::clamp<int64_t>(ordered + steps, -top, top);
  return ordered < 0 ? -frombits<T>(static_cast<B>(-ordered)) : frombits<T>(static_cast<B>(ordered));
}

// The steps of the type between v and the decimal of three significant digits nearest it
// (as the type holds it); 0 for zero and for the values that are such a decimal.
template <typename T>
int64_t stepsoffdecimal(T v) {
  if (v == 0 || !std::isfinite(v)) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.2e", static_cast<double>(v));
  T round;
  if constexpr (sizeof(T) == 4) round = std::strtof(text, nullptr);
  else round = std::strtod(text, nullptr);
  if (!std::isfinite(round) || std::signbit(round) != std::signbit(v)) return 0;
  const Bits<T> a = bitsof(std::fabs(v)), b = bitsof(std::fabs(round));
  return a > b ? static_cast<int64_t>(a - b) : static_cast<int64_t>(b - a);
}

// Finite values of the type, each kind of edge drawn often enough that a sample of a
// thousand values reaches every edge many times.
template <typename T>
rc::Gen<T> reals() {
  using L = std::numeric_limits<T>;
  using B = Bits<T>;
  constexpr int kMaxExp = sizeof(T) == 4 ? 38 : 308, kMinExp = sizeof(T) == 4 ? -45 : -323;
  const T largestdenormal = frombits<T>(bitsof(L::min()) - 1);
  const rc::Gen<T> ends = rc::gen::element<T>(L::denorm_min(), -L::denorm_min(), largestdenormal, -largestdenormal,
                                              L::min(), -L::min(), L::max(), -L::max(), T(0), -T(0), T(1), T(-1));
  // Integers up to the last the type holds at every step, and round ones far beyond.
  const rc::Gen<T> integral = rc::gen::oneOf(
      rc::gen::map(property::between<int64_t>(-(int64_t{1} << 24), int64_t{1} << 24), [](int64_t n) { return T(n); }),
      rc::gen::apply([](int m, int e) { return static_cast<T>(m * std::pow(10.0, e)); }, property::between(-999, 999),
                     property::between(0, kMaxExp - 3)));
  // Few bits: m * 2^e, exact decimals that end in 5 and lie halfway between two shorter ones.
  const rc::Gen<T> fewbits = rc::gen::apply([](int m, int e) { return std::ldexp(T(m), e); },
                                            property::between(-4095, 4095), property::between(-60, 60));
  // A decimal of three digits and the steps of the type beside it: a few or many.
  const rc::Gen<T> offdecimal = rc::gen::apply(
      [](int m, int e, int64_t steps) {
        const double round = m * std::pow(10.0, e - 2);
        return std::fabs(round) <= L::max() ? stepped(static_cast<T>(round), steps) : T(m);
      },
      property::between(-999, 999), property::between(kMinExp + 3, kMaxExp),
      rc::gen::oneOf(property::between<int64_t>(-9, 9), property::between<int64_t>(-100000, 100000)));
  // Any finite bits; those of the denormals and of the largest powers among them.
  constexpr B kExpMask = sizeof(T) == 4 ? B(0x7f800000u) : B(0x7ff0000000000000ull);
  const rc::Gen<T> anybits = rc::gen::apply(
      [](uint64_t high, uint64_t low) {
        const B b = sizeof(T) == 4 ? static_cast<B>(low) : static_cast<B>(high << 32 | low);
        // An exponent of all ones (an infinity or NaN) loses its top bit.
        return (b & kExpMask) == kExpMask ? frombits<T>(b & ~(kExpMask & (kExpMask >> 1))) : frombits<T>(b);
      },
      property::between<uint64_t>(0, 0xffffffffu), property::between<uint64_t>(0, 0xffffffffu));
  const rc::Gen<T> denormals = rc::gen::map(property::between<B>(1, bitsof(L::min()) - 1), [](B b) {
    return frombits<T>(b);
  });
  return rc::gen::weightedOneOf<T>({{3, ends}, {3, integral}, {3, fewbits}, {5, offdecimal}, {3, anybits}, {2, denormals}});
}

// The edges of such values, each a name and whether a value lies on it.
template <typename T>
std::vector<std::pair<std::string, std::function<bool(T)>>> realedges() {
  using L = std::numeric_limits<T>;
  return {
      {"the smallest denormal", [](T v) { return std::fabs(v) == L::denorm_min(); }},
      {"a denormal", [](T v) { return std::fpclassify(v) == FP_SUBNORMAL; }},
      {"the smallest normal", [](T v) { return std::fabs(v) == L::min(); }},
      {"the largest finite", [](T v) { return std::fabs(v) == L::max(); }},
      {"a negative zero", [](T v) { return v == 0 && std::signbit(v); }},
      {"a negative value", [](T v) { return v < 0; }},
      {"an integral value beyond the type's digits", [](T v) {
         return std::fabs(v) > (sizeof(T) == 4 ? 1.7e7 : 9.1e15) && std::fabs(v) < 1e30 && v == std::trunc(v);
       }},
      {"an integral value below the type's digits", [](T v) { return v != 0 && std::fabs(v) < 1e6 && v == std::trunc(v); }},
      {"a value a few steps off a decimal of three digits",
       [](T v) { return stepsoffdecimal(v) >= 1 && stepsoffdecimal(v) <= 9; }},
      {"a value many steps off a decimal of three digits",
       [](T v) { return stepsoffdecimal(v) >= 1000 && stepsoffdecimal(v) <= 100000; }},
      {"a tiny normal value", [](T v) { return std::fabs(v) >= L::min() && std::fabs(v) < L::min() * 1e6; }},
      {"a huge value", [](T v) { return std::fabs(v) > L::max() / 1e6; }},
  };
}

// The edges of the reals lifted to a record: reached where any of its values lies on them.
template <typename Record, typename T>
std::vector<property::Edge<Record>> recordedges(std::function<std::vector<T>(const Record&)> values) {
  std::vector<property::Edge<Record>> out;
  for (auto& [name, on] : realedges<T>())
    out.push_back({name, [values, on = on](const Record& r) {
                     for (const T v : values(r))
                       if (on(v)) return true;
                     return false;
                   }});
  return out;
}

}  // namespace edgereals
