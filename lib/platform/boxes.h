// Message boxes, the system's standard dialogs (files, colour, font, About), the beep,
// the wait cursor and the screen size.
//
// Every box is a top-level window of its own (owned by the desktop). In headless mode
// (platform::headless()) nothing blocks: warnings and questions print their text on
// standard output, questions return the headless answer, and the file, colour and font
// dialogs take their answers from a queue that tests fill (and cancel when it is empty).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Answers of the yes/no boxes, as the callers compare them.
constexpr int32_t answeryes = 6;
constexpr int32_t answerno = 7;

// Warning box: warning icon, OK button, the application's name as title.
void warningbox(const std::string& text);
// Yes/no question: question icon; answeryes or answerno.
int32_t questionbox(const std::string& text);
// Yes/no box with a caption of its own and the warning icon (the Stop question).
int32_t captionquestionbox(const std::string& text, const std::string& caption);
// Information box with its own caption and an OK button.
void informationbox(const std::string& text, const std::string& caption);
// The width in pixels that every box has at least, so that the window manager shows its
// whole caption in the title bar however short the text.
int32_t boxminimumwidth(const std::string& caption);

// What questions answer in headless mode; starts as answerno, which lets an exit path
// that asks "really?" decline without a user.
void setheadlessanswer(int32_t answer);
int32_t headlessanswer();
// Answers beyond the standing one: the next questions take the queued answers in turn
// (tests of a command that asks twice).
void queueheadlessanswer(int32_t answer);
void clearheadlessanswers();
// Where headless boxes put their text: standard output, or the echo while one is set
// (tests collect what the user was told). Returns the echo it replaces.
using BoxEcho = std::function<void(const std::string& text)>;
BoxEcho setboxecho(BoxEcho echo);

void beep();
// Beeps sounded since the program started (a beep cannot be heard by a test).
int32_t beepcount();

// Shows (true) or takes back (false) the wait cursor for the whole application. Only
// the cursor set here is taken back; a false without an earlier true does nothing.
void setwaitcursor(bool on);
bool waitcursorshown();

// Size of the available screen area (screen less the desktop's panels), in pixels. A
// headless run has no screen: it takes the reference desktop below, so that its windows,
// and with them its pictures and pages, have the size they have on such a desktop
// wherever the run happens.
constexpr int32_t kHeadlessDesktopWidth = 1600;
constexpr int32_t kHeadlessDesktopHeight = 1000;
void desktopsize(int32_t& width, int32_t& height);

// A filter of the file dialogs: pairs of (display text, pattern), e.g. ("All Files (*.*)", "*.*").
using FileFilters = std::vector<std::pair<std::string, std::string>>;

// The file dialogs' kinds.
enum class FileDialogMode { open, saveprompt, save };

// Shows the common file dialog. open: the file must exist; saveprompt: asks before
// overwriting; save: no question. On OK the chosen full path goes to path and the
// result is true; on Cancel path is left as it was and the result is false.
bool filedialog(FileDialogMode mode, const FileFilters& filters, std::string& path);
// The filters the last file dialog was shown with (headless runs too).
const FileFilters& lastfilefilters();
// The kind of the last file dialog (open: existing files only; save: a new name too).
FileDialogMode lastfiledialogmode();

// Colours are 0x00BBGGRR (red in the low byte).
// The colour dialog, starting at rgb; the 16 custom colours live between calls.
bool choosecolour(uint32_t& rgb);
// The 16 custom colours of the colour dialog (0x00BBGGRR each).
uint32_t* customcolours();

// A font with its colour, as the font dialog returns it.
struct FontChoice {
  std::string face;
  int32_t pointsize = 10;
  int32_t pixelheight = 0;  // height in pixels of the chosen size on the screen
  bool bold = false;
  bool italic = false;
  uint32_t colour = 0;      // 0x00BBGGRR
};
// The font dialog with a colour choice beside it; starts at the given font.
bool choosefont(FontChoice& font);

// The modal About box: title, then text; returns when the user closes it.
void aboutbox(const std::string& title, const std::string& text);

// Answers for the standard dialogs in headless mode, taken in order by whichever dialog
// comes next. accept false means the user cancelled.
struct DialogAnswer {
  bool accept = true;
  std::string path;     // file dialogs
  uint32_t colour = 0;  // colour dialog, and the font dialog's colour
  FontChoice font;      // font dialog
};
void queuedialoganswer(const DialogAnswer& answer);
// Drops answers no dialog has taken.
void clearqueueddialoganswers();

}  // namespace platform
