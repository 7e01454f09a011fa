// The load and save commands: loadstruct, loaddivis and loadloads share CmdLoadstruct and
// dialog 151; savestruct, savedivis, saveloads and saveall share CmdSavestruct and dialog
// 145. A command works on one file kind: 1 macro structure, 2 FE structure, 3 subdivision
// data, 4 loads. All files of a project share one base name, the project title held in
// currentfile; either dialog can use another file name for a single load or save.
//
// Journal lines (keyword of code 5 for every load, of code 18 for every save):
//   "#loadstruct _1 <kind> _2 <another-file switch> <append switch> _3 <name> [_4 1 <group id>] "
//   "#savestruct _1 <kind> _2 <another-file switch> _3 <name> "
//   "#savestruct $t _1 <kind> _3 <name> "   the project title chosen in the save dialog
//   "#saveall _1 <project title> _2 <kinds written> "   Save all, and the saves that a title
//                                             change or a load over unsaved data offers
//   "#loadstruct $t _1 <kind> _3 <name> "     the project title chosen in the load dialog
// They are written after the file was loaded or written (the title when chosen); a
// "#saveall" line without a title saves under the run's project title, one without kinds
// every kind that holds data. "_4" stands
// only when the loaded elements got a new group ID ("New:"). A replayed line without a
// file name is refused.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/framework/fileresult.h"
#include "cpprout/model/state.h"

namespace platform {
class Control;
class Dialog;
}  // namespace platform

class CmdLoadstruct : public CommandObject {
 public:
  CmdLoadstruct();
  ~CmdLoadstruct() override;

  int32_t run(const char* line, int32_t show);
  void setdefaults();
  void readcontrols();
  void writecontrols();
  void loadproject();  // "Project file" (OK)
  void loadother();    // "Another file" (1017)
  void choosetitle();  // "Change project title ->" (1030)
  void chooseother();  // "Another file title ->" (1105)
  // Loads the chosen file; the current data are replaced only once the file was read.
  void execute();
  void close() override;
  void help();
  void createloadstructdlg();
  platform::Dialog* dialogwindow() const;  // dialog 151, null until created

  std::unique_ptr<platform::Dialog> dialog;  // built by its dialog class
  platform::Control* titlestatic = nullptr;      // 1152 the project title
  platform::Control* otherstatic = nullptr;      // 1170 the other file name
  platform::Control* titlebutton = nullptr;      // 1030 "Change project title ->"
  platform::Control* appendradios[2] = {};       // 1153 "Delete elements first", 1154 "Append"
  platform::Control* groupradios[2] = {};        // 1905 "Keep ID", 1699 "New:"
  IntField groupedit = nullptr;                  // 1000 new group id

  int32_t runmode = 0;
  std::string titlecopy;  // the project title this dialog chose (or a replay named)
  std::string othername;  // the other file name
  int32_t append = 0;     // 0 delete elements first, 1 append
  int32_t oldformat = 0;  // the last project file chosen here had an old extension
  int32_t another = 0;    // 0 the project title, 1 the other file name
  int32_t kind = 1;       // 1..4
  int32_t groupswitch = 0;  // 0 keep the group ids, 1 give the new elements groupid
  int32_t groupid = 0;
};

class CmdSavestruct : public CommandObject {
 public:
  CmdSavestruct();
  ~CmdSavestruct() override;

  int32_t run(const char* line, int32_t show);
  void writecontrols();
  void saveproject();  // "Project title" (OK)
  void saveother();    // "Another filetitle" (1017)
  void choosetitle();  // "Change project title ->" (1030)
  void chooseother();  // "Another filetitle ->" (1105)
  void execute();
  // The action of saveall: every kind that holds data under the project title.
  void saveallaction();
  void close() override;
  void help();
  void createsavestructdlg();
  platform::Dialog* dialogwindow() const;  // dialog 145, null until created

  std::unique_ptr<platform::Dialog> dialog;  // built by its dialog class
  platform::Control* titlestatic = nullptr;  // 1152
  platform::Control* otherstatic = nullptr;  // 1170
  platform::Control* titlebutton = nullptr;  // 1030

  int32_t runmode = 0;
  std::string othername;
  int32_t kind = 1;
  int32_t another = 0;
  int32_t titlebuttonon = 1;  // savestruct offers the title change; savedivis and saveloads not
};

// The command objects, loadstructcmd and savestructcmd, live in the model state (state.h).

// Handlers of codes 5, 16, 17 (load) and 18, 19, 20, 21 (save).
int32_t loadstruct(const char* line, int32_t show);
int32_t loaddivis(const char* line, int32_t show);
int32_t loadloads(const char* line, int32_t show);
int32_t savestruct(const char* line, int32_t show);
int32_t savedivis(const char* line, int32_t show);
int32_t saveloads(const char* line, int32_t show);
int32_t saveall(const char* line, int32_t show);

// Writes every kind that holds data: the macro and FE structures with elements, the
// subdivision data of the macro structure, the loads. Under base (without overwrite
// questions: the backups, which count as no save: no file is noted to hold the data) or,
// for a null base, under the project title (asking before overwriting). Returns the number
// of files written; writes no journal line.
int32_t saveallfiles(const char* base);
// Saves the data of kinds under base (a project title), each file as saveprojectfile does
// (without a question when overwrite is set: the caller's question named the files), and
// writes the one "#saveall" line that names the kinds written. Returns the kinds written.
std::vector<int32_t> savekinds(const std::vector<int32_t>& kinds, const std::string& base, bool overwrite);

// Before the data of kinds in memory are replaced by what file brings (a load or an import):
// those that no file holds are offered to be saved under the project title (asked for first
// when there is none), the question naming each file and what replaces it; a yes saves them
// with their "#saveall" line. false when the user wanted them saved and they were not (the
// caller stops). A playing demo is asked nothing (a save the user made is a line of its own),
// and the project's own file loaded again is no file to save into.
bool savebeforereplacing(std::vector<int32_t> kinds, const std::string& file);

// The file-dialog filter row of a file kind (1..4).
int32_t kindfilter(int32_t kind);

// --- The project saved for a command that works from its files ------------------------------
// Asks for the project title as "Save structure" does (63294, the save dialog with the
// filter of kind, the "$t" journal line); true when a title is set afterwards.
bool chooseprojecttitle(int32_t kind);
// Writes the data of kind (1..4) under the project title as "Save structure" does (its
// journal line); ok when written. replace: the user agreed already to replace the file of
// that name (a question that named it); otherwise an older file is replaced only after the
// question that names it and what replaces it.
FileResult saveunderprojecttitle(int32_t kind, bool replace);

// --- Project files as the commands load and save them ---------------------------------------
// The readers and writers (structfile.h) never ask or warn; these add the command's part.

// The warning of a project file of kind (1 macro, 2 FE structure, 3 subdivision, 4 loads)
// that its block routine refused for its version or kind: the text (empty for any other
// result), and whether its box shows also while a demo plays (otherwise the playing demo
// keeps it from the box).
struct FileWarning {
  std::string text;
  bool always = false;
};
FileWarning refusedfilewarning(int32_t kind, FileResult result);
// Shows that warning (nothing when there is none).
void warnrefusedfile(int32_t kind, FileResult result);
// readstructfile with the warnings of a refused structure file (its version or kind, then
// 63417), the question 63245 before a subdivision file with records for another number of
// macro elements is taken over (loaddivisfile), and the warning 63637 when a load file
// names nodes or elements the FE structure lacks (loadloadfile).
FileResult loadprojectfile(int32_t kind, const char* name, int32_t append, int32_t old,
                           int32_t groupswitch, int32_t groupid);
// The subdivision file read (readdivisfile) and taken over (installdivisfile, replace as
// there) after its warnings: version or kind, 63713 for version 1 data, and the question.
FileResult loaddivisfile(const char* file, bool replace);
// The load file read into the load tables (readloads) with its warnings.
FileResult loadloadfile(const char* file);
// writestructfile asking 63539 before an existing file is overwritten (unless overwrite is
// set), and warning 63418 when a structure file cannot be written (not while a demo plays).
FileResult saveprojectfile(int32_t kind, const char* name, bool overwrite);
// The load file rewritten after IDs it names changed: read into fresh load tables
// (loadloadfile; the tables in memory are set aside and put back after), changed by remap,
// written back (saveprojectfile). true when it was rewritten.
bool rewriteloadfile(const char* file, const std::function<void()>& remap);

// Releases both command objects and their dialogs (exit path, tests).
void resetloadsavecommands();
