// The headless GL context of the plot benchmarks: made once, current for every case; the
// redraw at the end of a plot does nothing without a window surface.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "cpprout/graphics/state.h"
#include "platform/glsurface.h"

namespace benchgl {

inline bool context() {
  static std::unique_ptr<platform::GraphicsSurface> surface;
  if (!surface) {
    std::string error;
    surface = platform::createheadlesssurface("bench", 256, 256, &error);
    if (!surface) std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
  }
  if (surface) surface->makecurrent();
  glsurface = nullptr;
  return surface != nullptr;
}

}  // namespace benchgl
