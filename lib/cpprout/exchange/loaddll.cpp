#include "cpprout/exchange/loaddll.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "cpprout/exchange/cmdnastran.h"
#include "cpprout/exchange/failmessage.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/transfer.h"
#include "cpprout/exchange/userlib.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/help.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/graphics/services.h"
#include "cpprout/model/state.h"
#include "platform/application.h"
#include "platform/dialogs.h"

namespace {

constexpr int32_t kPathSize = 1024;
// Bytes of voka_interface.ini that are looked at (a real file has a few lines).
constexpr size_t kMaxIniSize = 64 * 1024;

std::string programfolder() {
  return userlibdir.empty() ? platform::programdirectory() : userlibdir;
}

std::string readinitext(const std::string& path) {
  InputFile f;
  if (f.open(path) != FileResult::ok) return {};
  std::string text;
  resizefor(text, ReservableCount::constant<kMaxIniSize>());
  shrinkfor(text, std::fread(text.data(), 1, text.size(), f.stream()));
  return text;
}

std::string trimmedfield(platform::Control* combo, int32_t size) {
  std::string text = getctlstring(combo, size);
  const size_t start = text.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : text.substr(start);
}

int32_t runloaddll(int32_t kind, const char* line, int32_t show) {
  CmdLoadDLL* c = ensurecommand(loaddllcmd);
  currentdialogcommand = c;
  c->preload();
  c->kind = kind;
  return c->run(line, show);
}

}  // namespace

int32_t loadDLL(const char* line, int32_t show) { return runloaddll(0, line, show); }
int32_t loadDLLIntf(const char* line, int32_t show) { return runloaddll(1, line, show); }

CmdLoadDLL::CmdLoadDLL() : libraries(std::make_unique<UserLibraries>()) {}
CmdLoadDLL::~CmdLoadDLL() = default;

void CmdLoadDLL::createloaddlldlg() { createcommanddialog(dialog, 307, *this); }

platform::Dialog* CmdLoadDLL::dialogwindow() const { return dialog.get(); }

void CmdLoadDLL::preload() {
  if (preloaded) return;
  preloaded = true;
  std::vector<std::string> refused;
  const std::vector<DllIniLine> lines = parsedllini(readinitext(programfolder() + "voka_interface.ini"), refused);
  for (const std::string& line : refused) msgidf(65111, line.c_str());
  for (const DllIniLine& d : lines) {
    kind = d.kind;
    const int32_t dll = loaduserdll(d.path);
    if (dll < 0) continue;
    dllfield = libraries->dlls()[static_cast<size_t>(dll)].name;
    functionfield = d.function;
    findfunction();
  }
  kind = 0;
  dllfield.clear();
  functionfield.clear();
}

int32_t CmdLoadDLL::run(const char* line, int32_t show) {
  if (!line || show) {
    createloaddlldlg();
    if (dialog) dialog->show();
  }
  runmode = commandrunmode(line, show);
  dllfield.clear();
  functionfield.clear();
  filllists();
  if (line) runmode = 0;
  return 0;
}

void CmdLoadDLL::filllists() {
  std::vector<const char*> names;
  for (const DllEntry& d : libraries->dlls())
    if (d.kind == kind) names.push_back(d.name.c_str());
  fillcombo(dllcombo, names.data(), static_cast<int32_t>(names.size()));
  names.clear();
  for (const DllFunction& f : libraries->functions())
    if (f.kind == kind) names.push_back(f.name.c_str());
  fillcombo(functioncombo, names.data(), static_cast<int32_t>(names.size()));
  showfields();
}

void CmdLoadDLL::readfields() {
  dllfield = trimmedfield(dllcombo, static_cast<int32_t>(kUserLibPathSize) + 1);
  functionfield = trimmedfield(functioncombo, static_cast<int32_t>(kUserFunctionNameSize) + 1);
}

void CmdLoadDLL::showfields() {
  if (dllcombo) dllcombo->settext(dllfield);
  if (functioncombo) functioncombo->settext(functionfield);
}

void CmdLoadDLL::listdlls() {
  const std::vector<DllEntry>& dlls = libraries->dlls();
  if (dlls.empty()) {
    msgid(63752);
    return;
  }
  std::string text = loadtext(63753);
  for (const DllEntry& d : dlls) text += "\n    " + d.name;
  msgtext(text.c_str());
}

void CmdLoadDLL::newdll() {
  char path[kPathSize];
  if (filedialog(path, 0, 15, kPathSize) == 0) return;
  loaduserdll(path);
}

int32_t CmdLoadDLL::loaduserdll(const std::string& path) {
  const std::string resolved = userlibrarypath(path, programfolder());
  std::string error;
  const int32_t dll = libraries->load(resolved, kind, error);
  if (dll == -1) return -1;
  if (dll < 0) {
    char text[400];
    std::snprintf(text, sizeof text, loadtext(63668).c_str(), resolved.c_str());
    warntext(text);
    if (!error.empty()) msgtext(error.c_str());
    noterunfailure(text);
    return -1;
  }
  dllfield = libraries->dlls()[static_cast<size_t>(dll)].name;
  filllists();
  listdlls();
  return dll;
}

int32_t CmdLoadDLL::findfunction() {
  int32_t ofkind = -1, count = 0;
  for (size_t i = 0; i < libraries->dlls().size(); ++i)
    if (libraries->dlls()[i].kind == kind) {
      ofkind = static_cast<int32_t>(i);
      ++count;
    }
  if (dllfield.empty() && count == 1) {
    dllfield = libraries->dlls()[static_cast<size_t>(ofkind)].name;
    showfields();
  }
  if (dllfield.empty()) {
    warnid(63669);
    return -1;
  }
  const int32_t dll = libraries->finddll(dllfield, kind);
  if (dll < 0) {
    warnid(63672);
    return -1;
  }
  const int32_t known = libraries->findfunction(dll, functionfield, kind);
  if (known >= 0) return known;
  std::string error;
  const int32_t added = libraries->addfunction(dll, functionfield, kind, error);
  if (added < 0) {
    char text[600];
    std::snprintf(text, sizeof text, loadtext(63671).c_str(), functionfield.c_str(),
                  libraries->dlls()[static_cast<size_t>(dll)].name.c_str());
    warntext(text);
    noterunfailure(text);
  }
  return added;
}

void CmdLoadDLL::unloaduserdll() {
  readfields();
  if (dllfield.empty()) return;
  const int32_t dll = libraries->finddll(dllfield, kind);
  if (dll < 0) return;
  libraries->unload(dll);
  dllfield.clear();
  functionfield.clear();
  filllists();
  listdlls();
}

void CmdLoadDLL::calldll() {
  readfields();
  if (functionfield.empty()) {
    warnid(63670);
    return;
  }
  const int32_t function = findfunction();
  if (function < 0) return;
  if (kind == 1) callinterfacedll(function);
  else callfunctiondll(function);
  filllists();
  close();
}

void CmdLoadDLL::callfunctiondll(int32_t function) {
  const DllFunction& f = libraries->functions()[static_cast<size_t>(function)];
  if (f.kind != 0) return;  // never with the other kind's arguments
  auto* call = reinterpret_cast<vk_userfunction*>(f.address);
  const int32_t type = currenttype();
  UserInput in;
  makeuserinput(structbytype(type), in);
  vk_structure_block out{};
  out.version = VK_USERLIB_VERSION;
  call(nullptr, &in.block, &out, 0, 0, 0);
  const UserOutputCheck check = checkuseroutput(out);
  switch (check.fault) {
    case UserOutputFault::counts:
      failmessage(65112, f.name.c_str(), out.elemcount, out.rowwidth, out.nodecount);
      break;
    case UserOutputFault::element: failmessage(65113, f.name.c_str(), check.element, check.type); break;
    case UserOutputFault::node: failmessage(65114, f.name.c_str(), check.node); break;
    case UserOutputFault::none: {
      const int32_t added = appenduseroutput(out, type);
      if (added > 0) {
        msgidf(63673, added);
        forgetplotpreparation();
        showstructureread(type);
      }
      break;
    }
  }
  if (out.rows || out.coords) call(nullptr, &in.block, &out, 1, 0, 0);
}

void CmdLoadDLL::callinterfacedll(int32_t function) {
  const DllFunction& f = libraries->functions()[static_cast<size_t>(function)];
  if (f.kind != 1) return;  // never with the other kind's arguments
  // The interface file is made from the project files: they must hold what is in memory.
  if (!unsavedprojectkinds().empty()) {
    if (!saveprojectforexport()) return;
  } else if (!confirmed(63582)) {
    warnid(63642);
    return;
  }
  if (currentfile.empty()) {
    msgid(63294);
    noterunfailure("No project file: no interface file written");
    return;
  }
  msgid(63675);
  char path[kPathSize];
  if (filedialog(path, 1, 0, kPathSize) == 0) return;
  // The record first: a project that cannot be read leaves the chosen file as it was.
  TransferRecord rec;
  if (!projecttransferrecord(rec, 1)) return;
  std::FILE* out = std::fopen(path, "wb");
  if (!out) {
    freetransferrecord(rec);
    reportfailure(63239, path);
    return;
  }
  std::fclose(out);
  vk_transfer_record record = userrecord(rec);
  auto* call = reinterpret_cast<vk_userfunction*>(f.address);
  call(nullptr, &record, path, 0, 1, 0);
  freetransferrecord(rec);
}

void CmdLoadDLL::help() { showhelp(kind == 1 ? 303 : 307); }

void CmdLoadDLL::close() {
  if (runmode != 0) return;
  closecommanddialog(dialog.get(), 0, 1);
}
