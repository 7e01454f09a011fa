// The arrays of a picture for the page's hidden-surface step (PictureFaces), held in vectors
// that grow as the step asks: window points (whole units) beside their unrounded values,
// faces of four corners, one code per side (1: a side to stroke), each face its own origin.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/graphics/psprimitives.h"

struct PictureArrays {
  std::vector<float> exact = {0, 0, 0};  // point k at 3k, from point 1
  std::vector<int32_t> points = {0, 0, 0}, faces, codes, origins, order;

  // Point (x, y, depth) as the projection gives it, and its number.
  int32_t point(double x, double y, double depth) {
    exact.insert(exact.end(), {float(x), float(y), float(depth)});
    points.insert(points.end(), {int32_t(x), int32_t(y), int32_t(depth)});
    return static_cast<int32_t>(points.size() / 3) - 1;
  }
  // The picture of the faces given so far, its arrays these vectors.
  PictureFaces picture() {
    const int32_t count = static_cast<int32_t>(faces.size() / 4), pointcount = static_cast<int32_t>(points.size() / 3) - 1;
    codes.assign(faces.size(), 1);
    origins.assign(static_cast<size_t>(count), 0);
    order.assign(static_cast<size_t>(count), 0);
    for (int32_t i = 0; i < count; ++i) origins[static_cast<size_t>(i)] = i + 1;
    PictureFaces p{.points = points.data(), .pointcount = pointcount, .exact = exact.data(),
                   .pointcapacity = pointcount, .faces = faces.data(), .codes = codes.data(),
                   .origins = origins.data(), .order = order.data(), .facecount = count, .facecapacity = count};
    p.grow = [this](PictureFaces& q, int32_t room, int32_t n) {
      points.resize(3 * (static_cast<size_t>(room) + 1), 0);
      faces.resize(4 * static_cast<size_t>(n), 0);
      codes.resize(4 * static_cast<size_t>(n), 0);
      origins.resize(static_cast<size_t>(n), 0);
      order.resize(static_cast<size_t>(n), 0);
      q.points = points.data();
      q.faces = faces.data();
      q.codes = codes.data();
      q.origins = origins.data();
      q.order = order.data();
      q.pointcapacity = room;
      q.facecapacity = n;
    };
    return p;
  }
};
