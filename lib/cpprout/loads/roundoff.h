// What counts as round-off among the values of one load, and the total the values are
// brought to.
//
// A conversion of a load into node forces gives every node a value: its share of the load,
// or a component of its force. Some of them are the noise of the arithmetic rather than
// load (a node that a cut of the load area touches only at a corner, a component that a turn
// of the frame leaves behind where the direction has none). Such a value is dropped. A value
// is noise when its size is at most kLoadRoundOff of the largest size among the values of
// the same load: judged against the largest, never against their sum or their number, so
// that a fine mesh, on which every share is a small part of the sum, keeps every share.
//
// Every load conversion that drops values decides through LoadScale, which is made only
// from the values themselves; every distributed load brings its nodal values to its total
// through scaletototal, whatever its surface.
#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

inline constexpr double kLoadRoundOff = 1e-6;

class LoadScale {
 public:
  // The scale of the values [first, last): the largest finite size among them.
  template <class It>
  LoadScale(It first, It last) {
    for (; first != last; ++first) {
      const double v = std::fabs(static_cast<double>(*first));
      if (std::isfinite(v) && v > largest_) largest_ = v;
    }
  }
  // Whether v is noise beside the largest value (0 always is; a value that is not a number
  // never is, so that it reaches the checks of the load's sum).
  bool roundoff(double v) const { return std::fabs(v) <= kLoadRoundOff * largest_; }
  double largest() const { return largest_; }

 private:
  double largest_ = 0;
};

// The total a distributed load's nodal values are brought to: one the user typed, or, when
// none was typed, the load's own total over its area computed from its pressures, or none.
//   typed T (not 0): the values add up to |T|, whatever the signs of the pressures; the
//     direction alone says which way the load acts.
//   own total C (not 0): C gives the size only; the values keep the sign the pressures gave
//     them.
//   none: the values stay as they are.
class LoadTotal {
 public:
  LoadTotal() = default;
  // 0 typed is none typed.
  static LoadTotal typed(double total) { return LoadTotal(total == 0 ? Source::none : Source::typed, total); }
  static LoadTotal own(double total) { return LoadTotal(total == 0 ? Source::none : Source::own, total); }
  // The factor that brings values adding up to kept (not 0) to this total.
  double factor(double kept) const {
    switch (source_) {
      case Source::typed: return std::fabs(value_) / kept;
      case Source::own: return std::fabs(value_) / std::fabs(kept);
      default: return 1;
    }
  }

 private:
  enum class Source { none, typed, own };
  LoadTotal(Source source, double value) : source_(source), value_(value) {}
  Source source_ = Source::none;
  double value_ = 0;
};

// Sets the values of [first, end) that are round-off to 0 and brings the others to the
// total. Gives the sum of the kept values before they were brought to it, added in order:
// 0 or a sum that is not a number means the load is nothing (the values are then only
// cleared of round-off).
double scaletototal(std::vector<double>& values, std::size_t first, const LoadTotal& total);
