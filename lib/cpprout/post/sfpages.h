// The page logic of the scalar-field sheet "Plot scalar field": one object per page, owned
// by the scalarfield command (scalarfieldcmd.h) from its first run to the end of the
// program. The sheet's page classes (lib/mfcrout/post/sfplot.cpp) hand each object the
// controls of its page and send every button to one of its operations; a replayed line of
// the page goes to its replay.
//
// Every page follows one pattern:
// - runmode: 0 interactive, 1 replaying a line, 2 replaying with the sheet shown. While it
//   is not 0, readcontrols leaves the page's values as the line set them, and cancel and
//   the picks do nothing.
// - fill makes the page's values current from the settings and shows them (most fills do
//   nothing unless the FE structure is current); writecontrols shows the values.
// - Every action writes one journal line while a recording runs:
//     "#scalarfield <page> [$<letter>] _1 ... _2 ... "
//   Number lists stand as one word (blanks become commas); free texts (the legend, number
//   lists typed with other characters) are one word with blanks as "&" and "&", "$", "%"
//   and a leading "_" escaped (%26, %24, %25, %5F), so that no text reads as an action or
//   a group. The action is the word after the page number; the groups are found by their
//   tags. Lines of older files, which knew only "&" for a blank, read as before.
// - A replayed line never asks and never reads the controls. It is read whole (one
//   JournalRecord, the page number its group 0) before the sheet is prepared: a group of a
//   value more or less, or one its action does not hold, is refused naming it and both
//   counts; an action the page does not know, or a value none of its choices, is refused
//   with message 64850. A refused line changes nothing.
//
// Pages (tab order of the sheet): 364 Visualize, 365 Scalar values, 367 Node <-> Element V,
// 368 Color def, 366 Individuals, 363 Palette + text, 362 Load case, 361 Elem Selection.
// Their lines:
//   364 "_1 <kind> <no isolines> <digits> <font> <deformed> <colour> <colour on>
//        _2 <edge angle> <factor> _3 <section> _4 <columns> _5 <planes> _6 <beams>
//        _7 <int points> <no mean value> <isoline width>"        plot (not kinds 8, 9);
//        the same after "$s": what leaving the page applied, without a plot
//   365 "$s _1 <first> <below> <no value> <above> _2 <equal steps> _3 <limits> _4 <colours>
//        _5 <mode> <zero colour>"   classes (older lines without _5: mode as it is, zero 0)
//   365 "$p"                                                        plot
//   362 "$n" new combination; "$s <how> _1 <load ID> <factor> _2 <range>" factors of
//        the sets (how 1 all of one kind, 2 a range of load-case IDs, 3 one load ID);
//        "$p" plot. Written under "vectorfield" while the page serves the vector field.
//   361 "$a _1 0" all elements in the structure plot, "$g _1 0 _2 <groups>" its groups;
//        "$c _1 0" the structure plot's selection changed (sets, picking): the scalar
//        field follows it; "$v _1 0" ... "$r _1 0" around a change of the scalar-field
//        selection (the lines of the selection between them), "$A _1 0" and
//        "$G _1 0 _2 <groups>" the same for all elements and groups; "$p" plot,
//        "$P" plot the structure, "$L" erase.
//   366 "$s _1 <mode> <count> _2 <index> ..."   the values of the picked nodes (mode 1)
//        or elements (2), at most 15
//   363 "$t" or "$s" "_1 <horizontal> <digits> <values> <legend on> <font> <bar on>
//        _2 <bar x,y,h> _3 <legend x,y>", on a continuation line "_4 <legend text>";
//        "$a" erase the texts
//   368 "$a _1 <mode> _2 <numbers>" palette entries, "$f _1 <first,count>" palette bar,
//        "$p" plot (not kinds 8, 9)
//   367 "$e _1 <gather> <spread>" element values, "$k _1 ..." node values, "$p" plot
//   369 "$d _1 <source> <kind> <m> <columns> <rows> <correct> _6 <file>" array data from a
//        file; "$l _1 ... _2 <load IDs> _3 <nodes>" from result data sets; "$e _7 <source>
//        <corner 1> <corner 2>" from an element patch; "$p _1 ...
//        _2 <colours> _3 <indices> _4 <z-range> _5 <B L H>" plot; "$f" array data freed;
//        "$k" the page left without array data
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/post/arraydata.h"
#include "cpprout/post/scalarpage.h"

namespace platform {
class Control;
class Window;
}  // namespace platform

// The page logic object of a page id (361 .. 369), null for another id: what the
// scalarfield command makes its pages with.
std::unique_ptr<ScalarPage> makescalarpage(int32_t pageid);

// --- Shared by the pages --------------------------------------------------------------------
// A text (no list of numbers) as one journal word of the fields, with "$" escaped as well;
// an empty text writes nothing.
JournalFields& pagetext(JournalFields& fields, const std::string& text);
// The length of the word pagetext writes for a text that is no list (with its blank).
size_t pagetextsize(const std::string& text);
// A word of a line's group as pagetext wrote it, back to its text, at most size - 1
// characters.
std::string pagetextof(const std::string& word, size_t size);
// The longest word pagetext writes into a line (a text is cut to its field when read).
inline constexpr size_t kPageWordSize = 4 * kDemoLineSize + 1;
// Writes "#<keyword of code> <page> <fields>" while a recording runs.
void writepageline(int32_t page, const JournalFields& fields, int32_t code = 36);
// A line that cannot run: message 64850 with the line, a failure of the run.
void refusepageline(const char* line);
// The sheet window (null before the sheet exists).
platform::Window* scalarsheetwindow();
// The FE structure is the current structure.
bool fecurrent();
// The playback caption of a page and, with the sheet shown, the sheet as the dialog the
// player keeps in view.
void beginpagereplay(const char* german, const char* english, int32_t show);

// --- 364 Visualize -------------------------------------------------------------------------
class ScalarPageVisualize : public ScalarPage {
 public:
  void activate() override { fill(); }
  // Applies what the page shows (and journals it when it changed).
  void deactivate() override;
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override;
  void fill();
  // Reads the page (not while replaying) and applies it; false, nothing applied, when a list
  // holds more numbers than its field takes (refused, said).
  bool readcontrols();
  void apply();
  void writecontrols();
  // The groups of the page's line from its values.
  JournalFields linefields() const;
  // Shows the shared edge angle of the structure plot in its edit.
  void showvisualizeangle();
  void plot();
  void cancel();
  void help();
  void erase();

  platform::Control* kindbuttons[14] = {};  // 1287 1002 1288 1289 1290 1291 1032 1228 1605 1606 1607 1608 1876 1937
  platform::Control* noisolinescheck = nullptr;  // 1513
  platform::Control* colourcheck = nullptr;      // 1690
  platform::Control* deformedcheck = nullptr;    // 1612
  platform::Control* intpointscheck = nullptr;   // 1638
  platform::Control* nomeancheck = nullptr;      // 1005
  IntField colouredit = nullptr;                 // 1689
  RealListField columnedit = nullptr;            // 1485
  IntField digitsedit = nullptr;                 // 1506
  IntField fontedit = nullptr;                   // 1443
  RealListField sectionedit = nullptr;           // 1544
  RealListField planeedit = nullptr;             // 1609
  RealField factoredit = nullptr;                // 1795
  IntField angleedit = nullptr;                  // 1516
  RealListField beamedit = nullptr;              // 1351
  IntField widthedit = nullptr;                  // 1000
  int32_t runmode = 0;
  int32_t kind = 0;
  int32_t noisolines = 0;
  int32_t digits = 0;
  std::string sectiontext;  // height, colour [, direction x y z]
  std::string columntext;   // h, sf [, ixc, l]
  int32_t font = 0;
  std::string planetext;    // up to 20 plane positions
  int32_t deformed = 0;
  float factor = 0;
  int32_t colourindex = 0;
  int32_t colouron = 0;
  int32_t intpoints = 0;
  int32_t nomeanvalue = 0;
  std::string beamtext;     // height, plane x y z, colour
  std::string journalled;   // the groups of the page's last line
};

// --- 365 Scalar values ---------------------------------------------------------------------
class ScalarPageValues : public ScalarPage {
 public:
  // Mode 1, first colour 20, below 20, above 40, no value 10, zero 0; fill replaces them.
  ScalarPageValues();
  void refresh() override { fill(); }
  void activate() override { fill(); }
  void deactivate() override { readcontrols(); }
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override;
  void fill();
  // False (with the refusal shown) when the page holds a zero colour below -1, which no
  // line replays: nothing is applied then.
  bool readcontrols();
  void apply();
  void writecontrols();
  void showranges();
  void plot();        // "Apply"
  void plotlegend();  // "Plot color palette"
  void cancel();
  void help();
  void erase();

  platform::Control* modebuttons[2] = {};      // 1503, 1002
  RealListField equaledit = nullptr;           // 1512
  RealListField discreteedit = nullptr;        // 1545
  IntListField colouredit = nullptr;           // 1092
  IntField firstedit = nullptr;                // 1463
  IntField aboveedit = nullptr;                // 1466
  IntField belowedit = nullptr;                // 1464
  IntField novalueedit = nullptr;              // 1465
  IntField zeroedit = nullptr;                 // 1826
  platform::Control* overallrange = nullptr;   // 1497
  platform::Control* selectionrange = nullptr; // 1706
  int32_t runmode = 0;
  int32_t firstcolour = 0;
  int32_t belowcolour = 0;
  std::string equaltext;     // lower bound, upper bound, number of classes
  std::string discretetext;  // limits s1 .. sm
  int32_t abovecolour = 0;
  int32_t novaluecolour = 0;
  int32_t zerocolour = 0;    // -1 none
  std::string colourtext;    // colour index per limit
  float lowervalue = 0;
  float uppervalue = 0;
  int32_t mode = 0;          // 1 equal steps, 2 discrete limits
};

// --- 362 Load case ------------------------------------------------------------------------
class ScalarPageLoadCase : public ScalarPage {
 public:
  void activate() override;
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override;
  // Scalar mode (postmode 1) or vector mode, with the controls of that mode.
  void choosecontrols();
  void fill();
  void readcontrols();
  void writecontrols();
  void listcases();
  // 1 "All", 2 "Range", 3 "Load ID".
  void selectcases(int32_t how);
  void newcombination();  // "New"
  void plot();
  void showranges();
  void cancel();
  void help();
  void erase();

  // list, range edit, load-ID edit, factor edit of the mode in use.
  platform::Control* current[4] = {};
  platform::Control* scalarcontrols[4] = {};  // 1550, 1546, 1548, 1549
  platform::Control* vectorcontrols[4] = {};  // 1550; the others stay null
  platform::Control* noderange = nullptr;     // 1824
  platform::Control* elemrange = nullptr;     // 1825
  int32_t runmode = 0;
  std::string rangetext;  // first and last load-case ID
  int32_t loadid = 0;
  float factor = 1.0f;
  int32_t vectormode = 0;

 private:
  // The factors of the mode in use (casefactors or the vector factors) and their count.
  std::vector<float>& factors();
  int32_t& factorcount();
  int32_t keyword() const;
};

// --- 361 Elem Selection -------------------------------------------------------------------
class ScalarPageSelection : public ScalarPage {
 public:
  void refresh() override { fill(); }
  void activate() override;
  void deactivate() override { saved.clear(); }
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override;
  void fill();
  void writecontrols();
  // The FE element selection copied aside.
  void savevisibility();
  // The structure plot's plotted set follows the FE selection (not while replaying).
  void updatestructureplot();
  void showranges();  // "Update"
  // The structure plot side.
  void allstructure();
  void setstructure(int32_t n);
  void pickstructure();
  void askstructure();
  void groupstructure();
  void showstructure();
  void replotstructure();  // "Plot Structure"
  // The scalar-field side.
  void allscalar();
  void setscalar(int32_t n);
  void pickscalar();
  void askscalar();
  void groupscalar();
  void showscalar();
  void plot();
  void erase();
  void cancel();
  void help();

  IntListField structgroupedit = nullptr;        // 1025
  IntListField scalargroupedit = nullptr;        // 1026
  platform::Control* structcount = nullptr;      // 1053
  platform::Control* scalarcount = nullptr;      // 1054
  platform::Control* overallrange = nullptr;     // 1497
  platform::Control* selectionrange = nullptr;   // 1706
  int32_t runmode = 0;
  std::string structgrouptext;
  std::string scalargrouptext;
  std::vector<int32_t> saved;  // FE selection flags while a scalar-side step runs; empty: none
  int32_t pickrunning = 0;

 private:
  // The FE selection becomes the scalar-field selection (saveelemvisibility), its count
  // shown on both sides.
  void keepstructureselection();
  // After a change of the structure side's selection: the scalar field follows it.
  void structurechanged(bool update);
  // Before and after a scalar-side step: the FE selection kept and put back.
  void beginscalarstep();
  void endscalarstep(const JournalFields* fields);
  bool pickbusy();
};

// --- 366 Individuals -------------------------------------------------------------------------
class ScalarPageIndividuals : public ScalarPage {
 public:
  void activate() override { fill(); }
  void deactivate() override;
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override;
  void fill();
  void readcontrols();
  void writecontrols();
  // A pick of this page runs: warning 63561 and true.
  bool pickbusy();
  void selectelements();  // "Element selection ->"
  void pickvalues();      // "New selection"
  // The values of the nodes or elements by index, "%4d Sw = %14.4f".
  void listvalues(int32_t count, const int32_t* indices);
  void cancel();
  void help();

  platform::Control* nodebutton = nullptr;  // 1494
  platform::Control* elembutton = nullptr;  // 1495
  platform::Control* list = nullptr;        // 1138
  platform::Control* count = nullptr;       // 1053
  int32_t runmode = 0;
  std::vector<int32_t> subset;  // per FE element (1-based) > 0 pickable; empty: none
  int32_t mode = 0;             // 1 node values, 2 element values
  int32_t pickrunning = 0;
};

// --- 363 Palette + text ------------------------------------------------------------------------
class ScalarPagePalette : public ScalarPage {
 public:
  void refresh() override { fill(); }
  void activate() override;
  void deactivate() override;
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override;
  void fill();
  // Reads the page (not while replaying) and applies it; false, nothing applied, when a
  // position holds more numbers than its field takes (refused, said).
  bool readcontrols();
  void apply();
  void writecontrols();
  void plotcolourbar();   // "Plot" of "Color bar"
  void plotlegendtext();  // "Plot" of the legend
  void currentcase();     // "Actual load case"
  void applyall();        // "Apply"
  void erase();           // "Erase display"
  void help();

  IntListField positionedit = nullptr;         // 1522
  IntListField legendposedit = nullptr;        // 1552
  IntField valuesedit = nullptr;               // 1009
  IntField digitsedit = nullptr;               // 1526
  platform::Control* textedit = nullptr;       // 1553
  IntField fontedit = nullptr;                 // 1443
  platform::Control* colourbarcheck = nullptr; // 1555
  platform::Control* legendcheck = nullptr;    // 1507
  platform::Control* horizontalcheck = nullptr;// 1525
  int32_t runmode = 0;
  std::string positiontext;  // colour bar x, y, height in percent of the window
  std::string legendpostext; // legend x, y in percent of the window

 private:
  void journal(char action);
};

// --- 368 Color def ---------------------------------------------------------------------------
class ScalarPageColorDef : public ScalarPage {
 public:
  void refresh() override { fill(); }
  void activate() override { fill(); }
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override;
  void fill();
  void readcontrols();
  void writecontrols();
  void definecolours();  // "Apply"
  void plotpalette();    // "Plot" of "Plot color palette"
  void plot();
  void cancel();
  void help();
  void erase();

  platform::Control* modebuttons[5] = {};     // 1463 1464 1465 1466 1290
  IntListField definitionedit = nullptr;       // 1249
  IntListField indicesedit = nullptr;          // 1517
  int32_t runmode = 0;
  int32_t mode = 1;
  std::string indicestext;     // first palette index, number of entries
  std::string definitiontext;  // the numbers of the mode
};

// --- 367 Node <-> Element V -------------------------------------------------------------------
class ScalarPageNodeElement : public ScalarPage {
 public:
  void refresh() override { fill(); }
  void activate() override { fill(); }
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override;
  void fill();
  void readcontrols();
  void writecontrols();
  void showranges();
  void computeelements();  // "Compute element values"
  void computenodes();     // "Compute node values"
  void plot();
  void cancel();
  void help();
  void erase();

  platform::Control* gatherbuttons[3] = {};  // 1287 1002 1288: mean, smallest, largest
  platform::Control* spreadbuttons[3] = {};  // 1290 1291 1228
  platform::Control* noderange = nullptr;    // 1824
  platform::Control* elemrange = nullptr;    // 1825
  platform::Control* nodebutton = nullptr;   // 1648
  platform::Control* elembutton = nullptr;   // 1017
  int32_t runmode = 0;
};

// --- 369 ArrayPlot ---------------------------------------------------------------------------
// Array data (rows x columns values) from an element patch, picked node sequences, a file or
// result data sets, drawn as a 3D picture in the scratch structure or as a 2D chart, in a
// view of their own ("Switch layer" flips between it and the structure view).
class ScalarPageArray : public ScalarPage {
 public:
  ScalarPageArray() { init(); }
  void refresh() override { init(); }
  void activate() override;
  void deactivate() override;
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin) override;
  bool arrayvaluesheld() const override { return !data.empty(); }
  void cancelarrayview() override;
  void closestep() override { deactivate(); }
  void init();
  void readcontrols();
  void writecontrols();
  void getdata();       // "Get Data"
  void plot();          // "Plot"
  void switchlayer();   // "Switch layer"
  void selectnodes();   // "Select nodes"
  void help();
  // Frees the array data (journalled as "$f" while recording, unless new data replace
  // them: the line of the Get Data frees them again when it is replayed).
  void freedata(bool journal = true);
  void journalplot() const;  // the "$p" line of a plot that was drawn

  platform::Control* sourcebuttons[4] = {};  // 1287 1002 1599 1934
  platform::Control* kindbuttons[7] = {};    // 1289 1290 1291 1288 1228 1928 1931
  IntField medit = nullptr;                  // 1000
  platform::Control* correctcheck = nullptr; // 1638
  platform::Control* sizelabel = nullptr;    // 1923
  IntListField colouredit = nullptr;         // 1372
  RealListField blhedit = nullptr;           // 1924
  platform::Control* switchbutton = nullptr; // 1926
  IntListField indicesedit = nullptr;        // 1008
  RealListField zrangeedit = nullptr;        // 1932
  IntListField loadidsedit = nullptr;        // 1496
  IntListField nodesedit = nullptr;          // 1065
  platform::Control* rangelabel = nullptr;   // 1933
  int32_t runmode = 0;
  int32_t source = 0;   // 0 element patch, 1 node sequences, 2 file, 3 load IDs
  int32_t kind = 0;     // ArrayPlotKind
  int32_t m = 0;        // node sequences of source 1
  int32_t columns = 0;  // of the last Get Data; 0 after one that made no data
  int32_t rows = 0;
  int32_t corners[2] = {};  // as a replayed "$e" line gave them
  int32_t correct = 0;
  std::string colourtext;
  std::string indicestext;
  std::string zrangetext;
  std::string blhtext = "1. 1. 0.7";
  std::string filename;
  std::string loadidstext;
  std::string nodestext;
  ArrayData data;
  int32_t viewshown = 0;  // the graphics window shows the array view
  std::vector<int32_t> hiddenlists;  // registry slots switchlayer hid
  std::vector<int32_t> replayednodes;  // node positions of a replayed "$n" line

 private:
  // A demo plays or a line is replayed: nothing is asked.
  bool replaying() const;
  // A message; while replaying also a failure of the run.
  void fail(int32_t id);
  void fromelements();
  void fromsequences();
  void readfile();
  void fromloadcases();
  // New empty array data of rows x columns (the held data freed first); false after a
  // message.
  bool allocdata();
  void showdatarange();
};
