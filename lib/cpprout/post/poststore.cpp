#include "cpprout/post/poststore.h"

#include "cpprout/model/state.h"
#include "cpprout/post/state.h"

namespace {

constexpr PostKind kPostKinds[] = {
    {0, 0, 0, 1},  {1, 0, 1, 3},  {2, 1, 0, 1},  {3, 1, 0, 0},  {4, 1, 0, 0},
    {5, 1, 1, 3},  {7, 1, 1, 3},  {8, 0, 0, 0},  {9, 1, 0, 0},  {11, 0, 1, 0},
    {12, 1, 1, 0}, {14, 1, 1, 0}, {20, 1, 0, 0}, {21, 1, 1, 0}, {22, 1, 1, 0},
    {30, 1, 0, 1}, {31, 1, 0, 2}, {32, 1, 0, 0}, {33, 1, 0, 0}};

}  // namespace

const PostKind* postkind(int32_t kind) {
  for (const PostKind& k : kPostKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

// No animation frames or array view exist yet, so releasing them has nothing to do.
void freeanimation() {}
void cancelarrayviewifopen() {}

void clearpostdata() {
  poststore = PostStore();
  freescalarfields();
  casefactors.clear();
  casefactorcount = 0;
  scalarselection.clear();
  scalarselectioncount = 0;
}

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
