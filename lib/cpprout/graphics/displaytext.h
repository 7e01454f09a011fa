// The command displaytext (code 39, dialog 222): graphic texts edited, shown, activated,
// erased, listed, loaded from and saved to ".btx" files (the texts: graphictexts.h).
//
// Journal lines (written while recording; each action a word of its own):
//   "#displaytext $l <file> "   Load        "$s <file>"   Save        "$a <group ID>"  Show
//   "$e" Set all active         "$u" Set inactive                      "$o" Erase all
//   "$t _1 <group ID> <coordinate mode> <font slot> <active> _2 <x> <y> <z> _3 "
//      " <text> ..."           Apply: the text as one journal word (encodejournalword, and
//                               every "_" as "%5F"), cut into pieces of continuation lines
//                               that a replay joins again
//   "$d <group ID>"  Erase (the Show line of the erased group follows)
//   "$c <group ID> <active>"  the Activate box on an existing text
//   "$p"  Plot: the active texts drawn again
// A "$t" line is read on its own, so that no word of its text counts as another action.
// A replayed Erase or Activate of a group without a text is refused. The font of Define Font
// (the font dialog) and List write no line.
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/framework/replaceask.h"
#include "cpprout/graphics/state.h"

struct GraphicText;

class CmdDisplaytext : public CommandObject {
 public:
  CmdDisplaytext();
  ~CmdDisplaytext() override;
  int32_t run(const char* line, int32_t show);
  void setdefaults();
  void readcontrols();
  void writecontrols();
  void refreshlist();
  void load();
  void save();
  void show();
  void apply();
  // Stores the text of the fields at pos (Apply, and a replayed "$t" line).
  void storetext(const float* pos);
  // A replayed "$t" line read whole: group ID, coordinate mode, font slot, active; the
  // position; the text's pieces.
  void replayapply(const char* line, const int32_t* values, const float* pos, const std::vector<std::string>& pieces);
  void erase();
  void activate();
  void setallactive();
  void setallinactive();
  void eraseall();
  void replot();
  void plot();  // "Plot" (1140): replot, journalled
  void definefont();
  void list();
  void help();
  void close() override;

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* relativeradio = nullptr;  // 1287
  platform::Control* absoluteradio = nullptr;  // 1002
  IntField groupcombo = nullptr;               // 1533
  platform::Control* activebox = nullptr;      // 1507
  IntField fontedit = nullptr;                 // 1443
  platform::Control* textedit = nullptr;       // 1527
  RealListField positionedit = nullptr;        // 1528
  platform::Control* countstatic = nullptr;    // 1534
  int32_t runmode = 0;
  std::string filename;      // at most 255 characters
  ReplaceAsk saveask;        // the leave to replace the file "Save" writes
  std::string text;          // at most 239 characters
  int32_t active = 1;
  std::string positiontext;  // at most 39 characters
  int32_t fontslot = 2;
  int32_t groupid = 0;
  int32_t coordmode = 0;
  const GraphicText* shown = nullptr;
};

// The command object lives in the graphics state (state.h).
