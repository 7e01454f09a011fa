// The commands loadDLL (74) and loadDLLIntf (75): functions of user libraries called from
// dialog 307 "Call function from a DLL". loadDLL serves function libraries (kind 0), which
// receive the current structure and return new elements and nodes to append;
// loadDLLIntf serves interface libraries (kind 1), which receive the transfer record of
// the saved FE model and the name of an output file. The call interface is
// include/vornika_userlib.h; the safety rules are those of userlib.h.
//
// When the command object is created, the "#DLL" lines of voka_interface.ini (beside the
// program) load their libraries and register their functions. Neither command writes or
// reads a journal line: a demo file never loads or calls a library.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"

class UserLibraries;

namespace platform {
class Control;
class Dialog;
}  // namespace platform

class CmdLoadDLL : public CommandObject {
 public:
  CmdLoadDLL();
  ~CmdLoadDLL() override;

  // The "#DLL" lines of the ini file in the program's folder, once.
  void preload();
  int32_t run(const char* line, int32_t show);
  void filllists();
  void newdll();          // "Load new DLL" (1017)
  void unloaduserdll();   // "Unload DLL" (1909)
  void calldll();         // "Call function" (1910)
  void help();            // "Help" (1274): 303 interface, 307 function
  void close() override;
  // Opens a library (path as given, resolved by userlibrarypath) under the current kind:
  // its index, or -1 when it is loaded already or cannot be opened (warning 63668).
  int32_t loaduserdll(const std::string& path);
  // The function named in the function field, of the library named in the library field,
  // under the current kind, registered on first use; -1 with a warning when there is none.
  int32_t findfunction();
  void callfunctiondll(int32_t function);
  void callinterfacedll(int32_t function);
  void createloaddlldlg();
  platform::Dialog* dialogwindow() const;  // dialog 307, null until created

  std::unique_ptr<platform::Dialog> dialog;
  platform::Control* dllcombo = nullptr;       // 1911 the library field and list
  platform::Control* functioncombo = nullptr;  // 1912 the function field and list

  int32_t runmode = 0;
  std::string dllfield;
  std::string functionfield;
  int32_t kind = 0;  // 0 function library, 1 interface library
  bool preloaded = false;
  std::unique_ptr<UserLibraries> libraries;  // created with the command object

 private:
  void readfields();
  void showfields();
  void listdlls();
};

// Handlers of codes 74 (loadDLL) and 75 (loadDLLIntf).
int32_t loadDLL(const char* line, int32_t show);
int32_t loadDLLIntf(const char* line, int32_t show);
