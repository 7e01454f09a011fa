// The graphics window: the one OpenGL drawing surface of the program, created once at
// start-up and kept for the whole run (closing only hides it). It turns the surface's
// events into the drawing layer's resize, rotation and pick handling.
#pragma once
#include <cstdint>
#include <memory>

namespace platform { class GraphicsSurface; }

class GraphicsWindow {
 public:
  // Creates the surface at window slot 4 (or the default rectangle) with its context
  // current (headless during the start-up: made at the first GL call that needs it);
  // check surface() for failure.
  GraphicsWindow();
  ~GraphicsWindow();
  platform::GraphicsSurface* surface() const { return surf.get(); }

  // Event handlers (public so that tests can drive them as the surface does).
  void onsize(int32_t cx, int32_t cy);
  void onpaint();
  void onclose();

 private:
  void oncreate();
  std::unique_ptr<platform::GraphicsSurface> surf;
};

// The one graphics window; null until creategraphicswindow made it.
extern GraphicsWindow* glwindow;

// Default rectangle when window slot 4 holds x < 0, y < 0, width < 100 or height < 100:
// 10, 10, half the desktop's width, two thirds of its height.
void graphicswindowrect(int32_t rect[4]);
// Start-up: creates the window (or shows the existing one), the fonts, the view's start
// values and the viewport.
void creategraphicswindow();
// The user interface's own hooks (after installlibraryhooks): the shell's graphics window
// and its rectangle, the window raised for picking.
void installgraphicswindow();
// Releases the window (tests; the program keeps it to the end).
void destroygraphicswindow();
