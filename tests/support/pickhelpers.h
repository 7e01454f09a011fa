// Synthetic mouse work on the drawing surface while a pick pass waits: a top view of a
// box, clicks over model points as the picture shows them, and a script of passes that the
// pick loop runs instead of waiting for the window (a pass without a click ends the pick).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/graphics/windowlogic.h"
#include "cpprout/selection/state.h"
#include "support/hookprobe.h"

namespace vktest {

// Looks down the z axis in parallel projection, the box filling the window.
inline void topview(float x0, float x1, float y0, float y1, float z0 = -1, float z1 = 1) {
  currentview->projection = 2;
  currentview->axiscase = 1;
  for (int k = 0; k < 3; ++k) currentview->rot[k] = 0;
  const float b[6] = {x0, x1, y0, y1, z0, z1};
  for (int k = 0; k < 6; ++k) currentview->box[k] = b[k];
  fitview();
  parallelview(1);
}

// Left-button release over a model point (mouse positions count downwards from the top).
inline void clickpoint(const float* p) {
  const float at[6] = {0, 0, 0, p[0], p[1], p[2]};
  int32_t w[6] = {};
  projectpoints(at, nullptr, w, 1, 0);
  graphicsleftup(w[3], glheight - w[4]);
}
inline void clickpoint(std::initializer_list<float> p) { clickpoint(std::vector<float>(p).data()); }

// Right-button release: ends the pass and, with it, the pick.
inline void rightclick() { graphicsrightup(0, 0); }

// Installs itself as the pick loop's wait for its lifetime: each wait runs the next pass;
// once they are used up a wait brings no click.
class PickScript {
 public:
  PickScript() {
    standin(selectionhooks.pickwait) = [this] {
      if (used < passes.size()) passes[used++]();
      else rightclick();
    };
  }
  ~PickScript() { selectionhooks.pickwait = nullptr; }
  PickScript(const PickScript&) = delete;
  PickScript& operator=(const PickScript&) = delete;

  // Appends a pass.
  PickScript& then(std::function<void()> pass) {
    passes.push_back(std::move(pass));
    return *this;
  }
  // Appends a pass that clicks over each model point in turn (3 floats each).
  PickScript& clicks(std::vector<std::vector<float>> points) {
    return then([points] {
      for (const std::vector<float>& p : points) clickpoint(p.data());
    });
  }
  // Starts again with no passes.
  void clear() {
    passes.clear();
    used = 0;
  }

  std::vector<std::function<void()>> passes;
  size_t used = 0;
};

}  // namespace vktest
