/*
 * Gathers the defined slots of coorsystab into plain records of origin and axes, flattens them
 * into arrays of segments, colours, origins and numbers, and passes these to one of two outputs.
 * With postscriptmode set, lines and numbers are written out directly; otherwise they are compiled
 * into a temporary display list that the closing redraw shows. Both branches work from the same
 * arrays and select font 2 for the numbers.
 */
#include "cpprout/graphics/coordsystems.h"

#include <GL/gl.h>

#include <vector>

#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plotseams.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/psprimitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/state.h"

namespace {

struct Axes {
  float origin[3];
  float axis[3][3];
  int32_t number;
};

}  // namespace

int32_t plotcoordsystems(float size, int32_t selectedonly, const int32_t* flags,
                         int32_t withglobal) {
  std::vector<Axes> shown;
  for (int32_t k = 0; k < kCoorSysSlots; ++k) {
    const CoordSystem& c = coorsystab.sys[k];
    if (c.number <= 0) continue;
    // With selectedonly set, a null flags array selects nothing, so the function then returns 0.
    if (selectedonly && (flags == nullptr || flags[k] <= 0)) continue;
    Axes a{};
    for (int i = 0; i < 3; ++i) {
      a.origin[i] = c.p1[i];
      a.axis[0][i] = c.e1[i];
      a.axis[1][i] = c.e2[i];
      a.axis[2][i] = c.e3[i];
    }
    a.number = c.number;
    shown.push_back(a);
  }
  if (shown.empty()) return 0;
  // Counted before the global axes are added, so the result leaves them out.
  const int32_t systems = static_cast<int32_t>(shown.size());
  if (withglobal) shown.push_back({{0, 0, 0}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0});

  // The stored axis vectors are not normalised here: size 10 gives axes of length 22 only if they
  // are unit vectors.
  const float length = 2.2f * size;
  // Per axis one segment (two points), and per system its origin and number, 1-based.
  std::vector<float> segments;
  std::vector<int32_t> colours;
  // Entry 0 is filler, so system n finds its origin at origins[3 * n] and its number at
  // numbers[n].
  std::vector<float> origins(3, 0.0f);
  std::vector<int32_t> numbers(1, 0);
  for (const Axes& a : shown) {
    for (int32_t k = 0; k < 3; ++k) {
      for (int i = 0; i < 3; ++i) segments.push_back(a.origin[i]);
      for (int i = 0; i < 3; ++i) segments.push_back(a.origin[i] + length * a.axis[k][i]);
      colours.push_back(k == 2 ? axiscolourz : axiscolourxy);
    }
    origins.insert(origins.end(), a.origin, a.origin + 3);
    numbers.push_back(a.number);
  }
  const int32_t count = static_cast<int32_t>(shown.size());

  if (postscriptmode) {
    pslinewidth(2);
    // A segment takes six floats: the z axis of the second system is s = 5 and starts at float 30.
    for (size_t s = 0; s < colours.size(); ++s) psline3d(segments.data() + 6 * s, 0, 1, colours[s]);
    pslinewidth(static_cast<int32_t>(plotlinewidth()));
    currentfont = 2;
    plotnumbers({.points = origins.data(), .count = count, .ivalues = numbers.data()});
    return systems;
  }
  // The numbers' font lists cannot be built while the list below is being compiled.
  currentfont = 2;
  if (fontlists[currentfont] == 0) createfonts(currentfont, 1);
  setlistname("m_temp");
  deletelists("m_temp", 1, 0);
  opentemplist();
  callfixedlist(kViewList);
  glLineWidth(2.0f);
  const FarReach far = farreach();
  glBegin(GL_LINES);
  for (size_t s = 0; s < colours.size(); ++s) {
    setcolor(colours[s]);
    modelvertex(far, segments.data() + 6 * s);
    modelvertex(far, segments.data() + 6 * s + 3);
  }
  glEnd();
  currentfont = 2;
  plotnumbers({.points = origins.data(), .count = count, .ivalues = numbers.data()});
  glLineWidth(plotlinewidth());
  endlist();
  redraw();
  return systems;
}
