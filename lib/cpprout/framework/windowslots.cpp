#include "cpprout/framework/windowslots.h"

#include <algorithm>
#include <vector>

#include "platform/dialogs.h"

namespace {
bool validslot(int32_t slot) { return slot >= 0 && slot < 10; }

int64_t overlaparea(int32_t x, int32_t y, int32_t w, int32_t h, const platform::ShownWindow& r) {
  const int64_t dx = std::min(x + w, r.x + r.width) - std::max(x, r.x);
  const int64_t dy = std::min(y + h, r.y + r.height) - std::max(y, r.y);
  return dx > 0 && dy > 0 ? dx * dy : 0;
}

// The default place of a window whose slot is unset: at the right screen edge, beside the
// graphics window that opens at the left, as high as it can stand without covering a dialog
// or sheet of the program (the plot dialog, the view sheet, another command's dialog), so
// that the dialogs a user opens one after the other stand one below the other. Where every
// height covers one of them, the height that covers least of them.
void defaultplace(platform::Window* window, int32_t w, int32_t h, int32_t& x, int32_t& y) {
  x = placescreenwidth - w;
  y = 0;
  const std::vector<platform::ShownWindow> others = platform::otherdialogs(window);
  auto covered = [&](int32_t py) {
    int64_t sum = 0;
    for (const platform::ShownWindow& r : others) sum += overlaparea(x, py, w, h, r);
    return sum;
  };
  int64_t best = covered(y);
  const int32_t maxy = std::max(placescreenheight - h, 0);
  for (int32_t py = 10; py <= maxy && best > 0; py += 10)
    if (const int64_t c = covered(py); c < best) {
      best = c;
      y = py;
    }
}
}  // namespace

void placewindow(platform::Window* window, int32_t slot) {
  if (!window || !validslot(slot)) return;
  if (!placescreentaken) {
    placescreenwidth = winslots[0].width;
    placescreenheight = winslots[0].height;
    placescreentaken = 1;
  }
  WindowSlot& s = winslots[slot];
  int32_t rect[4] = {0, 0, 0, 0};
  window->getrect(rect);
  const int32_t w = rect[2], h = rect[3];
  int32_t x = s.x, y = s.y;
  if (y == -x) defaultplace(window, w, h, x, y);
  if (x + w > placescreenwidth) {
    x = placescreenwidth - w;
    if (x < 0) x = 0;
  }
  if (y + h > placescreenheight) {
    y = placescreenheight - h;
    if (y < 0) y = 0;
  }
  window->moveto(x, y);
  s = WindowSlot{x, y, w, h};
}

void rememberwindow(platform::Window* window, int32_t slot) {
  if (!window || !validslot(slot)) return;
  int32_t rect[4] = {0, 0, 0, 0};
  window->getrect(rect);
  winslots[slot] = WindowSlot{rect[0], rect[1], rect[2], rect[3]};
}
