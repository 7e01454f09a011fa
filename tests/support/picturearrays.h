// A picture for the page's hidden-surface step (PictureFaces) made point by point and face by
// face: window points (whole units) beside their unrounded values, faces of four corners,
// every side to stroke (code 1), each face its own origin; its arrays are a PictureStore's.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "cpprout/graphics/psprimitives.h"

struct PictureArrays {
  std::vector<float> exact = {0, 0, 0};     // point k at 3k, from point 1
  std::vector<int32_t> points = {0, 0, 0};  // the same in whole units
  std::vector<int32_t> faces;               // four corners per face
  PictureStore store;

  // Point (x, y, depth) as the projection gives it, and its number.
  int32_t point(double x, double y, double depth) {
    exact.insert(exact.end(), {float(x), float(y), float(depth)});
    points.insert(points.end(), {int32_t(x), int32_t(y), int32_t(depth)});
    return static_cast<int32_t>(points.size() / 3) - 1;
  }
  // The picture of the points and faces given so far.
  PictureFaces picture() {
    const int32_t count = static_cast<int32_t>(faces.size() / 4), pointcount = static_cast<int32_t>(points.size() / 3) - 1;
    PictureFaces p = store.picture(pointcount, count, pointcount, count, exact.data(), false);
    std::copy(points.begin(), points.end(), store.window.begin());
    std::copy(faces.begin(), faces.end(), store.faces.begin());
    std::fill(store.codes.begin(), store.codes.end(), 1);
    for (int32_t i = 0; i < count; ++i) store.origin[static_cast<size_t>(i)] = i + 1;
    return p;
  }
};
