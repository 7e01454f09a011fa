// Quadrilateral face patterns of the unit square: the strip-peeling pattern for small count
// differences, the banded pattern for large ones, and what all of them share (the
// canonical frame, the smoothing and the count-gap test). Output conventions as in
// facepattern.h; counts b, l, r, t are the intermediate nodes of the bottom, left, right
// and top edges. All spacing is uniform: k inner points at j / (k + 1).
#pragma once
#include <cstdint>

#include "cpprout/subdivision/facepattern.h"

// Frame of the normalised counts: quarter turn, left-right and top-bottom mirrors.
struct PatternFrame {
  int32_t rotation = 0;
  int32_t leftright = 0;
  int32_t topbottom = 0;
  bool any() const { return rotation || leftright || topbottom; }
};

// Brings the counts into the frame with |b - t| >= |r - l|, l <= r and b >= t (quarter
// turn when |t - b| < |r - l|, then the mirrors); counts updated in place.
PatternFrame normalizeedgecounts(int32_t& b, int32_t& l, int32_t& r, int32_t& t);
// Maps the nodes of a pattern built in the frame back into the square (top-bottom mirror,
// left-right mirror, then the quarter turn) and reverses the elements when exactly one
// mirror was applied.
void restoreframe(FacePattern& p, const PatternFrame& frame);
// Moves the inner nodes of the pattern towards better element shapes (the distortion
// correction of the editing kernels with 30 degrees and factor 0.2); boundary nodes stay.
void smoothpattern(FacePattern& p);
// Count-gap test. kind 40: 1 when bottom and top (c1, c4) or right and left (c3, c2) differ
// by 3 or more. A smaller kind looks at c1..c3: 1 when the smallest is 3 or more or is
// smaller than both others, 0 when it ties with another.
int32_t largecountgap(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t kind);

// Pattern for counts of at most 1 (fixed tables around the centre).
void quadpatternsmall(int32_t b, int32_t l, int32_t r, int32_t t, FacePattern& out);
// Strip-peeling pattern for any counts, best for small differences; smoothed.
void quadpattern(int32_t b, int32_t l, int32_t r, int32_t t, FacePattern& out);
// Banded pattern for large differences: 2 to 5 bands, each a quadpattern, seams merged.
void quadbandpattern(int32_t b, int32_t l, int32_t r, int32_t t, FacePattern& out);

// Band layout that quadbandpattern chooses for normalised counts (b >= t, l <= r, l >= 1):
// number of bands, inner side nodes per band (left a, right ar) and dividing-line counts
// m[0] = b .. m[bands] = t.
struct BandLayout {
  int32_t bands = 0;
  int32_t a[6] = {}, ar[6] = {};
  int32_t m[6] = {};
};
BandLayout bandlayout(int32_t b, int32_t l, int32_t r, int32_t t);
