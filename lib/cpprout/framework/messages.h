// Messages: texts by string id to the message window, warning boxes and yes/no questions.
// While a demo plays (playing()) questions answer yes and warnings are skipped;
// messages still reach the message window.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Copies the string-table text of id into buf (size characters at most, including the
// terminating zero); a missing id gives an empty text and 0.
int32_t loadtext(int32_t id, char* buf, int32_t size = 200);
// The string-table text of id ("" when missing).
std::string loadtext(int32_t id);

void msgid(int32_t id);                 // shows the text of id (nothing for id 0 or an empty text)
void msgidf(int32_t id, ...);           // the text of id as printf format with the arguments
void msgtext(const char* text);         // shows the text
void appendmessage(const char* text);   // appends to the message window (beep marker, limits)
void soundbeep();
void setmessagetext(const char* text);  // replaces the whole message-window text
int32_t getmessagetext(char* buf, int32_t size);
const std::string& messagewindowtext(); // the message window's current text (CR-LF lines)

int32_t asktext(const char* text);      // 6 yes, 7 no; 6 without a box while a demo plays
int32_t warntext(const char* text);     // warning box; nothing while a demo plays
void warnbox(const char* text);         // warning box, also while a demo plays
int32_t askid(int32_t id);
// The warning box of id; while a demo plays a failure of the run (as warntext), or a hint
// for a text classed hint.
void warnid(int32_t id);
// The question of id (or the text) answered yes; true without a box while a demo plays.
bool confirmed(int32_t id);
bool confirmedtext(const char* text);

// Where the message window's text is shown. The main frame sets a sink that puts the text
// into its edit control; headless runs print each shown message on standard output.
// Called with the whole new text and the number of the lines to scroll.
void setmessagesink(std::function<void(const std::string& text, int scrolllines)> sink);
// A receiver of texts. The two setters below return the receiver they replace, so that a
// test that listens for a while can put it back.
using MessageEcho = std::function<void(const std::string& text)>;
// Receives every shown message text (after the beep marker is removed): headless output.
MessageEcho setmessageecho(MessageEcho echo);
// Receives every warning that a playing demo keeps from its box (headless runs report it).
MessageEcho sethiddenwarningsink(MessageEcho sink);
// Empties the message window (test fixtures and the exit path).
void resetmessages();
