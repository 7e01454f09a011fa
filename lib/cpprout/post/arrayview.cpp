/*
 * Turns a table of values into line and quadrilateral elements in the shared scratch container, so
 * that the ordinary plot routines can draw it. arrayview3d settles the value range and the box
 * size, writes the frame and the data nodes, adds the elements and, for the surface kinds, builds
 * faces. arrayisolines works on those faces, so it has to follow an arrayview3d call of such a
 * kind, with the same array. It borrows the global scalar-field state for the drawing and puts it
 * back at the end.
 */
#include "cpprout/post/arrayview.h"

#include <algorithm>
#include <cstring>

#include "cpprout/framework/numlist.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/structure.h"
#include "cpprout/post/colourclasses.h"
#include "cpprout/post/scalarplot.h"
#include "cpprout/post/state.h"

namespace {

// Data nodes start right after the frame, so the literal 11 in the node formulas below is this
// count plus one; the two have to change together.
constexpr int32_t kFrameNodes = 10;
constexpr int32_t kFrame[9][2] = {{8, 2}, {9, 3}, {2, 4}, {3, 4}, {1, 10}, {2, 6}, {3, 7}, {5, 6}, {5, 7}};

// Numbers elements from 1 by raising elemcount first. The row is cleared because only six of its
// entries are set here; a line leaves its third and fourth nodes 0. The capacity given to
// createstruct must cover every call.
void addelement(StructureContainer& s, int32_t type, int32_t a, int32_t b, int32_t c = 0, int32_t d = 0) {
  const int32_t e = ++s.elemcount;
  int32_t* row = s.editrow(e);
  std::fill(row, row + s.rowwidth, 0);
  row[0] = e;
  row[1] = type;
  row[4] = a;
  row[5] = b;
  row[6] = c;
  row[7] = d;
}

}  // namespace

// One flag array serves rows or columns, hence the larger of the two as its length. For n = 10, "2
// -9 3" flags 2, 5 and 8 by steps and then the end 9, and returns 4.
int32_t arrayindexflags(int32_t columns, int32_t rows, const std::string& indices, std::vector<int32_t>& flags) {
  const int32_t n = std::max(columns, rows);
  flags.assign(static_cast<size_t>(std::max(n, 0)), 0);
  if (n <= 0) return 0;
  bool blank = true;
  for (char c : indices) blank = blank && (c == ' ' || c == '\t' || c == ',');
  if (blank) {
    std::fill(flags.begin(), flags.end(), 1);
    return n;
  }
  std::vector<int32_t> v(static_cast<size_t>(n) + 1, 0);
  const int32_t count = parseints(indices.c_str(), v.data(), n);
  const int32_t second = count >= 2 ? v[1] : 0;
  // A single number counts as a list too, since second is then 0. The range branch is left for a
  // negative second number, or for a text without any number, which flags everything.
  if (count >= 1 && second >= 0) {
    for (int32_t k = 0; k < count; ++k)
      if (v[static_cast<size_t>(k)] >= 1 && v[static_cast<size_t>(k)] <= n) flags[static_cast<size_t>(v[static_cast<size_t>(k)] - 1)] = 1;
  } else {
    const int32_t start = count >= 1 && v[0] > 0 ? v[0] : 1;
    // Negated in 64 bits, because the lowest 32-bit integer has no positive counterpart in 32
    // bits.
    const int32_t end = count >= 2 ? std::min(-static_cast<int64_t>(second), static_cast<int64_t>(n)) : n;
    const int32_t step = count >= 3 && v[2] > 0 ? v[2] : 1;
    // A 64-bit counter keeps a very large step from overflowing past end.
    for (int64_t k = start; k <= end; k += step) flags[static_cast<size_t>(k - 1)] = 1;
    if (end >= 1) flags[static_cast<size_t>(end - 1)] = 1;
  }
  return static_cast<int32_t>(std::count(flags.begin(), flags.end(), 1));
}

void arrayviewsize(const std::string& blh, float size[3]) {
  const float defaults[3] = {1.0f, 1.0f, 0.7f};
  float v[3] = {};
  const int32_t n = parsefloats(blh.c_str(), v, 3);
  // "2 0.05" gives 2, 1 and 0.7: the second is too small and the third is missing.
  for (int32_t k = 0; k < 3; ++k) size[k] = k < n && v[k] >= 0.1f ? v[k] : defaults[k];
}

bool arrayview3d(const ArrayData& a, const std::string& blh, int32_t kind, const std::string& indices,
                 const std::string& zrange, float range[2]) {
  // Set before any return, so the caller has the range even when nothing is built.
  arrayrange(a, range[0], range[1]);
  if (zrange.size() > 3) {
    float z[2] = {};
    if (parsefloats(zrange.c_str(), z, 2) == 2) {
      // The text can only widen the range: values 2 to 5 with "0 4.5" give 0 to 5, and a reversed
      // "9 1" changes nothing.
      range[0] = std::min(range[0], z[0]);
      range[1] = std::max(range[1], z[1]);
    }
  }
  const int32_t rows = a.rows, columns = a.columns;
  // These conditions also keep the divisions by columns - 1, rows - 1 and the range width below
  // away from zero.
  if (a.empty() || rows < 2 || columns < 2 || range[1] - range[0] < 1e-8f) return false;
  float size[3];
  arrayviewsize(blh, size);
  const float B = size[0], L = size[1], H = size[2];
  // The 10 covers nine frame lines and the closing line. For 3 rows of 4 columns, X lines need at
  // most 9 line pieces and 4 joins, which fit in the 15 allowed beside it.
  int32_t capacity = (columns - 1) * (rows - 1) + 10;
  if (kind == kArrayXLines) capacity = rows * (columns + 1) + 10;
  if (kind == kArrayYLines) capacity = columns * (rows + 1) + 10;
  const int32_t nodes = columns * rows + kFrameNodes + 1;
  createstruct(capacity, 8, nodes, 3);
  StructureContainer& s = scratchstruct;
  const float frame[kFrameNodes][3] = {{0, 0, 0}, {B, 0, 0},         {0, L, 0},         {B, L, 0},
                                       {0, 0, H}, {B, 0, H},         {0, L, H},         {-0.1f * B, 0, 0},
                                       {0, -0.1f * L, 0}, {0, 0, 1.1f * H}};
  for (int32_t n = 1; n <= kFrameNodes; ++n) std::copy(frame[n - 1], frame[n - 1] + 3, s.editcoord(n));
  // addelement counts on from here, so the frame gets elements 1 to 9 and the data start at 10.
  s.elemcount = 0;
  for (const auto& e : kFrame) addelement(s, 20, e[0], e[1]);
  const float zscale = H / (range[1] - range[0]);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) {
      float* p = s.editcoord(11 + r * columns + c);
      p[0] = static_cast<float>(columns - 1 - c) * B / static_cast<float>(columns - 1);
      p[1] = static_cast<float>(rows - 1 - r) * L / static_cast<float>(rows - 1);
      p[2] = (a.at(r, c) - range[0]) * zscale;
    }
  std::vector<int32_t> flags;
  arrayindexflags(columns, rows, indices, flags);
  auto node = [columns](int32_t r, int32_t c) { return 11 + r * columns + c; };
  if (kind == kArrayXLines || kind == kArrayYLines) {
    const bool xlines = kind == kArrayXLines;
    const int32_t along = xlines ? columns : rows, across = xlines ? rows : columns;
    // Swaps the roles of row and column, so that the loops below serve both line kinds.
    auto at = [&](int32_t line, int32_t k) { return xlines ? node(line, k) : node(k, line); };
    for (int32_t l = 0; l < across; ++l)
      if (flags[static_cast<size_t>(l)])
        for (int32_t k = 0; k + 1 < along; ++k) addelement(s, 20, at(l, k), at(l, k + 1));
    // Flagged only after the data lines are drawn: the border joins then reach both outer lines
    // without drawing these as data. With only row 3 of 5 chosen, each border gets the joins 1-3
    // and 3-5.
    flags[0] = 1;
    flags[static_cast<size_t>(across - 1)] = 1;
    for (int32_t k : {0, along - 1}) {
      int32_t last = -1;
      for (int32_t l = 0; l < across; ++l) {
        if (!flags[static_cast<size_t>(l)]) continue;
        if (last >= 0) addelement(s, 20, at(last, k), at(l, k));
        last = l;
      }
    }
  } else {
    for (int32_t r = 0; r + 1 < rows; ++r)
      for (int32_t c = 0; c + 1 < columns; ++c) {
        const int32_t p = node(r, c);
        // The corners go round the cell: with 4 columns the first one is 11, 12, 16, 15.
        addelement(s, 40, p, p + 1, p + columns + 1, p + columns);
      }
  }
  // Nodes 4 and 11 share x = B and y = L, so this line is vertical.
  addelement(s, 20, 4, 11);
  for (int32_t e = 1; e <= s.elemcount; ++e) s.elemselect[static_cast<size_t>(e)] = 1;
  s.nodecount = nodes - 1;
  for (int32_t n = 1; n <= s.nodecount; ++n) s.nodeids[static_cast<size_t>(n)] = n;
  if (kind == kArrayXYLines || kind == kArraySurface || kind == kArrayIsoLines) {
    buildsurface(3);
    for (int32_t f = 0; f < s.facecount; ++f) {
      int32_t* codes = &s.faceedgecodes[4 * static_cast<size_t>(f)];
      // Codes from 3000 up survive, lower ones are cleared. A face without a third point is a line
      // and gets 3000 on its first edge.
      for (int32_t k = 0; k < 4; ++k)
        if (codes[k] < 3000) codes[k] = 0;
      if (s.facepointnums[4 * static_cast<size_t>(f) + 2] == 0) codes[0] = 3000;
    }
  }
  return true;
}

void arrayisolines(const ArrayData& a) {
  StructureContainer& s = scratchstruct;
  if (a.empty() || s.facecount <= 0 || !s.hasrows()) return;
  // The scalar field of the structure is put aside whole and comes back unchanged.
  const ScalarFieldState keepsf = scalarstate;
  // Moved rather than copied, as the node values and the selection are filled anew below; the
  // settings are copied because the plot still uses them.
  std::vector<float> keepnodes = std::move(nodefield), keepelems = std::move(elemfield);
  std::vector<int32_t> keepselection = std::move(scalarselection);
  const int32_t keepnodelength = nodefieldlength, keepelemlength = elemfieldlength,
                keepselcount = scalarselectioncount, keepkind = fieldkind, keeppoints = fieldpoints;
  const FieldRange keeprange = fieldrange;
  const FaceValues keepfacevalues = facevalues;

  scalarselection.assign(static_cast<size_t>(s.elemcount) + 1, 1);
  scalarselection[0] = 0;
  scalarselectioncount = s.elemcount;
  // Indexed by node number from 1; the frame nodes keep the value 0.
  nodefield.assign(static_cast<size_t>(std::max(s.nodecount, s.facepoints)) + 1, 0.0f);
  // Repeats arrayview3d's node numbering, so the array must have the shape the structure was built
  // with.
  for (int32_t r = 0; r < a.rows; ++r)
    for (int32_t c = 0; c < a.columns; ++c) nodefield[static_cast<size_t>(11 + r * a.columns + c)] = a.at(r, c);
  nodefieldlength = s.nodecount;
  elemfieldlength = s.elemcount;
  fieldkind = 0;
  fieldpoints = 0;
  // Has to precede buildcolourclasses, which reads this range. It is the values' own range,
  // without the widening by the z-range text.
  arrayrange(a, fieldrange.smallest, fieldrange.largest);
  fieldrange.selsmallest = fieldrange.smallest;
  fieldrange.sellargest = fieldrange.largest;
  ScalarFieldState& sf = scalarstate;
  sf.nomeanvalue = 0;
  sf.deformedplot = 0;
  sf.classtablesize = 0;  // classes of the array's values
  if (sf.plotkind != 1 && sf.plotkind != 2 && sf.plotkind != 3 && sf.plotkind != 14) sf.plotkind = 2;
  if (sf.plotkind == 1) {
    // nodefield is filled by now, so ensurenodefield leaves it alone and the classes come from the
    // array.
    buildcolourclasses();
    const PlotParams keepparams = plotparams;
    plotparams.style = kStyleResults;
    plotparams.colormode = 3;
    plotparams.colorindex = 1;
    // Worked on as a copy, so that the structure keeps its own edge codes for later plots.
    std::vector<int32_t> codes(s.faceedgecodes.begin(), s.faceedgecodes.begin() + 4 * static_cast<size_t>(s.facecount));
    if (plotparams.edgeangle > 0)
      for (int32_t f = 0; f < s.facecount; ++f)
        if (s.facepointnums[4 * static_cast<size_t>(f) + 2] != 0)
          for (int32_t k = 0; k < 4; ++k)
            if (codes[4 * static_cast<size_t>(f) + k] < 3000) codes[4 * static_cast<size_t>(f) + k] = -1;
    facevalues.nodevalues = nodefield;
    facevalues.elemhasvalues = scalarselection;
    facevalues.novaluecolour = sf.novaluecolour;
    setlistname("m_arrayview");
    FacePlot plot;
    plot.coords = s.coords.data();
    plot.faces = s.facepointnums.data();
    plot.codes = codes.data();
    plot.count = s.facecount;
    plot.faceelem = s.faceelem.data();
    stencilplot(plot, s);
    plotparams = keepparams;
    redraw();
  } else {
    plot_scalars(1);
  }

  scalarstate = keepsf;
  nodefield = std::move(keepnodes);
  elemfield = std::move(keepelems);
  scalarselection = std::move(keepselection);
  nodefieldlength = keepnodelength;
  elemfieldlength = keepelemlength;
  scalarselectioncount = keepselcount;
  fieldkind = keepkind;
  fieldpoints = keeppoints;
  fieldrange = keeprange;
  facevalues = keepfacevalues;
}
