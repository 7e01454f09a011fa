/*
 * Holds back GL calls made before a headless context exists and hands them over once it does. Each
 * wrapped call tests `ready`; while that is false, a call that only sets state goes through keep()
 * into a list, and any other runs ensurecontext(), which makes the pending context and replays the
 * list before the call itself goes on. beginglstartup() and setpending() open the wait;
 * ensurecontext() and droppending() end it, the first by replaying the kept calls, the second by
 * discarding them. The flags and the list are plain unlocked data, so callers are expected on one
 * thread.
 */
#include "platform/glwrap.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/glsurface.h"

namespace platform {
namespace glwrap {

// Starts true so that a run which never enters the wait pays one test per GL call and nothing
// else.
bool ready = true;

namespace {
// Between beginglstartup and endglstartup: a headless surface made now waits for its
// context.
bool startingup = false;
// Kept calls are replayed at once past this count: a run that draws much without ever
// reading back would otherwise keep its whole picture.
constexpr std::size_t kKeepLimit = 65536;

// Never destroyed: the graphics window, a static of another file, may drop its pending
// context at the exit of the process, after this file's statics would be gone.
struct Waiting {
  // Empty when no surface waits for its context; keep(), endglstartup() and
  // headlesscontextpending() all test just that.
  std::function<void()> pending;
  // In call order, each with its own copies of the arguments. Grows only through keep(), so never
  // beyond kKeepLimit entries.
  std::vector<std::function<void()>> kept;
};
// Built at the first use, so it is also there for a caller that runs during static initialisation,
// whatever the order of the files.
Waiting& waiting() {
  static Waiting* w = new Waiting;
  return *w;
}

// The kept functions call __real_<name> directly, so a replay does not pass through the wrappers'
// test again.
void replaykept() {
  std::vector<std::function<void()>> calls;
  // Taken out before the first call runs: the shared list is then already empty, nothing can be
  // replayed twice, and the memory is released on return.
  calls.swap(waiting().kept);
  for (const auto& call : calls) call();
}
}  // namespace

// Turns false before endglstartup when a call needs the context earlier, because ensurecontext()
// ends the start-up too.
bool starting() { return startingup; }

// False tells the wrapper to run ensurecontext() and then make the call itself, so the order holds
// at the limit as well: with 65536 calls kept, the next one is refused, the context is made, the
// 65536 are replayed and the refused call follows them.
bool keep(std::function<void()> call) {
  // Either reason to wait is enough: during start-up calls are kept even before a surface exists,
  // and after it only while one is pending.
  if (ready || (!startingup && !waiting().pending) || waiting().kept.size() >= kKeepLimit) return false;
  waiting().kept.push_back(std::move(call));
  return true;
}

// Example: glClearColor and glClear are kept, then glReadPixels arrives. The context is made, both
// calls are replayed in order, and only then does the read run, so it sees the cleared buffer.
void ensurecontext() {
  if (ready) return;
  // Set first: making the context and replaying the kept calls go through the wrappers.
  ready = true;
  // The start-up is over from here on: a later endglstartup() finds nothing to do, and starting()
  // no longer tells a new surface to wait.
  startingup = false;
  std::function<void()> create;
  // Moved to a local first, so that the function stays alive while it runs even if it changes the
  // pending one, and cannot run a second time.
  create.swap(waiting().pending);
  // Empty when a query comes during start-up before any surface was made; the kept calls are then
  // replayed all the same.
  if (create) create();
  // Must follow create(), since the calls need a current context. create() returns no result, so
  // the replay runs whether or not it succeeded.
  replaykept();
}

// Calls kept since beginglstartup() stay in the list and are replayed after `create`. A second
// call replaces the earlier function, which then never runs.
void setpending(std::function<void()> create) {
  waiting().pending = std::move(create);
  ready = false;
}

// Returns everything to the idle state, the start-up included, so later GL calls go straight to
// the driver and endglstartup() does nothing.
void droppending() {
  waiting().pending = nullptr;
  waiting().kept.clear();
  startingup = false;
  ready = true;
}

}  // namespace glwrap

namespace {
// Read only by beginglstartup(), so a change does not touch a wait that has already begun.
bool waitallowed = true;
}  // namespace

void setheadlesscontextwait(bool on) { waitallowed = on; }

// A wait already open is left as it is: `ready` is false then, and the call returns.
void beginglstartup() {
  if (!waitallowed || !headless() || !glwrap::ready) return;
  glwrap::startingup = true;
  glwrap::ready = false;
}

// With a surface pending, only the start-up flag falls; `ready` stays false and calls go on being
// kept until one needs the context.
void endglstartup() {
  if (!glwrap::startingup) return;
  glwrap::startingup = false;
  // Without a pending surface nothing waits for the first GL call: what was kept goes
  // out now, as it would have without the keeping.
  if (!glwrap::waiting().pending) glwrap::ensurecontext();
}

// Already false while the context is being made, since ensurecontext() takes the function out
// before running it.
bool headlesscontextpending() { return static_cast<bool>(glwrap::waiting().pending); }

}  // namespace platform

using platform::glwrap::ready;
using platform::glwrap::ensurecontext;

// The wrappers. One line per function, read by lib/platform/CMakeLists.txt for the link
// options: keep each on one line, without semicolons. GLWRAP_STATE marks calls that only
// set state (no pointer argument, no result: kept while the context waits); GLWRAP every
// other.
#define GLWRAP(ret, name, params, args)                    \
  extern "C" ret __real_##name params;                     \
  extern "C" ret __wrap_##name params {                    \
    if (!ready) [[unlikely]] ensurecontext();              \
    return __real_##name args;                             \
  }
// The lambda copies the arguments, which is why only plain values qualify: memory behind a pointer
// could have changed or gone by the replay. glDrawArrays takes no pointer but still uses GLWRAP,
// as it reads the client arrays at the time of the call. The bare return limits this macro to void
// functions.
#define GLWRAP_STATE(ret, name, params, args)                              \
  extern "C" ret __real_##name params;                                     \
  extern "C" ret __wrap_##name params {                                    \
    if (!ready) [[unlikely]] {                                             \
      if (platform::glwrap::keep([=] { __real_##name args; })) return;    \
      ensurecontext();                                                     \
    }                                                                      \
    __real_##name args;                                                    \
  }

// clang-format off
GLWRAP_STATE(void, glAlphaFunc, (GLenum a0, GLclampf a1), (a0, a1))
GLWRAP_STATE(void, glBegin, (GLenum a0), (a0))
GLWRAP_STATE(void, glBindTexture, (GLenum a0, GLuint a1), (a0, a1))
GLWRAP(void, glBitmap, (GLsizei a0, GLsizei a1, GLfloat a2, GLfloat a3, GLfloat a4, GLfloat a5, const GLubyte *a6), (a0, a1, a2, a3, a4, a5, a6))
GLWRAP_STATE(void, glCallList, (GLuint a0), (a0))
GLWRAP(void, glCallLists, (GLsizei a0, GLenum a1, const GLvoid *a2), (a0, a1, a2))
GLWRAP_STATE(void, glClear, (GLbitfield a0), (a0))
GLWRAP_STATE(void, glClearColor, (GLclampf a0, GLclampf a1, GLclampf a2, GLclampf a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, glClearDepth, (GLclampd a0), (a0))
GLWRAP_STATE(void, glClearStencil, (GLint a0), (a0))
GLWRAP_STATE(void, glColor3f, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))
GLWRAP_STATE(void, glColor3ub, (GLubyte a0, GLubyte a1, GLubyte a2), (a0, a1, a2))
GLWRAP_STATE(void, glColorMask, (GLboolean a0, GLboolean a1, GLboolean a2, GLboolean a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, glColorMaterial, (GLenum a0, GLenum a1), (a0, a1))
GLWRAP(void, glColorPointer, (GLint a0, GLenum a1, GLsizei a2, const GLvoid *a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, glCullFace, (GLenum a0), (a0))
GLWRAP_STATE(void, glDeleteLists, (GLuint a0, GLsizei a1), (a0, a1))
GLWRAP(void, glDeleteTextures, (GLsizei a0, const GLuint *a1), (a0, a1))
GLWRAP_STATE(void, glDepthFunc, (GLenum a0), (a0))
GLWRAP_STATE(void, glDisable, (GLenum a0), (a0))
GLWRAP_STATE(void, glDisableClientState, (GLenum a0), (a0))
GLWRAP(void, glDrawArrays, (GLenum a0, GLint a1, GLsizei a2), (a0, a1, a2))
GLWRAP_STATE(void, glDrawBuffer, (GLenum a0), (a0))
GLWRAP(void, glDrawElements, (GLenum a0, GLsizei a1, GLenum a2, const GLvoid *a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, glEnable, (GLenum a0), (a0))
GLWRAP_STATE(void, glEnableClientState, (GLenum a0), (a0))
GLWRAP_STATE(void, glEnd, (), ())
GLWRAP_STATE(void, glEndList, (), ())
GLWRAP(void, glFeedbackBuffer, (GLsizei a0, GLenum a1, GLfloat *a2), (a0, a1, a2))
GLWRAP_STATE(void, glFinish, (), ())
GLWRAP_STATE(void, glFlush, (), ())
GLWRAP(GLuint, glGenLists, (GLsizei a0), (a0))
GLWRAP(void, glGenTextures, (GLsizei a0, GLuint *a1), (a0, a1))
GLWRAP(void, glGetDoublev, (GLenum a0, GLdouble *a1), (a0, a1))
GLWRAP(GLenum, glGetError, (), ())
GLWRAP(void, glGetFloatv, (GLenum a0, GLfloat *a1), (a0, a1))
GLWRAP(void, glGetIntegerv, (GLenum a0, GLint *a1), (a0, a1))
GLWRAP(const GLubyte *, glGetString, (GLenum a0), (a0))
GLWRAP_STATE(void, glInitNames, (), ())
GLWRAP(GLboolean, glIsEnabled, (GLenum a0), (a0))
GLWRAP(GLboolean, glIsList, (GLuint a0), (a0))
GLWRAP(void, glLightModelfv, (GLenum a0, const GLfloat *a1), (a0, a1))
GLWRAP_STATE(void, glLightModeli, (GLenum a0, GLint a1), (a0, a1))
GLWRAP(void, glLightfv, (GLenum a0, GLenum a1, const GLfloat *a2), (a0, a1, a2))
GLWRAP_STATE(void, glLineStipple, (GLint a0, GLushort a1), (a0, a1))
GLWRAP_STATE(void, glLineWidth, (GLfloat a0), (a0))
GLWRAP_STATE(void, glListBase, (GLuint a0), (a0))
GLWRAP_STATE(void, glLoadIdentity, (), ())
GLWRAP_STATE(void, glLoadName, (GLuint a0), (a0))
GLWRAP(void, glMaterialfv, (GLenum a0, GLenum a1, const GLfloat *a2), (a0, a1, a2))
GLWRAP_STATE(void, glMatrixMode, (GLenum a0), (a0))
GLWRAP_STATE(void, glNewList, (GLuint a0, GLenum a1), (a0, a1))
GLWRAP_STATE(void, glNormal3f, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))
GLWRAP(void, glNormal3fv, (const GLfloat *a0), (a0))
GLWRAP(void, glNormalPointer, (GLenum a0, GLsizei a1, const GLvoid *a2), (a0, a1, a2))
GLWRAP_STATE(void, glOrtho, (GLdouble a0, GLdouble a1, GLdouble a2, GLdouble a3, GLdouble a4, GLdouble a5), (a0, a1, a2, a3, a4, a5))
GLWRAP_STATE(void, glPassThrough, (GLfloat a0), (a0))
GLWRAP_STATE(void, glPixelStorei, (GLenum a0, GLint a1), (a0, a1))
GLWRAP_STATE(void, glPointSize, (GLfloat a0), (a0))
GLWRAP_STATE(void, glPolygonMode, (GLenum a0, GLenum a1), (a0, a1))
GLWRAP_STATE(void, glPolygonOffset, (GLfloat a0, GLfloat a1), (a0, a1))
GLWRAP(void, glPolygonStipple, (const GLubyte *a0), (a0))
GLWRAP_STATE(void, glPopAttrib, (), ())
GLWRAP_STATE(void, glPopClientAttrib, (), ())
GLWRAP_STATE(void, glPopMatrix, (), ())
GLWRAP_STATE(void, glPushAttrib, (GLbitfield a0), (a0))
GLWRAP_STATE(void, glPushClientAttrib, (GLbitfield a0), (a0))
GLWRAP_STATE(void, glPushMatrix, (), ())
GLWRAP_STATE(void, glPushName, (GLuint a0), (a0))
GLWRAP_STATE(void, glRasterPos2f, (GLfloat a0, GLfloat a1), (a0, a1))
GLWRAP_STATE(void, glRasterPos2i, (GLint a0, GLint a1), (a0, a1))
GLWRAP_STATE(void, glRasterPos3f, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))
GLWRAP(void, glRasterPos3fv, (const GLfloat *a0), (a0))
GLWRAP_STATE(void, glRasterPos4d, (GLdouble a0, GLdouble a1, GLdouble a2, GLdouble a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, glReadBuffer, (GLenum a0), (a0))
GLWRAP(void, glReadPixels, (GLint a0, GLint a1, GLsizei a2, GLsizei a3, GLenum a4, GLenum a5, GLvoid *a6), (a0, a1, a2, a3, a4, a5, a6))
GLWRAP_STATE(void, glRectf, (GLfloat a0, GLfloat a1, GLfloat a2, GLfloat a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, glRecti, (GLint a0, GLint a1, GLint a2, GLint a3), (a0, a1, a2, a3))
GLWRAP(GLint, glRenderMode, (GLenum a0), (a0))
GLWRAP_STATE(void, glRotatef, (GLfloat a0, GLfloat a1, GLfloat a2, GLfloat a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, glScalef, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))
GLWRAP(void, glSelectBuffer, (GLsizei a0, GLuint *a1), (a0, a1))
GLWRAP_STATE(void, glShadeModel, (GLenum a0), (a0))
GLWRAP_STATE(void, glStencilFunc, (GLenum a0, GLint a1, GLuint a2), (a0, a1, a2))
GLWRAP_STATE(void, glStencilOp, (GLenum a0, GLenum a1, GLenum a2), (a0, a1, a2))
GLWRAP(void, glTexCoordPointer, (GLint a0, GLenum a1, GLsizei a2, const GLvoid *a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, glTexEnvi, (GLenum a0, GLenum a1, GLint a2), (a0, a1, a2))
GLWRAP(void, glTexImage1D, (GLenum a0, GLint a1, GLint a2, GLsizei a3, GLint a4, GLenum a5, GLenum a6, const GLvoid *a7), (a0, a1, a2, a3, a4, a5, a6, a7))
GLWRAP_STATE(void, glTexParameteri, (GLenum a0, GLenum a1, GLint a2), (a0, a1, a2))
GLWRAP_STATE(void, glTranslatef, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))
GLWRAP_STATE(void, glVertex2f, (GLfloat a0, GLfloat a1), (a0, a1))
GLWRAP_STATE(void, glVertex3f, (GLfloat a0, GLfloat a1, GLfloat a2), (a0, a1, a2))
GLWRAP(void, glVertex3fv, (const GLfloat *a0), (a0))
GLWRAP_STATE(void, glVertex4d, (GLdouble a0, GLdouble a1, GLdouble a2, GLdouble a3), (a0, a1, a2, a3))
GLWRAP(void, glVertexPointer, (GLint a0, GLenum a1, GLsizei a2, const GLvoid *a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, glViewport, (GLint a0, GLint a1, GLsizei a2, GLsizei a3), (a0, a1, a2, a3))
GLWRAP_STATE(void, gluLookAt, (GLdouble a0, GLdouble a1, GLdouble a2, GLdouble a3, GLdouble a4, GLdouble a5, GLdouble a6, GLdouble a7, GLdouble a8), (a0, a1, a2, a3, a4, a5, a6, a7, a8))
GLWRAP_STATE(void, gluPerspective, (GLdouble a0, GLdouble a1, GLdouble a2, GLdouble a3), (a0, a1, a2, a3))
GLWRAP(void, gluPickMatrix, (GLdouble a0, GLdouble a1, GLdouble a2, GLdouble a3, GLint *a4), (a0, a1, a2, a3, a4))
GLWRAP(GLint, gluProject, (GLdouble a0, GLdouble a1, GLdouble a2, const GLdouble *a3, const GLdouble *a4, const GLint *a5, GLdouble*a6, GLdouble*a7, GLdouble*a8), (a0, a1, a2, a3, a4, a5, a6, a7, a8))
// clang-format on
