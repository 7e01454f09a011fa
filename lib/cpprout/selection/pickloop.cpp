#include "cpprout/selection/pickloop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/framework/state.h"
#include "cpprout/freemesh/services.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/windowlogic.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/services.h"
#include "cpprout/selection/state.h"
#include "platform/loops.h"

namespace {

constexpr int32_t kPassLimit = 50;  // window points of one pass at most

bool frontmoststyle() { return plotparams.style == 1 || plotparams.style == 3 || plotparams.style == 5; }

// Window x, y and depth of the pickable published points (3 ints per point, 1-based).
std::vector<int32_t> projected() {
  std::vector<int32_t> out(3 * (static_cast<size_t>(std::max(pickpointcount, 0)) + 1), 0);
  if (pickpointlist != nullptr && pickflaglist != nullptr && pickpointcount > 0)
    projectpoints(pickpointlist, pickflaglist, out.data(), pickpointcount, 1);
  return out;
}

int32_t windowx(int32_t k) { return pickedpoints.size() > 2 * static_cast<size_t>(k) + 1 ? pickedpoints[2 * k] : 0; }
// Window points count downwards from the top; the projection counts upwards.
int32_t windowy(int32_t k) {
  return glheight - (pickedpoints.size() > 2 * static_cast<size_t>(k) + 1 ? pickedpoints[2 * k + 1] : 0);
}

void showhint(int32_t mode, int32_t capacity, int32_t show) {
  const int32_t slot = mode - 11;
  if (slot < 0 || slot > 3 || pickhints[slot]) return;
  static constexpr int32_t kHints[4] = {63378, 63377, 63376, 63375};
  if (mode == 13 && capacity <= 20) return;
  if (mode == 14 && !show) return;
  pickhints[slot] = 1;
  msgid(kHints[slot]);
}

// Waits for the window to end the pass. During playback nothing is picked.
void waitforpass() {
  if (selectionhooks.pickwait) {
    selectionhooks.pickwait();
  } else {
    waitforpick(&pickmode, languageflag == 1 ? "Point selection" : "PunktSelektion");
  }
  if (pickmode != 0) {
    // Playback, quit or a wait that did not run: the pass brought nothing.
    pickmode = 0;
    pickcount = 0;
    pickendkey = 0;
  }
}

void finishpick(int32_t erase) {
  if (erase) deletelists("m_temp", 1, 0);
  deletelists("m_dtemp", 1, 1);
  pickmode = 0;
  pickloopopen = 0;
  pickpointlist = nullptr;
  pickflaglist = nullptr;
  pickpointcount = 0;
  platform::wake();
}

int32_t nextmode(int32_t key, int32_t mode) {
  switch (key) {
    case 'p': case 'P': return 11;
    case 'r': case 'R': return 12;
    case 'e': case 'E': return 13;
    default: return mode;
  }
}

StructureContainer& containerof(int32_t type) {
  if (type == 3) return scratchstruct;
  return selectioncontainer(type);
}

int32_t typeof_(const StructureContainer& s) { return &s == &festruct ? 2 : 1; }

// The nodes of the plotted elements of the type, less those the mask leaves out; their number.
int32_t pickablenodes(int32_t type, const int32_t* mask, std::vector<int32_t>& flags) {
  StructureContainer& s = containerof(type);
  const int32_t n = std::max(s.nodecount, 0);
  flags.assign(static_cast<size_t>(n) + 1, 0);
  if (n == 0) return 0;
  if (type == 3) {
    if (mask == nullptr) return 0;
    for (int32_t i = 1; i <= n; ++i) flags[i] = mask[i] > 0 ? 1 : 0;
  } else {
    markplottednodes(flags.data(), n, type);
    if (mask != nullptr)
      for (int32_t i = 1; i <= n; ++i)
        if (mask[i] < 1) flags[i] = 0;
  }
  return static_cast<int32_t>(std::count_if(flags.begin() + 1, flags.end(), [](int32_t f) { return f > 0; }));
}

}  // namespace

void addpick(int32_t index) {
  if (pickresultcount >= pickwanted || pickresultcount >= static_cast<int32_t>(pickresults.size()))
    return;
  if (index == 0 || std::abs(index) > pickpointcount) return;
  if (pickextrapoint && pickresultcount > 0 && index == pickresults[0]) {
    pickresults[pickresultcount++] = index;
    picklimit = pickcount + 1;
    pickextrapoint = 0;
    return;
  }
  if (!pickextrapoint) {
    for (int32_t k = 0; k < pickresultcount; ++k)
      if (pickresults[k] == index) return;
  }
  pickresults[pickresultcount++] = index;
}

void plotpickmarks() {
  deletelists("m_dtemp", 1, 0);
  if (pickpointlist == nullptr || pickpointcount <= 0) return;
  std::vector<int32_t> marks(static_cast<size_t>(pickpointcount) + 1, 0);
  bool any = false;
  for (int32_t k = 0; k < pickresultcount && k < static_cast<int32_t>(pickresults.size()); ++k) {
    const int32_t i = std::abs(pickresults[k]);
    if (i >= 1 && i <= pickpointcount) marks[i] = any = 1;
  }
  if (!any) return;
  plotnodesinlist("m_dtemp", 1, pickpointlist, marks.data(), pickpointcount, 5);
  plotnodesinlist("m_dtemp", -1, pickpointlist, marks.data(), pickpointcount, 5);
}

int32_t picknearestnode(int32_t k) {
  if (k >= 0 && pickpointlist != nullptr && pickflaglist != nullptr) {
    const bool front = frontmoststyle();
    const std::vector<int32_t> p = projected();
    const int32_t x = windowx(k), y = windowy(k);
    int32_t half = pickboxsize / 2;
    if (front) half /= 2;
    int32_t found = 0;
    long long best = 0;
    for (int32_t i = 1; i <= pickpointcount; ++i) {
      if (pickflaglist[i] <= 0) continue;
      const int32_t px = p[3 * i], py = p[3 * i + 1], depth = p[3 * i + 2];
      if (px < x - half || px > x + half || py < y - half || py > y + half) continue;
      if (front) {
        if (found == 0 || depth < best) {
          found = i;
          best = depth;
        }
      } else {
        const long long d = static_cast<long long>(px - x) * (px - x) + static_cast<long long>(py - y) * (py - y);
        if (d < 1000 && (found == 0 || d < best)) {
          found = i;
          best = d;
        }
      }
    }
    if (found != 0) {
      if (found != std::abs(picklastnode)) {
        const int32_t index = pickminus ? -found : found;
        const int32_t before = pickresultcount;
        addpick(index);
        // A click that stores nothing (the node is in the list already) is no click of
        // the pick: "d" then undoes the last stored one.
        if (pickresultcount > before) {
          ++picknodecount;
          picklastnode = found;
        }
      }
      pickminus = 0;
    }
  }
  plotpickmarks();
  return picknodecount;
}

int32_t picklinepoints(int32_t out[4]) {
  if (pickmode != 0) return kPickBusy;
  pickcount = 0;
  pickendkey = 0;
  pickwanted = -2;
  setpicklimit(2);
  clearpickoverlay();
  pickmode = 15;
  waitforpass();
  const int32_t n = std::min(pickcount, 2);
  for (int32_t k = 0; k < n; ++k) {
    out[2 * k] = windowx(k);
    out[2 * k + 1] = windowy(k);
  }
  pickmode = 0;
  pickloopopen = 0;
  platform::wake();
  return n;
}

int32_t pickpoints(const PickPoints& pick) {
  const float* points = pick.points;
  int32_t* flags = pick.flags;
  int32_t* results = pick.results;
  const int32_t count = pick.count, capacity = pick.capacity, show = pick.show;
  const int32_t erase = pick.erase, hint = pick.hint;
  int32_t mode = pick.mode;
  if (points == nullptr || flags == nullptr || count <= 0) return 0;
  pickresultcount = 0;
  pickresults.assign(static_cast<size_t>(std::abs(capacity)) + 1, 0);
  pickwanted = capacity;
  const int32_t limit = std::min(kPassLimit, std::abs(capacity));
  if (mode == 0) mode = selectionhooks.pickmodedialog();
  if (pickboxsize <= 5) pickboxsize = 25;
  if (mode < 11 || mode > 14) {
    pickmode = 0;
    return 0;
  }
  if ((plotparams.style == 1 || plotparams.style == 3) && mode < 13) {
    msgid(63551);
    mode = 13;
  }
  if (show) {
    if (std::none_of(flags + 1, flags + count + 1, [](int32_t f) { return f > 0; }))
      std::fill(flags + 1, flags + count + 1, 1);
    deletelists("m_temp", 1, 0);
    plotnodesinlist("m_temp", 1, points, flags, count, 2);
    plotnodesinlist("m_temp", -1, points, flags, count, 2);
  }
  bool hintshown = false;
  picklastnode = 0;
  for (;;) {
    pickcount = 0;
    pickendkey = 0;
    showhint(mode, capacity, show);
    if (hint && mode < 14 && !hintshown) {
      msgid(63522);
      hintshown = true;
    }
    pickpointlist = points;
    pickflaglist = flags;
    pickpointcount = count;
    nodepickbegun = 1;
    picknodecount = 0;
    setpicklimit(limit);
    clearpickoverlay();
    pickmode = mode;
    waitforpass();
    if (capacity < 0) {
      const int32_t n = pickcount;
      pickmode = 0;
      pickloopopen = 0;
      platform::wake();
      return n;
    }
    if (pickcount == 0 && pickendkey == 0) break;
    std::vector<int32_t> p;
    if ((mode == 11 || mode == 12) && pickcount > 0) p = projected();
    if (mode == 12) {
      if (pickcount < 2) {
        if (pickendkey == 0) break;
      } else {
        const int32_t x0 = std::min(windowx(0), windowx(1)), x1 = std::max(windowx(0), windowx(1));
        const int32_t y0 = std::min(windowy(0), windowy(1)), y1 = std::max(windowy(0), windowy(1));
        for (int32_t i = 1; i <= count; ++i) {
          if (flags[i] <= 0) continue;
          const int32_t px = p[3 * i], py = p[3 * i + 1];
          if (px >= x0 && px <= x1 && py >= y0 && py <= y1) addpick(i);
        }
        if (pickendkey == 0) pickendkey = 'r';
      }
    } else if (mode == 11) {
      if (pickcount < 3) break;
      std::vector<float> pts(3 * (static_cast<size_t>(count) + 1), 0.0f);
      std::vector<int32_t> marks(static_cast<size_t>(count) + 1, 0);
      for (int32_t i = 1; i <= count; ++i) {
        if (flags[i] > 1) flags[i] = 1;
        marks[i] = flags[i] > 0 ? 1 : 0;
        pts[3 * i] = static_cast<float>(p[3 * i]);
        pts[3 * i + 1] = static_cast<float>(p[3 * i + 1]);
      }
      std::vector<float> polygon(3 * (static_cast<size_t>(pickcount) + 1), 0.0f);
      for (int32_t k = 0; k < pickcount; ++k) {
        polygon[3 * (k + 1)] = static_cast<float>(windowx(k));
        polygon[3 * (k + 1) + 1] = static_cast<float>(windowy(k));
      }
      markpointsinpolygon(pts, polygon, marks, count, pickcount);
      for (int32_t i = 1; i <= count; ++i) {
        if (marks[i] != 2 || flags[i] <= 0) continue;
        flags[i] = 2;
        addpick(i);
      }
    } else {
      const int32_t nodes = std::min(picknodecount, pickresultcount);
      for (int32_t k = 0; k < nodes; ++k) addpick(pickresults[k]);
      deletelists("m_dtemp", 1, 0);
    }
    plotpickmarks();
    if (pickendkey == 0) break;
    mode = nextmode(pickendkey, mode);
    if (pickresultcount >= pickwanted) break;
  }
  finishpick(erase);
  const int32_t n = std::min(pickresultcount, std::max(capacity, 0));
  if (results != nullptr)
    for (int32_t k = 0; k < n; ++k) results[k] = pickresults[k];
  return n;
}

int32_t pickelements(StructureContainer& s, int32_t* flags, int32_t kind) {
  if (s.elemcount <= 0 || !s.hasrows() || flags == nullptr) return 0;
  if (pickmode != 0) return kPickBusy;
  const int32_t n = s.elemcount;
  const int32_t type = typeof_(s);
  std::vector<int32_t> pickable(static_cast<size_t>(n) + 1, 0);
  int32_t available = 0;
  if (kind == 4) {
    for (int32_t i = 1; i <= n; ++i) available += (pickable[i] = flags[i] > 0 ? 1 : 0);
  } else if (plotparams.structtype == type) {
    getplottedelems(pickable.data(), n, type);
    for (int32_t i = 1; i <= n; ++i) available += pickable[i] > 0 ? 1 : 0;
  }
  if (available == 0) {
    msgid(63524);
    pickmode = 0;
    return 0;
  }
  const float* centres = elementcenters(s, type);
  std::vector<int32_t> picked(static_cast<size_t>(n) + 2, 0);
  int32_t got = 0;
  if (centres != nullptr) {
    if (kind == 2)
      got = pickpoints({.points = centres, .flags = pickable.data(), .count = n,
                        .results = picked.data(), .capacity = n + 1, .mode = 13, .show = 1,
                        .erase = 1, .hint = 1});
    else
      got = pickpoints({.points = centres, .flags = pickable.data(), .count = n,
                        .results = picked.data(), .capacity = 1, .mode = 14, .show = 1,
                        .erase = 1, .hint = 1});
  }
  pickmode = 0;
  std::fill(flags, flags + n + 1, 0);
  int32_t count = 0;
  for (int32_t k = 0; k < got; ++k)
    if (picked[k] >= 1 && picked[k] <= n && flags[picked[k]] == 0) {
      flags[picked[k]] = 1;
      ++count;
    }
  return count;
}

int32_t picknodesinorder(StructureContainer& s, int32_t* flags, int32_t kind) {
  if (pickmode != 0) return kPickBusy;
  const int32_t type = typeof_(s);
  std::vector<int32_t> pickable;
  const int32_t available = pickablenodes(type, nullptr, pickable);
  if (kind == 2 && available == 0) return 0;
  const int32_t n = std::max(s.nodecount, 0);
  if (n == 0 || flags == nullptr) return 0;
  int32_t picked[4] = {};
  const int32_t got = pickpoints({.points = s.coords.data(), .flags = pickable.data(),
                                  .count = n, .results = picked, .capacity = 3,
                                  .mode = kind == 2 ? 13 : 0, .show = 1, .erase = 1, .hint = 1});
  pickmode = 0;
  std::fill(flags, flags + n + 1, 0);
  int32_t count = 0;
  for (int32_t k = 0; k < got; ++k)
    if (picked[k] >= 1 && picked[k] <= n) {
      flags[picked[k]] = k + 1;
      ++count;
    }
  return count;
}

int32_t picknode(int32_t type) {
  if (pickmode != 0) return kPickBusy;
  StructureContainer& s = containerof(type);
  std::vector<int32_t> pickable;
  if (pickablenodes(type, nullptr, pickable) == 0) {
    pickmode = 0;
    return 0;
  }
  msgid(63526);
  int32_t picked[2] = {};
  const int32_t got = pickpoints({.points = s.coords.data(), .flags = pickable.data(),
                                  .count = s.nodecount, .results = picked, .capacity = 1,
                                  .mode = 14, .show = 1, .erase = 1});
  pickmode = 0;
  return got > 0 && picked[0] >= 1 && picked[0] <= s.nodecount ? picked[0] : 0;
}

int32_t picknodes(int32_t type, int32_t* results, int32_t capacity, const int32_t* mask) {
  if (pickmode != 0) return kPickBusy;
  if (results != nullptr && capacity > 0) std::fill(results, results + capacity, 0);
  if (results == nullptr || capacity <= 0) return 0;
  StructureContainer& s = containerof(type);
  std::vector<int32_t> pickable;
  if (pickablenodes(type, mask, pickable) == 0) {
    pickmode = 0;
    return 0;
  }
  const int32_t got = pickpoints({.points = s.coords.data(), .flags = pickable.data(),
                                  .count = s.nodecount, .results = results,
                                  .capacity = capacity, .mode = 13, .show = 1, .erase = 1});
  pickmode = 0;
  return got;
}

std::string picknodeid(int32_t type) {
  const int32_t n = picknode(type);
  const StructureContainer& s = containerof(type);
  if (n < 1 || n >= static_cast<int32_t>(s.nodeids.size())) return {};
  return std::to_string(s.nodeids[n]);
}

int32_t pickwindowpoint(const float* points, int32_t* flags, int32_t count, int32_t xy[2]) {
  if (pickmode != 0) return kPickBusy;
  if (pickpoints({.points = points, .flags = flags, .count = count, .capacity = -1, .mode = 13}) < 1) return 0;
  xy[0] = windowx(0);
  xy[1] = windowy(0);
  return 1;
}

int32_t pickplanepoints(const float* plane, float* out, int32_t m) {
  if (plane == nullptr || out == nullptr || m <= 0) return 0;
  if (pickmode != 0) return kPickBusy;
  const float* p1 = plane + 3;
  const float* p2 = plane + 6;
  const float* p3 = plane + 9;
  // The rectangle in the plane: x along P1-P2, y up to P3's height above that line.
  float ex[3], ey[3];
  for (int k = 0; k < 3; ++k) {
    ex[k] = p2[k] - p1[k];
    ey[k] = p3[k] - p1[k];
  }
  const float lx = std::sqrt(ex[0] * ex[0] + ex[1] * ex[1] + ex[2] * ex[2]);
  deletelists("m_temp", 1, 0);
  if (lx > 0.0f) {
    const float along = (ey[0] * ex[0] + ey[1] * ex[1] + ey[2] * ex[2]) / (lx * lx);
    for (int k = 0; k < 3; ++k) ey[k] -= along * ex[k];
    float corners[3 * 5] = {};
    for (int k = 0; k < 3; ++k) {
      corners[3 + k] = p1[k];
      corners[6 + k] = p2[k];
      corners[9 + k] = p1[k] + ey[k];
      corners[12 + k] = p2[k] + ey[k];
    }
    const int32_t outline[5] = {1, 2, 4, 3, 1};
    plotnodesinlist("m_temp", 1, plane, nullptr, 3, 2);
    plotnodepolyline(corners, outline, 4, 0, 2, 2, "m_temp");
    plotnodepolyline(corners, outline, 0, -1, 2, 2, "m_temp");
  }
  int32_t stored = 0;
  int32_t flags[4] = {0, 1, 1, 1};
  while (stored < m) {
    if (pickpoints({.points = plane, .flags = flags, .count = 3, .capacity = -1, .mode = 13}) < 1)
      break;
    int32_t w[3 * 4] = {};
    projectpoints(plane, nullptr, w, 3, 0);
    if (w[3] <= 0 || w[4] <= 0 || w[6] <= 0 || w[7] <= 0 || w[9] <= 0 || w[10] <= 0) break;
    const double ux = w[6] - w[3], uy = w[7] - w[4];
    const double vx = w[9] - w[3], vy = w[10] - w[4];
    const double cx = windowx(0) - w[3], cy = windowy(0) - w[4];
    const double d = ux * vy - uy * vx;
    if (std::fabs(d) < 10.0) break;
    const double s = (cx * vy - cy * vx) / d;
    const double t = (ux * cy - uy * cx) / d;
    ++stored;
    float* q = out + 3 * static_cast<size_t>(stored);
    for (int k = 0; k < 3; ++k)
      q[k] = static_cast<float>(p1[k] + s * (p2[k] - p1[k]) + t * (p3[k] - p1[k]));
    deletelists("m_temp2", 1, 0);
    plotpoints("m_temp2", 1, out, nullptr, stored, 3, 2.0f);
    plotpoints("m_temp2", -1, out, nullptr, 0, 3, 2.0f);
  }
  deletelists("m_temp", 1, 0);
  deletelists("m_temp2", 1, 1);
  pickmode = 0;
  return stored;
}
