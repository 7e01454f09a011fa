// The structure plots of the edge styles and the hidden-line style: the structure named by
// the plot parameter block drawn into named display lists, one list per plot or, with the
// element-layer switch, one per layer. The plot dispatcher (quickview.h) reaches them
// through graphicshooks.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct StructureContainer;

// Element-edge plot (styles 0 and 4): every visible element as its edge polylines.
void plotelements();
// Sharp-edge plot (style 2) of the current structure: the sides of the outer faces whose
// edge code reaches the edge-angle threshold, free sides, sides of more than two faces and
// all beams.
void plotsurfaceedges();
// Hidden-line, shaded and value plot (styles 1, 3, 5) through the stencil face plot.
void plothiddenline();
// Copy of the outer-face edge codes of the plotted structure with every code below the
// threshold of the angle (degrees) hidden (-1); empty when there are no faces.
std::vector<int32_t> markfeatureedges(int32_t angle);

// One pass of a plot: the display list it compiles and the layer it draws (every layer
// when layer is kAllLayers).
inline constexpr int32_t kAllLayers = -2147483647;
struct PlotPass {
  std::string name;
  int32_t layer = kAllLayers;
};
// The list set-up shared by the structure plots: the plot's list name becomes listname,
// the other unprotected lists are deleted unless "Same picture" is set, and with the
// element-layer switch (quick view off) there is one pass per layer of the visible
// elements. hiddenline shows the warning of the layered hidden-line plot.
std::vector<PlotPass> plotpasses(const StructureContainer& s, int32_t hiddenline);
// Colour index of element i in the plot's colour mode: a colour of 0, the background
// colour, and the colour of a layer that is not in the layer table give the drawing colour.
int32_t elementplotcolour(const StructureContainer& s, int32_t i);
// Container of a plotted structure type: 1 macro, 2 FE, 3 scratch; null otherwise.
StructureContainer* plottedcontainer(int32_t type);
