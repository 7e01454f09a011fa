// The commands nastran (71) and patran (64): the saved FE structure with its loads written
// as NASTRAN bulk data or a PATRAN neutral file through the transfer record, and such files
// read into the current structure. Both share one command object and dialog 300; the mode
// (nastranmode) says which format is active.
//
// Journal lines (keyword of the running command):
//   "#nastran _1 <geometry only> <separate files> <SPC1 records> <forces into the global
//      system> <check assignments> _2 <file> "                                 a write
//   "#nastran $r _2 <file> "                                                   a read
// A replayed write takes its options from "_1"; in older lines, which carry only the first
// three, the last two keep their last values. A replayed read answers its question yes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"

namespace platform {
class Control;
class Dialog;
}  // namespace platform

class CmdNastran : public CommandObject {
 public:
  CmdNastran();
  ~CmdNastran() override;

  int32_t run(const char* line, int32_t show);
  void fill();          // the dialog for an interactive start
  void composename();   // the output name with the extension; shown in 1152
  void readcontrols();  // extension and options from the dialog (interactive only)
  void newfiletitle();  // "New file title" (1763)
  void write();         // "Write" (1)
  void read();          // "Read" (1017)
  void help();          // "Help" (1274): 300 NASTRAN, 301 PATRAN
  void close() override;
  void createnastrandlg();
  platform::Dialog* dialogwindow() const;  // dialog 300, null until created

  std::unique_ptr<platform::Dialog> dialog;  // built by its dialog class
  platform::Control* filestatic = nullptr;   // 1152 the output file name
  platform::Control* extedit = nullptr;      // 1000 the extension
  platform::Control* writebutton = nullptr;  // 1 "Write"
  platform::Control* geometrycheck = nullptr;  // 1638 "Write only geometry data"
  platform::Control* separatecheck = nullptr;  // 1005 "Different files (*.dat,*.nprop,*.nload)"
  platform::Control* spc1check = nullptr;      // 1880 "Node constraints as SPC1 records"
  platform::Control* globalcheck = nullptr;    // 1870 "Transfer forces into global system"
  platform::Control* checkcheck = nullptr;     // 1312 "Check assignments"

  int32_t runmode = 0;
  std::string outname;    // the output file name
  std::string extension;  // with its dot
  int32_t geometry = 0;   // options, 0/1
  int32_t separate = 0;
  int32_t global = 0;
  int32_t check = 0;
  int32_t spc1 = 0;
  int32_t code = 71;  // the running command: 71 nastran, 64 patran
};

// Handlers of codes 71 (nastran), 64 (patran) and 72 (checknastran: the assignment check
// of the current structure in memory; no dialog, no journal line).
int32_t nastran(const char* line, int32_t show);
int32_t patran(const char* line, int32_t show);
int32_t checknastran(const char* line, int32_t show);

// What the load part of a transfer record met (TransferRecord::loadreport), said as the
// reading met it: 63586 for restrictions in two systems, then a damaged load file (63410)
// or the load file's version or kind, or else the missing nodes (63641) and elements
// (63640).
struct TransferLoadReport;
void reporttransferloads(const TransferLoadReport& report);

// The transfer record of the files saved under the project title (currentfile), with the
// warnings of a refused structure file and of its loads; false (63239 for the structure
// file, the record empty) when it cannot be built.
struct TransferRecord;
bool projecttransferrecord(TransferRecord& rec, int32_t transform, bool compact = false);
// What of the data in memory the project files (the FE structure file and the load file
// under the project title, which the interface files are made from) do not hold: kinds 2
// and 4 (projectdata.h). The structure goes with its loads: a load file names its IDs.
std::vector<int32_t> unsavedprojectkinds();
// Says which project files do not hold the data in memory, naming each file and what
// replaces it, and on a yes saves them under the project title (asked for when there is
// none). true when the project files hold the data; false (declined: warning 63642; or a
// file not written) when no interface file is to be made.
bool saveprojectforexport();
