// The command plotloads (code 48, dialog 165 "Plot load associations"): one kind of load
// assignment at a time, for a load set, an index range and the elements kept selected for
// the dialog: node-load vectors scaled together (kind 0), element-load, cross-section and
// cross-section type IDs (2, 3, 7, 8), restriction arrows (4, 5), the node forces of surface
// loads and pressures (6) and the pressure element loads (9).
//
// Journal line of "Plot" (written only while recording):
//   "#plotloads _1 <kind> <load set> <colour> <superimpose> <vector length> <annotate>
//    <digits> _2 <index range, comma separated> "
// A line without the last three (written before they were recorded) plots every record of
// the kind without labels. Nothing is journaled when node-load vectors draw nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"

class CmdPlotloads : public CommandObject {
 public:
  CmdPlotloads();
  ~CmdPlotloads() override;

  int32_t run(const char* line, int32_t show);
  void command(int32_t id);                    // a button of the dialog by control id
  void notify(int32_t id, int32_t code);       // the Index list drops down
  void prepare();
  void plot();                                 // "Plot" (1)
  void fillindexlist();
  void keepselection();
  void close() override;
  void readcontrols();
  void writecontrols();
  platform::Dialog* dialogwindow() const;  // dialog 165, null until created

  std::unique_ptr<platform::Dialog> dialog;  // dialog class DlgLastPlot
  platform::Control* kindradios[12] = {};     // by plot kind; 1, 10 and 11 have none
  IntField loadsetcombo = nullptr;            // 1265
  IntListField indexcombo = nullptr;          // 1856
  RealField lengthedit = nullptr;             // 1474
  IntField colouredit = nullptr;              // 1044
  platform::Control* superimposecheck = nullptr;  // 1012
  platform::Control* annotatecheck = nullptr;     // 1638
  IntField digitsedit = nullptr;              // 1506
  platform::Control* groupedit = nullptr;     // 1705
  platform::Control* countlabel = nullptr;    // 1053

  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the dialog shown
  int32_t loadset = 0;  // 0 or less: all load sets
  std::string indextext;  // up to 11 characters
  float vectorlength = 0;
  int32_t colour = 0;
  int32_t superimpose = 0;
  int32_t plotkind = 0;
  int32_t annotate = 0;
  int32_t digits = 0;
  int32_t keptcount = 0;            // element count when the selection was kept
  std::vector<int32_t> kept;        // the kept element selection flags, empty when none
};

// Handler of command 48.
int32_t plotloads(const char* line, int32_t show);

// The node forces of the surface loads and pressures of a load set (0 or less: all) in the
// index range of the text ("a", "a b" or empty for all), each record in its own list.
void plotdistributedforces(int32_t loadset, float vectorlength, int32_t colour, int32_t superimpose,
                           int32_t annotate, int32_t digits, const char* indextext);
// The records of plot kind 0 (node loads) for a load set and range: the largest length of
// their first three components, and the records drawn (with nodes).
float nodeloadrangelargest(int32_t loadset, int32_t first, int32_t last, std::vector<int32_t>& records);
// The entries of the Index list of a plot kind (0 first).
std::vector<int32_t> plotindexchoices(int32_t kind, int32_t loadset);
