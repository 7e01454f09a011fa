// The command fdruck (code 68, dialog 299 "Define constant pressure on surface elements"): a
// constant pressure on the selected triangles and quadrilaterals of the FE structure, or on
// the outer faces of selected solids whose nodes are all selected, turned into node forces
// and stored under an index as a pressure record (pressureloads.h); the dialog also shows,
// plots and deletes pressure records and sums their forces about a point.
//
// Journal lines (written only while recording; the selections journal themselves):
//   "#fdruck $s _1 <index> <load set> <pressure> <node selection given>
//      _2 <colour> <vector length> <annotate> <digits> _3 <orientation> "     Apply
//   "#fdruck $p _1 ... _3 <orientation> _4 <range end> "                       Plot
//   "#fdruck $d _1 ... _3 <orientation> _4 <range end> "                       Delete
// The orientation vector is one word (blanks turned into commas); reals are written with
// round-trip precision. A replayed "$s" applies on the selections of the lines before it and,
// while a demo plays, plots the forces and reports their resultant. Plot and Delete act on the
// indices <index> to <range end> (the second number of the Index field, 0 without one); older
// lines without "_4" name <index> alone. Delete writes
// its line only when something went, and a replayed Delete asks nothing (the line is the
// session's answer); an index that holds no pressure is refused. New Index, Show values and
// Control (the sums in the message window) write no line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class JournalFields;

class CmdFdruck : public CommandObject {
 public:
  CmdFdruck();
  ~CmdFdruck() override;

  int32_t run(const char* line, int32_t show);
  void command(int32_t id);  // a button of the dialog by control id
  void apply();              // "Apply" (1)
  void plotforces();         // "Plot " (1853)
  void control();            // "Control r0:" (1863)
  void showvalues();         // "Show values" (1803)
  void newindex();           // "New Index" (1368)
  void remove();             // "Delete" (1057)
  void selection(int32_t id);
  void close() override;
  // The fields as typed (not in replay); false, and nothing read, when the Index field holds
  // more than the two numbers of a range.
  [[nodiscard]] bool readcontrols();
  void writecontrols();
  // The fields of a line; Plot and Delete add the end of their index range.
  JournalFields journalfields(char action, int32_t rangeend = 0) const;
  platform::Dialog* dialogwindow() const;  // dialog 299, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgDruck
  IntListField indexcombo = nullptr;            // 1304 Index ("a b": a range)
  IntField loadsetcombo = nullptr;              // 1265 Load set id
  RealField pressureedit = nullptr;             // 1000 Pressure
  RealListField orientationedit = nullptr;      // 1008 Element orientation vector
  platform::Control* groupedit = nullptr;       // 1025 Groups
  platform::Control* elementcount = nullptr;    // 1053
  platform::Control* nodecount = nullptr;       // 1860
  RealField lengthedit = nullptr;               // 1307 V length
  IntField colouredit = nullptr;                // 1504 Color id
  IntField digitsedit = nullptr;                // 1564 # digits
  platform::Control* annotatecheck = nullptr;   // 1638 Annotate
  RealListField pointedit = nullptr;            // 1246 r0

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t index = 0;
  int32_t index2 = 0;
  int32_t loadset = 1;  // a set the first Apply accepts (0 is refused)
  float pressure = 0.0f;
  float vectorlength = 0.0f;  // 0 until the first run
  int32_t colour = 2;
  int32_t digits = 0;
  int32_t annotate = 0;
  int32_t nodeselectiongiven = 0;
  std::string orientation;  // up to 40 characters
  std::string point;        // the r0 text, not journaled
};

// Handler of command 68.
int32_t fdruck(const char* line, int32_t show);
