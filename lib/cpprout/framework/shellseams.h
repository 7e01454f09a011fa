// State and services of subsystems that the shell reads or calls but that other
// subsystems own: the pick of the selection subsystem, quick view and PostScript output of
// the drawing layer, the VDAFS sheet, the result store. Until those subsystems provide
// them, the words here stay 0 and the hooks are empty (an empty hook does nothing), which
// is exactly the behaviour of a program in which none of them is active.
#pragma once
#include <cstdint>
#include <functional>

// A pick in the graphics window is unfinished (selection subsystem).
extern int32_t pickmode;
// Quick view is on (drawing layer).
extern int32_t quickviewon;
// The VDAFS property sheet is open (VDAFS subsystem).
extern int32_t vdafsactive;
// PostScript output is open: the graphics window is hidden (drawing layer).
extern int32_t postscriptmode;

// Font slots 0 to 2 as the program ini file keeps them (face name, pixel height, colour
// 0x00BBGGRR); the fonts of the drawing layer take them when they are created.
struct IniFontSlot {
  char face[150];
  int32_t height;
  int32_t colour;
};
extern IniFontSlot inifontslots[3];

struct ShellHooks {
  std::function<void()> quickviewoff;              // switch quick view off
  std::function<void()> vdafsclose;                // close the VDAFS sheet
  std::function<void()> keeponlylist;              // delete all but the protected lists
  std::function<void(const char* prefix)> deletelistsprefix;  // lists by name prefix, no redraw
  std::function<void()> freeanimation;             // stored animation frames of the results
  std::function<void(const char* text)> showcaptiontext;      // the "dlgbox_text" picture text
  std::function<void()> creategraphicswindow;      // the graphics window (start-up)
  std::function<void()> initgraphics;              // initplot, initcolors, perspective(1)
  std::function<void()> graphicswindowrect;        // stores the graphics window into slot 4
  std::function<void()> applyplotstruct;           // plot the current structure
  std::function<bool()> hasresultcases;            // the result store holds a case
};
extern ShellHooks shellhooks;
