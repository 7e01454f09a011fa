#include "cpprout/post/vectorplot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/shellseams.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/plottednodes.h"
#include "cpprout/graphics/primitives.h"
#include "cpprout/graphics/quickview.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/animation.h"
#include "cpprout/post/postrelease.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/state.h"
#include "cpprout/post/vectorfield.h"

namespace {

// The length of a vector in double: its square from components near 1e19 would pass the
// float range.
double length3(const float* v) { return std::hypot(double{v[0]}, double{v[1]}, double{v[2]}); }

int32_t colouror1(int32_t c) { return c > 0 ? c : 1; }

bool elemflagged(int32_t e) {
  const std::vector<int32_t>& f = vectorstate.elemflags;
  return e >= 0 && static_cast<size_t>(e) < f.size() && f[static_cast<size_t>(e)] > 0;
}

// The element flags exist for the FE element count: made from the FE element selection when
// absent or made for another count.
void ensureelemflags() {
  VectorFieldState& v = vectorstate;
  const StructureContainer& fe = festruct;
  if (!v.elemflags.empty() && v.elemflagcount == fe.elemcount) return;
  const int32_t n = std::max(fe.elemcount, 0);
  v.elemflags.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t e = 1; e <= n && static_cast<size_t>(e) < fe.elemselect.size(); ++e)
    v.elemflags[static_cast<size_t>(e)] = fe.elemselect[static_cast<size_t>(e)];
  v.elemflagcount = n;
}

// The name of the next arrow list: "m_vektoren" (the earlier "m_vektoren..." lists deleted)
// or, superimposed, "m_vektor_<2k>" beside the earlier ones.
std::string arrowlistname() {
  const int32_t k = vectorstate.superimpose;
  if (k == 0) {
    deletelistsprefix("m_vektoren", 1, 1);
    return "m_vektoren";
  }
  return "m_vektor_" + std::to_string(2 * k);
}

// Arrows of one list: entries 1..count with their points, vectors already multiplied, the
// lengths of the vectors as given (unscaled, in double: a product past the float range
// still has its length), flags and the colour each entry has without marks.
struct Arrows {
  std::vector<float> points{0, 0, 0};
  std::vector<float> vectors{0, 0, 0};
  std::vector<double> lengths{0};
  std::vector<int32_t> flags{0};
  std::vector<int32_t> colours{0};
  int32_t count() const { return static_cast<int32_t>(flags.size()) - 1; }
  // The entries of other after these.
  void append(const Arrows& other) {
    points.insert(points.end(), other.points.begin() + 3, other.points.end());
    vectors.insert(vectors.end(), other.vectors.begin() + 3, other.vectors.end());
    lengths.insert(lengths.end(), other.lengths.begin() + 1, other.lengths.end());
    flags.insert(flags.end(), other.flags.begin() + 1, other.flags.end());
    colours.insert(colours.end(), other.colours.begin() + 1, other.colours.end());
  }
  // Room for n entries more: a node field of a million arrows grown entry by entry copied
  // its arrays over and over.
  void reserve(size_t n) {
    const size_t total = flags.size() + n;
    points.reserve(3 * total);
    vectors.reserve(3 * total);
    lengths.reserve(total);
    flags.reserve(total);
    colours.reserve(total);
  }
  // vec as given; it is kept multiplied by the multiplier.
  void add(const float* p, const float* vec, int32_t flag, int32_t colour) {
    const float m = vectorstate.multiplier;
    points.insert(points.end(), p, p + 3);
    vectors.insert(vectors.end(), {m * vec[0], m * vec[1], m * vec[2]});
    lengths.push_back(length3(vec));
    flags.push_back(flag);
    colours.push_back(colour);
  }
};

// Marks and length limits of the settings: a flagged entry longer than |multiplier| x the
// mark length takes the mark colour; one shorter than |multiplier| x the lower limit (plot
// modes 2 and 3) or longer than |multiplier| x the upper limit (mode 3) loses its flag.
// Returns whether any entry stayed flagged.
bool filterarrows(Arrows& a) {
  const VectorFieldState& v = vectorstate;
  const double scale = std::fabs(v.multiplier);
  bool any = false;
  for (int32_t i = 1; i <= a.count(); ++i) {
    const size_t k = static_cast<size_t>(i);
    if (a.flags[k] <= 0) continue;
    const double l = scale * a.lengths[k];
    if (v.markon && l > scale * v.marklength) a.colours[k] = v.markcolour;
    if ((v.plotwhich == 2 || v.plotwhich == 3) && l < scale * v.lowerlimit) a.flags[k] = 0;
    if (v.plotwhich == 3 && l > scale * v.upperlimit) a.flags[k] = 0;
    any = any || a.flags[k] > 0;
  }
  return any;
}

// One plotvectors call with the numbers of the settings (the unscaled lengths) in the phase
// (0 a complete list, 1 open, 2 add, 3 close) into the list named by the buffer; suffix 1
// writes the numbers into "m_num1".
void plotarrows(const Arrows& a, int32_t phase, int32_t suffix) {
  const VectorFieldState& v = vectorstate;
  currentfont = v.font - 1;
  plotvectors({.points = a.points.data(), .vectors = a.vectors.data(), .scale = 1.0f, .flags = a.flags.data(),
               .first = 1, .last = a.count(), .dvalues = a.lengths.data(), .decimals = v.annotate ? v.digits : -1,
               .colours = a.colours.data(), .colourperitem = 1, .width = 3, .mode = phase, .suffix = suffix});
}

// One list of node or element arrows with the element flags as they stand.
void arrowpass(const std::string& name) {
  VectorFieldState& v = vectorstate;
  StructureContainer& fe = festruct;
  const bool elementbased = v.vectorkind == 5 || v.vectorkind == 7;
  const int32_t m = elementbased ? fe.elemcount : fe.nodecount;
  if (m <= 0) return;
  const float* points = elementbased ? elementcenters(fe, 2) : fe.coords.data();
  if (points == nullptr) return;
  std::vector<int32_t> flags(static_cast<size_t>(m) + 1, 1);
  flags[0] = 0;
  if (!v.elemflags.empty()) {
    std::fill(flags.begin(), flags.end(), 0);
    for (int32_t e = 1; e <= fe.elemcount; ++e) {
      if (!elemflagged(e)) continue;
      if (elementbased) {
        flags[static_cast<size_t>(e)] = 1;
        continue;
      }
      const int32_t* r = fe.row(e);
      const int32_t words = std::min(std::max(elemrowlength(r, fe.rowwidth), 4), fe.rowwidth);
      for (int32_t w = 4; w < words; ++w) {
        const int32_t n = std::abs(r[w]);
        if (n >= 1 && n <= m) flags[static_cast<size_t>(n)] = 1;
      }
    }
  }
  if (!elementbased) {
    std::vector<int32_t> marks(static_cast<size_t>(m) + 1, 0);
    if (v.sharpedges) {
      ensureelemflags();
      // The feature edges are those of the outer faces: made when there are none yet.
      buildsurface(2);
      if (markfeaturenodes(v.elemflags.data(), fe.elemcount, marks.data(), m) > 0)
        for (int32_t i = 1; i <= m; ++i)
          if (marks[static_cast<size_t>(i)] <= 0) flags[static_cast<size_t>(i)] = 0;
    }
    if (plotparams.style == 1 || plotparams.style == 3) {
      std::fill(marks.begin(), marks.end(), 0);
      const int32_t angle = plotparams.edgeangle;
      if (!v.sharpedges) plotparams.edgeangle = 0;
      markplottednodes(marks.data(), m, 2);
      plotparams.edgeangle = angle;
      for (int32_t i = 1; i <= m; ++i)
        if (marks[static_cast<size_t>(i)] <= 0) flags[static_cast<size_t>(i)] = 0;
    }
  }
  const bool two = v.vectorkind == 7;
  for (int32_t second = 0; second <= (two ? 1 : 0); ++second) {
    const int32_t colour = colouror1(v.colours[second]);
    Arrows a;
    a.reserve(static_cast<size_t>(m) * (two ? 2 : 1));
    for (int32_t i = 1; i <= m; ++i) {
      const float* p = elementbased ? elemvector(i, second) : nodevector(i, second);
      const float none[3] = {0, 0, 0};
      a.add(points + 3 * static_cast<size_t>(i), p != nullptr ? p : none, flags[static_cast<size_t>(i)], colour);
    }
    // A two-vector field draws each vector as a line through its point in both directions.
    if (two)
      for (int32_t i = 1; i <= m; ++i) {
        const float* p = elementbased ? elemvector(i, second) : nodevector(i, second);
        const float neg[3] = {p != nullptr ? -p[0] : 0.0f, p != nullptr ? -p[1] : 0.0f, p != nullptr ? -p[2] : 0.0f};
        a.add(points + 3 * static_cast<size_t>(i), neg, flags[static_cast<size_t>(i)], colour);
      }
    const std::string list = second ? name + "1" : name;
    setlistname(list.c_str());
    filterarrows(a);
    plotarrows(a, 0, second);
  }
}

// The first data set with a factor of an integration-point kind; -1 when none.
int32_t pointvectorset() {
  for (int32_t s = 0; s < poststore.setcount(); ++s) {
    const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
    const float f = s < static_cast<int32_t>(vectorstate.vectorfactors.size())
                        ? vectorstate.vectorfactors[static_cast<size_t>(s)]
                        : 0.0f;
    if (f != 0.0f && (set.kind == 21 || set.kind == 22)) return s;
  }
  return -1;
}

// The integration points of an element of the FE structure into rec; their number, 0 when
// the element's family or the data set's rule has none (quadrilaterals 1 to 6 points per
// direction, triangles the rules 2, 3 and 4).
int32_t elementgausspoints(const StructureContainer& fe, int32_t e, const ResultSet& set, ApproxRecord& rec) {
  const int32_t* row = fe.row(e);
  const int32_t family = row[1] / 10;
  const int32_t stored = set.valuecount / 3;
  int32_t p = set.points;
  if (family == 4) {
    if (p <= 0) p = static_cast<int32_t>(std::sqrt(static_cast<double>(stored)) + 1e-9);
    if (p < 1 || p > 6) return 0;
    return quadgausspoints(p, rec, row, fe.rowwidth, fe.coords.data());
  }
  if (family == 3) {
    if (p <= 0) p = stored == 3 ? 2 : stored == 7 ? 3 : stored == 13 ? 4 : 0;
    const int32_t code = row[1];
    if (p < 2 || p > 4 || (code != 30 && code != 32 && code != 33 && code != 37)) return 0;
    return trigausspoints(p, rec, row, fe.rowwidth, fe.coords.data());
  }
  return 0;
}

}  // namespace

bool deformationleavespicture(float factor, bool bothways) {
  const StructureContainer& fe = festruct;
  const size_t points = std::min(fe.coords.size() / 3, static_cast<size_t>(std::max(fe.nodecount, 0)) + 1);
  for (size_t i = 1; i < points; ++i) {
    const float* p = nodevector(static_cast<int32_t>(i));
    if (p == nullptr) continue;
    for (int32_t c = 0; c < 3; ++c) {
      // In double, so that a product past the float range is seen as the number it is.
      const double base = fe.coords[3 * i + static_cast<size_t>(c)], move = static_cast<double>(factor) * p[c];
      double reach = base + move;
      if (bothways && std::fabs(base - move) > std::fabs(reach)) reach = base - move;
      if (std::isfinite(reach) && std::fabs(reach) <= kMaxDrawableExtent) continue;
      const int32_t id = i < fe.nodeids.size() && fe.nodeids[i] != 0 ? fe.nodeids[i] : static_cast<int32_t>(i);
      char text[600] = {};
      std::snprintf(text, sizeof text, loadtext(65707).c_str(), static_cast<int>(id), reach);
      deformationrefused = text;
      return true;
    }
  }
  return false;
}

const std::string& lastdeformationrefusal() { return deformationrefused; }

std::string deformationrefusal(int32_t id) {
  if (id == 65707) return deformationrefused;
  return id == 64870 ? messagetextf(64870, kMaxAnimationFrames) : loadtext(id);
}

void plotdeformlist(int32_t n) {
  setplotlistname(plotparams, ("m_deform" + std::to_string(n)).c_str());
  plotstructure();
}

int32_t plotvectorfield() {
  dropstalevectors();
  if (quickviewon) quickviewoff();
  if (poststore.setcount() == 0) return 63458;
  VectorFieldState& v = vectorstate;
  if (v.nodevectors.empty() && v.elemvectors.empty()) {
    const int32_t built = buildvectorfield();
    if (v.vectorkind < 20 && v.nodevectors.empty() && v.elemvectors.empty()) return built ? 0 : 63458;
  }
  plotparams.structtype = 2;
  PlotParamsGuard keep;
  plotparams.elemlayer = 0;
  setplotlistname(plotparams, "m_deform");
  plotparams.shrink = 1.0f;
  plotparams.samepicture = 1;
  int32_t refused = 0;
  if (v.plotmode == 2) {
    if (plotparams.style == 0)
      refused = plotdeformededges();
    else
      refused = plotdeformedsurface();
  } else if (v.plotmode == 1) {
    plotvectorarrows();
  }
  return refused;
}

void plotvectorarrows() {
  VectorFieldState& v = vectorstate;
  if (v.vectorkind > 20) {
    plotpointvectors();
    return;
  }
  const std::string name = arrowlistname();
  if (v.selrange[1] == 0.0f) return;
  StructureContainer& fe = festruct;
  if (!fe.hasrows() || fe.elemcount <= 0) return;
  int32_t ids[kLayerSlots];
  const int32_t layers = v.elemlayers && !postscriptmode ? collectlayers(fe, ids, 0) : 0;
  if (layers <= 0) {
    arrowpass(name);
    return;
  }
  const std::vector<int32_t> saved = v.elemflags;
  const int32_t savedcount = v.elemflagcount;
  for (int32_t k = 0; k < layers; ++k) {
    std::vector<int32_t> flags(static_cast<size_t>(fe.elemcount) + 1, 0);
    bool any = false;
    for (int32_t e = 1; e <= fe.elemcount; ++e) {
      const bool carried = saved.empty() || (static_cast<size_t>(e) < saved.size() && saved[static_cast<size_t>(e)] > 0);
      if (carried && static_cast<size_t>(e) < fe.elemlayer.size() && fe.elemlayer[static_cast<size_t>(e)] == ids[k]) {
        flags[static_cast<size_t>(e)] = 1;
        any = true;
      }
    }
    if (!any) continue;
    v.elemflags = std::move(flags);
    v.elemflagcount = fe.elemcount;
    arrowpass("m_vektor_" + std::to_string(ids[k]));
  }
  v.elemflags = saved;
  v.elemflagcount = savedcount;
}

void plotpointvectors() {
  VectorFieldState& v = vectorstate;
  const int32_t s = pointvectorset();
  if (s < 0) return;
  const ResultSet& set = poststore.sets[static_cast<size_t>(s)];
  const std::string name = arrowlistname();
  const int32_t colours[2] = {colouror1(v.colours[0]), colouror1(v.colours[1])};
  StructureContainer& fe = festruct;
  if (!fe.hasrows()) return;
  ensureelemflags();
  int32_t phase = 1;
  setlistname(name.c_str());
  for (int32_t e = 1; e <= fe.elemcount; ++e) {
    if (!elemflagged(e) || e > poststore.elemcount || !set.given(e)) continue;
    ApproxRecord rec;
    const int32_t n = std::min(elementgausspoints(fe, e, set, rec), set.valuecount / 3);
    if (n <= 0) continue;
    Arrows a;
    Arrows second;
    for (int32_t k = 1; k <= n; ++k) {
      const float* p = rec.points + 3 * k;
      const float values[3] = {set.value(e, 3 * (k - 1)), set.value(e, 3 * (k - 1) + 1), set.value(e, 3 * (k - 1) + 2)};
      float v1[3] = {values[0], values[1], values[2]}, v2[3] = {0, 0, 0};
      if (set.kind == 22) principalvectors(fe.coords.data(), fe.nodecount, fe.row(e), values, true, v1, v2);
      a.add(p, v1, 1, colours[0]);
      if (set.kind == 22) second.add(p, v2, 1, colours[1]);
    }
    a.append(second);
    // An element whose arrows the limits all remove neither opens nor extends the list.
    if (!filterarrows(a)) continue;
    plotarrows(a, phase, 0);
    phase = 2;
  }
  if (phase == 2) {
    Arrows none;
    plotvectors({.points = none.points.data(), .vectors = none.vectors.data(), .flags = none.flags.data(),
                 .first = 1, .last = 0, .colours = none.colours.data(), .colourperitem = 1, .width = 3,
                 .mode = 3});
  }
}

int32_t plotdeformededges() {
  dropstalevectors();
  VectorFieldState& v = vectorstate;
  StructureContainer& fe = festruct;
  if (v.nodevectors.empty()) return 0;
  if (deformationleavespicture(v.multiplier, false)) return 65707;
  plotparams.samepicture = 0;
  plotparams.colormode = kColorIndex;
  if (v.deformsuperimpose) {
    plotparams.linestyle = v.undeformedline;
    plotparams.colorindex = v.undeformedcolour;
    plotdeformlist(0);
    plotparams.samepicture = 1;
    plotparams.linestyle = 0;
  }
  plotparams.colorindex = v.deformedcolour;
  if (v.deformsuperimpose) plotparams.linestyle = v.deformedline;
  {
    fitviewifnone(fe);
    const MovedCoordinates deformed(fe, movedpoints(fe, v.multiplier));
    plotdeformlist(1);
  }
  plotparams.linestyle = 0;
  return 0;
}

int32_t plotdeformedsurface() {
  dropstalevectors();
  VectorFieldState& v = vectorstate;
  StructureContainer& fe = festruct;
  if (buildsurface(2) <= 0) return 0;
  if (fe.facepoints != fe.nodecount) return 63486;
  if (v.nodevectors.empty() || v.elementbased || v.twovectors) return 63489;
  if (deformationleavespicture(v.multiplier, false)) return 65707;
  // A new picture, as the deformed edges make one: the structure drawn before does not stay
  // under the deformed surface.
  plotparams.samepicture = 0;
  fitviewifnone(fe);
  const MovedCoordinates deformed(fe, movedpoints(fe, v.multiplier));
  plotstructure();
  return 0;
}
