// The vectorfield command (code 37): the modeless property sheet "Plot vector field" with six
// pages through which the vector field of the result store is shown as arrows, as the
// deformed structure and as a vibration animation, on chosen elements, for a chosen load
// case and with a legend text. CmdVectorfield owns one page-logic object per page; the page
// windows (lib/mfcrout) only hand over their controls and forward buttons and page changes.
//
// Pages (tab index, page id, dialog): 0 Vectorplot 371 (229), 1 Deformation 372 (230),
// 2 Vibration 373 (231), 3 Elem Selection 374 (286), 4 Load case 375 (283), 5 Text 376 (288).
// Every action writes one line "#vectorfield <page id> ..." while a demo is recorded; a
// replayed line is read whole by its page (a line refused as it is read changes nothing),
// which then begins the run (the command prepared, the page activated) and performs the
// action. Lists are written with commas for blanks, reals with round-trip precision:
//   371 "_1 <mode> <mark> <mark colour> <annotate> <digits> <superimpose> <sharp edges> <font>
//        <element layers> _2 <mark length> <multiplier> <lower limit> _3 <colours> _4 <range>"
//   372 "_1 <style> <colour mode> <colour index> <superimpose> <edge angle> <multiplier>
//        _2 <colours ix1,ix2> _3 <line types l1,l2>"
//   373 "$p|$s _1 <mode> <style> <images> <cycles> <delay> <amplitude> <edge angle>
//        _2 <load cases nlf1,nlf2>"       $p create the images, $s show the vibration
//        (a line may hold both actions, "$p $s": the images first)
//   374 "$a|$A|$p|$P|$L _1 1", "$g|$G _1 1 _2 <groups>"   structure (lower case) or vector
//        field (upper case) "All" and "Group IDs"; $p plot, $P plot the structure, $L erase
//   375 "$n", "$s <type> _1 <load ID> <factor> _2 <range>", "$p [_1 <superimpose> <colour>]"
//   376 "$t _1 <active> <font> _2 <x,y>\n _4 <legend text as one journal word>", "$a" erase
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/post/scalarpage.h"

class JournalFields;

namespace platform {
class Control;
class PropertySheet;
}  // namespace platform

inline constexpr int32_t kVectorfieldCode = 37;
// The sheet class of the vector-field sheet (lib/mfcrout installs it); its caption's text id.
inline constexpr int32_t kVectorFieldSheet = 63521;
inline constexpr int32_t kVectorPages = 6;
// Page ids by tab index.
inline constexpr int32_t kVectorPageIds[kVectorPages] = {371, 372, 373, 374, 375, 376};

class CmdVectorfield;

// Vectorplot (371): arrows.
class VectorPagePlot {
 public:
  void setdefaults();
  // Reads the page (not while replaying) and applies it; false, nothing applied, when a list
  // holds more numbers than its field takes (refused, said).
  bool readcontrols();
  void apply();
  void writecontrols();
  void showranges();
  void activate();
  void deactivate() { readcontrols(); }
  void plot();
  void erase();
  void cancel();
  void help();
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin);

  platform::Control* moderadios[3] = {};  // 1022 "All", 1002 "> vmax", 1288 "vmin-vmax"
  platform::Control* sharpbox = nullptr;      // 1638
  platform::Control* markbox = nullptr;       // 1559
  platform::Control* annotatebox = nullptr;   // 1563
  platform::Control* superimposebox = nullptr;  // 1012
  platform::Control* layerbox = nullptr;      // 1001
  RealField loweredit = nullptr;              // 1557
  RealListField rangeedit = nullptr;          // 1558
  RealField marklengthedit = nullptr;           // 1560
  IntField markcolouredit = nullptr;            // 1561
  IntField digitsedit = nullptr;              // 1564
  IntField fontedit = nullptr;                // 1443
  RealField multiplieredit = nullptr;           // 1307
  IntListField colouredit = nullptr;          // 1504
  platform::Control* maxtext = nullptr;       // 1578
  platform::Control* selmaxtext = nullptr;    // 1707
  int32_t runmode = 0;
  int32_t mode = 0;  // 1 all, 2 > vmax, 3 vmin-vmax
  int32_t markon = 0;
  std::string colourtext;  // at most 19 characters
  int32_t markcolour = 0;
  std::string rangetext;   // at most 29 characters
  int32_t annotate = 0;
  float marklength = 0;
  float multiplier = 0;
  float lowerlimit = 0;
  int32_t digits = 0;
  int32_t superimpose = 0;
  int32_t sharpedges = 0;
  int32_t font = 0;
  int32_t elemlayers = 0;
};

// Deformation (372): the deformed structure; style, colour mode, colour index and edge angle
// are those of the plot parameter block.
class VectorPageDeformation {
 public:
  void firstdefaults();
  // As the Vectorplot page's: false, nothing applied, for a list of more numbers than its
  // field takes.
  bool readcontrols();
  void apply();
  void writecontrols();
  // The shared representation on this page: style, edge angle, colour mode, colour index.
  void showdeformationrepr();
  void activate();
  void deactivate() { readcontrols(); }
  void plot();
  void erase();
  void lightsource();
  void cancel();
  void help();
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin);

  platform::Control* styleradios[4] = {};   // 1287, 1017, 1581, 1500
  platform::Control* colourradios[4] = {};  // 1089, 1289, 1291, 1290
  platform::Control* superimposebox = nullptr;  // 1566
  IntListField colouredit = nullptr;            // 1569
  IntListField lineedit = nullptr;              // 1816
  IntField angleedit = nullptr;                 // 1817
  IntField colourindexedit = nullptr;           // 1818
  RealField multiplieredit = nullptr;           // 1819
  int32_t runmode = 0;
  std::string colourtext;  // at most 19 characters
  int32_t superimpose = 0;
  std::string linetext;    // at most 9 characters
  float multiplier = 0;
};

// Vibration (373): the animation.
class VectorPageVibration {
 public:
  void setdefaults();
  void readcontrols();
  void writecontrols();
  // The shared representation on this page: style and edge angle.
  void showvibrationrepr();
  void activate() { setdefaults(); }
  void deactivate() {}
  void createimages();
  void showvibration();
  void erase();
  void lightsource();
  void cancel();
  void help();
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin);

  platform::Control* moderadios[2] = {};   // 1287, 1002
  platform::Control* styleradios[4] = {};  // 1288, 1042, 1582, 1500
  RealField amplitudeedit = nullptr;           // 1573
  IntField imagesedit = nullptr;               // 1575
  IntField cyclesedit = nullptr;               // 1574
  IntListField casesedit = nullptr;            // 1571
  IntField angleedit = nullptr;                // 1457
  IntField delayedit = nullptr;                // 1570
  platform::Control* showbutton = nullptr;     // 1580
  int32_t runmode = 0;
  float amplitude = 0;
  int32_t images = 0;
  int32_t cycles = 0;
  std::string casestext;  // at most 19 characters
  int32_t delay = 0;
  int32_t mode = 0;  // 1 harmonic, 2 sequence of load cases

 private:
  void journal(char action);
};

// Elem Selection (374): the elements of the structure plot (the FE selection) and, a part of
// them, the elements that carry the vector field.
class VectorPageSelection {
 public:
  void setdefaults();
  void takeplotselection();
  void activate();
  void deactivate() { saved.clear(); }
  void structall();
  void structset(int32_t n);
  void structgroups();
  void structpick();
  void structnewselection();
  void structshow();
  void plotstructure();
  void vectorall();
  void vectorset(int32_t n);
  void vectorgroups();
  void vectorpick();
  void vectornewselection();
  void vectorshow();
  void update() { showranges(); }
  void showranges();
  void plot();
  void erase();
  void cancel();
  void help();
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin);
  // The vector field's element flags become the FE selection (dropped when every element
  // is selected); the count of selected elements is shown in both count texts.
  void savevisibility();
  // Elements not selected in saved leave the FE selection; what is left becomes the vector
  // field's elements and is counted in the vector count; then saved is the FE selection
  // again, counted in the structure count.
  void restorevisibility(const std::vector<int32_t>& before);

  IntListField structgroupedit = nullptr;        // 1025
  IntListField vectorgroupedit = nullptr;        // 1026
  platform::Control* structcounttext = nullptr;  // 1053
  platform::Control* vectorcounttext = nullptr;  // 1054
  platform::Control* rangetext = nullptr;        // 1497 "Altogether"
  platform::Control* selrangetext = nullptr;     // 1706 "Element selection"
  int32_t runmode = 0;
  int32_t elemcount = 0;
  std::string structgrouptext;  // at most 39 characters
  std::string vectorgrouptext;
  std::vector<int32_t> saved;  // FE selection during a vector-field action
  int32_t picking = 0;

 private:
  bool replaying() const;
  void endstructaction();
  // One vector-field action: the selection step changes the FE selection; the vector field
  // keeps the part of it that lies in the structure plot.
  template <class Step>
  void vectoraction(Step step);
  void journal(const JournalFields& fields);
};

// Load case (375): the load-case factor list of the vector field.
class VectorPageLoadCase {
 public:
  void setdefaults();
  void readcontrols();
  void writecontrols();
  void filllist();
  void showranges();
  void activate();
  void deactivate() {}
  void newcombination();
  void select(int32_t type);  // 1 all of the kind, 2 a range of IDs, 3 one load ID
  void plot();
  void erase();
  void cancel();
  void help();
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin);

  platform::Control* caselist = nullptr;      // 1550
  IntListField rangeedit = nullptr;           // 1546
  IntField loadidedit = nullptr;              // 1548
  RealField factoredit = nullptr;             // 1549
  platform::Control* rangetext = nullptr;     // 1824
  platform::Control* selrangetext = nullptr;  // 1825
  platform::Control* superimposebox = nullptr;  // 1012
  IntField colouredit = nullptr;              // 1818
  int32_t runmode = 0;
  std::string rangetextvalue;  // at most 29 characters
  int32_t loadid = 0;
  float factor = 0;

 private:
  bool doplot(int32_t superimpose, int32_t colour);  // false when the picture was refused
};

// Text (376): the load-case legend (graphic text -1).
class VectorPageText {
 public:
  void setdefaults();
  // As the Vectorplot page's: false, nothing applied, for a position of more than two
  // numbers.
  bool readcontrols();
  void apply();
  void writecontrols();
  void activate();
  void deactivate() {}
  void plot();
  void applytext();
  void currentloadcase();
  void erase();
  void help();
  void replay(JournalRecord& r, int32_t show, const PageBegin& begin);

  IntListField positionedit = nullptr;        // 1552
  platform::Control* textedit = nullptr;      // 1553
  IntField fontedit = nullptr;                // 1443
  platform::Control* activebox = nullptr;     // 1507
  int32_t runmode = 0;
  std::string positiontext;  // at most 49 characters

 private:
  void journal();
};

class CmdVectorfield : public CommandObject {
 public:
  CmdVectorfield();
  ~CmdVectorfield() override;
  // An interactive start (line null), or a replayed line, which goes to the page whose id
  // it carries: the page reads it whole, then begins the run (begin).
  int32_t run(const char* line, int32_t show);
  // The six page logic objects, made on first use.
  void makepages();
  void prepare();
  // The run up to the page's action: prepares the command and shows the page of pageid (the
  // sheet with the show flag or without a line, else the page's activation).
  void begin(const char* line, int32_t show, int32_t pageid);
  // Hides the sheet, drops the animation frames and remembers the sheet's place.
  void close() override;
  // The sheet made the page of a tab index the active one.
  void pageactivated(int32_t index);
  // The page logic of a tab index as if its page became active, or was left.
  void activatepage(int32_t index);
  void leavepage(int32_t index);
  // Tab index of a page id; -1 for another id.
  static int32_t pageindex(int32_t pageid);
  // True while a journal line is replayed.
  bool replaying() const { return runmode != 0; }

  std::unique_ptr<platform::PropertySheet> sheet;  // VFPlot
  std::unique_ptr<VectorPageSelection> selectionpage;
  std::unique_ptr<VectorPageLoadCase> loadcasepage;
  std::unique_ptr<VectorPageText> textpage;
  std::unique_ptr<VectorPagePlot> plotpage;
  std::unique_ptr<VectorPageDeformation> deformationpage;
  std::unique_ptr<VectorPageVibration> vibrationpage;
  int32_t runmode = 0;           // 0 interactive, 1 replay, 2 replay with the sheet shown
  int32_t currentpageid = 0;     // the page of the line being replayed
  int32_t currentpageindex = 0;  // tab the sheet opens on
  int32_t elemcount = 0;         // FE element count at the last preparation
  int32_t activeindex = -1;      // tab last activated
};

// Command 37: a journal line or null, and the show-dialog flag.
int32_t vectorfield(const char* line, int32_t show);
