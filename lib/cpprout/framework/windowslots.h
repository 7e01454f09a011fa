// Window slots: where dialogs, sheets and the program's windows stood, so that each opens
// where the user last had it. The table winslots and WindowSlot are in state.h.
#pragma once
#include <cstdint>

#include "cpprout/framework/state.h"

namespace platform { class Window; }

// Moves the window to its slot's position, pulled onto the screen, and stores the
// result in the slot. An unset slot (y == -x, e.g. all zero) puts the window at the right
// screen edge, as high as it stands without covering the program's other dialogs and
// sheets (else where it covers least of them). The slot's width and height never resize
// it.
// The screen size comes from slot 0 at the first call and is kept for the whole run.
void placewindow(platform::Window* window, int32_t slot);
// Stores the window's current screen rectangle in the slot; nothing for a null window.
void rememberwindow(platform::Window* window, int32_t slot);
