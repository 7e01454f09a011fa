// Drawing of VDAFS entities into named display lists as wire frames: a SURF as the
// boundaries of its patches (the border solid, every inner boundary dashed and drawn once),
// a FACE as its SURF plus its boundary curves, CURVE and CONS as polylines, a CIRCLE as an
// arc polyline, POINT and PSET as points; names as bitmap text at the label points.
//
// The kind routines share one signature: (list name or null, list mode, colour, only plotted).
// - List mode 0 opens a list of the name (the routine's default name for null), draws every
//   matching entity into it and closes it (with a redraw); 1 draws into the list the caller
//   has open; 2 draws every matching entity into a list of its own, named after the entity.
//   plotvdacircles and plotvdapoints know modes 0 and 1 only (2 counts as 0).
// - Colour: a palette index; a negative colour takes each entity's colour ID; an index of 0
//   or less (the colour ID too) is the foreground colour (drawcolour).
// - Only plotted: 1 draws the entities whose plotted word is above 0, 0 every entity of the
//   kind. When no entity matches, no list is opened, emptied or closed.
// Each returns the number of entities drawn.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "cpprout/vdafs/store.h"

// Default list names of the kind routines.
inline constexpr const char* kVdaSurfList = "vda_surf";
inline constexpr const char* kVdaFaceList = "vda_face";
inline constexpr const char* kVdaCurveList = "vda_curve";
inline constexpr const char* kVdaConsList = "vda_cons";
inline constexpr const char* kVdaPointList = "vda_point";
inline constexpr const char* kVdaCircleList = "vda_circle";
// Markers and names of the pages and picks.
inline constexpr const char* kVdaNameList = "vdaname";

// Filters of plotvdanames.
enum VdaNameFilter : int32_t {
  kVdaNamesAll = 0,
  kVdaNamesSelected = 1,  // selected word above 0
  kVdaNamesFlags = 2,     // the given flags not 0 (no flags: all)
  kVdaNamesPlotted = 3,   // plotted word above 0
};

// The box (x min, x max, y min, y max, z min, z max) becomes the box of the current view,
// which is fitted to it.
void framevdabox(const float* box);

// One polyline: points x y z (0-based), drawn dashed or solid.
struct VdaPolyline {
  std::vector<float> points;
  bool dashed = false;
};

// The patch boundaries of a SURF, patch by patch (rows along v, within a row along u): the
// line along u at local v = 0 (dashed unless in the first row), in the last row also v = 1;
// the line along v at local u = 0 (dashed unless in the first column), in the last column
// also u = 1. Points per line from the order in its direction: 2 up to order 2, 10 for 3
// and 4, 20 from 5 on.
std::vector<VdaPolyline> surfpatchlines(const VdaSurf& surf);
// The arc of a CIRCLE: 10 points, 20 when the angles span more than 90 degrees, 30 beyond
// 180, 40 beyond 270; point k at centre + r cos(phi) first axis + r sin(phi) second axis.
std::vector<float> vdaarcpoints(const VdaCircle& circle);

// Draws into the open list.
void plotsurfpatchlines(const VdaSurf& surf, int32_t colour, int32_t width);
void plotvdaarc(const VdaCircle& circle, int32_t colour, int32_t width);
// One boundary curve of a FACE: the CONS cons (20 samples per segment mapped onto its SURF)
// when it is a CONS lying on the SURF surf; nothing otherwise.
void plotfacecons(int32_t cons, int32_t surf, int32_t colour, int32_t width);
// One FACE: its SURF's patch lines in colour at width 2 and the CONS of its loops in colour
// 4; nothing when its SURF is missing. With ownlist, into a list of its own (named name, or
// after the SURF without one); else into the open list. The parameter ranges of the loops'
// curve references are not applied: the whole CONS is drawn.
void plotvdaface(const char* name, int32_t ownlist, int32_t colour, int32_t face);

int32_t plotvdasurfs(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted);
int32_t plotvdafaces(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted);
int32_t plotvdacurves(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted);
int32_t plotvdacons(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted);
int32_t plotvdacircles(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted);
// POINT and PSET entities: all their points as one point set of size 2 in the foreground
// colour (the colour argument is not used).
int32_t plotvdapoints(const char* name, int32_t mode, int32_t colour, int32_t onlyplotted);

// The entities marked plotted, kind by kind in the order SURF, CURVE, CONS, POINT and
// PSET, CIRCLE, FACE, each entity in its colour ID. Without uselayer into the kinds' default
// lists; with it into one list "vda_layer<ID>" per layer ID of the plotted entities (in the
// order of their first appearance), which takes every entity of that layer, plotted or not.
// The plotted words are as before afterwards.
void plotvdaplotted(int32_t uselayer);

// Markers (and with names the entity names) into the list name: SURF, CURVE, POINT and
// CIRCLE at their label point, a FACE at its SURF's (none without a SURF), a PSET at each of
// its points; CONS get nothing. flags (1-based) serve kVdaNamesFlags; kind 0 takes every
// kind. Markers are GL points of 1.5 times the plot's point size, or for a point size of 0
// or less squares of half side |point size| (1.5 times that for a PSET); colour and font
// slot as plotmarkertexts. The list is closed and the window redrawn. Returns the number
// of entities marked.
int32_t plotvdanames(const char* name, int32_t colour, int32_t font, int32_t filter, const int32_t* flags,
                     int32_t withnames, int32_t kind);
// Highlights a SURF (index <= 0: the active entity; nothing without one): through the FACE
// on it, when there is one, in colour 5 in a list of its own; else its patch lines in colour
// 5 at width 2 into a list named name (after the SURF without one).
void plotactivesurf(const char* name, int32_t index);
// The node symbols of a SURF's surface mesh into the list "<name>_knsym": "E" at corner
// nodes, "Z" at intermediate nodes in the bitmap font of slot font - 1 (font outside 1..3
// counts as 1), then every marked node as a node point in colour 3. Nothing unless the
// entity is a SURF whose mesh has elements.
void plotsurfmeshnodes(int32_t index, int32_t font);
// The marks of plotsurfmeshnodes: per node 0 none, 1 corner, 2 intermediate (1-based, node
// count + 1 entries), from every element row in order, later marks overwriting earlier
// ones; references outside the nodes are passed over.
std::vector<int32_t> surfmeshnodemarks(const VdaSurf& surf);
