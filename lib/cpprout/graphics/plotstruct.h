// The command plotstruct (code 10, dialog 138 "Plot structure"): from the dialog's settings
// to the plot parameter block, the plotted set and a picture, with one journal line per
// plot. Its object is also the program-wide way of drawing the current structure again
// (applyplotstruct), and it owns the graphic-copy window (dialog 268) with its picture.
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/windowcapture.h"

inline constexpr int32_t kListHistory = 25;

class CmdPlotstruct : public CommandObject {
 public:
  CmdPlotstruct();
  ~CmdPlotstruct() override;
  int32_t run(const char* line, int32_t show);
  void createdialog();
  void closeplotstruct();  // "Cancel"
  void command(int32_t id);
  // The settings a fresh command starts with (the dialog and the graphic copy stay).
  void resetsettings();
  // The graphic-copy window's close box: its place is kept for the next copy.
  void closegraphiccopy();

  std::unique_ptr<platform::Dialog> dialog;
  // Controls in the order of the dialog's initialisation.
  platform::Control* styleradios[5] = {};   // 1041, 1042, 1088, 1500, 1258
  platform::Control* colourradios[6] = {};  // 1089, 1090, 1091, 1067, 1288, 1653
  platform::Control* faceradios[2] = {};    // 1287 "Back face", 1002 "Front face"
  RealField shrinkcombo = nullptr;                // 1043
  IntField linestyleedit = nullptr;               // 1568
  platform::Control* nosmoothingbox = nullptr;    // 1004
  IntField linewidthedit = nullptr;               // 1701
  IntField edgeangleedit = nullptr;               // 1516
  RealField pointsizeedit = nullptr;              // 1000
  platform::Control* elemlayerbox = nullptr;      // 1102
  platform::Control* listnamecombo = nullptr;     // 1001
  IntListField groupidedit = nullptr;             // 1705
  IntField colourindexedit = nullptr;             // 1044
  platform::Control* counttext = nullptr;         // 1053
  platform::Control* adjustscalebox = nullptr;    // 1638
  platform::Control* samescalebox = nullptr;      // 1445
  platform::Control* samepicturebox = nullptr;    // 1057
  platform::Control* autocadbox = nullptr;        // 1028
  platform::Control* plotbutton = nullptr;        // IDOK (1)
  platform::Control* cullingbox = nullptr;        // 1005
  platform::Control* solidonlybox = nullptr;      // 2065
  IntField setnumberedit = nullptr;               // 1008

  int32_t runmode = 0;           // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t preparedtype = 0;      // -1 forces a new preparation
  int32_t selectionchanged = 0;
  int32_t keepfacedata = 0;
  // The graphic-copy window (dialog 268) and the picture it shows.
  std::unique_ptr<platform::Dialog> copywindow;
  WindowPicture copypicture;
  int32_t copywidth = 0;
  int32_t copyheight = 0;
  int32_t copyx = 300;
  int32_t copyy = 300;
  int32_t externalcad = 0;
  int32_t samescale = 0;
  int32_t adjustscale = 0;
  int32_t cullingon = 0;
  int32_t solidonly = 1;
  int32_t culledface = 0;
  std::vector<std::string> history;  // at most kListHistory names
  std::string baselistname = "m_elem";
  int32_t setnumber = 1;
};

// The command object and the superposition counter live in the graphics state (state.h).

// Handler of command 10.
// Plots the current structure with the current settings (reads the dialog unless a line
// is replayed); callers that changed the element selection set selectionchanged first.
void applyplotstruct();
// Caption and defaults for the current structure type, then the dialog is filled.
void prepareplotstruct();
void readplotstruct();
void fillplotstruct();
void setplotstructradios();
// Shown elements of the plotted set, kept in the plot parameter block and shown in text
// 1053 when the count changed.
int32_t countvisible();
// The element count of the plot dialog after the structure changed (a load, a mesh): the
// selected elements, or all of them when none is selected, as the next plot shows them.
void showplotcount();
// "Erase Display": every unprotected list deleted; journalled.
void eraseplot();
// "Same picture" clicked.
void togglesamepicture();
// "Copy": a new graphic-copy window with the picture of the graphics window.
void showgraphiccopy();
// The plot command's selection-changed mark (other commands' way of asking for a new
// plotted set on the next plot).
void markselectionchanged();

// Fills the drawing layer's and the shell's plot hooks (part of installgraphicshooks).
void installplothooks();
// Releases the plot command objects (exit path, tests).
void resetplotcommands();
