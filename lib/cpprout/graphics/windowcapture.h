// The picture of the graphics window: the shown lists drawn again and read back.
#pragma once
#include <cstdint>
#include <vector>

struct WindowPicture {
  std::vector<uint8_t> rgba;  // rows bottom up, as GL reads them
  int32_t width = 0;
  int32_t height = 0;
};

// The picture of the graphics window; empty (width 0) without a window or when it cannot
// be read.
WindowPicture capturewindow();
