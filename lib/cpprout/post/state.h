// Program-wide state of the postprocessing: the result store, the scalar field made from
// it with its plot settings and colour classes, the vector-field arrays, the animation
// frames and the command objects. Each global is a member of poststate, with its initial
// value, and is used under its own name; resetpoststate puts all of it back to its start
// values.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/state.h"
#include "cpprout/post/poststore.h"

class CmdPostdata;
class CmdScalarfield;
class CmdVectorfield;
class ScalarPage;

// Smallest and largest value of a field, overall and over the scalar-field element
// selection.
struct FieldRange {
  float smallest = 0;
  float largest = 0;
  float selsmallest = 0;
  float sellargest = 0;
  bool operator==(const FieldRange&) const = default;
};

// What the field computation and the plots ask of parts of the scalar-field sheet and of
// the section and beam plots, a seam that tests replace. A fresh state has the post
// folder's own (defaultscalarfieldhooks), which fills every one.
struct ScalarFieldHooks {
  Hook<void()> buildcolourclasses{"scalarfieldhooks.buildcolourclasses"};  // rebuild the colour classes from the field
  Hook<bool()> arraydataheld{"scalarfieldhooks.arraydataheld"};  // the array-plot page holds data of its own
  // The section plots (plot kinds 7, 9, 10 to 12) and the beam diagrams (13).
  Hook<void()> sectionline{"scalarfieldhooks.sectionline"};
  Hook<void()> sectionplane{"scalarfieldhooks.sectionplane"};
  Hook<void()> sectiondiagrams{"scalarfieldhooks.sectiondiagrams"};
  Hook<void()> beamdiagram{"scalarfieldhooks.beamdiagram"};
  // The page-logic object of a page of the scalar-field sheet (page ids 361 to 369); null
  // for a page that is not built.
  Hook<std::unique_ptr<ScalarPage>(int32_t pageid)> makescalarpage{"scalarfieldhooks.makescalarpage"};
  bool operator==(const ScalarFieldHooks&) const = default;
};
// The hooks a fresh state starts with: the colour classes of this subsystem.
ScalarFieldHooks defaultscalarfieldhooks();

inline constexpr int32_t kIndividualLimits = 30;
inline constexpr int32_t kSectionPlanes = 20;

// The settings of the scalar-field plots (written by the sheet's pages, read by the plots)
// and the class tables. All zero at start and after clearscalarfield; scalarfielddefaults
// sets the defaults once a field is prepared. The arrays of the field itself (node and
// element values, factors, element selection, range, class bounds) are the members of the
// state below.
struct ScalarFieldState {
  int32_t plotkind = 0;        // 1 shaded corners, 2 bands, 3 isolines on faces, 4 columns,
                               // 5 node numbers, 6 element numbers, 7 line section, 8 element
                               // colours, 9 plane section, 10-12 axis sections, 13 beams,
                               // 14 isolines only
  int32_t isocolouron = 0;     // one isoline colour (else class colours in kinds 3, 14)
  int32_t isocolour = 0;       // 0 or 1: the drawing colour
  int32_t isolinewidth = 0;
  int32_t noisolines = 0;      // no isolines in kinds 1, 2
  int32_t nomeanvalue = 0;     // faces take their element's own values (kinds 3, 20)
  int32_t edgeson = 0;         // only the edges above the feature angle
  int32_t annotdigits = 0;     // decimals of numbers
  int32_t annotfont = 0;       // font 1..3 of numbers
  int32_t intpointplot = 0;    // kind 6 writes kind-20 values at the integration points
  int32_t classmode = 0;       // 1 equal steps, 2 individual limits
  int32_t classcount = 0;
  int32_t limitcount = 0;
  float limitvalues[kIndividualLimits] = {};
  int32_t limitcolourson = 0;
  int32_t limitcolours[kIndividualLimits] = {};
  int32_t belowcolour = 0;
  int32_t abovecolour = 0;
  int32_t firstcolour = 0;
  int32_t novaluecolour = 0;   // elements outside the scalar-field selection
  int32_t zerocolour = 0;      // colour of exactly 0; -1 none
  int32_t deformedplot = 0;    // draw on the deformed shape of the vector field
  // Class tables (size = classes + 3; size 0: none), see buildcolourclasses.
  int32_t classtablesize = 0;
  std::vector<float> classlimits{};
  std::vector<int32_t> classcolours{};
  float columnsize = 0;        // shrink of column bases (at most 1)
  float columnheight = 0;
  int32_t columncolour = 0;    // 0: the class colour of the element value
  int32_t columnlight = 0;
  float sectionheight = 0;
  float sectioncolour = 0;
  float sectiondir[3] = {};
  int32_t planecount = 0;
  float planevalues[kSectionPlanes] = {};
  float beamplane[3] = {};
  float beamheight = 0;
  int32_t beamcolour = 0;
  bool operator==(const ScalarFieldState&) const = default;
};

// Where the colour bars of the scalar field and of the palette stand: position and size in
// percent of the graphics window, labels.
struct ColorBarSettings {
  int32_t colourbarx = 2;
  int32_t colourbary = 10;
  int32_t colourbarheight = 50;
  int32_t colourbarhorizontal = 0;
  int32_t colourbardigits = 2;
  int32_t colourbarvalues = 5;  // number of labels
  int32_t colourbaron = 0;
  bool operator==(const ColorBarSettings&) const = default;
};

// The load-case legend text of both field sheets.
struct LoadCaseLegend {
  int32_t legendon = 0;
  int32_t legendpos[2] = {0, 0};  // percent of the graphics window
  int32_t legendfont = 0;
  std::string legendtext{};       // at most 255 characters
  bool operator==(const LoadCaseLegend&) const = default;
};

// The vector field of the vectorfield sheet (vectorfield.h): its settings, the node or
// element vectors superposed from the result store and their length ranges. All zero at
// start and after clearvectorfield.
struct VectorFieldState {
  int32_t plotmode = 0;                // 1 vector arrows, 2 deformed structure
  int32_t elemflagcount = 0;           // FE element count the element flags were made for
  std::vector<int32_t> elemflags{};    // per FE element (1-based) > 0: carries vectors; empty: all
  int32_t vectorfactorcount = 0;
  std::vector<float> vectorfactors{};  // per result data set in store order, 0 = not used
  float multiplier = 0;                // arrow scale, deformation scale, vibration amplitude
  int32_t superimpose = 0;             // number of superimposed arrow plots, 0 none
  int32_t plotwhich = 0;               // 1 all, 2 lengths >= lower limit, 3 within the limits
  int32_t colours[2] = {};             // colour indices of first and second vectors
  float lowerlimit = 0;                // unscaled length limits of plotwhich 2 and 3
  float upperlimit = 0;
  int32_t markon = 0;                  // vectors longer than marklength in markcolour
  float marklength = 0;
  int32_t markcolour = 0;
  int32_t annotate = 0;                // each arrow's length written with digits decimals
  int32_t digits = 0;
  int32_t font = 0;                    // bitmap font 1..3 of the lengths
  int32_t sharpedges = 0;              // node arrows only at nodes on feature edges
  int32_t deformsuperimpose = 0;       // the undeformed structure under the deformed one
  int32_t elemlayers = 0;              // one arrow list per element layer
  int32_t undeformedcolour = 0;        // ix1, ix2 of the edge-style deformation
  int32_t deformedcolour = 0;
  int32_t undeformedline = 0;          // line types l1, l2
  int32_t deformedline = 0;
  int32_t animationmode = 0;           // 1 harmonic vibration, 2 sequence of load cases
  int32_t images = 0;                  // frames of a harmonic vibration
  int32_t firstcase = 0;               // load-case IDs nlf1, nlf2 of a sequence
  int32_t lastcase = 0;
  int32_t delay = 0;                   // milliseconds between animation frames
  int32_t cycles = 0;
  int32_t nodevectorcount = 0;
  int32_t elemvectorcount = 0;
  int32_t vectorkind = 0;              // kind of the data sets in use (1, 5, 7, 21, 22)
  int32_t elementbased = 0;
  int32_t twovectors = 0;              // kinds 7, 21 and 22 carry two vectors per entry
  int32_t cachedelemcount = 0;         // FE element and flag count of the last ranges
  int32_t cachedflagcount = 0;
  float range[2] = {};                 // smallest and largest length over all entries
  float selrange[2] = {};              // the same over the flagged entries
  std::vector<float> nodevectors{};    // 6 per FE node (1-based): first vector, second vector
  std::vector<float> elemvectors{};    // the same per FE element
  // The generations of the macro and FE structures the vectors were computed with: when
  // either structure was made anew since, the vectors go (dropstalevectors).
  uint64_t structgenerations[2] = {};
  bool operator==(const VectorFieldState&) const = default;
};

// The vibration animation (animation.h): per frame the display list of its picture, 0 for a
// frame that was skipped.
struct AnimationFrames {
  int32_t framecount = 0;
  std::vector<int32_t> frames{};
  // The generations of the macro and FE structures the frames were drawn from: when either
  // structure was made anew since, the frames go before they would be shown.
  uint64_t structgenerations[2] = {};
  int32_t timerdone = 0;
  // Shows the picture of one frame (a display list).
  OptionalHook<void(int32_t list)> showframe{"animationframes.showframe",
                                             "a test's stand-in; empty, the graphics window shows the frame"};
  bool operator==(const AnimationFrames&) const = default;
};

// Every global of this file with its initial value: the one place that holds them.
// The reset assigns a fresh instance, so that a reset start equals a fresh start.
struct PostState {
  // Out of line: the command objects are complete only in state.cpp.
  PostState();
  ~PostState();
  PostState& operator=(PostState&&);
  bool operator==(const PostState&) const = default;

  // --- The commands first: their dialogs refer to the state --------------------------------
  CommandPtr<CmdPostdata> postdatacmd{};
  CommandPtr<CmdScalarfield> scalarfieldcmd{};
  CommandPtr<CmdVectorfield> vectorfieldcmd{};
  PostStore poststore{};
  // --- The scalar field ----------------------------------------------------------------------
  std::vector<float> casefactors{};
  int32_t casefactorcount = 0;
  std::vector<int32_t> scalarselection{};
  int32_t scalarselectioncount = 0;
  std::vector<float> nodefield{};
  int32_t nodefieldlength = 0;
  std::vector<float> elemfield{};
  int32_t elemfieldlength = 0;
  int32_t elemtonodemode = 0;
  int32_t nodetoelemmode = 0;
  int32_t fieldkind = 0;
  int32_t fieldpoints = 0;
  FieldRange fieldrange{};
  float classbounds[2] = {0, 0};
  int32_t forcerecompute = 0;
  int32_t lastselectedcount = 0;
  ScalarFieldHooks scalarfieldhooks = defaultscalarfieldhooks();
  ScalarFieldState scalarstate{};
  ColorBarSettings colorbarsettings{};
  LoadCaseLegend loadcaselegend{};
  int32_t activepostsheet = 0;
  int32_t postmode = 0;
  // --- Vector field and animation ------------------------------------------------------------
  VectorFieldState vectorstate{};
  AnimationFrames animationframes{};
  // The text of the last refusal of a deformed picture (deformationleavespicture): what the
  // command that asked for the picture repeats on standard error.
  std::string deformationrefused{};
};
extern Lifelong<PostState> poststorage;
inline constinit PostState& poststate = poststorage.value;

// The command objects, null until their first use.
inline auto& postdatacmd = poststate.postdatacmd;
inline auto& scalarfieldcmd = poststate.scalarfieldcmd;
inline auto& vectorfieldcmd = poststate.vectorfieldcmd;
// The result store (poststore.h).
inline auto& poststore = poststate.poststore;
// Factor per result data set (0: not shown); an empty array is absent.
inline auto& casefactors = poststate.casefactors;
inline auto& casefactorcount = poststate.casefactorcount;
// Scalar-field element selection (the visibility flags of the plots): per FE element
// (1-based) > 0 when it shows the field; empty when absent.
inline auto& scalarselection = poststate.scalarselection;
inline auto& scalarselectioncount = poststate.scalarselectioncount;
// Node field: FE nodes 1..node count, then the extra surface points; empty when absent.
inline auto& nodefield = poststate.nodefield;
inline auto& nodefieldlength = poststate.nodefieldlength;
// Element field: one value per FE element (1-based); empty when absent.
inline auto& elemfield = poststate.elemfield;
inline auto& elemfieldlength = poststate.elemfieldlength;
// Spreading modes: 0 mean value, 1 smallest value, 2 largest value.
inline auto& elemtonodemode = poststate.elemtonodemode;
inline auto& nodetoelemmode = poststate.nodetoelemmode;
// Kind and points per direction of the first active set of the last computation.
inline auto& fieldkind = poststate.fieldkind;
inline auto& fieldpoints = poststate.fieldpoints;
inline auto& fieldrange = poststate.fieldrange;
// Lower and upper bound of the equal classes.
inline auto& classbounds = poststate.classbounds;
inline auto& forcerecompute = poststate.forcerecompute;
inline auto& lastselectedcount = poststate.lastselectedcount;
inline auto& scalarfieldhooks = poststate.scalarfieldhooks;
inline auto& scalarstate = poststate.scalarstate;
inline auto& colorbarsettings = poststate.colorbarsettings;
inline auto& loadcaselegend = poststate.loadcaselegend;
// 1 when the scalar-field sheet was prepared last, 2 the vector-field sheet.
inline auto& activepostsheet = poststate.activepostsheet;
// 1 the load-case page serves the scalar field, 2 the vector field.
inline auto& postmode = poststate.postmode;
inline auto& vectorstate = poststate.vectorstate;
inline auto& animationframes = poststate.animationframes;
inline auto& deformationrefused = poststate.deformationrefused;

// Frees the node and element fields so that the next computation makes them anew.
void freescalarfields();
// Releases the command objects and puts the store, the fields and the hooks back to their
// start values.
void resetpoststate();
