#include "cpprout/exchange/yukcmd.h"

#include <algorithm>
#include <string>

#include "cpprout/editing/loadsave.h"
#include "cpprout/exchange/failmessage.h"
#include "cpprout/exchange/readmesh.h"
#include "cpprout/exchange/state.h"
#include "cpprout/exchange/yuk.h"
#include "cpprout/framework/dlghelpers.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberrefusal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/plottedset.h"
#include "cpprout/graphics/services.h"
#include "cpprout/loads/loadremap.h"
#include "cpprout/loads/services.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/post/services.h"

namespace {

constexpr int32_t kPathSize = 1024;

bool choosefile(std::string& path, int32_t mode) {
  char buf[kPathSize];
  if (filedialog(buf, mode, 0, kPathSize) == 0) return false;
  path = buf;
  return true;
}

// Gives the elements their positions as IDs; the element loads and cross sections that
// name elements by ID follow.
void idsbyposition(StructureContainer& s) {
  NodeIdChanges map;
  map.unlisted = -1;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    int32_t* row = s.editrow(e);
    if (row[0] == e) continue;
    map.changes.emplace(row[0], e);
    map.largest = std::max(map.largest, row[0]);
    row[0] = e;
  }
  if (map.changes.empty()) return;
  remaploadelemids(map);
}

}  // namespace

namespace {
constexpr int32_t kOnlyQuadrilaterals = 66177;
}  // namespace

int32_t yuk(const char* /*line*/, int32_t /*show*/) {
  ensurecommand(yukcmd)->write();
  return 0;
}

int32_t yukin(const char* /*line*/, int32_t /*show*/) {
  ensurecommand(yukcmd)->read();
  return 0;
}

void CmdYuk::write() {
  StructureContainer* s = currentstruct;
  if (!s || !s->hasrows() || s->elemcount <= 0) return;
  const bool fe = currentstructtype == kFeStruct;
  const int32_t wanted = fe ? 30 : 40;
  int32_t others = 0;
  for (int32_t e = 1; e <= s->elemcount; ++e) others += s->row(e)[1] != wanted ? 1 : 0;
  if (fe && others > 0) {
    failmessage(63609);
    return;
  }
  // The surface script holds quadrilaterals only: the others are counted, the file is the
  // quadrilaterals' surfaces.
  if (!fe && others > 0) hint(kOnlyQuadrilaterals, others, s->elemcount);
  if (others == s->elemcount) return;
  std::string path;
  if (!choosefile(path, 1)) return;
  const FileResult result = fe ? writeyukmesh(path, *s) : writesurfacescript(path, *s);
  if (result != FileResult::ok) {
    reportfilefailure(path, result, lastfileerror);
    return;
  }
  if (fe) idsbyposition(*s);
}

void CmdYuk::read() {
  const bool fe = currentstructtype == kFeStruct;
  const int32_t type = fe ? 2 : 1;
  StructureContainer& s = structbytype(type);
  if (!savebeforereplacing(fe ? std::vector<int32_t>{2} : std::vector<int32_t>{1, 3}, std::string())) {
    msgid(63721);
    return;
  }
  if (s.elemcount > 0 && !confirmed(fe ? 63339 : 63332)) {
    msgid(63323);
    return;
  }
  std::string path;
  if (!choosefile(path, 0)) return;
  ReadMesh mesh;
  SettleReport settled;
  FileNumberFault refused;
  const FileResult result = readyukfile(path, !fe, mesh, settled, refused);
  switch (result) {
    case FileResult::ok: break;
    case FileResult::empty: reportfailure(65110, path); return;
    case FileResult::damaged: refusefilenumber(path, refused.line, refused.word, refused.why); return;
    case FileResult::notregular: reportfilefailure(path, result, 0); return;
    default: reportfailure(63239, path); return;
  }
  SettledMesh read = settlereadmesh(std::move(mesh), settled, {.type = type});
  saysettled(settled, path);
  if (read.elemcount() == 0) {
    refuseemptyread(path);
    return;
  }
  clearpostdata();
  const int32_t count = read.elemcount();
  storereadmesh(std::move(read), 8);
  titleimportedmodel(path, type);
  msgidf(63272, count);
  forgetplotpreparation();
  showstructureread(type);
}
