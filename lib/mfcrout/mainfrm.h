// The main frame: the program's first window, whose client area is the message window.
#pragma once

namespace mfc {
// Creates and shows the main frame (title "VORNIKA", 400 x 300 at the right screen edge)
// and routes the message window's text into it. Does nothing when running headless.
void createmainframe();
// Destroys the main frame (exit path).
void destroymainframe();
// True while the main frame is open (closing it ends the program).
bool mainframeopen();
}  // namespace mfc
