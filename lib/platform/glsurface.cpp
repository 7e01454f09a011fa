#include "platform/glsurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <QCloseEvent>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/application.h"
#include "platform/glwrap.h"

namespace platform {
namespace {

void seterror(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// Reads from the buffer that is being drawn (the back buffer of a double-buffered
// surface, the colour attachment of a framebuffer object), leaving GL state as it was.
bool readcurrentpixels(int surfacewidth, int surfaceheight, int x, int y, int width, int height,
                       std::vector<std::uint8_t>& rgba) {
  rgba.clear();
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > surfacewidth ||
      y + height > surfaceheight)
    return false;
  GLint drawbuffer = GL_BACK;
  GLint readbuffer = GL_BACK;
  glGetIntegerv(GL_DRAW_BUFFER, &drawbuffer);
  glGetIntegerv(GL_READ_BUFFER, &readbuffer);
  glReadBuffer(static_cast<GLenum>(drawbuffer));
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glPopClientAttrib();
  glReadBuffer(static_cast<GLenum>(readbuffer));
  return true;
}

bool hasglversion(std::string* error) {
  const GLubyte* version = glGetString(GL_VERSION);
  if (!version || !*version) {
    seterror(error, "the GL context gives no GL_VERSION");
    return false;
  }
  return true;
}

bool hasextension(const char* list, const char* name) {
  if (!list) return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    const bool startok = p == list || p[-1] == ' ';
    const bool endok = p[n] == ' ' || p[n] == '\0';
    if (startok && endok) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// The headless GL driver: the surfaceless display, the configuration and the context. It
// is most of the cost of a run's first picture (the driver's libraries are loaded and
// relocated, its threads started), and it needs nothing of the window system, so a run
// that will draw starts it on a second thread while the rest of the program starts.
struct DriverStart {
  bool done = false;  // the start was run (ok or not)
  bool ok = false;
  std::string error;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext context = EGL_NO_CONTEXT;
  bool usefbo = false;
};

DriverStart startdriver(HeadlessBuffer buffer) {
  DriverStart d;
  d.done = true;
  auto fail = [&d](const char* text) {
    d.error = text;
    return d;
  };
  const char* clientext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!hasextension(clientext, "EGL_MESA_platform_surfaceless"))
    return fail("EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)");
  auto getplatformdisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getplatformdisplay) return fail("EGL offers no eglGetPlatformDisplayEXT");
  d.display = getplatformdisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (d.display == EGL_NO_DISPLAY || !eglInitialize(d.display, &major, &minor)) {
    d.display = EGL_NO_DISPLAY;
    return fail("the EGL surfaceless display cannot be initialised");
  }
  if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind the desktop OpenGL API");

  const EGLint pbufferattribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                   EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                   EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                   EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8,
                                   EGL_NONE};
  EGLint count = 0;
  if (buffer == HeadlessBuffer::automatic &&
      eglChooseConfig(d.display, pbufferattribs, &d.config, 1, &count) && count > 0) {
    d.usefbo = false;
  } else {
    // Surface type 0: no window or pbuffer needed (the default asks for windows).
    const EGLint anyattribs[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                 EGL_NONE};
    if (!eglChooseConfig(d.display, anyattribs, &d.config, 1, &count) || count < 1)
      return fail("EGL offers no configuration for desktop OpenGL");
    d.usefbo = true;
  }

  const EGLint compat[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                           EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  d.context = eglCreateContext(d.display, d.config, EGL_NO_CONTEXT, compat);
  if (d.context == EGL_NO_CONTEXT) d.context = eglCreateContext(d.display, d.config, EGL_NO_CONTEXT, nullptr);
  if (d.context == EGL_NO_CONTEXT) return fail("EGL cannot create an OpenGL context");
  d.ok = true;
  return d;
}

// The start run ahead (prestartheadlessgl), until a surface takes it.
struct Prestart {
  std::thread thread;
  DriverStart result;
};
Prestart& prestart() {
  // Never destroyed: a surface that is a static of another file may take it at exit.
  static Prestart* p = new Prestart;
  return *p;
}

// What the second thread made (waiting for it to end), or a start not yet run.
DriverStart takeprestart() {
  Prestart& p = prestart();
  if (p.thread.joinable()) p.thread.join();
  DriverStart d = p.result;
  p.result = DriverStart{};
  return d;
}

// ---------------------------------------------------------------------------------------
// Headless: EGL on Mesa's surfaceless platform. A pbuffer is the drawing buffer when the
// driver offers one with depth and stencil; otherwise the context is made current without
// a surface and draws into a framebuffer object of its own.
class EglSurface final : public GraphicsSurface {
 public:
  ~EglSurface() override {
    if (waiting_) glwrap::droppending();
    if (display_ == EGL_NO_DISPLAY) return;
    if (eglGetCurrentContext() == context_)
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // The display is shared by every surface of the process, so it is not terminated.
  }

  bool init(const std::string& title, int width, int height, HeadlessBuffer buffer,
            std::string* error) {
    settle(title, width, height);
    return makecontext(buffer, error);
  }

  // The surface without its context: it is made at the first GL call.
  void initlater(const std::string& title, int width, int height) {
    settle(title, width, height);
    waiting_ = true;
    glwrap::setpending([this] {
      waiting_ = false;
      std::string error;
      if (!makecontext(HeadlessBuffer::automatic, &error) && oncontextfailed) oncontextfailed(error);
    });
  }

  void settle(const std::string& title, int width, int height) {
    title_ = title;
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    rect_ = {0, 0, width_, height_};
  }

  bool makecontext(HeadlessBuffer buffer, std::string* error) {
    DriverStart start = buffer == HeadlessBuffer::automatic ? takeprestart() : DriverStart{};
    if (!start.done) start = startdriver(buffer);
    if (!start.ok) {
      seterror(error, start.error);
      return false;
    }
    display_ = start.display;
    config_ = start.config;
    context_ = start.context;
    usefbo_ = start.usefbo;
    // The API is bound per thread: the driver may have been started on another one.
    if (!eglBindAPI(EGL_OPENGL_API)) {
      seterror(error, "EGL cannot bind the desktop OpenGL API");
      return false;
    }

    if (!usefbo_) {
      if (!createpbuffer()) {
        seterror(error, "EGL cannot create the pbuffer surface");
        return false;
      }
      if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
        seterror(error, "EGL cannot make the context current");
        return false;
      }
    } else {
      if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        seterror(error, "EGL cannot make the context current without a surface");
        return false;
      }
      if (!createframebuffer(error)) return false;
    }
    if (!hasglversion(error)) return false;
    glViewport(0, 0, width_, height_);
    return true;
  }

  // Before the context is made there is nothing to make current: the first GL call makes
  // it, current.
  void makecurrent() override {
    if (waiting_ || eglGetCurrentContext() == context_) return;
    eglMakeCurrent(display_, surface_, surface_, context_);
    if (usefbo_) bindframebuffer_(GL_FRAMEBUFFER, fbo_);
  }

  void swap() override {
    // Without a context no GL call has been made: there is nothing to finish.
    if (waiting_) return;
    makecurrent();
    glFlush();
  }

  int width() const override { return width_; }
  int height() const override { return height_; }

  void resize(int width, int height) override {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    glwrap::ensurecontext();
    const int oldwidth = width_, oldheight = height_;
    width_ = width;
    height_ = height;
    if (usefbo_) {
      makecurrent();
      allocaterenderbuffers();
    } else {
      // Display lists belong to the context, so they survive the new pbuffer.
      eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroySurface(display_, surface_);
      surface_ = EGL_NO_SURFACE;
      if (!createpbuffer()) {
        // A size the driver refuses keeps the old buffer rather than none at all.
        width_ = oldwidth;
        height_ = oldheight;
        createpbuffer();
      }
      eglMakeCurrent(display_, surface_, surface_, context_);
    }
    rect_.width = width_;
    rect_.height = height_;
    if (onresize) onresize(width_, height_);
  }

  bool readpixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override {
    glwrap::ensurecontext();
    makecurrent();
    return readcurrentpixels(width_, height_, x, y, width, height, rgba);
  }

  void show() override { visible_ = true; }
  void hide() override { visible_ = false; }
  bool isvisible() const override { return visible_; }
  void activate() override { visible_ = true; }
  void settitle(const std::string& title) override { title_ = title; }
  std::string title() const override { return title_; }
  SurfaceRect windowrect() const override { return rect_; }
  void setwindowrect(const SurfaceRect& rect) override {
    rect_.x = rect.x;
    rect_.y = rect.y;
    resize(rect.width, rect.height);
  }
  void requestpaint() override {
    makecurrent();
    if (onpaint) onpaint();
  }
  bool isheadless() const override { return true; }

 private:
  bool createpbuffer() {
    const EGLint attribs[] = {EGL_WIDTH, width_, EGL_HEIGHT, height_, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, attribs);
    return surface_ != EGL_NO_SURFACE;
  }

  bool createframebuffer(std::string* error) {
    genframebuffers_ = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(
        eglGetProcAddress("glGenFramebuffers"));
    bindframebuffer_ = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(
        eglGetProcAddress("glBindFramebuffer"));
    genrenderbuffers_ = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(
        eglGetProcAddress("glGenRenderbuffers"));
    bindrenderbuffer_ = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(
        eglGetProcAddress("glBindRenderbuffer"));
    renderbufferstorage_ = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(
        eglGetProcAddress("glRenderbufferStorage"));
    framebufferrenderbuffer_ = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(
        eglGetProcAddress("glFramebufferRenderbuffer"));
    checkframebuffer_ = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(
        eglGetProcAddress("glCheckFramebufferStatus"));
    if (!genframebuffers_ || !bindframebuffer_ || !genrenderbuffers_ || !bindrenderbuffer_ ||
        !renderbufferstorage_ || !framebufferrenderbuffer_ || !checkframebuffer_) {
      seterror(error, "the GL context offers no framebuffer objects");
      return false;
    }
    genframebuffers_(1, &fbo_);
    genrenderbuffers_(1, &colour_);
    genrenderbuffers_(1, &depthstencil_);
    bindframebuffer_(GL_FRAMEBUFFER, fbo_);
    allocaterenderbuffers();
    framebufferrenderbuffer_(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    framebufferrenderbuffer_(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthstencil_);
    framebufferrenderbuffer_(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthstencil_);
    if (checkframebuffer_(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      seterror(error, "the off-screen framebuffer is incomplete");
      return false;
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return true;
  }

  void allocaterenderbuffers() {
    bindrenderbuffer_(GL_RENDERBUFFER, colour_);
    renderbufferstorage_(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    bindrenderbuffer_(GL_RENDERBUFFER, depthstencil_);
    renderbufferstorage_(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    bindrenderbuffer_(GL_RENDERBUFFER, 0);
  }

  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLConfig config_ = nullptr;
  EGLContext context_ = EGL_NO_CONTEXT;
  EGLSurface surface_ = EGL_NO_SURFACE;
  bool usefbo_ = false;
  bool waiting_ = false;  // the context is made at the first GL call
  GLuint fbo_ = 0, colour_ = 0, depthstencil_ = 0;
  PFNGLGENFRAMEBUFFERSPROC genframebuffers_ = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindframebuffer_ = nullptr;
  PFNGLGENRENDERBUFFERSPROC genrenderbuffers_ = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindrenderbuffer_ = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferstorage_ = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferrenderbuffer_ = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC checkframebuffer_ = nullptr;
  int width_ = 1, height_ = 1;
  bool visible_ = false;
  std::string title_;
  SurfaceRect rect_;
};

// ---------------------------------------------------------------------------------------
// Interactive: a top-level window with its own context, made current once.
int modifierbits(Qt::KeyboardModifiers m) {
  int bits = nomodifier;
  if (m & Qt::ShiftModifier) bits |= shiftmodifier;
  if (m & Qt::ControlModifier) bits |= controlmodifier;
  if (m & Qt::AltModifier) bits |= altmodifier;
  return bits;
}

int buttonbits(Qt::MouseButtons b) {
  int bits = nobutton;
  if (b & Qt::LeftButton) bits |= leftbutton;
  if (b & Qt::RightButton) bits |= rightbutton;
  if (b & Qt::MiddleButton) bits |= middlebutton;
  return bits;
}

class WindowSurface;

class GlWindow final : public QWindow {
 public:
  explicit GlWindow(WindowSurface* owner) : owner_(owner) {}

 protected:
  bool event(QEvent* e) override;
  void exposeEvent(QExposeEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  SurfaceMouse mouse(const QMouseEvent* e, int button) const {
    const qreal ratio = devicePixelRatio();
    SurfaceMouse m;
    m.button = button;
    m.x = static_cast<int>(e->position().x() * ratio);
    m.y = static_cast<int>(e->position().y() * ratio);
    m.modifiers = modifierbits(e->modifiers());
    return m;
  }
  static SurfaceKey key(const QKeyEvent* e) {
    SurfaceKey k;
    k.key = e->key();
    const QString text = e->text();
    k.character = text.isEmpty() ? 0 : text.at(0).unicode();
    k.modifiers = modifierbits(e->modifiers());
    return k;
  }

  WindowSurface* owner_;
};

class WindowSurface final : public GraphicsSurface {
 public:
  ~WindowSurface() override {
    if (context_) context_->doneCurrent();
    context_.reset();
    window_.reset();
  }

  bool init(const std::string& title, int x, int y, int width, int height, std::string* error) {
    window_ = std::make_unique<GlWindow>(this);
    window_->setSurfaceType(QSurface::OpenGLSurface);
    window_->setFormat(QSurfaceFormat::defaultFormat());
    window_->setTitle(QString::fromStdString(title));
    window_->setFlags(Qt::Window);
    // Placed by its frame: a place given to the drawing area would put the window
    // manager's title bar above it, above the top of the screen for a window at the top,
    // and a place remembered from windowrect (the frame's) would move down by the title
    // bar's height on every run.
    // (Sized first: a resize takes the place as the drawing area's again.)
    window_->resize(std::max(width, 1), std::max(height, 1));
    window_->setFramePosition(QPoint(x, y));
    window_->create();
    if (!window_->handle()) {
      seterror(error, "the graphics window cannot be created");
      return false;
    }
    context_ = std::make_unique<QOpenGLContext>();
    context_->setFormat(window_->requestedFormat());
    if (!context_->create()) {
      seterror(error, "the GL context of the graphics window cannot be created");
      return false;
    }
    if (!context_->makeCurrent(window_.get())) {
      seterror(error, "the GL context of the graphics window cannot be made current");
      return false;
    }
    return hasglversion(error);
  }

  void makecurrent() override {
    if (QOpenGLContext::currentContext() != context_.get() ||
        context_->surface() != window_.get())
      context_->makeCurrent(window_.get());
  }

  void swap() override {
    makecurrent();
    // Swapping a window that is not on screen is undefined; the picture is redrawn when
    // the window is exposed again.
    if (window_->isExposed())
      context_->swapBuffers(window_.get());
    else
      glFlush();
  }

  int width() const override {
    return static_cast<int>(window_->width() * window_->devicePixelRatio());
  }
  int height() const override {
    return static_cast<int>(window_->height() * window_->devicePixelRatio());
  }
  void resize(int width, int height) override {
    const qreal ratio = window_->devicePixelRatio();
    window_->resize(std::max(1, static_cast<int>(width / ratio)),
                    std::max(1, static_cast<int>(height / ratio)));
  }
  bool readpixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override {
    makecurrent();
    return readcurrentpixels(this->width(), this->height(), x, y, width, height, rgba);
  }
  void show() override { window_->show(); }
  void hide() override { window_->hide(); }
  bool isvisible() const override { return window_->isVisible(); }
  void activate() override {
    if (!window_->isVisible()) window_->show();
    if (window_->isActive()) return;
    window_->raise();
    window_->requestActivate();
  }
  void settitle(const std::string& title) override {
    window_->setTitle(QString::fromStdString(title));
  }
  std::string title() const override { return window_->title().toStdString(); }
  // The position is that of the frame (what the window slots remember), the size that
  // of the drawing area.
  SurfaceRect windowrect() const override {
    const QPoint p = window_->framePosition();
    return {p.x(), p.y(), window_->width(), window_->height()};
  }
  void setwindowrect(const SurfaceRect& rect) override {
    // Sized first: a resize after the move would place the drawing area where the frame
    // was asked to stand.
    window_->resize(std::max(rect.width, 1), std::max(rect.height, 1));
    window_->setFramePosition(QPoint(rect.x, rect.y));
  }
  void requestpaint() override { window_->requestUpdate(); }
  bool isheadless() const override { return false; }

  void paint() {
    makecurrent();
    if (onpaint) onpaint();
  }

 private:
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<QOpenGLContext> context_;
};

bool GlWindow::event(QEvent* e) {
  if (e->type() == QEvent::UpdateRequest) {
    if (isExposed()) owner_->paint();
    return true;
  }
  return QWindow::event(e);
}

void GlWindow::exposeEvent(QExposeEvent*) {
  if (isExposed()) owner_->paint();
}

void GlWindow::resizeEvent(QResizeEvent*) {
  owner_->makecurrent();
  if (owner_->onresize) owner_->onresize(owner_->width(), owner_->height());
}

void GlWindow::mousePressEvent(QMouseEvent* e) {
  if (owner_->onmousepress) owner_->onmousepress(mouse(e, buttonbits(e->button())));
}

void GlWindow::mouseReleaseEvent(QMouseEvent* e) {
  if (owner_->onmouserelease) owner_->onmouserelease(mouse(e, buttonbits(e->button())));
}

void GlWindow::mouseMoveEvent(QMouseEvent* e) {
  if (owner_->onmousemove) owner_->onmousemove(mouse(e, buttonbits(e->buttons())));
}

void GlWindow::wheelEvent(QWheelEvent* e) {
  if (!owner_->onmousewheel) return;
  const qreal ratio = devicePixelRatio();
  SurfaceMouse m;
  m.button = buttonbits(e->buttons());
  m.x = static_cast<int>(e->position().x() * ratio);
  m.y = static_cast<int>(e->position().y() * ratio);
  m.modifiers = modifierbits(e->modifiers());
  m.delta = e->angleDelta().y();
  owner_->onmousewheel(m);
}

void GlWindow::keyPressEvent(QKeyEvent* e) {
  if (owner_->onkeypress) owner_->onkeypress(key(e));
}

void GlWindow::keyReleaseEvent(QKeyEvent* e) {
  if (owner_->onkeyrelease) owner_->onkeyrelease(key(e));
}

// The graphics window is never destroyed during the run: a close request only hides it,
// and the next redraw shows it again.
void GlWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  hide();
  if (owner_->onclose) owner_->onclose();
}

}  // namespace

std::unique_ptr<GraphicsSurface> createheadlesssurface(const std::string& title, int width,
                                                       int height, std::string* error,
                                                       HeadlessBuffer buffer) {
  auto surface = std::make_unique<EglSurface>();
  if (!surface->init(title, width, height, buffer, error)) return nullptr;
  return surface;
}

std::unique_ptr<GraphicsSurface> createwindowsurface(const std::string& title, int x, int y,
                                                     int width, int height, std::string* error) {
  auto surface = std::make_unique<WindowSurface>();
  if (!surface->init(title, x, y, width, height, error)) return nullptr;
  return surface;
}

std::unique_ptr<GraphicsSurface> creategraphicssurface(const std::string& title, int x, int y,
                                                       int width, int height, std::string* error) {
  if (headless()) {
    if (glwrap::starting()) {
      auto surface = std::make_unique<EglSurface>();
      surface->initlater(title, width, height);
      return surface;
    }
    return createheadlesssurface(title, width, height, error);
  }
  return createwindowsurface(title, x, y, width, height, error);
}

void prestartheadlessgl() {
  Prestart& p = prestart();
  if (!headless() || p.thread.joinable() || p.result.done) return;
  p.thread = std::thread([&p] { p.result = startdriver(HeadlessBuffer::automatic); });
}

void finishheadlessglprestart() {
  DriverStart d = takeprestart();
  if (d.context != EGL_NO_CONTEXT) eglDestroyContext(d.display, d.context);
}

}  // namespace platform
