// The command VDAFS (code 76, menu "VDAFS data"): the modeless VDAFS property sheet DlgVDA,
// through which all VDAFS work runs. CmdVDAFS owns the sheet and one page-logic object per
// page, routes journal lines to the pages by page id, and keeps the macro and FE structures
// apart from the VDAFS work: while the sheet is open (vdafsactive = 1) the dispatcher
// refuses every command that is not allowed beside it (message 63716), except during
// playback.
//
// Pages in sheet order: File (dialog 324, page id 760), Plot (323, 761), Select / Remove
// (332, 765), Node generation (762), Element definition (763), Macro / FE structure (764).
// The last three are not part of the sheet yet; their journal lines are refused.
//
// Journal lines: "#VDAFS <page id> <fields of the page>", and "#VDAFS -1" when the sheet
// closes. A replayed line opens the sheet's state, activates its page and runs the page's
// replay; page -1 closes the sheet without asking.
//   760 "_1 1 _2 <VDAFS file>"   read all types of the file (data in memory cleared first)
//   760 "_1 2 _3 <.vd file>"     load the binary file (data in memory cleared first)
//   761 "_1 1 _2 <choice> <combine> <use layer> _3 <plotted 0/1 of every entity>"  plot
//   765                          activates the page (its work is not journalled)
//
// The structures while the sheet is open: the sheet records which structure was current
// (the macro structure: opening switches to it) and puts that back when it closes. It never
// holds the structures' arrays itself, so data released while it is open (delete all) stays
// released and the close hands nothing stale back.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/vdafs/commands.h"
#include "cpprout/vdafs/namepick.h"
#include "cpprout/vdafs/store.h"

namespace platform {
class Control;
class PropertySheet;
class Window;
}  // namespace platform

inline constexpr int32_t kVdafsCode = 76;
inline constexpr int32_t kVdafsSheet = 32914;
// Page ids in sheet order; the sheet holds the first kVdafsBuiltPages of them.
inline constexpr int32_t kVdafsPages[6] = {760, 761, 765, 762, 763, 764};
inline constexpr int32_t kVdafsBuiltPages = 3;
inline constexpr int32_t kVdafsPageFile = 760;
inline constexpr int32_t kVdafsPagePlot = 761;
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
  void writevda();                  // "Write VDAFS file"
  void showcounts();                // "Number of read elements"
  void help();
  void deactivate();                // leaving the page closes the text input
  void replay(const char* line, int32_t show);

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
  void replay(const char* line, int32_t show);

  platform::Control* selradios[13] = {};  // 1638 1005 1002 2033 2034 1984 1022 1287 1041 1042 1290 1084 1288
  platform::Control* combinecheck = nullptr;  // 1012
  platform::Control* groupedit = nullptr;     // 1000
  platform::Control* layeredit = nullptr;     // 1008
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
  void remove();             // "Remove elements"
  void shownumber();         // "Show number"
  void help();

  platform::Control* kindradios[6] = {};         // 1005 1638 1984 2033 1002 2034
  platform::Control* combinationradios[4] = {};  // 1031 1032 1033 1034
  platform::Control* assignradios[3] = {};       // 1084 1001 1504
  platform::Control* parttext = nullptr;         // 1534
  platform::Control* totaltext = nullptr;        // 1053
  platform::Control* namescheck = nullptr;       // 2023
  platform::Control* limitsedit = nullptr;       // 1246
  platform::Control* groupedit = nullptr;        // 1008
  platform::Control* layeredit = nullptr;        // 2057
  platform::Control* valueedit = nullptr;        // 1000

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

class CmdVDAFS : public CommandObject {
 public:
  CmdVDAFS();
  ~CmdVDAFS() override;

  int32_t run(const char* line, int32_t show);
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

  VdafsPageFile& pagefile();
  VdafsPagePlot& pageplot();
  VdafsPageSelect& pageselect();

  std::unique_ptr<platform::PropertySheet> sheet;  // DlgVDA
  std::unique_ptr<VdafsPageFile> filepage;
  std::unique_ptr<VdafsPagePlot> plotpage;
  std::unique_ptr<VdafsPageSelect> selectpage;
  std::unique_ptr<VdaNamePick> namepick;  // created on the first name list or pick
  int32_t runmode = 0;    // 0 interactive, 1 replay, 2 replay with the sheet shown
  int32_t pageid = 0;     // page id of the line being replayed
  int32_t macrocopy = 0;  // 1 while the macro structure is recorded
  int32_t fecopy = 0;     // 1 while the FE structure is recorded
  int32_t recordedtype = 0;  // the current structure type when last recorded
  int32_t activeindex = -1;  // sheet index of the page last activated
};
