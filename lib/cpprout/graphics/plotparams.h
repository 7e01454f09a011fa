// The plot parameter block: what the structure plots draw and how, and the plotted set
// (which elements the picture shows). One instance, plotparams, read and written by the
// plot command, the plot dispatcher, the structure plots and every command that acts on
// the elements shown. A typed record: the arrays it owns are vectors (empty = absent).
#pragma once
#include <cstdint>
#include <vector>

inline constexpr int32_t kStippleCount = 10;
inline constexpr int32_t kPlotListNameSize = 40;
// Line stipple patterns, indexed by line style.
inline constexpr uint16_t kLineStipples[kStippleCount] = {
    0xFFFF, 0xCCCC, 0xF0F0, 0xFCFC, 0xC0C0, 0xFF00, 0x8080, 0xAAAA, 0xE088, 0xCCCC};

// Drawing styles (word 4).
enum PlotStyle : int32_t {
  kStyleEdges = 0,        // edges only
  kStyleSurfaces = 1,     // "Plot of surfaces"
  kStyleSharpEdges = 2,   // sharp edges only (edge angle, word 14)
  kStyleShading = 3,
  kStyleSurfaceMesh = 4,  // not offered by the dialog
  kStyleResults = 5,      // result-coloured surfaces (postprocessing only)
};
// Colour modes (word 15).
enum PlotColorMode : int32_t {
  kColorFromLayer = 0,
  kColorFromElement = 1,
  kColorIndex = 2,
  kColorGroupIds = 3,
};

struct PlotParams {
  int32_t structtype = 0;        // plotted structure type: 1 macro, 2 FE (3 array view)
  int32_t elemcount = 0;         // element count when the plotted set was taken
  int32_t showncount = 0;        // shown elements in the plotted set
  std::vector<int32_t> plotted;  // plotted set: elemcount + 1 flags (> 0 shown), slot 0 unused
  int32_t style = 0;             // PlotStyle
  float shrink = 0.0f;           // 0.2 .. 1
  int32_t nosmoothing = 0;       // carried in the journal line; the dialog writes 0
  int32_t linestyle = 0;         // 0..5, index into stipples
  int32_t linewidth = 0;         // pixels
  uint16_t stipples[kStippleCount] = {};
  int32_t edgeangle = 0;         // degrees, style 2
  int32_t colormode = 0;         // PlotColorMode
  int32_t colorindex = 0;        // colour used in colour mode 2
  float pointsize = 0.0f;        // node marker size in pixels
  int32_t elemlayer = 0;         // one display list per layer
  int32_t layernaming = 0;       // 0 lists named after the layers, else "%s_%d"
  int32_t samepicture = 0;       // draw into additional lists, keep the existing ones
  char listname[kPlotListNameSize] = {};  // display list of the plot, zero-terminated
  int32_t towindow = 0;          // the plot goes to the graphics window (always 1)
  int32_t centrecount = 0;       // element count of the element-centre cache
  int32_t centretype = 0;        // structure type of the element-centre cache
  uint64_t centrerevision = 0;   // revision of the structure the centres were found for
  std::vector<float> centres;    // element centres, 3 floats per element, 1-based
  bool operator==(const PlotParams&) const = default;
};

// The block, plotparams, lives in the graphics state (state.h).

// The block with its start values (setplotparamdefaults).
PlotParams plotparamstartvalues();
// Start values of the block: all zero but the stipple table, shrink 1.0, line width 2,
// drawing to the window, the list name "m_elem", and what the plot dialog starts with:
// colour index 1 in colour mode 2 and nodes marked 7 pixels wide. A picture drawn before
// the first "Plot" of a run (nodes just defined, a drawing just read) is seen: in colour 0
// it would be drawn in the background's colour, and nodes of size 0 not at all. The plotted
// set and its element count are set by their owners (initplot, the plot command).
void setplotparamdefaults(PlotParams& p);
// Puts plotparams back to its start values (releases the plotted set and centre cache).
void resetplotparams();
// Sets the list name, cut to fit (always zero-terminated).
void setplotlistname(PlotParams& p, const char* name);
// The list name, or "m_elem" when it is empty.
const char* plotlistname(const PlotParams& p);

// Keeps a copy of plotparams and puts it back when the scope ends: a plot drawn with
// overridden parameters (quick view, the highlighted new elements) leaves the block as it
// found it, whatever way the scope is left.
class PlotParamsGuard {
 public:
  PlotParamsGuard();
  ~PlotParamsGuard();
  PlotParamsGuard(const PlotParamsGuard&) = delete;
  PlotParamsGuard& operator=(const PlotParamsGuard&) = delete;

 private:
  PlotParams saved_;
};
