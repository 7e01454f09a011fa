// The command division (code 32): the property sheet "Subdivide macro structure" (DlgMunt,
// its sheet class in the interface layer) with nine pages that edit the subdivision records
// of the selected macro elements and run the subdivision. CmdDivision owns the sheet and
// the page logic objects; the pages' buttons call the page logic.
//
// Journal lines: "#division <page number> ..." (page numbers 321..329, see kDivisionPages);
// a replayed line activates its page and performs the page's action without questions. The
// command reads the line through one record: it declares the page number and hands the
// record to the page, which declares the groups of its action (peeking at the number in
// "_1" where that names the action) and reads it whole before it acts:
//   321 "_1 <edge choice> <odd> <pattern choice> <l-max>"          counts from a length
//   322 "$m _1 <pattern> 0 _2 <counts> _3 <m> <q> _4 <ratios> _5 <mode> _6 <old> <new>",
//       "$p"                                                        pattern / preview
//   323 "_1 1" continuation, "_1 2" preview
//   324 "$a _1 <count> <continue> <superscribe>"                    counts on picked edges
//   325 "_1 1 _2 <correction mode>" check, "_1 2" preview
//   326 "$a"                                                        default records again
//   327 "_1 1 <choice> _2 <name>" load, "_1 2 <choice> _2 <name>" save, "_1 3" preview
//   329 "$d _1 a b c <count mode> <position mode> _2 <5 counts> _3 <4 positions> _4 <4 nodes>",
//       "$n _5 <record> _2 ... _3 ...", "$p", "$e _1 a b" (delete edge), "$x" (delete all)
//   328 "$d _1 <selection mode> 0 0 0 <first ID> <group mode> <group ID> <mech mode> <mech ID>
//        <eps> _2 <mid-side> <corner check> <minimum angle> _3 <answer> _4 <renumber>",
//        "$s ..." (test picture)
// Lines for 324 and 326 without "$a", as older files have them, only activate the page;
// "_2" of a 328 line missing: no mid-side nodes, no corner check, 30 degrees; "_3" missing:
// disagreeing neighbours reported; "_4" missing: the nodes keep the mesher's numbers.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/subdivision/meshstructure.h"
#include "cpprout/subdivision/state.h"

class JournalFields;
class JournalRecord;

namespace platform {
class Control;
class PropertySheet;
}  // namespace platform

// Page numbers in sheet order, and the sheet class id.
inline constexpr int32_t kDivisionPages[9] = {321, 322, 323, 324, 325, 326, 327, 329, 328};
inline constexpr int32_t kDivisionSheet = 32877;
inline constexpr int32_t kDivisionCode = 32;

// Empties the element selection of the macro structure and shows the count 0 in the label.
void clearmacroselection(platform::Control* countlabel);
// The number of selected elements a page's action works on; none is warned (63319).
int32_t requirepageselection();
// A page has read its replayed line whole and acts on it: the subdivision records of the
// macro elements are made (when missing) and given their defaults, as an interactive run
// of the sheet does at its start.
void pagelinetaken();

// The "Show" button of the pages' element selection group (selection/commands.h).
inline constexpr int32_t kSelShow = 1758;

// 321 "Division": counts from the largest edge length.
class DivisionPageDivision {
 public:
  platform::Control* continueradio = nullptr;   // 1119
  platform::Control* eachradio = nullptr;       // 1115
  platform::Control* remainingradio = nullptr;  // 1116
  platform::Control* allradio = nullptr;        // 1117
  platform::Control* selectedradio = nullptr;   // 1118
  platform::Control* nodepick = nullptr;        // 1017
  platform::Control* nodeask = nullptr;         // 1323
  platform::Control* nodeplot = nullptr;        // 1767
  RealField lmaxedit = nullptr;                 // 1054
  platform::Control* oddcheck = nullptr;        // 1055
  platform::Control* groupedit = nullptr;       // 1025
  platform::Control* nodecount = nullptr;       // 1860
  platform::Control* elemcount = nullptr;       // 1053

  int32_t replaystate = 0;
  int32_t odd = 0;
  float lmax = 0.0f;
  int32_t edgechoice = 1;     // 1 remaining, 2 all, 3 selected edges only
  int32_t patternchoice = 2;  // 1 continue regularly, 2 each edge on its own

  void activate();
  void showvalues();
  void readcontrols();
  void apply();
  void replay(JournalRecord* record, int32_t show);
  void leave();
  void cancel();
  void radio(int32_t id);
  void selection(int32_t id);
  void nodebutton(int32_t id);
};

// 322 "Pattern": pattern, counts and ratios; third direction; pattern-ID change.
class DivisionPagePattern {
 public:
  IntField patterncombo = nullptr;            // 1015
  IntListField countsedit = nullptr;          // 1814
  RealListField ratiosedit = nullptr;         // 1815
  IntField medit = nullptr;                   // 1006
  RealField qedit = nullptr;                  // 1011
  platform::Control* groupedit = nullptr;     // 1025
  platform::Control* elemcount = nullptr;     // 1053
  platform::Control* moderadios[3] = {};      // 1002, 1638, 1288
  IntField oldedit = nullptr;                 // 1000
  IntField newedit = nullptr;                 // 1008

  int32_t replaystate = 0;
  int32_t pattern = 0;
  int32_t m = 0;
  float q = 0.0f;
  int32_t mode = 0;
  std::string counts;  // at most 79 characters
  std::string ratios;  // at most 29 characters
  int32_t reserved = 0;
  int32_t oldid = 0;
  int32_t newid = 0;

  void activate();
  void showvalues();
  void readcontrols();
  void apply();
  void showelement();
  void plot();
  void replay(JournalRecord* record, int32_t show);
  void cancel();
  void selection(int32_t id);
};

// 323 "Continuation".
class DivisionPageContinuation {
 public:
  platform::Control* groupedit = nullptr;  // 1025
  platform::Control* elemcount = nullptr;  // 1053
  int32_t replaystate = 0;

  void activate();
  void apply();
  void plot();
  void replay(JournalRecord* record, int32_t show);
  void cancel();
  void selection(int32_t id);
};

// 324 "Edges": a count on the edges between selected nodes.
class DivisionPageEdges {
 public:
  IntField countedit = nullptr;                  // 1647
  platform::Control* continuecheck = nullptr;    // 1055
  platform::Control* elemcount = nullptr;        // 1053
  platform::Control* nodecount = nullptr;        // 1860
  platform::Control* groupedit = nullptr;        // 1025
  platform::Control* superscribecheck = nullptr; // 1638
  int32_t replaystate = 0;
  int32_t cont = 0;
  int32_t count = 0;
  int32_t superscribe = 0;

  void activate();
  void showvalues();
  void readcontrols();
  void apply();
  void replay(JournalRecord* record, int32_t show);
  void cancel();
  void selection(int32_t id);
  void nodebutton(int32_t id);
};

// 325 "Check": disagreeing counts, and the preview settings.
class DivisionPageCheck {
 public:
  DivisionPageCheck();
  platform::Control* moderadios[3] = {};     // 1061, 1017, 1018
  RealField shrinkcombo = nullptr;           // 1043
  platform::Control* patterncheck = nullptr; // 1668
  platform::Control* groupedit = nullptr;    // 1025
  platform::Control* elemcount = nullptr;    // 1053
  int32_t replaystate = 0;
  int32_t mode = 0;

  void activate();
  void showvalues();
  void readcontrols();
  void apply();
  void plot();
  void replay(JournalRecord* record, int32_t show);
  void leave();
  void cancel();
  void selection(int32_t id);
};

// 326 "Delete": default records for the selected elements.
class DivisionPageDelete {
 public:
  platform::Control* groupedit = nullptr;  // 1025
  platform::Control* elemcount = nullptr;  // 1053
  int32_t replaystate = 0;
  // Set by the command while a deletion line replays: the activation keeps the selection
  // that the journal has just replayed.
  int32_t keepselection = 0;

  void activate();
  void apply();
  void replay(JournalRecord* record, int32_t show);
  void cancel();
  void selection(int32_t id);
};

// 327 "File": the subdivision file.
class DivisionPageFile {
 public:
  platform::Control* titletext = nullptr;  // 1152
  platform::Control* filetext = nullptr;   // 1170
  platform::Control* titleradios[2] = {};  // 1287, 1002
  int32_t replaystate = 0;
  std::string filename;  // at most 251 characters
  int32_t choice = 0;    // 0 project title, 1 another title

  void activate();
  void showvalues();
  void readchoice();
  void anotherfile();
  void load();
  void save();
  void plot();
  void replay(JournalRecord* record, int32_t show);
  void cancel();
};

// 329 "Reference Points".
class DivisionPageRefPoints {
 public:
  platform::Control* counttext = nullptr;    // 1534
  platform::Control* countmoderadios[2] = {};  // 1287, 1002
  platform::Control* posmoderadios[2] = {};    // 1288, 1289
  IntListField countsedit = nullptr;         // 1000
  RealListField positionsedit = nullptr;       // 1948
  RealField lengthedit = nullptr;            // 1008
  platform::Control* redefinebutton = nullptr;  // 1947

  int32_t pickflag = 0;
  int32_t countmode = 0;  // 0 typed counts, 1 from the edge length
  float edgelength = 1.0f;
  std::string counts;     // at most 59 characters
  std::string positions;  // at most 59 characters
  int32_t record = -1;
  int32_t reversed = 0;
  int32_t posmode = 0;    // 0 picked, 1 typed relative positions
  int32_t segcounts[10] = {};
  float pos[10] = {};
  int32_t replaystate = 0;

  void activate();
  void showvalues();
  void readcontrols();
  void define();
  void shownodes();
  void redefine();
  void plotrefpoints();
  void deleteedge();
  void deleteall();
  void eraselayer();
  void replay(JournalRecord* linerecord, int32_t show);
  void leave();
  void cancel();
  // Draws record index (-1 every record) into "m_tfpkt".
  void drawrefpoints(int32_t index);
  // Refuses with 63561 while a pick of the page runs.
  bool busy();
};

// 328 "Subdivision": the mesh driver.
class DivisionPageSubdivision {
 public:
  platform::Control* groupradios[3] = {};  // 1228, 1346, 1347
  platform::Control* mechradios[2] = {};   // 1348, 1350
  RealField epsedit = nullptr;             // 1031
  IntField groupidedit = nullptr;            // 1038
  IntField mechidedit = nullptr;             // 1039
  platform::Control* elemcount = nullptr;  // 1053
  platform::Control* midsidecheck = nullptr;  // 1005
  platform::Control* cornercheck = nullptr;   // 1638
  IntField angleedit = nullptr;               // 1000

  int32_t replaystate = 0;
  int32_t cornerflag = 0;
  int32_t midside = 0;
  int32_t minangle = 30;
  int32_t selmode = 0;
  int32_t groupid = 0;
  int32_t firstid = 1;
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
  float eps = 0.0f;
  int32_t mechid = 0;
  int32_t reserved3 = 0;
  int32_t groupmode = 0;
  int32_t mechmode = 0;
  // The answer to 63237 (neighbours that disagree on a shared edge) of the run: -1 not asked
  // (a replayed line without it), 0 no, 1 yes. The "$d" line carries it when it was asked.
  int32_t mismatchanswer = -1;
  // Whether the run renumbers the FE nodes by coordinates (MeshOptions::renumber): a session
  // decides and the "$d" line carries it; a replayed line without it keeps the old rule.
  int32_t renumber = -1;

  void activate();
  void showvalues();
  void readcontrols();
  void selectallbutton();
  void newselection();
  void apply();
  void test();
  void replay(JournalRecord* record, int32_t show);
  void cancel();
  // The fields of the "$d" and "$s" lines after the action letter.
  JournalFields journalfields() const;
  // The page's values for the mesh driver, which asks 63237 through this page (a replayed
  // line follows the answer it carries).
  MeshOptions meshoptions();
};

class CmdDivision : public CommandObject {
 public:
  CmdDivision();
  ~CmdDivision() override;

  int32_t run(const char* line, int32_t show);
  void createpages();
  void close() override;
  // The "Plot" buttons: the subdivision preview of the plotted macro elements.
  void showpreview();
  // The sheet made a page the active one (sheet index): the leave step of the page left,
  // then the activation of the new one.
  void pageactivated(int32_t index);
  // The element selection group of a page; nothing while that page replays.
  void selectiongroup(int32_t id, platform::Control* groupedit, platform::Control* countlabel,
                      int32_t replaystate);
  void help(int32_t topic);
  // The sheet as the parent of nested dialogs and the demo player's dialog.
  platform::Window* sheetwindow() const;
  // Sheet index of a page number; -1 for none.
  static int32_t pageindex(int32_t pagenumber);
  // Activation and replay of the page at a sheet index.
  void activatepage(int32_t index);
  void replaypage(int32_t index, JournalRecord* record, int32_t show);
  void leavepage(int32_t index);
  void cancelpage(int32_t index);

  std::unique_ptr<platform::PropertySheet> sheet;  // DlgMunt
  int32_t pagenumbers[9] = {};
  std::unique_ptr<DivisionPageDivision> divisionpage;
  std::unique_ptr<DivisionPagePattern> patternpage;
  std::unique_ptr<DivisionPageContinuation> continuationpage;
  std::unique_ptr<DivisionPageEdges> edgespage;
  std::unique_ptr<DivisionPageCheck> checkpage;
  std::unique_ptr<DivisionPageDelete> deletepage;
  std::unique_ptr<DivisionPageFile> filepage;
  std::unique_ptr<DivisionPageRefPoints> refpointspage;
  std::unique_ptr<DivisionPageSubdivision> subdivisionpage;
  int32_t runmode = 0;       // 0 interactive, 1 replay, 2 replay with the sheet shown
  int32_t currentpage = 0;   // page number last activated or named by a line
  int32_t patternflag = 0;   // the preview writes the pattern IDs
  float shrink = 0.0f;       // shrink factor of the preview
  int32_t activeindex = -1;  // sheet index of the page last activated by the sheet
};

// The command object, divisioncmd, lives in the subdivision state (state.h).
