// Hidden-line face plots inside a display list with the depth test on; no sorting of faces
// is needed. The single faces (plotfaceedges, fillface, plotfaces, plotsolidsurface) use the
// one-bit stencil method: every face is outlined (writing 1 into the stencil), filled only
// where the stencil is 0 (so it covers what lies behind it but not its own outline) and
// outlined again (writing 0). The face list (stencilplot), used by the hidden-line, shaded
// and value plots of the structure and by the result plots, fills every face a little
// behind its plane and then draws every visible side, in two runs for the whole list.
//
// Faces are four point numbers (fourth 0 for a triangle, third 0 for a two-node beam
// face), four edge codes each (a side is drawn when its code is 0 or more), coordinates 3
// floats per point number (1-based).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "cpprout/framework/hook.h"

struct StructureContainer;

// The face plots' state (currentcolour and the three blocks below) lives in the graphics
// state (state.h).

// Culling choices of the plot command ("Enable culling", "Back face"/"Front face",
// "Solid elements only"), which the plot command object copies here when it plots.
struct FaceCulling {
  int32_t enabled = 0;
  int32_t frontface = 0;  // 1 culls front faces, 0 back faces
  int32_t solidonly = 0;  // cull only faces of elements of type 50 and above
  bool operator==(const FaceCulling&) const = default;
};

// Values of the scalar-field plot that the value-coloured faces (style 5) and the isolines
// read; the result subsystem fills them. No node values: style 5 is drawn as style 3.
struct FaceValues {
  std::vector<float> nodevalues;      // per point number (1-based)
  std::vector<int32_t> elemhasvalues; // per element, > 0 when it has values
  int32_t novaluecolour = 1;          // colour of elements without values
  float isolinewidth = 0;             // isoline width, 0 keeps the current width
  bool operator==(const FaceValues&) const = default;
};

// Services of other subsystems the face plots call (filled by installlibraryhooks).
struct FacePlotHooks {
  Hook<int32_t(float value)> valuecolorindex{"faceplothooks.valuecolorindex"};  // palette index of a result value
  // PostScript output of one side (two points) and of one face in a colour index.
  Hook<void(const float* a, const float* b, int32_t colour)> psline3d{"faceplothooks.psline3d"};
  Hook<void(const float* coords, const int32_t* face, const int32_t* codes,
            int32_t colour)> psface3d{"faceplothooks.psface3d"};
  bool operator==(const FacePlotHooks&) const = default;
};

// Puts the globals of this file back to their start values.
void resetfaceplotstate();

// Arguments of the face plots stencilplot and plotfaces.
struct FacePlot {
  const float* coords = nullptr;
  const int32_t* faces = nullptr;
  int32_t* codes = nullptr;           // in/out: stencilplot writes them
  int32_t count = 0;                  // faces
  const int32_t* faceelem = nullptr;  // stencilplot: element of each face (1-based)
  const int32_t* layerids = nullptr;  // stencilplot: sorted layer IDs, may be null
  int32_t layerindex = 0;             // stencilplot: the layer drawn
  int32_t colour = 0;                 // plotfaces: fill colour index
  const char* name = nullptr;         // plotfaces: the list opened
  int32_t openlist = 0;               // plotfaces
  int32_t closelist = 0;              // plotfaces
  int32_t width = 1;                  // plotfaces: line width
  int32_t depthtest = 0;              // plotfaces: with an opened list
};

// The face list drawn by the display list named by listname (graphics state), in the style
// of the plot parameter block: the list sets the states up, the faces' calls are kept
// beside it (keptdrawing.h). faceelem gives the element of each face in s; with
// layerids and the plot's element-layer switch only the faces of the elements in layer
// layerids[layerindex] are drawn. codes is written: the first side of every two-node face
// gets code 0.
void stencilplot(const FacePlot& plot, const StructureContainer& s);
// The visible sides of one face of sides sides in a colour index; with stencil 0 or more
// they write that value into the stencil, a negative value leaves the stencil settings.
void plotfaceedges(const float* coords, const int32_t* face, const int32_t* codes,
                   int32_t sides, int32_t colour, int32_t stencil);
// Fills one face where the stencil is 0. Modes: 0 one colour (colours[0]), 1 a colour per
// corner, 2 one normal (3 floats), 3 a normal per corner (12 floats); with normals the
// colour is set only when colorson.
void fillface(int32_t mode, const float* coords, const int32_t* face, const int32_t* colours,
              const float* normals);
// The shown elements of the current structure shrunk toward their centres (plot style 1
// with a shrink factor below 0.95) as hidden-line faces; ends with a redraw.
void plotsolidsurface();
// Hidden-line faces of the beam result diagrams into a list that the caller opens
// (openlist) and closes (closelist) through these calls.
void plotfaces(const FacePlot& plot);
