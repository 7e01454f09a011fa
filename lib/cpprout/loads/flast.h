// The command flast (code 66, dialog 295 "Define distributed loads on surface elements"):
// distributed loads on areas of the quadrilaterals of the FE structure, on a plane, a
// section of a circular ring, a cylinder, or a plane with a constant pressure over a
// rectangle or polygon, each turned at once into node forces and stored under an index as a
// surface load (surfaceloads.h). The dialog shows, plots, deletes and sums them.
//
// Journal lines (written only while recording; over two lines, the texts as one word each
// with blanks turned into commas, reals with round-trip precision):
//   "#flast $s _1 <index> <load set> <system> <surface kind> <limit kind> <distribution>
//      <total load> _2 <colour> <vector length> <superimpose> <annotate> <digits> "
//   " _3 <nodes> _4 <limits> _5 <load values> _6 <direction> "            Apply
// The other actions write the same fields under their own letter, and those that act on an
// index range add " _7 <range end> " (the second number of the Index field, 0 without one):
//   "$p" Plot distribution (1140), "$f" Plot forces (1853), "$d" Delete (1057), each with
//   "_7"; "$c" Control (1863); "$a" Plot of the limits (1864, also after "Graphically"
//   picked the area); "$v" Plot of the distribution (1865).
// The total load of Apply is the one typed (0 when the conversion computed it). Every field
// group is optional on replay: a missing one keeps its value, a missing "_7" is 0. An action
// that stores first (a plot or Control of an index without forces) writes the Apply line
// before its own. Each line is written only for what was done: a refused Apply, a plot that
// drew nothing or a Delete that found no surface load writes none, and a replayed Delete asks
// nothing. New index, Show values and the picks of the system nodes write no line.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class JournalFields;

struct SurfaceLoadDef;

class CmdFlast : public CommandObject {
 public:
  CmdFlast();
  ~CmdFlast() override;

  int32_t run(const char* line, int32_t show);
  void command(int32_t id);   // a button of the dialog by control id
  void prepare();
  void apply();               // "Apply" (1): store and convert
  void plotstored();          // "Plot distribution" (1140)
  // The stored records index..index2, or the input in a plot mode; true when it drew them
  // itself, false when nothing was drawn or Apply stored and drew them.
  bool plotdistribution();
  // Whether the texts hold no more numbers than their fields take (refused naming the field
  // otherwise); plot mode 1 reads the nodes and limits only.
  bool countsheld(int32_t mode) const;
  void drawdistribution();    // the records index..index2, or the input in a plot mode
  void plotforces();          // "Plot forces" (1853)
  void plotarea();            // "Plot" of the limits (1864)
  void plotpreview();         // "Plot" of the distribution (1865)
  void showvalues();          // "Show values" (1803)
  void newindex();            // "New index" (1368)
  void remove();              // "Delete" (1057)
  void control();             // "Control" (1863): resultant in the local system
  void picksystemnodes();     // "Graphically" beside Nodes (1017)
  void pickarea();            // "Graphically" of the limits (1847)
  void cleartexts();
  void surfacekindclicked(int32_t kind);
  void close() override;
  // Reads the dialog (not while replaying); false, nothing read, when the Index field holds
  // more numbers than it takes (refused, said).
  [[nodiscard]] bool readcontrols();
  void writecontrols();
  SurfaceLoadDef definition() const;
  // The fields of a line of the action; rangeend < 0 leaves out "_7".
  JournalFields journalfields(char action, float typedtotal, int32_t rangeend = -1) const;
  platform::Dialog* dialogwindow() const;  // dialog 295, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgFlast
  platform::Control* surfaceradios[4] = {};   // 1351, 1002, 1288, 1854
  platform::Control* limitradios[3] = {};     // 1290, 1289, 1855
  platform::Control* distributionradios[3] = {};  // 1287, 1291, 1228
  IntListField nodesedit = nullptr;           // 1065
  IntField systemcombo = nullptr;             // 1229 Coors
  RealListField limitsedit = nullptr;         // 1011
  platform::Control* areabutton = nullptr;    // 1847 Graphically (limits)
  RealListField valuesedit = nullptr;         // 1356
  RealField totaledit = nullptr;              // 1848
  RealListField directionedit = nullptr;      // 1344
  IntListField indexcombo = nullptr;          // 1304
  IntField loadsetcombo = nullptr;            // 1265
  platform::Control* superimposecheck = nullptr;  // 1012
  RealField lengthedit = nullptr;             // 1307
  IntField colouredit = nullptr;              // 1504
  IntField digitsedit = nullptr;              // 1564
  platform::Control* annotatecheck = nullptr; // 1638

  int32_t runmode = 0;        // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t surfacekind = 3;    // 0 plane p = f(x,y), 1 ring section, 2 cylinder, 3 plane p = const
  std::string nodes;          // up to 49 characters
  int32_t system = 0;
  int32_t limitkind = 1;      // 0 absolute, 1 relative, 2 polygon
  std::string limits;         // up to 199 characters
  int32_t distribution = 0;   // 0 constant, 1 linear, 2 quadratic
  std::string values;         // up to 49 characters
  float total = 0;
  std::string direction;      // up to 49 characters
  int32_t index = 0;
  int32_t index2 = 0;         // end of a range, 0 none
  int32_t loadset = 1;  // a set the first Apply accepts (0 is refused)
  int32_t colour = 2;
  float vectorlength = 0;     // 0 until the first run
  int32_t superimpose = 0;
  int32_t annotate = 0;
  int32_t digits = 0;
  int32_t plotmode = 0;       // 1 while the limits are plotted, 2 the distribution
};

// Handler of command 66.
int32_t flast(const char* line, int32_t show);
