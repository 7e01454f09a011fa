#include "cpprout/framework/windowslots.h"

#include "platform/dialogs.h"

namespace {
bool validslot(int32_t slot) { return slot >= 0 && slot < 10; }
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
  if (y == -x) {
    x = placescreenwidth - w;
    y = 250;
  }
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
