#include "cpprout/intersection/kvlkk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/intersection/runkvl.h"
#include "cpprout/intersection/state.h"
#include "cpprout/model/structure.h"

namespace {
const char* const kOwnExtensions[] = {".mes", ".mut", ".fes", ".efp", ".efe", ".vda",
                                      ".vd",  ".lqd", ".pos", ".ews", ".btx", ".dem"};
}  // namespace

CmdKVLKK::~CmdKVLKK() = default;

bool protectedextension(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const size_t dot = base.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = base.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::find(std::begin(kOwnExtensions), std::end(kOwnExtensions), ext) != std::end(kOwnExtensions);
}

FileResult writeedgeidfile(StructureContainer& s, const std::string& name, int32_t& error) {
  error = 0;
  // The codes follow the structure as it is now (its nodes may have moved since the face
  // data were built).
  s.facepointnums.clear();
  buildfacedata(s);
  SafeFileWriter writer;
  if (!writer.open(name)) {
    error = writer.error();
    return FileResult::cannotopen;
  }
  std::FILE* f = writer.stream();
  std::fprintf(f, "%d\n", s.elemcount);
  for (int32_t i = 0; i < s.elemcount; ++i) {
    const int32_t* c = s.faceedgecodes.data() + 4 * static_cast<size_t>(i);
    std::fprintf(f, " %5d %5d %5d %5d\n", c[0], c[1], c[2], c[3]);
  }
  if (!writer.commit()) {
    error = writer.error();
    return FileResult::cannotwrite;
  }
  return FileResult::ok;
}

int32_t KVLKK(const char* line, int32_t show) {
  currentdialogcommand = ensurecommand(kvlkkcmd);
  return kvlkkcmd->run(line, show);
}

int32_t CmdKVLKK::run(const char* line, int32_t /*show*/) {
  // Replayed, a refusal is a failure of the run.
  auto refuse = [line](int32_t id) {
    msgid(id);
    if (line != nullptr) noterunfailure(loadtext(id));
  };
  if (currentstructtype != kFeStruct || currentstruct != &festruct) {
    refuse(63754);
    return 0;
  }
  StructureContainer& s = festruct;
  if (!s.hasrows() || s.elemcount < 2) return 0;
  for (int32_t i = 1; i <= s.elemcount; ++i)
    if (s.row(i)[1] != 30 && s.row(i)[1] != 40) {
      refuse(63756);
      return 0;
    }
  char path[1024] = {};
  filedialog(path, 2, 0, sizeof path);
  const std::string name = path;
  if (name.empty() || protectedextension(name)) {
    refuse(63279);
    return 0;
  }
  if (fileexists(name) && !confirmed(63539)) return 0;
  int32_t error = 0;
  const FileResult result = writeedgeidfile(s, name, error);
  if (result != FileResult::ok) {
    reportfilefailure(name, result, error);
    return 0;
  }
  msgidf(63771, name.c_str());
  return 1;
}
