// The command VDAFS (code 76, menu "VDAFS data"): the modeless VDAFS property sheet DlgVDA,
// through which all VDAFS work runs. CmdVDAFS owns the sheet and one page-logic object per
// page, routes journal lines to the pages by page id, and keeps the macro and FE structures
// apart from the VDAFS work: while the sheet is open (vdafsactive = 1) the dispatcher
// refuses every command that is not allowed beside it (message 63716), except during
// playback.
//
// Pages in sheet order: File (dialog 324, page id 760), Plot (323, 761), Select / Remove
// (332, 765), Node generation (329, 762), Element definition (330, 763), Macro / FE
// structure (333, 764).
//
// Journal lines: "#VDAFS <page id> <fields of the page>", and "#VDAFS -1" when the sheet
// closes. A replayed line is made one JournalRecord, whose page id (its group 0) the
// command peeks at to hand the record to that page; the page reads it whole (the groups its
// action - the number of "_1", peeked at too - holds, each of its count), then opens the sheet's state and activates the page (begin)
// and runs the action; a line refused as it is read changes nothing, not even the current
// structure. Page -1 closes the sheet without asking. Entity indices in lines are checked:
// an active entity that is no SURF of the store refuses the line.
//   760 "_1 1 _2 <VDAFS file>"   read all types of the file (data in memory cleared first)
//   760 "_1 2 _3 <.vd file>"     load the binary file (data in memory cleared first)
//   760 "_1 3 _3 <.vd file>"     save the binary file ("Save", and the answer yes to "Save
//                                VDAFS data to disc ?" when the sheet closes or subdivides)
//   760 "_1 4 _2 <VDAFS file>"   write the (selected) entities as a VDAFS file
//   761 "_1 1 _2 <choice> <combine> <use layer> _3 <plotted 0/1 of every entity>"  plot
//   765 "_1 1 _2 <combination> _3 <count> <part members>"  Apply combination (the part's
//       members, continued over further lines); "_1 2" New total selection; "_1 3 _2 <set>"
//       store the selection as set 1 or 2; "_1 4 _2 <target> <value>" Assign; "_1 5 _2
//       <answer 1/0>" Remove elements; "_1 6 _2 <names> _3 <count> <members>" plot the part
//       selection; "_1 7 _2 <names>" plot the total selection. A line without "_1" only
//       activates the page.
//   762 "_1 <action> _2 <active> _3 <mode> <count> <colour> <neighbour>"  node generation:
//       1 activate, 2 generate (modes 0, 1, 3, 4, 5), 3 plot nodes, 7 plot the surface,
//       10 remove nodes, 11 undo ("_6 <node count left>"); "_1 8 ... _7 <node pairs>" a
//       generation between node pairs (the pairs on a continuation line); "_1 4 _4 <five
//       neighbours>" and "_1 9 _4 ..." the neighbours' meshes and surfaces drawn; "_1 5"
//       erase; "_1 6 _5 <neighbour>" the neighbour chosen.
//   763 "_1 <action>" element definition: "_1 4 _5 <active>" activate; "_1 5 _2 <type>
//       <neighbour colour> <existing colour> <node colour> <scope> 0 _5 <active>" starts a
//       definition whose element lines "_1 6 _3 <nodes>" (all picked nodes, at least
//       twenty numbers) and undo lines "_1 6" follow up to "_1 7"; "_1 0" stands behind
//       the start line; "_1 1" plot the mesh; "_1 2" erase; "_1 3 _4 <five neighbours>";
//       "_1 6" undo; "_1 8" remove unused nodes; "_1 9 _2 ..." one macro element per
//       patch; "_1 10" remove all elements; "_1 11 _3 <element indices>" remove elements.
//   764 "_1 1" generate the macro structure, "_1 2" subdivide (the division lines follow),
//       "_1 3" smooth the FE structure, "_1 4 _2 <points> <circles> <curves> <target>
//       <only selected>" add VDAFS entities as elements.
//
// The structures while the sheet is open: the sheet records which structure was current
// (the macro structure: opening switches to it) and puts that back when it closes. It never
// holds the structures' arrays itself, so data released while it is open (delete all) stays
// released and the close hands nothing stale back.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/vdafs/commands.h"
#include "cpprout/vdafs/namepick.h"
#include "cpprout/vdafs/store.h"
#include "cpprout/vdafs/vdaproject.h"

class JournalRecord;

namespace platform {
class Control;
class PropertySheet;
class Window;
}  // namespace platform

// What a page's replay calls once it has read its line: the sheet's state opened and the
// page activated, as every run of the command does.
using VdafsBegin = std::function<void()>;

inline constexpr int32_t kVdafsCode = 76;
inline constexpr int32_t kVdafsSheet = 32914;
// Page ids in sheet order; the sheet holds the first kVdafsBuiltPages of them.
inline constexpr int32_t kVdafsPages[6] = {760, 761, 765, 762, 763, 764};
inline constexpr int32_t kVdafsBuiltPages = 6;
inline constexpr int32_t kVdafsPageFile = 760;
inline constexpr int32_t kVdafsPagePlot = 761;
inline constexpr int32_t kVdafsPageNodes = 762;
inline constexpr int32_t kVdafsPageElements = 763;
inline constexpr int32_t kVdafsPageStructure = 764;
inline constexpr int32_t kVdafsPageSelect = 765;

// The file name path with the text from its last "." (behind the last separator) cut when
// that text, the dot counted, is shorter than limit characters; then ext appended. The
// ".vd" file of a VDAFS file: limit 5 ("part.vda" gives "part.vd", "part.vdafs" gives
// "part.vdafs.vd"); a chosen ".vd" file: limit 4 ("old.vda" gives "old.vda.vd").
std::string vdafsfilename(const std::string& path, size_t limit, const char* ext);

// 760 "File": the VDAFS text file and the binary ".vd" file.
class VdafsPageFile : public CommandObject {
 public:
  void close() override;  // closes the sheet

  // The kind checks and counts in the order SURF, CURVE, CIRCLE, FACE, POINT and PSET.
  void getcontrols();
  void setcontrols();
  // Asks 63718 when data exists: 0 go on (the data removed), 1 stop (63721; with closeflag
  // the sheet closes).
  int32_t confirmclear(int32_t closeflag);
  // "Remove all": asks 63576 when data exists, then releases all model data.
  void removeall();
  void pickvdafile();               // "File title"
  void pickvdfile(int32_t mode);    // 0 open (Load), 1 save (Save), 2 plain ("Change file title")
  void readalltypes();              // "Read all types"
  void readselectedtypes();         // "Read VDAFS type"
  void loadbinary();                // "Load"
  void savebinary();                // "Save"
  void writevda(const std::string& replayed = std::string());  // "Write VDAFS file"
  void showcounts();                // "Number of read elements"
  void help();
  void deactivate();                // leaving the page closes the text input
  void replay(JournalRecord& r, int32_t show, const VdafsBegin& begin);

  platform::Control* checks[5] = {};      // 1638, 1005, 2034, 1984, 2033
  platform::Control* counttexts[5] = {};  // 1972, 1974, 2035, 1985, 1973
  platform::Control* filetext = nullptr;   // 1971
  platform::Control* vdfiletext = nullptr; // 1764
  int32_t counts[5] = {};
  int32_t runmode = 0;
  int32_t checkstates[5] = {};
  std::string vdapath;  // the VDAFS text file
  std::string vdpath;   // the binary file

 private:
  // Data exists: the structures hold elements or the store entities.
  static bool dataexists();
  // The questions of confirmclear without the removal: 0 go on, 1 stop.
  int32_t askclear(int32_t closeflag);
  // The removal of removeall after its question.
  void clearall(bool report);
  // Installs a store read aside in place of all data in memory.
  void takestore(VdaStore&& fresh);
  void frameview();
  void showeverything();  // every entity drawn after a read or a load
};

// 761 "Plot": what is drawn.
class VdafsPagePlot : public CommandObject {
 public:
  void close() override;
  void readcontrols();
  void fillcontrols();
  void activate();
  // The plotted words from the chosen selection (the controls read first); the number
  // marked plotted.
  int32_t buildplotselection();
  void plot();         // "PLOT"
  void plotnames();    // "Plot Names"
  void eraselayer();   // "Erase layer"
  void help();
  void replay(JournalRecord& r, int32_t show, const VdafsBegin& begin);

  platform::Control* selradios[13] = {};  // 1638 1005 1002 2033 2034 1984 1022 1287 1041 1042 1290 1084 1288
  platform::Control* combinecheck = nullptr;  // 1012
  IntField groupedit = nullptr;               // 1000
  IntField layeredit = nullptr;               // 1008
  platform::Control* layercheck = nullptr;    // 2058
  int32_t runmode = 0;
  int32_t selection = 6;  // "All types"
  int32_t combine = 0;
  int32_t group = 0;
  int32_t layer = 0;
  int32_t uselayer = 0;
};

// 765 "Select / Remove": part and total selections, stored sets, IDs, removal.
class VdafsPageSelect : public CommandObject {
 public:
  void close() override;  // discards the part selection, closes the sheet
  void readcontrols();
  void fillcontrols();
  // Shows the total count and fills the controls (63742 for an empty store).
  void activate();
  void deactivate();  // discards the part selection

  void newpart();            // "New"
  void all();                // "All"
  void bykind();             // "VDAFS Type"
  void graphically();        // "Graphically"
  void bylimits();           // "XYZ limits"
  void bygroup();            // "Group ID"
  void bylayer();            // "Layer ID"
  void byname();             // "Name"
  void fromset(int32_t n);   // "Set 1" / "Set 2" of the part group
  void namelist();           // "Name list"
  void plotpart();           // "Plot selection"
  void newtotal();           // "New total selection"
  void applycombination();   // "Apply combination"
  void plottotal();          // "Plot total selection"
  void storeset(int32_t n);  // "Set 1" / "Set 2" under "Store selection as"
  void assign();             // "Assign"
  // "Remove elements"; replayed: the recorded answer (1 yes, 0 no), -1 asks.
  void remove(int32_t replayed = -1);
  void replay(JournalRecord& r, int32_t show, const VdafsBegin& begin);
  void shownumber();         // "Show number"
  void help();

  platform::Control* kindradios[6] = {};         // 1005 1638 1984 2033 1002 2034
  platform::Control* combinationradios[4] = {};  // 1031 1032 1033 1034
  platform::Control* assignradios[3] = {};       // 1084 1001 1504
  platform::Control* parttext = nullptr;         // 1534
  platform::Control* totaltext = nullptr;        // 1053
  platform::Control* namescheck = nullptr;       // 2023
  RealListField limitsedit = nullptr;            // 1246
  IntField groupedit = nullptr;                  // 1008
  IntField layeredit = nullptr;                  // 2057
  IntField valueedit = nullptr;                  // 1000

  std::vector<int32_t> part;  // part selection, entity count + 1; empty: none
  int32_t partcount = 0;
  int32_t combination = 0;  // 0 Add, 1 Intersection, 2 Remove, 3 Complementary
  int32_t kindindex = 2;    // 0 CURVE 1 SURF 2 FACE 3 POINT 4 PSET 5 CIRCLE
  int32_t shownames = 0;
  int32_t groupvalue = 1;
  int32_t layervalue = 1;
  int32_t target = 0;  // 0 group ID, 1 layer ID, 2 colour ID
  int32_t assignvalue = 1;
  std::string limits;  // at most 79 characters

 private:
  // A new part selection (nothing for an empty store) and its count shown.
  void setpart(std::vector<int32_t> flags);
  void discardpart();
  void showtotal(bool positive = false);
  // 63742 and true for an empty store.
  static bool nodata();
};

// 762 "Node generation": nodes of the active SURF's mesh in six modes, their undo and
// removal, the neighbour surface and the meshes of neighbouring surfaces.
class VdafsPageNodes : public CommandObject {
 public:
  void close() override;  // warns while a pick runs, else closes the sheet
  void activate();
  void deactivate();
  void readcontrols();
  void writecontrols();
  void activatesurf(int32_t how);          // "Graphically" / "Name" of "Activate SURF element"
  void generatenodes();                    // "Generate nodes"
  void plotnodes();                        // "Plot nodes"
  void undo();                             // "Undo"
  void removenodes();                      // "Remove nodes"
  void activateneighbour(int32_t how);     // "Graphically" / "Namen" of "Activate neighbour"
  void plotneighbourelements(int32_t how); // "Select graphically" / "Select names"
  void plotneighbourfaces();               // replayed only
  void plotsurface();                      // "Plot"
  void eraselayer();                       // "Erase layer"
  void help();
  void run(JournalRecord& r, int32_t show, const VdafsBegin& begin);

  platform::Control* moderadios[6] = {};   // 1240 1288 1005 1002 1289 1287
  platform::Control* activetext = nullptr;     // 1980
  IntField countedit = nullptr;                // 1000
  platform::Control* neighbourtext = nullptr;  // 1064
  IntField colouredit = nullptr;               // 2007
  int32_t runmode = 0;
  int32_t count = 0;      // intermediate nodes
  int32_t mode = 0;       // generation mode 0..5
  int32_t colour = 1;     // colour of the neighbour plots
  int32_t pickpending = 0;
  int32_t undocount = -1;   // node count before the last generation; -1 none
  int32_t undoentity = 0;   // the SURF that count belongs to
  int32_t neighbour = 0;    // neighbour SURF
  // The picks a replayed generation's line holds, read with the rest of the line: the
  // neighbour nodes of mode 4 ("_7"), the parameters u v of the nodes placed in mode 5
  // ("_8"), the node pairs of a generation between nodes (action 8: "_7", and "_6" its
  // count and origin when the line holds them).
  struct ReplayedPicks {
    std::vector<int32_t> neighbours;
    std::vector<float> placed;
    std::vector<int32_t> pairs;
    bool counted = false;
    int32_t count = 0, origin = 0;
  } replayed;
  std::vector<int32_t> pickednodes;  // neighbour nodes picked by the last generation

 private:
  // The checks of the page: 63742 empty store, 63732 no active SURF, 63561 a pick runs.
  bool refused(bool needactive, bool needidle);
  void fromneighbour();
  // The nodes of the active SURF drawn (the controls read first), without a journal line.
  void drawnodes();
  void journal(int32_t action);
};

// 763 "Element definition": macro elements of the active SURF's surface mesh, defined by
// picking its nodes, removed, plotted; one macro element per patch for all SURFs.
class VdafsPageElements : public CommandObject {
 public:
  void close() override;  // refuses while picking, else closes the sheet
  void activate();
  void deactivate();
  void readcontrols();
  void fillcontrols();
  void activatesurf(int32_t how);        // "Graphically" / "Name"
  void plotsurface();                    // "Plot "
  void definemeshelements();             // "Define elements"
  void undo();                           // "Undo"
  void plotexisting();                   // "Plot existing elements"
  void removeall();                      // "Remove all elements"
  void removeindividual();               // "Remove individual elements"
  void plotnodes();                      // "Plot nodes"
  void removeunused();                   // "Renove not used nodes"
  void plotneighbours(int32_t how);      // "Select graphically" / "Select names"
  void apply();                          // "Apply"
  void eraselayer();                     // "Erase layer"
  void help();
  void replay(JournalRecord& r, int32_t show, const VdafsBegin& begin);

  platform::Control* scoperadios[2] = {};       // 1022 1040
  platform::Control* activetext = nullptr;      // 1980
  IntField typeedit = nullptr;                  // 1998
  platform::Control* undobutton = nullptr;      // 1833
  IntField neighbouredit = nullptr;             // 1504
  IntField existingedit = nullptr;              // 1000
  IntField nodeedit = nullptr;                  // 1008
  int32_t runmode = 0;
  int32_t type = 42;
  int32_t scope = 0;       // 0 all SURFs, 1 the selected ones
  int32_t picking = 0;
  int32_t reserved = 0;
  int32_t neighbourcolour = 1;
  int32_t existingcolour = 3;
  int32_t nodecolour = 3;
  int32_t existingcount = 0;
  int32_t meshentity = 0;  // the SURF whose mesh was worked on last

 private:
  bool refused(bool needidle, bool needactive);
  // The element lines of a replayed definition, read from the demo file.
  int32_t nextreplayednodes(int32_t* nodes);
  void drawdefinition(const std::vector<int32_t>& colours);
  void undodefinition(std::vector<int32_t>& colours);
  void storedefinition();
  // Removes the mesh elements of the active SURF at the indices (others ignored), the
  // rest moved up with their new positions as IDs.
  void removeelements(const std::vector<int32_t>& picked);
};

// 764 "Macro / FE structure": the macro structure from the surface meshes, its subdivision,
// the FE nodes moved onto the surfaces, VDAFS entities added as elements.
class VdafsPageStructure : public CommandObject {
 public:
  void close() override;  // closes the sheet
  void activate();
  void deactivate();
  void readcontrols();
  void writecontrols();
  void generatemacro();  // "Generate macro structure"
  void subdivide();      // "Subdivide macro structure"
  void smoothfe();       // "Smooth FE structure"
  void addentities();    // "Apply"
  void help();
  void run(JournalRecord& r, int32_t show, const VdafsBegin& begin);
  // The mesh driver's report: which FE elements each macro element became.
  void noteferanges(const int32_t* macroof, int32_t fecount);

  platform::Control* pointcheck = nullptr;     // 2033
  platform::Control* circlecheck = nullptr;    // 2034
  platform::Control* curvecheck = nullptr;     // 1005
  platform::Control* targetradios[2] = {};     // 1001 1095
  platform::Control* selectioncheck = nullptr; // 1040
  platform::Control* macrotext = nullptr;      // 2031
  platform::Control* fetext = nullptr;         // 2032
  int32_t runmode = 0;
  int32_t macrocount = 0;
  std::vector<SurfAssignment> table;  // macro count + 1 entries; empty: none
  int32_t addpoints = 0;
  int32_t addcircles = 0;
  int32_t addcurves = 0;
  int32_t target = 0;  // 0 macro, 1 FE structure
  int32_t onlyselected = 0;
  int32_t macrogenerated = 0;
  int32_t fegenerated = 0;

 private:
  bool tableusable() const;
  // The failure of a smoothing that left missed nodes where they were and moved placed
  // ones (none: the step was refused): per reason the count and the IDs of the first.
  void reportunplaced(const std::vector<int8_t>& placement, int32_t missed, int32_t placed);
};

// Refusals of the pages: the message (vdafsrefuse) or warning box (vdafswarn) of id; during
// playback the refusal is a failure of the run too.
void vdafsrefuse(int32_t id);
void vdafswarn(int32_t id);

// The page id of a replayed line's record: the number after its keyword (0 when none
// stands there).
int32_t vdafslinepage(const JournalRecord& r);
// The action a page's line names, the number of its group "_1" (0 when it names none): it
// chooses the groups the page declares for the line, whose record reads the action with the
// rest (and refuses it when it is no number).
int32_t vdafslineaction(const JournalRecord& r);

class CmdVDAFS : public CommandObject {
 public:
  CmdVDAFS();
  ~CmdVDAFS() override;

  int32_t run(const char* line, int32_t show);
  // The six page logic objects, made on first use.
  void makepages();
  // The run up to the page's action: the sheet's state opened, the sheet shown (without a
  // line, or with the show flag), the page of id activated; a negative id stops there.
  void begin(const char* line, int32_t show, int32_t id);
  void open();
  void close() override;
  // The structure bookkeeping of the open sheet: which structure was current.
  void savemacro();
  void savefe();
  void restoremacro();
  void restorefe();
  // The sheet is open: vdafsactive and a recorded macro structure.
  bool isopen() const;

  // The sheet made the page at a sheet index the active one.
  void pageactivated(int32_t index);
  void activatepage(int32_t index);
  void leavepage(int32_t index);
  // Sheet index of a page id, -1 for none.
  static int32_t pageindex(int32_t pageid);
  platform::Window* sheetwindow() const;
  VdaNamePick& namepicker();

  // A pick of the node generation or the element definition runs.
  bool picking() const;

  std::unique_ptr<platform::PropertySheet> sheet;  // DlgVDA
  std::unique_ptr<VdafsPageFile> filepage;
  std::unique_ptr<VdafsPagePlot> plotpage;
  std::unique_ptr<VdafsPageSelect> selectpage;
  std::unique_ptr<VdafsPageNodes> nodespage;
  std::unique_ptr<VdafsPageElements> elementspage;
  std::unique_ptr<VdafsPageStructure> structurepage;
  std::unique_ptr<VdaNamePick> namepick;  // created on the first name list or pick
  int32_t runmode = 0;    // 0 interactive, 1 replay, 2 replay with the sheet shown
  int32_t pageid = 0;     // page id of the line being replayed
  int32_t macrocopy = 0;  // 1 while the macro structure is recorded
  int32_t fecopy = 0;     // 1 while the FE structure is recorded
  int32_t recordedtype = 0;  // the current structure type when last recorded
  int32_t activeindex = -1;  // sheet index of the page last activated
};

// Closes an open VDAFS sheet as its closing line does (during playback without the save
// question): the demo player ends its replay and its sequence of pictures with it.
void closevdafssheet();
// Start-up (called by installlibraryhooks): the mesh driver's ranges of a mesh run
// (subdivisionhooks.meshranges) go to the sheet's Structure page while it is there.
void installvdafshooks();
