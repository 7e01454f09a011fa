// The main frame: the program's first window, whose client area is the message window,
// with the status bar and the menu through which the user starts every command.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace platform { class Window; }

namespace mfc {
// Creates and shows the main frame (title "VORNIKA", at the left below the graphics
// window's default place, half the screen wide, unless window slot 6 holds a usable
// rectangle) and routes the message window's text into it. Does nothing when running
// headless.
void createmainframe();
// Builds the menu (customer items only when interfaceini names their keyword) and
// attaches it; the main frame is widened, as far as the screen allows, until every
// top-level menu shows. Nothing headless.
void buildmenu(const std::string& interfaceini);
// Destroys the main frame (end of the process, tests).
void destroymainframe();
// True while the main frame exists and is shown.
bool mainframeopen();
// The main frame as a window (null when there is none), for the window slots.
platform::Window* mainframewindow();
// Runs what the menu item id runs (also for ids no item carries).
void menuselect(int32_t id);
// The program exit that Stop runs after its question; set by the application.
void setunloadhandler(std::function<void()> unload);
// "Stop": the question 63428 (caption 63331), shown during playback too; unless the answer
// is No the exit runs.
void stopprogram();
// The About box.
void showabout();
// Texts and enable states of the menu items as the user would see them now (for checks).
bool menuitemvisible(int32_t id);
}  // namespace mfc
