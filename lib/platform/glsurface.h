// The graphics surface: one OpenGL context that is made current once and stays current
// for the whole run, so any drawing routine may issue GL calls without selecting it.
// Interactively it is a top-level window; headless (offscreen platform, tests) it is an
// EGL surfaceless context drawing into an off-screen buffer. Both offer the same
// interface. No Qt or GL types appear here.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Mouse buttons and keyboard modifiers as the callbacks report them (bit flags).
enum MouseButton : int { nobutton = 0, leftbutton = 1, rightbutton = 2, middlebutton = 4 };
enum KeyModifier : int { nomodifier = 0, shiftmodifier = 1, controlmodifier = 2, altmodifier = 4 };

// A mouse event in window pixels, origin at the top left of the drawing area.
// `button` is the button that changed (press/release) or the buttons held (move);
// `delta` is the wheel turn in eighths of a degree (120 per notch), else 0.
struct SurfaceMouse {
  int button = nobutton;
  int x = 0;
  int y = 0;
  int modifiers = nomodifier;
  int delta = 0;
};

// A key event: `character` is the typed character (0 for keys without one), `key` the
// window system's key code, `modifiers` the KeyModifier bits.
struct SurfaceKey {
  int key = 0;
  int character = 0;
  int modifiers = nomodifier;
};

// Window rectangle: position of the drawing area on the screen and its size in pixels.
struct SurfaceRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class GraphicsSurface {
 public:
  virtual ~GraphicsSurface() = default;

  // Makes the context current again when something else took it; cheap when it is.
  virtual void makecurrent() = 0;
  // Shows the back buffer (the window) or finishes drawing (off-screen buffer). The back
  // buffer's contents are undefined afterwards: redraw instead of relying on them.
  virtual void swap() = 0;
  // Size of the drawing area in device pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Asks for a new drawing-area size. Headless the buffer is rebuilt at once and the
  // resize callback runs before this returns; a window reports it when it is resized.
  virtual void resize(int width, int height) = 0;
  // RGBA bytes of the rectangle (GL window coordinates: origin lower left, rows bottom
  // up) from the buffer being drawn, that is before the swap. False when the rectangle
  // is empty or lies outside the drawing area (then `rgba` is left empty).
  virtual bool readpixels(int x, int y, int width, int height,
                          std::vector<std::uint8_t>& rgba) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool isvisible() const = 0;
  // Shows the window, puts it on top and gives it the keyboard (headless: only shows).
  virtual void activate() = 0;
  virtual void settitle(const std::string& title) = 0;
  virtual std::string title() const = 0;
  virtual SurfaceRect windowrect() const = 0;
  virtual void setwindowrect(const SurfaceRect& rect) = 0;
  // Asks for a paint: the window queues it, headless the paint callback runs at once.
  virtual void requestpaint() = 0;
  // True for the EGL off-screen surface.
  virtual bool isheadless() const = 0;

  // Callbacks, all run on the user-interface thread. The close callback runs after a
  // close request has hidden the window (the window itself is never destroyed).
  std::function<void()> onpaint;
  std::function<void(int width, int height)> onresize;
  std::function<void(const SurfaceMouse&)> onmousepress;
  std::function<void(const SurfaceMouse&)> onmousemove;
  std::function<void(const SurfaceMouse&)> onmouserelease;
  std::function<void(const SurfaceMouse&)> onmousewheel;
  std::function<void(const SurfaceKey&)> onkeypress;
  std::function<void(const SurfaceKey&)> onkeyrelease;
  std::function<void()> onclose;
  // Runs when a context made at the first GL call (headless, see beginglstartup) cannot
  // be had; the surface then stays without one and nothing is drawn.
  std::function<void(const std::string& error)> oncontextfailed;
};

// Creates the graphics surface: the top-level window with its own GL context, or the EGL
// off-screen surface when the program runs headless. The window is created hidden; the
// caller shows it. x and y place the window's frame (its title bar and border included, as
// windowrect reports it), width and height are those of the drawing area. The context is current on return, except for a headless surface made
// between beginglstartup and endglstartup: its context is made at the first GL call that
// needs it (platform/glwrap.h; oncontextfailed reports a failure then). Returns null and fills `error` when
// no context can be had or it gives no GL_VERSION.
std::unique_ptr<GraphicsSurface> creategraphicssurface(const std::string& title, int x, int y,
                                                       int width, int height,
                                                       std::string* error = nullptr);

// Where the EGL off-screen surface draws: a pbuffer when the driver offers one with
// depth and stencil, else a framebuffer object of its own (`framebuffer` forces that).
enum class HeadlessBuffer { automatic, framebuffer };

// The EGL off-screen surface alone (compatibility profile, RGBA8, depth 24, stencil 8),
// whatever the window platform; current on return. Null and `error` on failure.
std::unique_ptr<GraphicsSurface> createheadlesssurface(
    const std::string& title, int width, int height, std::string* error = nullptr,
    HeadlessBuffer buffer = HeadlessBuffer::automatic);

// The top-level window alone; null and `error` when the platform offers no GL.
std::unique_ptr<GraphicsSurface> createwindowsurface(const std::string& title, int x, int y,
                                                     int width, int height,
                                                     std::string* error = nullptr);

// The start-up of a headless run: a headless surface made between beginglstartup and
// endglstartup waits for its context. GL calls that only set state are kept; the first
// that needs the context (a query, a read-back, data by pointer) makes it and replays
// them (see platform/glwrap.h). Without a desktop, loading the GL driver is most of an
// empty run, and runs that never draw (meshing, file exchange) need none. Both do nothing
// for a desktop run.
void beginglstartup();
void endglstartup();
// True while the headless surface's context is still to be made.
bool headlesscontextpending();
// Off: beginglstartup makes the context at start as a desktop run does (tests compare the
// two). On by default.
void setheadlesscontextwait(bool on);

// Starts the headless GL driver (display, configuration and context) on a second thread:
// for a run that will draw, its loading then overlaps the rest of the start and the first
// loads instead of coming before the first picture. The next headless surface with the
// automatic buffer takes it, waiting for the thread only then. Does nothing for a desktop
// run or when started already. Called after initapplication: a library Qt loads while the
// driver's libraries are being loaded would wait for them.
void prestartheadlessgl();
// Waits for a driver start still running and releases the context nobody took; the exit
// calls it (exitapplication) so that no thread is loading libraries while the process ends.
void finishheadlessglprestart();

}  // namespace platform
