// Window points and model points are of different types: the flat entries (window pixels,
// charts, the axis triad) take a WindowPoint, made only by naming its frame, and nothing a
// model point is (3 floats of a model array, its coordinates one by one, a braced list)
// reaches them; the model entries take model points under the far-point rule.
#include <type_traits>

#include "cpprout/graphics/farpoints.h"

namespace {

template <typename... A>
concept FlatVertexTakes = requires(A... a) { flat::vertex(a...); };
template <typename... A>
concept FlatRasterTakes = requires(A... a) { flat::rasterpos(a...); };
template <typename... A>
concept FlatRectTakes = requires(A... a) { flat::rect(a...); };
// A braced list of coordinates, which a constructor open to all would turn into a point.
template <typename T>
concept FlatVertexTakesBraced = requires(T x) { flat::vertex({x, x, x}); };
template <typename T>
concept FlatRasterTakesBraced = requires(T x) { flat::rasterpos({x, x}); };
template <typename T>
concept ModelVertexTakes = requires(const FarReach& r, T p) { modelvertex(r, p); };

// A model point: the coordinates of a node as the structure holds them.
static_assert(!FlatVertexTakes<const float*>);
static_assert(!FlatVertexTakes<float, float, float>);
static_assert(!FlatVertexTakes<float, float>);
static_assert(!FlatVertexTakes<double, double, double>);
static_assert(!FlatVertexTakesBraced<float>);
static_assert(!FlatRasterTakes<const float*>);
static_assert(!FlatRasterTakes<float, float, float>);
static_assert(!FlatRasterTakesBraced<float>);
static_assert(!FlatRectTakes<int, int, int, int>);
static_assert(!FlatRectTakes<float, float, float, float>);
static_assert(!std::is_constructible_v<WindowPoint, float, float, float>);
static_assert(!std::is_constructible_v<WindowPoint, const float*>);
static_assert(!std::is_convertible_v<const float*, WindowPoint>);
// What the entries are for.
static_assert(FlatVertexTakes<WindowPoint>);
static_assert(FlatRasterTakes<WindowPoint>);
static_assert(FlatRectTakes<WindowPoint, WindowPoint>);
static_assert(ModelVertexTakes<const float*>);
static_assert(!ModelVertexTakes<WindowPoint>);

// A window point keeps the coordinates of its frame; a pixel and a chart's point lie in
// the frame's plane.
constexpr WindowPoint kPixel = WindowPoint::pixel(3, 4), kTriad = WindowPoint::triad(0, 1.5f, 2);
static_assert(kPixel.x() == 3 && kPixel.y() == 4 && kPixel.z() == 0);
static_assert(WindowPoint::chart(-1, 0.25f).y() == 0.25f && WindowPoint::chart(-1, 0.25f).z() == 0);
static_assert(kTriad.y() == 1.5f && kTriad.z() == 2);

}  // namespace
