#include "cpprout/post/poststore.h"

#include "cpprout/model/state.h"

// No animation frames, result store or array view exist before the postprocessing
// subsystem is built, so releasing them has nothing to do.
void freeanimation() {}
void clearpostdata() {}
void cancelarrayviewifopen() {}

namespace {

void releaseshading(StructureContainer& s) {
  s.facenormals.clear();
  s.nodenormals.clear();
  s.facecornerentry.clear();
  s.cornernormals.clear();
  s.normalangle = 0;
}

// Returns true when the container had outer faces (and they were released).
bool releasefaces(StructureContainer& s) {
  if (s.facecount <= 0) return false;
  s.facekeyselect.clear();
  s.elemfirstface.clear();
  s.elemfacecount.clear();
  s.faceelem.clear();
  s.facepointnums.clear();
  s.faceedgecodes.clear();
  s.facekeycount = 0;
  s.facecount = 0;
  s.facecapacity = 0;
  s.facepoints = 0;
  return true;
}

}  // namespace

void freesurfacedata() {
  for (int32_t type : {2, 1}) {
    StructureContainer& s = structbytype(type);
    if (s.elemcount > 0) releaseshading(s);
  }
  for (int32_t type : {2, 1}) {
    StructureContainer& s = structbytype(type);
    // The approximation points of the faces were stored behind the nodes: give that room
    // back once the faces are gone.
    if (releasefaces(s) && s.nodecapacity > s.nodecount + 800) compactstruct(type);
  }
  if (auxstruct.elemcount > 0) freestruct(6);
}
