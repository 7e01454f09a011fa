// Drawing kept beside a GL list and made right after it at every call of the list. A
// plot of millions of lines, or of faces that each change the stencil state, compiled into
// a list costs the GL library about as much time again as the plot itself and many times
// the memory of what is drawn, vertex by vertex and state change by state change; drawn
// from our own arrays at each redraw it costs neither, and the pixels are those the list
// would give (the same calls in the same order). GL's enumerations and values are passed as
// the integers they are, so that this header reaches no GL header.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cpprout/framework/defaultinit.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/resultbatch.h"

// Lines, then points, with a colour per vertex (3 bytes: the palette entry as setcolor
// gives it), drawn from arrays in the order they were made: the line width for the lines
// and after them, the point size (0 leaves it); the last colour stays the current one.
// The arrays grow without zeroing (defaultinit.h): they are written in full when made.
struct KeptColoured {
  UninitVector<float> points;     // 3 per vertex, the lines' (two per line) first
  UninitVector<uint8_t> colours;  // 3 per vertex
  FarCopy far;                     // the points as GL takes them (farpoints.h)
  uint32_t linevertices = 0;
  float linewidth = 1, afterwidth = 1, pointsize = 0;
  bool operator==(const KeptColoured&) const = default;
};

// Texts at raster positions, drawn glyph by glyph through the font's lists (list base +
// byte), each glyph's list called in turn as a list compiled from glRasterPos and those
// calls would make them: the raster colour is the current colour where they are drawn.
struct KeptLabels {
  UninitVector<float> at;       // 3 per label: its raster position
  UninitVector<char> bytes;     // the labels' texts one after another
  UninitVector<uint32_t> ends;  // the end of each label's text in bytes
  uint32_t base = 0;           // the font's list base
  bool operator==(const KeptLabels&) const = default;
};

// What one list keeps: GL_LINES between points of `points` (3 floats per point number),
// the line stipple switched off after them as the edge plot's list ends; recorded calls
// (GlCalls) made after the lines; the picture of a result plot; coloured lines and points;
// labels.
struct KeptDrawing {
  int32_t list = 0;
  std::vector<float> points;
  FarCopy far;  // the points as GL takes them (farpoints.h)
  std::vector<int32_t> pairs;
  std::vector<uint32_t> calls;
  ResultPicture result;
  KeptColoured coloured;
  KeptLabels labels;
  bool operator==(const KeptDrawing&) const = default;
};

// The GL calls of the face plots, made at once or, with a list open, recorded into the
// list's kept calls (set by keepcalls). Colours are looked up when the call is made or
// recorded, as a list would hold them; model points are kept as they are and handed to GL
// through the far-point rule of the view they are drawn in (farpoints.h).
class GlCalls {
 public:
  GlCalls() : far_(farreach()) {}
  explicit GlCalls(std::vector<uint32_t>* kept) : kept_(kept), far_(farreach()) {}
  bool recording() const { return kept_ != nullptr; }
  void color(int32_t index);
  void rgb(const std::array<uint8_t, 3>& c);  // a colour not taken from the palette
  void stencilfunc(uint32_t func, int32_t ref, uint32_t mask);
  void stencilop(uint32_t fail, uint32_t zfail, uint32_t zpass);
  void polygonmode(uint32_t face, uint32_t mode);
  void polygonoffset(float factor, float units);
  void enable(uint32_t cap, bool on);
  void lightmodeltwoside(bool on);
  void clearstencil();
  void linewidth(float width);
  void normal(const float* n);
  void begin(uint32_t mode);
  // A model point, through the far-point rule (farpoints.h).
  void vertex(const float* p);
  void end();

 private:
  void put(uint32_t op, std::initializer_list<uint32_t> args);
  std::vector<uint32_t>* kept_ = nullptr;
  FarReach far_;
};

// The list keeps these lines (replacing what it kept); the points are copied (only the
// lines' ends, in line order, when they are fewer than the points), the pairs taken over. Only for lines whose order does not matter to the picture, at the list's end.
// Points far from the current view are kept as GL takes them too (farpoints.h), as they are
// for keepcoloured.
// False (nothing kept) without a line.
bool keeplines(int32_t list, const std::vector<float>& points, std::vector<int32_t> pairs);
// Calls recorded for the list (replacing what it kept): the calls after the list's own.
GlCalls keepcalls(int32_t list);
// The list keeps the picture of a result plot, or coloured lines and points (replacing
// what it kept).
void keepresult(int32_t list, ResultPicture picture);
void keepcoloured(int32_t list, KeptColoured coloured);
void keeplabels(int32_t list, KeptLabels labels);
// The list no longer keeps anything (it is compiled anew or deleted); dropkeptrange for the
// lists first .. first + count - 1.
void dropkept(int32_t list);
void dropkeptrange(int32_t first, int32_t count);
// The list and what it keeps.
void calllist(int32_t list);
// The GL lists are called from this file alone (and the far-point sink): a list replays the
// points it holds, and the build lets no other object of the program reference a list call
// (cmake/checklayers.py, its symbol gates). A list that keeps nothing beside it: the view's
// transformation, the axis triad, a glyph of a font.
void callfixedlist(uint32_t id);
// The glyphs of a text (count bytes) through the font's lists from the current list base,
// at the raster position.
void callglyphs(const void* bytes, size_t count);
// Every shown list of the registry in slot order, as the redraw draws them.
void callshownlists();
