// The plots of the scalar field in the plot kind of the settings (scalarstate.plotkind):
// colour bands and isolines on the outer faces, faces shaded with a colour per corner,
// element colours and columns, numbers at nodes, elements and integration points, and the
// section and beam plots of the sheet's pages. Pictures go into the display list "isoplot"
// ("m_arrayview" for the array view) or onto an open PostScript page.
//
// The contour plot works triangle by triangle: a quadrilateral is split along the diagonal
// whose end values differ less (1-3 on a tie); a corner value within 15 t of an inner class
// limit is lowered by 15 t (t a ten-thousandth of the first class step), so that no isoline
// runs through a corner. Each visible face is drawn as its edges writing the stencil, its
// isoline segments, its colour bands (kind 2) or background fill (kind 3), the segments and
// the edges again; kind 14 draws isolines in class colours without stencil passes.
#pragma once
#include <cstdint>
#include <vector>

// What a scalar-field plot draws. The plots' own painter draws with OpenGL into the open
// display list or onto the PostScript page; a test's painter records. Points are 3 floats
// each, face point numbers 1-based into them, four per face (the fourth 0 for a triangle).
class ScalarPainter {
 public:
  virtual ~ScalarPainter() = default;
  // The visible sides of a face (codes below 0 hidden) in the drawing colour; stencil 1
  // marks, 0 takes the mark back, -1 leaves the stencil.
  virtual void edges(const float* points, const int32_t* face, const int32_t* codes, int32_t sides,
                     int32_t stencil) = 0;
  // count isoline segments (two points each, six floats) in their colours.
  virtual void segments(const float* segments, int32_t count, const int32_t* colours, int32_t stencil) = 0;
  // A band polygon of 3 to 5 corners filled in a colour, without edges.
  virtual void band(const float* corners, int32_t count, int32_t colour) = 0;
  // A face filled in one colour where the stencil is clear (the background colour for
  // kind 3); normal (3 floats) for lit faces or null.
  virtual void fill(const float* points, const int32_t* face, int32_t colour, const float* normal) = 0;
};

// The driver: the plot of the current kind (nothing without data sets).
void plotscalarfield(ScalarPainter* painter = nullptr);
// Contour plot of the FE structure (arrayview 0, list "isoplot") or of the scratch
// structure (1, list "m_arrayview").
void plot_scalars(int32_t arrayview, ScalarPainter* painter = nullptr);
// Element colours (kind 8) or columns on the quadrilaterals (kind 4).
void plotelementvalues(ScalarPainter* painter = nullptr);
// The values of the first kind-20 data set with a factor at the integration points.
void plotpointnumbers();
// Factors for the element-wise values ("No mean value"): the factor of every data set of
// kind 3 or 20 that agrees with the first active one (value count, and for kind 20 points
// per direction), 0 for the others. Nothing (empty) when the option is off; when the first
// active data set is of another kind the option is switched off (message 63620).
std::vector<float> patchfactors();

// The diagonal split of a quadrilateral's corners (values v[0..3]) into two triangles of
// corner positions 0..3.
void splitquad(const float* v, int32_t tri[2][3]);
// Lowers a corner value lying within 15 t of one of the inner limits[1 .. size - 2].
float offlimit(float value, const float* limits, int32_t size, float t);
