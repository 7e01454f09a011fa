// Modeless dialogs built from templates, their controls, and property sheets.
//
// A dialog template is a JSON file embedded as ":/dialogs/<id>.json" (format in
// resources/dialogs/README.md). One generic builder lays it out. Controls are addressed
// by their numeric id; a command object keeps Control pointers, which stay null until its
// dialog exists, so every caller must expect null.
//
// Every dialog and sheet is a top-level window without parent (owned by the desktop).
// Dialogs hold no logic: buttons, check boxes and radio buttons call the command
// callback with their id, lists, combo boxes, edits and sliders the notify callback.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/numberfield.h"

namespace platform {

// Anything with a place on the screen: dialogs, sheets, controls and the windows of the
// frame and graphics layers. Rectangles are x, y, width, height in screen pixels.
class Window {
 public:
  virtual ~Window() = default;
  virtual void getrect(int32_t rect[4]) const = 0;
  // Moves to (x, y), keeping size and place in the window order.
  virtual void moveto(int32_t x, int32_t y) = 0;
  virtual void show() = 0;  // plain show: no activation, no restoring; an open window comes to the front
  virtual void hide() = 0;
  virtual bool isvisible() const = 0;
  virtual void settext(const std::string& text) = 0;  // caption or label
  virtual std::string text() const = 0;
  virtual void enable(bool on) = 0;
  virtual bool isenabled() const = 0;
};

// A window that is one widget of its own (dialogs, sheets, controls, the frame's windows):
// the window operations, implemented once on that widget. Rectangles and moves are in
// screen pixels also for a child widget; the text is the window title.
class WidgetWindow : public Window {
 public:
  void getrect(int32_t rect[4]) const override;
  void moveto(int32_t x, int32_t y) override;
  void show() override;
  void hide() override;
  bool isvisible() const override;
  void settext(const std::string& text) override;
  std::string text() const override;
  void enable(bool on) override;
  bool isenabled() const override;

 private:
  // The widget (a QWidget*); null once it is gone, and then the operations do nothing.
  virtual void* widget() const = 0;
};

enum class ControlKind { edit, statictext, button, check, radio, group, list, combo, slider, colourfield };


// Notification codes passed to the notify callback.
constexpr int32_t notifyselchange = 1;     // list or combo box selection changed by the user
constexpr int32_t notifydoubleclick = 2;   // list box item double-clicked
constexpr int32_t notifyeditchange = 768;  // edit text (or editable combo text) changed by the user
constexpr int32_t notifydropdown = 7;      // a combo box's list is about to drop down
// Slider scroll codes: line, page, thumb position and thumb track; then top, bottom, end.
constexpr int32_t scrolllineup = 0;
constexpr int32_t scrolllinedown = 1;
constexpr int32_t scrollpageup = 2;
constexpr int32_t scrollpagedown = 3;
constexpr int32_t scrollthumbposition = 4;
constexpr int32_t scrollthumbtrack = 5;
constexpr int32_t scrolltop = 6;
constexpr int32_t scrollbottom = 7;
constexpr int32_t scrollend = 8;

class Dialog;

// One control of a dialog. Texts of multi-line edits use CR-LF line ends both ways.
class Control : public WidgetWindow {
 public:
  struct Impl;
  explicit Control(std::unique_ptr<Impl> impl);
  ~Control() override;

  int32_t id() const;
  ControlKind kind() const;
  // The template of the dialog the control belongs to.
  int32_t templateid() const;
  // A field the user types into: an edit that is not read-only, or an editable combo box.
  bool typable() const;
  // The number field the template marks, and its name for messages (the template's "name",
  // else the text before it: the static text last built before it, without a final
  // colon; else "field <id>").
  NumberField numberfield() const;
  const std::string& fieldname() const;

  bool isvisible() const override;  // shown itself (whether or not its dialog is)
  void settext(const std::string& text) override;  // the label, edit text or combo text
  std::string text() const override;

  // Edits: the marked range as byte positions start <= end in text() (CR-LF line ends);
  // start == end when nothing is marked. setselection clamps to the text and marks.
  void selection(int32_t& start, int32_t& end) const;
  void setselection(int32_t start, int32_t end);

  // Position and size inside the dialog's client area (for dialogs that lay themselves out).
  void setgeometry(int32_t x, int32_t y, int32_t w, int32_t h);
  void getgeometry(int32_t rect[4]) const;

  // Check boxes and radio buttons.
  void setcheck(int32_t state);
  int32_t check() const;

  // List and combo boxes.
  void clearitems();
  void additem(const std::string& text);
  int32_t itemcount() const;
  std::string itemtext(int32_t index) const;
  int32_t currentindex() const;          // -1 when nothing is selected
  void setcurrentindex(int32_t index);   // -1 clears the selection
  bool multiselect() const;              // list box with multiple selection
  void setselected(int32_t index, bool on);
  bool isselected(int32_t index) const;

  // Sliders.
  void setrange(int32_t low, int32_t high);
  void clearticks();
  void addtick(int32_t position);
  const std::vector<int32_t>& ticks() const;
  void setpagesize(int32_t page);
  int32_t pagesize() const;
  void setposition(int32_t position);  // no notification
  int32_t position() const;
  int32_t minimum() const;
  int32_t maximum() const;

  // Colour field: a small canvas the command paints (colours 0x00BBGGRR).
  void fillrect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb);
  void drawtext(int32_t x, int32_t y, const std::string& text, uint32_t rgb);
  void canvassize(int32_t& w, int32_t& h) const;
  uint32_t pixel(int32_t x, int32_t y) const;  // for checks; 0 outside

  // What a user does, with the notification a user's action gives: click a button, check
  // box, radio button or colour field; pick a list or combo item; type into an edit;
  // drag a slider (thumb track, then thumb position and end of scroll).
  void click();
  void userselect(int32_t index);
  void userdropdown();  // opens a combo box's list (the notification only)
  void usertype(const std::string& text);
  void userslide(int32_t position);

  Impl* impl() const { return d.get(); }

 private:
  void* widget() const override;
  std::unique_ptr<Impl> d;
};

// Callbacks of a dialog; any may be empty.
struct DialogCallbacks {
  std::function<void()> init;                            // once, after the controls exist
  std::function<void(int32_t id)> command;               // buttons, checks, radios, colour fields; Escape gives id 2
  std::function<void(int32_t id, int32_t code)> notify;  // lists, combos, edits, sliders
  std::function<void()> close;                           // system close box; empty: hide
  std::function<void(int32_t cx, int32_t cy)> resize;    // client size after every resize
};

// A modeless dialog built from a template. Created hidden; afterwards shown and hidden.
class Dialog : public WidgetWindow {
 public:
  struct Impl;
  // Builds the dialog of template id; null when the template does not exist or is not
  // valid (the reason goes to standard error). init runs before the return.
  static std::unique_ptr<Dialog> create(int32_t templateid, DialogCallbacks callbacks = {});
  // The same from a template text.
  static std::unique_ptr<Dialog> createfromjson(const std::string& json, DialogCallbacks callbacks = {});
  explicit Dialog(std::unique_ptr<Impl> impl);
  ~Dialog() override;

  int32_t templateid() const;
  // Every dialog and property-sheet page that is built and not yet destroyed, in no
  // particular order: the tests walk the program's dialogs by template with it.
  static std::vector<Dialog*> built();
  Control* control(int32_t id) const;  // null when the dialog has no such control
  const std::vector<Control*>& controls() const;
  void setcallbacks(DialogCallbacks callbacks);  // does not run init
  DialogCallbacks& callbacks();


  void resize(int32_t w, int32_t h);  // outer size
  void clientsize(int32_t& cx, int32_t& cy) const;
  // What the system close box does (the close callback, else hide); for tests and frames.
  void requestclose();
  // The widget behind the dialog (a QWidget*), for the frame layer only.
  void* nativewidget() const;

  Impl* impl() const { return d.get(); }

 private:
  void* widget() const override;
  std::unique_ptr<Impl> d;
};

// Button ids a property sheet routes to its active page's command callback.
constexpr int32_t sheetok = 1;
constexpr int32_t sheetcancel = 2;
constexpr int32_t sheetapply = 12321;

// A modeless property sheet: a caption, pages built from page templates (each page's
// caption is its tab title), and OK, Apply and Cancel buttons that reach the active
// page's command callback as sheetok, sheetapply and sheetcancel.
class PropertySheet : public WidgetWindow {
 public:
  struct Impl;
  // Pages that cannot be built are left out (reported on standard error).
  PropertySheet(const std::string& caption, const std::vector<int32_t>& pagetemplates,
                bool withbuttons = true);
  ~PropertySheet() override;

  // Every sheet that is built and not yet destroyed, in no particular order (for the tests,
  // as Dialog::built).
  static std::vector<PropertySheet*> built();
  int32_t pagecount() const;
  Dialog* page(int32_t index) const;   // null outside 0..pagecount-1
  int32_t activepage() const;
  // Makes a page the active one and runs the page-activation callback (also when the
  // page was active already: the caller asked for the activation).
  void activatepage(int32_t index);
  // Called with the index of a page when it becomes the active one.
  void onpageactivate(std::function<void(int32_t index)> callback);
  // The system close box (default: hide).
  void onclose(std::function<void()> callback);
  // Presses OK, Apply or Cancel as a user would.
  void pressbutton(int32_t id);
  void requestclose();

  void resize(int32_t w, int32_t h);
  void* nativewidget() const;

 private:
  void* widget() const override;
  std::unique_ptr<Impl> d;
};

// A Window for a window the frame or graphics layer built itself: qwidget is a QWidget*,
// qwindow a QWindow*. The wrapper does not own it and turns inert once it is destroyed.
std::unique_ptr<Window> widgetwindow(void* qwidget);
std::unique_ptr<Window> qwindowwindow(void* qwindow);

// A shown window of the program: its screen rectangle, frame included.
struct ShownWindow {
  int32_t x = 0, y = 0, width = 0, height = 0;
};
// The program's shown dialogs and sheets other than the given window (not the main frame,
// not the graphics window): what a newly placed dialog should leave uncovered.
std::vector<ShownWindow> otherdialogs(const Window* except);

}  // namespace platform
