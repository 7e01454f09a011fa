// How the model is seen: the view record with the fitted box, the camera and the picture
// scale; the perspective and parallel projections compiled into list 9901; the axis triad
// in list 9906; fitting; the redraw of every shown list; the window titles.
#pragma once
#include <cstdint>

struct StructureContainer;

// Fixed display lists outside the registry.
inline constexpr uint32_t kViewList = 9901;  // projection and model-view of the current view
inline constexpr uint32_t kAxesList = 9906;  // axis triad

struct ViewRecord {
  float box[6] = {};        // min x, max x, min y, max y, min z, max z of the fitted box
  float centre[3] = {};
  float extent[3] = {};     // box size x 1.3
  float largest = 0.0f;     // largest extent
  float target[3] = {};     // point the camera looks at
  float up[3] = {};         // up vector of the perspective camera
  int32_t unused19 = 0;
  double eye[3] = {};       // eye position (perspective)
  float distance = 0.0f;    // eye distance from the target
  float phi = 0.0f;         // azimuth, degrees -180..180
  float psi = 0.0f;         // polar angle from z, degrees 0..180
  float zoom = 0.0f;        // four times the field of view in degrees
  int32_t axiscase = 0;     // parallel view 1..6
  int32_t rot[3] = {};      // rotations about x, y, z of the parallel view, degrees
  int32_t unused34[3] = {};
  float scale = 0.0f;       // model units per window pixel
  float refscale = 0.0f;    // reference scale for the view commands
  int32_t projection = 0;   // 2 parallel, otherwise perspective
  bool operator==(const ViewRecord&) const = default;
};

// Start values of a view when the graphics window is created: up (0, 0, 1), azimuth 45,
// polar angle 30, zoom 100.
void setviewstartvalues(ViewRecord& v);

// Fits the view to the shown elements of the structure.
void boxselected(StructureContainer& s);
// Fits the view to the box in the view record.
void fitview();
// Fits the view to the shown elements of s when no view was fitted yet (the box is empty):
// a picture of moved coordinates (a deformed structure) asks for it before it moves them, so
// that its view is the structure's as after any other first plot.
void fitviewifnone(StructureContainer& s);
// Builds list 9901 as a perspective view: mode <= 0 recomputes the picture scale, mode >= 0
// redraws.
void perspective(int32_t mode);
// Builds list 9901 as a parallel view: mode > 0 (or a zero scale) recomputes the picture
// scale; always redraws.
void parallelview(int32_t mode);
// Builds list 9906, the axis triad in the lower left corner.
void drawaxes();
// Paints the graphics window: every shown list in slot order, the triad, then swaps.
void redraw();
// Renews the graphics window's and the main window's titles when they changed.
void setwindowtitle();
// The file name as the main title shows it: at most 35 characters from a separator on,
// a short final extension cut; no name at all is shown as "not saved yet".
void shortentitlepath(const char* path, char* out, int32_t size);

// Ends the list being compiled or starts one (compile only), with the GL calls kept here.
void beginlist(uint32_t id);
void endlist();
