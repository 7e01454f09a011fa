// Choosing VDAFS entities by name: dialog 334 "Select VDAFS elements with cursor" shows the
// sorted names of the entities, the user marks names with the text cursor and presses OK.
// The dialog is modeless and belongs to the VDAFS command; a name pick waits for it in a
// nested message loop, which OK and Cancel end (only this program's own wait is woken).
//
// Name list: groups in the order SURF, FACE, CONS, CURVE, CIRCLE, POINT, PSET (only the
// group of the kind asked for, when one is), each "<count> <KEYWORD> elements" and its names
// sorted byte-wise, two blanks after each name (one in the FACE group), a line end once a
// line holds more than 60 characters, a blank line after the group.
// Marking: every word (blanks and line ends separate words) within the marked range counts,
// a word cut by the range with its part inside; the first entity of the kind asked for whose
// name equals a word exactly is picked, so marking "S1" never picks "S12".
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"

// The name-pick object of the VDAFS command with its dialog.
class VdaNamePick : public CommandObject {
 public:
  VdaNamePick();
  ~VdaNamePick() override;
  // Cancel and the close box.
  void close() override;
  // Shows the dialog (created on first use, placed by window slot 1) with the name list of
  // the kind (0 all); with an empty store the list stays as it was.
  void show(int32_t kind);
  // OK: the entities named in the marked range become the result flags, then the wait ends.
  void ok();
  // Cancel: no result flags, the kind filter 0, the wait ends.
  void cancel();

  std::unique_ptr<platform::Dialog> dialog;  // 334
  platform::Control* edit = nullptr;         // 2021
  int32_t waiting = 0;                       // 1 while a pick waits for OK or Cancel
  bool hasresults = false;
  std::vector<int32_t> results;  // result flags, entity count + 1
  int32_t kindfilter = 0;        // 0 (or less): all kinds

 private:
  void endwait();
};

// The name list text of the kind (0: every kind); empty for an empty store.
std::string vdanamelisttext(int32_t kind);
// The entities named by the words of text[start, end) (kind 0 any kind): flags (resized to
// entity count + 1) 1 at each entity named, 0 elsewhere; the number picked.
int32_t vdanamesinrange(const std::string& text, int32_t start, int32_t end, int32_t kind,
                        std::vector<int32_t>& flags);

// The pick: shows the name list of the kind (0 all) and waits for OK or Cancel. flags
// (entity count + 1, the caller's) become 1 at the picked entities and 0 elsewhere; returns
// their number. 0 (all flags 0) for an empty store, after Cancel or an empty mark, during
// demo playback, and when another command already waits (warning 63780).
int32_t pickvdabyname(int32_t* flags, int32_t kind);
// Shows the name list of the kind and returns at once.
void showvdanamelist(int32_t kind);
