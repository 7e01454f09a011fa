// The command postscript (code 73, dialog 302): while a PostScript file is open and output
// is on, the graphics window is hidden and every plot writes PostScript into the file
// through the primitives of psprimitives.h. One file is one sheet with one to six image
// rectangles; each image receives what the plot commands draw while it is the current one.
// A print command from the "Printer:" line of voka_interface.ini sends the file away.
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {
class Control;
class Dialog;
}  // namespace platform

struct PsRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // mm, origin at the sheet's lower left corner
};

class CmdPostscript {
 public:
  CmdPostscript();
  ~CmdPostscript();
  int32_t run(const char* line, int32_t show);
  void createpostscriptdlg();
  void psdialoginit();
  void psreadcontrols();
  void psshowsettings();
  // Idle 0, open with output on 1, open with output off 2, on again 3.
  void psenable(int32_t state);
  void psprologue();
  void pspage();
  void psclose();
  void psswitch();
  void psprint();
  void pschoosefile();
  void pschooseinsertfile();
  void psplottexts();
  void pshelp();
  void pscancel();

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* controls[29] = {};  // in the order of the control table of dialog 302
  int32_t runmode = 0;
  std::string filepath;    // at most 249 characters
  std::string insertpath;  // at most 249 characters
  std::string pagesize;    // at most 19 characters: width and height in cm
  std::string border;      // at most 29 characters: margins in cm
  int32_t imagecount = 0;
  int32_t pageformat = 0;  // 0 A4 upright, 1 A4 landscape, 2 from the page-size text
  int32_t frame = 0;
  int32_t projecttitle = 1;
  int32_t datetime = 1;
  int32_t imagenumber = 0;
  int32_t insert = 0;
  int32_t faceorder = 0;   // 0 list order, 1 sorted by depth, 2 hidden-surface computation
  int32_t normals = 0;     // drop faces turned away from the viewer
  int32_t normalsign = 0;  // 0 keep positive faces, 1 keep negative faces
  int32_t axes = 0;
  PsRect images[6];
  int32_t pagewidth = 0, pageheight = 0;  // mm
  int32_t margins[4] = {};                // left, right, top, bottom, mm
  std::FILE* output = nullptr;
  float pagescale = 0.0f;  // page points per window pixel of the current image
};

extern CmdPostscript* postscriptcmd;
// Key R + 256 G + 65536 B of the last colour written to the file; -1: none.
extern int32_t lastpscolour;
// Directory of voka_interface.ini for the print command (with a trailing separator);
// empty: the program's directory.
extern std::string psinterfacedir;

// Command handler of postscript (code 73).

// Lays out count (1..6) image rectangles on a page of w x h mm with the margins (left,
// right, top, bottom in mm).
void pslayout(int32_t count, int32_t w, int32_t h, const int32_t* margins, PsRect* rects);
// The command of the "Printer:" line for the file: "" when the line has no '"' or no '%'.
// The text around the '%' stays a command line of its own; the file is one argument.
std::string psprintcommand(const std::string& printerline);
// A text as the inside of a PostScript string: "(", ")" and "\" escaped.
std::string psescape(const std::string& text);

// Closes an open file with its trailer and releases the command (exit path, tests).
void resetpostscript();
