// GoogleTest fixture for drawing tests on the headless GL context: the EGL off-screen
// surface is created once per test program and made current before every test, with the
// viewport, matrices and the usual switches put back to a known state.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "platform/glsurface.h"

namespace vktest {

// The one headless surface of the test program (created on first use); null when EGL
// offers none, with the reason in `error`.
platform::GraphicsSurface* headlessglsurface(std::string* error = nullptr);

class GlFixture : public ::testing::Test {
 public:
  static constexpr int surfacewidth = 128;
  static constexpr int surfaceheight = 128;

 protected:
  void SetUp() override;

  platform::GraphicsSurface& surface() { return *surface_; }
  // RGBA of one pixel of the buffer being drawn (GL window coordinates).
  std::array<std::uint8_t, 4> pixel(int x, int y);
  // Number of pixels in the rectangle whose RGB differs from `rgb`.
  int countdiffering(int x, int y, int width, int height, std::array<std::uint8_t, 3> rgb);
  // Sets a pixel-exact orthographic projection: one unit is one pixel, origin lower left.
  void pixelprojection();

  platform::GraphicsSurface* surface_ = nullptr;
};

}  // namespace vktest
