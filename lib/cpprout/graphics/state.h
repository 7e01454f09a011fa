// Program-wide state of the drawing layer: the graphics surface, the view records, the
// display-list registry and layer table, the colour palette, the font slots, the pick
// state of the graphics window and quick view. Each global is declared here once and
// defined in state.cpp; resetgraphicsstate puts all of it back to its start values.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cpprout/graphics/view.h"

namespace platform { class GraphicsSurface; }

// --- Graphics window ---------------------------------------------------------------------
// The drawing surface of the graphics window; null until the window exists (then every
// redraw does nothing). Its GL context stays current for the whole run.
extern platform::GraphicsSurface* glsurface;
extern int32_t glwidth;
extern int32_t glheight;
extern int32_t paletteinuse;      // never 1 here: RGBA surfaces need no logical palette
extern int32_t rotating;          // left button held outside picking
extern int32_t lastmouse[2];      // window point of the last rotation step
extern int32_t lastkey;           // last character typed in the window, 0 after release
extern int32_t lastresize[2];     // client size at the previous resize (0 before the first)

// --- Pick state (shared with the pick loop of the selection subsystem) --------------------
// pickmode itself lives with the shell (framework/shellseams.h).
extern int32_t pickboxsize;       // side of the node-pick cursor square, pixels
extern int32_t bandkind;          // 0 none, 11/15 line from the anchor, 12 rectangle
extern int32_t bandanchor[2];
extern int32_t bandend[2];
extern std::vector<int32_t> pickresults;  // node indices picked, from slot 0
extern int32_t pickresultcount;
extern int32_t pickwanted;        // capacity of pickresults; negative: no result list
extern int32_t picknodecount;
extern int32_t pickminus;
extern int32_t pickendkey;
extern int32_t pickcount;         // window points stored in pickedpoints
extern int32_t picklimit;         // most points that may be stored
// Window points {x, y} (origin top left, as the mouse reports them) from index 0 on; room
// for picklimit + 2 points (setpicklimit): the points up to the limit and the point that
// closes a polygon.
extern std::vector<int32_t> pickedpoints;
// Overlay over the shown lists while a pick runs (in place of inverted drawing): the
// cursor mark, point markers and the white lines of completed rectangles and polylines.
extern int32_t cursorshown;
extern int32_t cursorpos[2];
extern std::vector<int32_t> pickmarkers;  // x, y per marker
extern std::vector<int32_t> picklines;    // x1, y1, x2, y2 per line
// 1 while the pick handler repaints: the overlay then outlives the end of the pick for the
// one picture that shows its last state; any other redraw after the pick drops it.
extern int32_t pickrefreshing;

// --- View ----------------------------------------------------------------------------------
extern ViewRecord mainview;
extern ViewRecord arrayplotview;
extern ViewRecord* currentview;   // null until the first resize or fit
extern int32_t arrayviewshown;    // the array view of the scalar-field sheet is shown
extern int32_t arrayplotkind;     // kind of the array plot shown there (3 and 6 hide the triad)
extern int32_t axiscolourxy;
extern int32_t axiscolourz;
// Titles as last set: element count, structure type and file name (type -1: never set).
extern int32_t titlecount;
extern int32_t titletype;
extern std::string titlefile;
// The structure file the titles name; the load and save commands set it.
extern std::string currentfile;

// --- Display-list registry and layer table ------------------------------------------------
inline constexpr int32_t kListSlots = 200;
inline constexpr int32_t kListNameSize = 40;
struct DisplayListEntry {
  char name[kListNameSize];  // empty: free slot
  int32_t id;                // GL list id
  int32_t state;             // 0 shown, 1 hidden, negative marked for deletion
};
extern DisplayListEntry glnames[kListSlots];

inline constexpr int32_t kLayerSlots = 200;
struct LayerEntry {
  int32_t id;                 // > 0 defined, 0 free
  int32_t colour;             // colour index, 0 not set
  char name[kListNameSize];
};
extern LayerEntry layertab[kLayerSlots];
extern int32_t layernamecache;  // slot last found by name
extern int32_t layeridcache;    // slot last found by id
extern int32_t keepcolourbar;   // the scalar-field sheet keeps "m_palette" on global deletes

// --- Colours -------------------------------------------------------------------------------
extern uint8_t colourtable[256][3];
extern int32_t backgroundcolour;
extern int32_t drawcolour;
extern int32_t subdivcolours[3];
extern int32_t legendposition[3];  // x, y, height in percent of the window

// --- Drawing primitives --------------------------------------------------------------------
extern char listname[kListNameSize];  // the temporary list ("m_temp" when empty)
extern int32_t currentlistid;         // list being compiled
extern int32_t currentfont;           // font number 0..2 of the text being drawn

// --- Font slots ----------------------------------------------------------------------------
inline constexpr int32_t kFontSlots = 5;
inline constexpr int32_t kFontNameSize = 150;
extern int32_t fontcolours[kFontSlots];  // 0x00BBGGRR; 0 none chosen
extern int32_t fontheights[kFontSlots];  // pixels
extern char fontnames[kFontSlots][kFontNameSize];
extern int32_t fontobjects[kFontSlots];  // 1 while the slot has a font made from its description
extern int32_t fontlists[kFontSlots];    // first of its 128 bitmap lists, 0 while not built
extern int32_t screenresolution;         // pixels per inch, 0 until first read

// --- Quick view ----------------------------------------------------------------------------
// quickviewon lives with the shell (framework/shellseams.h).
extern int32_t quickviewmarks[kListSlots];  // 0 untouched, 1 hidden by quick view, 2 "quickview"
extern int32_t quickviewcount;
extern std::vector<int32_t> quickviewset;   // plotted set the "quickview" list was drawn from

// Effects of the drawing layer on windows and subsystems built elsewhere; an unset hook
// does nothing (or, for picknearestnode, finds no node).
struct GraphicsHooks {
  std::function<void()> refreshcamerapage;    // view sheet, Camera position page
  std::function<void()> refreshrotationpage;  // view sheet, Rotation page
  std::function<void()> filllayerlist;        // layer dialog list after a redraw
  std::function<void(const std::string&)> setmaintitle;  // main window title
  std::function<void()> activatewindow;       // raise the graphics window (picking)
  std::function<void(const char* text)> quickviewbuttons;  // both quick-view button texts
  // Nearest node to pickedpoints[index]; returns the new point count (index + 1 when a
  // node was taken, index when none); -1 redraws the marks.
  std::function<int32_t(int32_t index)> picknearestnode;
  std::function<void()> countvisible;         // shown count of the plotted set (plot command)
  // Structure plots by style (drawn through the primitives into the plot's lists).
  std::function<void()> plotelements;
  std::function<void()> plotsurfaceedges;
  std::function<void()> plothiddenline;
  std::function<void()> plotsolidsurface;
  std::function<void()> freesurfacedata;      // outer-face data of the result plots
  std::function<void()> psaxes;               // PostScript axis triad
  std::function<void(int32_t first, int32_t count)> showpaletterange;  // "m_palette" bar
};
extern GraphicsHooks graphicshooks;

// Puts the state of this file back to its start values (hooks and surface kept). Does not
// touch GL: the lists of the registry are forgotten, not deleted.
void resetgraphicsstate();
