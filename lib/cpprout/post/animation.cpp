#include "cpprout/post/animation.h"

#include <cmath>
#include <optional>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/framelists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/structplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/postrelease.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/services.h"
#include "cpprout/post/state.h"
#include "cpprout/post/vectorfield.h"
#include "cpprout/post/vectorplot.h"
#include "platform/loops.h"

namespace {

constexpr int32_t kFrameTimer = 97;

// The face tables of the FE structure for the face styles; empty when there are no faces.
struct FaceTables {
  std::vector<int32_t> codes;
  std::vector<float> deformed;
  int32_t count = 0;
};

// Sets the factors for frame f of a sequence and builds its field; false when the store has
// no data set of that load-case ID (the frame stays empty).
bool sequencecase(int32_t caseid) {
  VectorFieldState& v = vectorstate;
  v.vectorfactors.assign(static_cast<size_t>(poststore.setcount()), 0.0f);
  v.vectorfactorcount = poststore.setcount();
  const int32_t s = findcaseid(caseid);
  if (s < 0) return false;
  v.vectorfactors[static_cast<size_t>(s)] = 1.0f;
  buildvectorfield();
  return true;
}

}  // namespace

float framefactor(float multiplier, int32_t f, int32_t n) {
  // A single frame would divide by zero: it shows the full amplitude.
  if (n <= 1) return multiplier;
  const double pi = 4.0 * std::atan(1.0);
  return multiplier * static_cast<float>(std::sin(pi / 2 + f * pi / (n - 1)));
}

namespace {

// Why the frames cannot be made, found before anything of them is drawn (a refused vibration
// leaves the window's picture, and the frames it had, as they were): 0, or 64870 for more
// frames than are kept, 65707 when a frame would move a node beyond what a picture can
// take. In sequence mode each frame's load case is built for the look; the factors and the
// field are put back afterwards.
int32_t framesrefusal(int64_t frames) {
  if (frames > kMaxAnimationFrames) return 64870;
  VectorFieldState& v = vectorstate;
  const int32_t n = static_cast<int32_t>(frames);
  if (v.animationmode != 2) return deformationleavespicture(v.multiplier, true) ? 65707 : 0;
  const std::vector<float> factors = v.vectorfactors;
  const int32_t factorcount = v.vectorfactorcount;
  int32_t refused = 0;
  for (int32_t f = 0; f < n && refused == 0; ++f)
    if (sequencecase(v.firstcase + f) && deformationleavespicture(framefactor(v.multiplier, f, n), false))
      refused = 65707;
  v.vectorfactors = factors;
  v.vectorfactorcount = factorcount;
  buildvectorfield();
  return refused;
}

}  // namespace

int32_t makeanimation() {
  // Frames are pictures of the window: a page cannot take them.
  if (postscriptmode) return 65708;
  dropstalevectors();
  VectorFieldState& v = vectorstate;
  if (v.nodevectors.empty()) buildvectorfield();
  StructureContainer& fe = festruct;
  const int32_t style = plotparams.style;
  const bool edges = style == 0 || style == 2;
  const bool faces = style == 1 || style == 3;
  // Nothing to make: the earlier frames go all the same.
  auto nothing = [] {
    freeanimation();
    return 0;
  };
  if (v.nodevectors.empty() || v.selrange[1] <= 1e-10f) return nothing();
  if (!fe.hasrows() || fe.elemcount <= 0) return nothing();
  if (faces) {
    if (buildsurface(2) <= 0) return nothing();
    if (fe.facepoints != fe.nodecount) return 63486;
  }
  if (v.images < 3) v.images = 12;
  // The sequence of load-case IDs counted in 64 bits: first and last may lie anywhere in int32.
  const int64_t frames = v.animationmode == 2 ? int64_t{v.lastcase} - v.firstcase + 1 : v.images;
  if (frames < 1) return nothing();
  if (const int32_t refused = framesrefusal(frames); refused != 0) return refused;
  freeanimation();
  plotparams.structtype = 2;
  PlotParamsGuard keep;
  plotparams.elemlayer = 0;
  setplotlistname(plotparams, "m_deform");
  plotparams.shrink = 1.0f;
  deletelists(nullptr, 1, 1);
  // The view is the structure's, as for any first plot. The frames of the edge styles are
  // drawn from the structure itself, its points moved frame by frame; its own points come
  // back when the frames are made.
  fitviewifnone(fe);
  std::optional<MovedCoordinates> moving;
  if (edges) moving.emplace(fe, fe.coords);
  FaceTables ft;
  if (faces) {
    ft.count = fe.facecount;
    ft.codes.assign(fe.faceedgecodes.begin(), fe.faceedgecodes.begin() + 4 * static_cast<size_t>(ft.count));
    if (style > 0 && plotparams.edgeangle > 2) {
      std::vector<int32_t> feature = markfeatureedges(plotparams.edgeangle);
      if (!feature.empty()) ft.codes = std::move(feature);
    }
    ft.deformed = fe.coords;
  }
  const int32_t n = static_cast<int32_t>(frames);
  animationframes.frames.assign(static_cast<size_t>(n), 0);
  animationframes.framecount = n;
  notestructgenerations(animationframes.structgenerations);
  for (int32_t f = 0; f < n; ++f) {
    const float a = framefactor(v.multiplier, f, n);
    if (v.animationmode == 2 && !sequencecase(v.firstcase + f)) continue;
    if (edges) {
      const std::vector<float>& base = moving->original();
      std::vector<float>& xyz = fe.coords.edit();
      for (int32_t i = 1; i <= fe.nodecount; ++i) {
        const float* p = nodevector(i);
        for (int32_t c = 0; c < 3; ++c)
          xyz[3 * static_cast<size_t>(i) + c] = base[3 * static_cast<size_t>(i) + c] + (p ? a * p[c] : 0.0f);
      }
      if (!bindframelist("m_deform0", f)) continue;
      plotdeformlist(0);
      releaseframename("m_deform0");
    } else if (faces) {
      for (int32_t i = 1; i <= fe.nodecount; ++i) {
        const float* p = nodevector(i);
        for (int32_t c = 0; c < 3; ++c)
          ft.deformed[3 * static_cast<size_t>(i) + c] = fe.coords[3 * static_cast<size_t>(i) + c] + (p ? a * p[c] : 0.0f);
      }
      currentcolour = plotparams.colorindex;
      plotparams.elemlayer = 0;
      setlistname("m_deform");
      if (!bindframelist("m_deform", f)) continue;
      std::vector<int32_t> codes = ft.codes;
      stencilplot({.coords = ft.deformed.data(), .faces = fe.facepointnums.data(), .codes = codes.data(),
                   .count = ft.count, .faceelem = fe.faceelem.data()},
                  fe);
      redraw();
      releaseframename("m_deform");
      currentcolour = -1;
    } else {
      continue;
    }
    animationframes.frames[static_cast<size_t>(f)] = framelistid(f);
  }
  return 0;
}

void animationtimer(int32_t timerid) {
  platform::killtimer(timerid);
  animationframes.timerdone = 1;
}

void showanimation() {
  dropstaleanimation();
  AnimationFrames& a = animationframes;
  const int32_t n = a.framecount;
  if (n <= 0 || static_cast<int32_t>(a.frames.size()) < n) return;
  const int32_t delay = vectorstate.delay;
  std::vector<int32_t> order;
  for (int32_t f = 0; f < n; ++f) order.push_back(f);
  for (int32_t f = n - 2; f >= 1; --f) order.push_back(f);
  for (int32_t c = 0; c < vectorstate.cycles; ++c) {
    for (int32_t f : order) {
      const int32_t list = a.frames[static_cast<size_t>(f)];
      if (list == 0) continue;
      if (a.showframe)
        a.showframe(list);
      else
        showframelist(list);
      if (delay > 1) {
        a.timerdone = 0;
        platform::starttimer(kFrameTimer, delay, [] { animationtimer(kFrameTimer); });
        platform::modalloop(&a.timerdone);
        // The loop may end without the timer (the program quits): it must not fire later.
        platform::killtimer(kFrameTimer);
        if (platform::quitrequested()) return;
      }
    }
  }
}
