// What counts as round-off among the values of one load.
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
// from the values themselves.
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

// Sets the values of [first, end) that are round-off to 0 and gives the sum of all of them
// afterwards, added in order.
double droproundoff(std::vector<double>& values, std::size_t first);
