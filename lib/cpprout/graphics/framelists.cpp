#include "cpprout/graphics/framelists.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/view.h"
#include "platform/glsurface.h"

int32_t framelistid(int32_t frame) {
  return frame >= 0 && frame < kMaxFrameLists ? kFrameListBase + frame : 0;
}

bool bindframelist(const char* name, int32_t frame) {
  const int32_t id = framelistid(frame);
  if (id == 0 || name == nullptr || name[0] == '\0') return false;
  (void)listid(name);
  const int32_t slot = findnameslot(name, 0);
  if (slot < 0) return false;
  DisplayListEntry& e = glnames[slot];
  // The list the name had is of no further use: the frame's list takes its place.
  if (e.id > 0 && e.id != id && glsurface != nullptr) glDeleteLists(static_cast<GLuint>(e.id), 1);
  if (e.id != id) dropkept(e.id);
  e.id = id;
  e.state = 0;
  return true;
}

void releaseframename(const char* name) {
  const int32_t slot = findnameslot(name, 0);
  if (slot < 0) return;
  glnames[slot].name[0] = '\0';
  glnames[slot].id = 0;
  glnames[slot].state = 0;
  compactlists();
}

void showframelist(int32_t list) {
  if (postscriptmode || glsurface == nullptr || list <= 0) return;
  glsurface->makecurrent();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  callshownlists();
  calllist(list);
  callfixedlist(kAxesList);
  glFlush();
  glsurface->swap();
}

void deleteframelists(int32_t count) {
  if (count <= 0) return;
  dropkeptrange(kFrameListBase, std::min(count, kMaxFrameLists));
  if (glsurface == nullptr) return;
  glsurface->makecurrent();
  glDeleteLists(static_cast<GLuint>(kFrameListBase), static_cast<GLsizei>(std::min(count, kMaxFrameLists)));
}
