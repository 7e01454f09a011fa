// Program-wide state of the drawing layer: its command objects, the plot parameter block
// and the graphic texts, the graphics surface, the view records, the display-list registry,
// the colour palette, the font slots, the pick state of the graphics
// window, quick view and what the face plots keep. Each global is a member of graphicsstate,
// with its initial value, and is used under its own name; resetgraphicsstate puts all of
// it back to its start values.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/elemskin.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/outerfaces.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/graphics/view.h"
#include "cpprout/model/state.h"

namespace platform {
class GraphicsSurface;
class Window;
}  // namespace platform
struct PictureFaces;
class CmdPlotstruct;
class CmdLightsource;
class CmdPlotnum;
class CmdDefcolor;
class CmdPostcolor;
class CmdFont;
class CmdView;
class CmdPostscript;
class CmdDisplaytext;

inline constexpr int32_t kListSlots = 200;
inline constexpr int32_t kListNameSize = 40;
struct DisplayListEntry {
  char name[kListNameSize];  // empty: free slot
  int32_t id;                // GL list id
  int32_t state;             // 0 shown, 1 hidden, negative marked for deletion
  bool operator==(const DisplayListEntry&) const = default;
};
// Layer names double as display-list names.
static_assert(kListNameSize == kLayerNameSize);
inline constexpr int32_t kFontSlots = 5;
inline constexpr int32_t kFontNameSize = 150;
// Effects of the drawing layer on windows and subsystems built elsewhere, filled by
// installlibraryhooks (commands/dispatcher.h) but for the user interface's optional ones.
struct GraphicsHooks {
  Hook<void()> refreshcamerapage{"graphicshooks.refreshcamerapage"};      // view sheet, Camera position page
  Hook<void()> refreshrotationpage{"graphicshooks.refreshrotationpage"};  // view sheet, Rotation page
  // The layer dialog's list after a redraw (it refills only while the dialog is shown).
  Hook<void()> filllayerlist{"graphicshooks.filllayerlist"};
  // The main window's title, and raising the graphics window (picking).
  OptionalHook<void(const std::string&)> setmaintitle{"graphicshooks.setmaintitle",
                                                      "the user interface's own: headless there is no main window"};
  OptionalHook<void()> activatewindow{"graphicshooks.activatewindow",
                                      "the user interface's own: headless there is no graphics window to raise"};
  Hook<void(const char* text)> quickviewbuttons{"graphicshooks.quickviewbuttons"};  // both quick-view button texts
  // Nearest node to pickedpoints[index]; returns the new point count (index + 1 when a
  // node was taken, index when none); -1 redraws the marks.
  Hook<int32_t(int32_t index)> picknearestnode{"graphicshooks.picknearestnode"};
  Hook<void()> countvisible{"graphicshooks.countvisible"};  // shown count of the plotted set (plot command)
  // Structure plots by style (drawn through the primitives into the plot's lists).
  Hook<void()> plotelements{"graphicshooks.plotelements"};
  Hook<void()> plotsurfaceedges{"graphicshooks.plotsurfaceedges"};
  Hook<void()> plothiddenline{"graphicshooks.plothiddenline"};
  Hook<void()> plotsolidsurface{"graphicshooks.plotsolidsurface"};
  Hook<void()> psaxes{"graphicshooks.psaxes"};  // PostScript axis triad
  // The selection buttons of the plot dialogs, served by the selection subsystem (its
  // services pick in the graphics window and open dialogs of their own, so it ranks above
  // the drawing layer): "All" (1022), the stored sets (1381..1383), the group IDs of text
  // (1320), the selection dialog over parent (1040), picking (1019), each answering the
  // count of selected elements; "Save set" (2099) stores the selection as set.
  Hook<int32_t(int32_t button, platform::Window* parent, const char* text, int32_t set)>
      selectionbutton{"graphicshooks.selectionbutton"};
  // The visible pieces of the faces of a PostScript picture (psfaceorder, face order 2):
  // the hidden-surface computation of the intersection subsystem, which draws through this
  // layer (intersection/services.h hiddenpicturefaces).
  Hook<int32_t(PictureFaces& picture)> hiddenpicturefaces{"graphicshooks.hiddenpicturefaces"};
  Hook<void(int32_t first, int32_t count)> showpaletterange{"graphicshooks.showpaletterange"};  // "m_palette" bar
  Hook<void()> showvisualizeangle{"graphicshooks.showvisualizeangle"};  // scalar-field sheet: the shared edge angle shown
  bool operator==(const GraphicsHooks&) const = default;
};

// The groups below are reset on their own as well (resetplotcommands and the like), each
// by assigning a fresh instance of its group.
// The plot commands (plot, light source, plot numbers) and their superposition counters.
struct PlotCommands {
  CommandPtr<CmdPlotstruct> plotstructcmd{};
  int32_t superposcounter = 0;
  CommandPtr<CmdLightsource> lightsourcecmd{};
  CommandPtr<CmdPlotnum> plotnumcmd{};
  int32_t numsuperposcounter = 0;
  bool operator==(const PlotCommands&) const = default;
};
// The colour and font commands.
struct ColourCommands {
  CommandPtr<CmdDefcolor> defcolorcmd{};
  CommandPtr<CmdPostcolor> postcolorcmd{};
  CommandPtr<CmdFont> fontcmd{};
  bool operator==(const ColourCommands&) const = default;
};
// The view command and what its Rotation page keeps for the whole run.
struct ViewCommand {
  CommandPtr<CmdView> viewcmd{};
  int32_t defaultplane = 1;
  float pixelspercm = 0.0f;
  bool operator==(const ViewCommand&) const = default;
};
// The PostScript command and the output state beside it.
struct PostScriptOutput {
  CommandPtr<CmdPostscript> postscriptcmd{};
  int32_t lastpscolour = -1;
  std::string psinterfacedir{};
  // The plot settings of the screen picture while output goes to the page: the plots into
  // the page change them, and the screen keeps the picture it had.
  PlotParams screenparams{};
  int32_t screenkept = 0;
  // Set while a picture is drawn for the window during page output (drawforwindow): it
  // goes into the window's lists, and the window stays hidden until the page ends.
  int32_t forwindow = 0;
  bool operator==(const PostScriptOutput&) const = default;
};
// The graphic texts and their command.
struct GraphicTexts {
  CommandPtr<CmdDisplaytext> displaytextcmd{};
  std::list<GraphicText> textlist{};
  bool operator==(const GraphicTexts&) const = default;
};
// Shading settings that the light-source command sets and the shaded plots read.
struct ShadingSettings {
  float lightposition[4] = {};
  int32_t normalsmode = 0;
  int32_t colorson = 0;
  bool operator==(const ShadingSettings&) const = default;
};
// What the face plots keep between calls.
struct FacePlotState {
  int32_t currentcolour = -1;
  FaceCulling faceculling{};
  FaceValues facevalues{};
  FacePlotHooks faceplothooks = installedhooks<FacePlotHooks>();
  bool operator==(const FacePlotState&) const = default;
};

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
// Comparison is member by member: owned objects by identity, hooks by kind of target.
struct GraphicsState {
  // Out of line: the command objects are complete only in state.cpp.
  GraphicsState();
  ~GraphicsState();
  GraphicsState& operator=(GraphicsState&&);
  bool operator==(const GraphicsState&) const = default;

  // --- The drawing layer's commands first: their dialogs refer to the state ----------------
  // (No "{}" on the groups holding commands: as aggregates they would be destroyed, and
  // the commands' classes needed, wherever this header is read.)
  PlotCommands plotcommands;
  ColourCommands colourcommands;
  ViewCommand viewcommand;
  PostScriptOutput postscriptoutput;
  GraphicTexts graphictexts;
  PlotParams plotparams = plotparamstartvalues();
  // --- Graphics window ---------------------------------------------------------------------
  platform::GraphicsSurface* glsurface = nullptr;
  int32_t glwidth = 0;
  int32_t glheight = 0;
  int32_t paletteinuse = 0;
  int32_t rotating = 0;
  int32_t dragturned = 0;
  int32_t lastmouse[2] = {};
  int32_t lastkey = 0;
  int32_t lastresize[2] = {};
  // --- Pick state (shared with the pick loop of the selection subsystem) --------------------
  int32_t pickboxsize = 8;
  int32_t bandkind = 0;
  int32_t bandanchor[2] = {};
  int32_t bandend[2] = {};
  std::vector<int32_t> pickresults{};
  int32_t pickresultcount = 0;
  int32_t pickwanted = 0;
  int32_t picknodecount = 0;
  int32_t pickminus = 0;
  int32_t pickendkey = 0;
  int32_t pickcount = 0;
  int32_t picklimit = 0;
  std::vector<int32_t> pickedpoints{};
  int32_t cursorshown = 0;
  int32_t cursorpos[2] = {};
  std::vector<int32_t> pickmarkers{};
  std::vector<int32_t> picklines{};
  int32_t pickrefreshing = 0;
  // --- View ----------------------------------------------------------------------------------
  ViewRecord mainview{};
  ViewRecord arrayplotview{};
  ViewRecord* currentview = nullptr;
  int32_t arrayviewshown = 0;
  int32_t arrayplotkind = 0;
  int32_t axiscolourxy = 2;
  int32_t axiscolourz = 5;
  int32_t titlecount = -1;
  int32_t titletype = -1;
  std::string titlefile{};
  std::string titleother{};
  // --- Display-list registry --------------------------------------------------------------
  DisplayListEntry glnames[kListSlots] = {};
  std::list<KeptDrawing> keptdrawings{};  // a list: a recording holds on to its entry
  int32_t keepcolourbar = 0;
  // --- Colours -------------------------------------------------------------------------------
  uint8_t colourtable[256][3] = {};
  int32_t backgroundcolour = 0;
  int32_t drawcolour = 1;
  int32_t subdivcolours[3] = {4, 5, 2};
  int32_t legendposition[3] = {2, 10, 50};
  // --- Drawing primitives --------------------------------------------------------------------
  char listname[kListNameSize] = {};
  int32_t currentlistid = 0;
  int32_t currentfont = 0;
  // --- Font slots ----------------------------------------------------------------------------
  int32_t fontcolours[kFontSlots] = {};
  int32_t fontheights[kFontSlots] = {};
  char fontnames[kFontSlots][kFontNameSize] = {};
  int32_t fontobjects[kFontSlots] = {};
  int32_t fontlists[kFontSlots] = {};
  int32_t screenresolution = 0;
  // --- Quick view ----------------------------------------------------------------------------
  int32_t quickviewmarks[kListSlots] = {};
  int32_t quickviewcount = 0;
  std::vector<int32_t> quickviewset{};
  GraphicsHooks graphicshooks = installedhooks<GraphicsHooks>();
  // --- Face plots --------------------------------------------------------------------------
  FaceSearch facesearch{};
  SkinClasses skinclasses{};
  SurfaceHooks surfacehooks = installedhooks<SurfaceHooks>();
  ShadingSettings shadingsettings{};
  FacePlotState faceplotstate{};
};
extern Lifelong<GraphicsState> graphicsstorage;
inline constinit GraphicsState& graphicsstate = graphicsstorage.value;

// --- Commands ------------------------------------------------------------------------------
// The command objects, null until their first use.
inline auto& plotstructcmd = graphicsstate.plotcommands.plotstructcmd;
inline auto& lightsourcecmd = graphicsstate.plotcommands.lightsourcecmd;
inline auto& plotnumcmd = graphicsstate.plotcommands.plotnumcmd;
inline auto& defcolorcmd = graphicsstate.colourcommands.defcolorcmd;
inline auto& postcolorcmd = graphicsstate.colourcommands.postcolorcmd;
inline auto& fontcmd = graphicsstate.colourcommands.fontcmd;
inline auto& viewcmd = graphicsstate.viewcommand.viewcmd;
inline auto& postscriptcmd = graphicsstate.postscriptoutput.postscriptcmd;
inline auto& displaytextcmd = graphicsstate.graphictexts.displaytextcmd;
// Number of the current superposition ("Same picture"), 0 when none.
inline auto& superposcounter = graphicsstate.plotcommands.superposcounter;
// Number of the last superimposed "m_num_%d" list.
inline auto& numsuperposcounter = graphicsstate.plotcommands.numsuperposcounter;
// Program-wide default view plane (1..6) of the Rotation page.
inline auto& defaultplane = graphicsstate.viewcommand.defaultplane;
// Pixels per centimetre of the graphics window's screen, measured at the first setup of
// the Rotation page (0 before).
inline auto& pixelspercm = graphicsstate.viewcommand.pixelspercm;
// Key R + 256 G + 65536 B of the last colour written to the PostScript file; -1: none.
inline auto& lastpscolour = graphicsstate.postscriptoutput.lastpscolour;
// Directory of voka_interface.ini for the print command (with a trailing separator);
// empty: the program's directory.
inline auto& psinterfacedir = graphicsstate.postscriptoutput.psinterfacedir;
// The graphic texts in the order they were added; new texts are appended.
inline auto& textlist = graphicsstate.graphictexts.textlist;
// The plot parameter block (plotparams.h).
inline auto& plotparams = graphicsstate.plotparams;

// --- Graphics window ---------------------------------------------------------------------
// The drawing surface of the graphics window; null until the window exists (then every
// redraw does nothing). Its GL context stays current for the whole run.
inline auto& glsurface = graphicsstate.glsurface;
inline auto& glwidth = graphicsstate.glwidth;
inline auto& glheight = graphicsstate.glheight;
inline auto& paletteinuse = graphicsstate.paletteinuse;  // never 1 here: RGBA surfaces need no logical palette
inline auto& rotating = graphicsstate.rotating;  // left button held outside picking
// 1 once the held button turned the view: its release journals the view it left.
inline auto& dragturned = graphicsstate.dragturned;
inline auto& lastmouse = graphicsstate.lastmouse;  // window point of the last rotation step
inline auto& lastkey = graphicsstate.lastkey;  // last character typed in the window, 0 after release
inline auto& lastresize = graphicsstate.lastresize;  // client size at the previous resize (0 before the first)

// --- Pick state (shared with the pick loop of the selection subsystem) --------------------
// pickmode itself lives with the shell (framework/shellseams.h).
inline auto& pickboxsize = graphicsstate.pickboxsize;  // side of the node-pick cursor square, pixels
inline auto& bandkind = graphicsstate.bandkind;  // 0 none, 11/15 line from the anchor, 12 rectangle
inline auto& bandanchor = graphicsstate.bandanchor;
inline auto& bandend = graphicsstate.bandend;
inline auto& pickresults = graphicsstate.pickresults;  // node indices picked, from slot 0
inline auto& pickresultcount = graphicsstate.pickresultcount;
inline auto& pickwanted = graphicsstate.pickwanted;  // capacity of pickresults; negative: no result list
inline auto& picknodecount = graphicsstate.picknodecount;
inline auto& pickminus = graphicsstate.pickminus;
inline auto& pickendkey = graphicsstate.pickendkey;
inline auto& pickcount = graphicsstate.pickcount;  // window points stored in pickedpoints
inline auto& picklimit = graphicsstate.picklimit;  // most points that may be stored
// Window points {x, y} (origin top left, as the mouse reports them) from index 0 on; room
// for picklimit + 2 points (setpicklimit): the points up to the limit and the point that
// closes a polygon.
inline auto& pickedpoints = graphicsstate.pickedpoints;
// Overlay over the shown lists while a pick runs (in place of inverted drawing): the
// cursor mark, point markers and the white lines of completed rectangles and polylines.
inline auto& cursorshown = graphicsstate.cursorshown;
inline auto& cursorpos = graphicsstate.cursorpos;
inline auto& pickmarkers = graphicsstate.pickmarkers;  // x, y per marker
inline auto& picklines = graphicsstate.picklines;  // x1, y1, x2, y2 per line
// 1 while the pick handler repaints: the overlay then outlives the end of the pick for the
// one picture that shows its last state; any other redraw after the pick drops it.
inline auto& pickrefreshing = graphicsstate.pickrefreshing;

// --- View ----------------------------------------------------------------------------------
inline auto& mainview = graphicsstate.mainview;
inline auto& arrayplotview = graphicsstate.arrayplotview;
inline auto& currentview = graphicsstate.currentview;  // null until the first resize or fit
inline auto& arrayviewshown = graphicsstate.arrayviewshown;  // the array view of the scalar-field sheet is shown
inline auto& arrayplotkind = graphicsstate.arrayplotkind;  // kind of the array plot shown there (3 and 6 hide the triad)
inline auto& axiscolourxy = graphicsstate.axiscolourxy;
inline auto& axiscolourz = graphicsstate.axiscolourz;
// Titles as last set: element count, structure type and file name (type -1: never set).
inline auto& titlecount = graphicsstate.titlecount;
inline auto& titletype = graphicsstate.titletype;
inline auto& titlefile = graphicsstate.titlefile;
inline auto& titleother = graphicsstate.titleother;
// The structure file the titles name (currentfile) is the model's project title.

// --- Display-list registry (the layer table is the model's: model/layers.h) ---------------
inline auto& glnames = graphicsstate.glnames;
// What the lists keep beside them to draw after them (keptdrawing.h), by list id.
inline auto& keptdrawings = graphicsstate.keptdrawings;

inline auto& keepcolourbar = graphicsstate.keepcolourbar;  // the scalar-field sheet keeps "m_palette" on global deletes

// --- Colours -------------------------------------------------------------------------------
inline auto& colourtable = graphicsstate.colourtable;
inline auto& backgroundcolour = graphicsstate.backgroundcolour;
inline auto& drawcolour = graphicsstate.drawcolour;
inline auto& subdivcolours = graphicsstate.subdivcolours;
inline auto& legendposition = graphicsstate.legendposition;  // x, y, height in percent of the window

// --- Drawing primitives --------------------------------------------------------------------
inline auto& listname = graphicsstate.listname;  // the temporary list ("m_temp" when empty)
inline auto& currentlistid = graphicsstate.currentlistid;  // list being compiled
inline auto& currentfont = graphicsstate.currentfont;  // font number 0..2 of the text being drawn

// --- Font slots ----------------------------------------------------------------------------
inline auto& fontcolours = graphicsstate.fontcolours;  // 0x00BBGGRR; 0 none chosen
inline auto& fontheights = graphicsstate.fontheights;  // pixels
inline auto& fontnames = graphicsstate.fontnames;
inline auto& fontobjects = graphicsstate.fontobjects;  // 1 while the slot has a font made from its description
inline auto& fontlists = graphicsstate.fontlists;  // first of its 128 bitmap lists, 0 while not built
inline auto& screenresolution = graphicsstate.screenresolution;  // pixels per inch, 0 until first read

// --- Quick view ----------------------------------------------------------------------------
// quickviewon lives with the shell (framework/shellseams.h).
inline auto& quickviewmarks = graphicsstate.quickviewmarks;  // 0 untouched, 1 hidden by quick view, 2 "quickview"
inline auto& quickviewcount = graphicsstate.quickviewcount;
inline auto& quickviewset = graphicsstate.quickviewset;  // plotted set the "quickview" list was drawn from

inline auto& graphicshooks = graphicsstate.graphicshooks;

// --- Face plots ----------------------------------------------------------------------------
// The outer-face search of one outerfaces call (outerfaces.h).
inline auto& facesearch = graphicsstate.facesearch;
// Counters of the element classes of the visible elements (elemskin.h).
inline auto& skinclasses = graphicsstate.skinclasses;
inline auto& surfacehooks = graphicsstate.surfacehooks;
// Position of light 0 (x, y, z, w; w 0: directional), 0 surface normals or 1 node normals,
// and 1 when element colours stay visible under the light.
inline auto& lightposition = graphicsstate.shadingsettings.lightposition;
inline auto& normalsmode = graphicsstate.shadingsettings.normalsmode;
inline auto& colorson = graphicsstate.shadingsettings.colorson;
// Colour index in effect for the list being built (-1 after a hidden-line plot), and the
// culling choices, values and hooks of the face plots (stencilplot.h).
inline auto& currentcolour = graphicsstate.faceplotstate.currentcolour;
inline auto& faceculling = graphicsstate.faceplotstate.faceculling;
inline auto& facevalues = graphicsstate.faceplotstate.facevalues;
inline auto& faceplothooks = graphicsstate.faceplotstate.faceplothooks;

// Puts the state of this file, hooks, surface and command objects included, back to its
// start values. Does not touch GL: the lists of the registry are forgotten, not deleted.
void resetgraphicsstate();
