// What the graphics window does with its events, apart from the window system: resizing,
// mouse rotation of the view in both projections, and the mouse and keyboard side of
// picking with its overlay (cursor mark, rubber band, point markers, finished rectangles
// and polylines drawn over the shown lists at every redraw). Window points are as the
// mouse reports them: origin at the top left of the drawing area.
#pragma once
#include <cstdint>

// Messages handed to pickhandler.
enum PickMessage : int32_t {
  pickmousemove = 0,
  pickleftup = 1,
  pickrightup = 2,
  pickmiddleup = 3,
};

// New client size: rescales the picture, resets the viewport and rebuilds the projection.
void resizegraphics(int32_t cx, int32_t cy);
// Mouse buttons and moves as the window reports them.
void graphicsleftdown(int32_t x, int32_t y);
void graphicsleftup(int32_t x, int32_t y);
void graphicsrightup(int32_t x, int32_t y);
void graphicsmiddleup(int32_t x, int32_t y);
void graphicsmousemove(int32_t x, int32_t y);
// One rotation step towards the point (nothing for steps below 5 degrees in all).
void rotateview(int32_t x, int32_t y);
// The mouse side of picking; nothing while no pick runs.
void pickhandler(int32_t message, int32_t x, int32_t y);
// A typed character (the window's, and the main frame's while a pick runs).
void pickkey(int32_t character);
// Key release in the window.
void graphicskeyup();
// Sizes pickedpoints for a pick of at most limit points (plus the closing point).
void setpicklimit(int32_t limit);
// Forgets the pick overlay (the pick loop calls it when a pick starts).
void clearpickoverlay();
// Draws the pick overlay over the picture (called by the redraw before the swap).
void drawpickoverlay();
