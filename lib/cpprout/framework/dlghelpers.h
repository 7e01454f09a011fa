// Dialog-control helpers: the only way command objects read and write their controls.
//
// Every routine accepts a null control (a dialog that was never created leaves its control
// pointers null) and then does nothing, with result 0. Groups are arrays of control
// pointers with a count; null entries are skipped. Arrays are plain 0-based pointers.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cpprout/framework/markedfield.h"
#include "cpprout/framework/waitcursor.h"
#include "platform/dialogs.h"

// --- Texts and numbers --------------------------------------------------------------
int32_t setctltext(platform::Control* ctl, const char* text);         // a null text shows " "
int32_t setctltextifgiven(platform::Control* ctl, const char* text);  // nothing for a null text
// Sets a window's caption or a button's label; nothing unless both are given.
int32_t setcaptiontext(platform::Window* wnd, const char* text);
// Copies at most size - 1 characters; the result is the length copied (0 for a null buffer).
// A field its template marks as a number is read by the readers of its mark below, never
// as a text: such a field here (a control taken by its id past the bind step) is a fault
// of the program that stops it at once with the template, the control and its mark on
// standard error; a marked field does not compile here.
int32_t getctltext(platform::Control* ctl, char* buf, int32_t size);
// The control's text as getctltext gives it with a buffer of size; "" without a control.
std::string getctlstring(platform::Control* ctl, int32_t size);
template <platform::NumberField Mark>
int32_t getctltext(MarkedField<Mark> field, char* buf, int32_t size) = delete;
template <platform::NumberField Mark>
std::string getctlstring(MarkedField<Mark> field, int32_t size) = delete;

// --- Number fields by their marks (markedfield.h) ---------------------------------------
// The text of a number field as it stands, for a command that writes it into its line (the
// gate in front of the buttons has checked it against the mark). A list longer than
// size - 1 characters is cut behind its last whole number.
std::string getctlnumbers(NumberText field, int32_t size);
// The number of a field: its whole text one number (numberscan.h); an empty text, or one
// that is no number, gives 0 (the gate below refuses such a text before a command reads it).
int32_t getctlint(IntField field);
float getctlfloat(RealField field);
// The number of a real field into value when its whole text is one; false, value as it was,
// otherwise.
bool readctlfloat(RealField field, float& value);
// Whether the fields an action reads (those present) hold finite numbers only, as
// finitefields (journal.h) judges their texts: otherwise the action is refused with its
// message, and the result is false.
bool finitenumberfields(std::initializer_list<NumberText> fields);
int32_t setctlint(platform::Control* ctl, int32_t value);
int32_t writectlint(platform::Control* ctl, int32_t value);
// The value with the decimals formatfloats chooses, trailing blanks cut.
int32_t setctlfloat(platform::Control* ctl, float value);
// Up to n numbers separated by blanks or commas (parseints, parsefloats); the result is the
// count read. getctlfloats zeroes the n entries first; a word that is no number stops the
// reading (message 63709, not during playback).
int32_t getctlints(IntListField field, int32_t* values, int32_t n);
int32_t getctlfloats(RealListField field, float* values, int32_t n);

// --- Number fields ----------------------------------------------------------------------
// A dialog template marks its number fields ("number": "int", "ints", "real" or "reals").
// Whether the number fields of a dialog that are shown and enabled hold what they are
// marked for (blank, or one number or a list of numbers of the kind, numberscan.h): true
// when all do; otherwise the first that does not is refused, named with the word at fault
// (a message and a failure of the run), and the result is false.
bool numberfieldsread(const platform::Dialog& dialog);
// Puts numberfieldsread in front of the dialog's buttons: a press of a button that acts
// (any but Cancel, Close and Help, and the Escape key) reaches the command only while every
// number field reads; so no field's text that is no number reaches a command. The dialog
// and sheet classes put it in front of every dialog and page they build.
void guardnumberfields(platform::Dialog& dialog);
// Shows n numbers within 300 characters ("%d " each; reals two blanks apart).
int32_t setctlints(platform::Control* ctl, const int32_t* values, int32_t n);
int32_t setctlfloats(platform::Control* ctl, const float* values, int32_t n);

// --- Buttons, groups and state ------------------------------------------------------
int32_t setbuttoncheck(platform::Control* button, int32_t state);
int32_t setctlcheck(platform::Control* button, int32_t state);
int32_t getbuttoncheck(platform::Control* button);
int32_t getctlcheck(platform::Control* button);
int32_t setchecks(platform::Control* const* group, int32_t count, int32_t state);
// Index of the first checked button; 0 when none is checked; -1 for a null group.
int32_t getradioindex(platform::Control* const* group, int32_t count);
int32_t enablectl(platform::Window* ctl, int32_t flag);
int32_t enablectls(platform::Control* const* group, int32_t count, int32_t flag);
int32_t showwnd(platform::Window* wnd);  // plain show, no activation
int32_t hidewnd(platform::Window* wnd);

// --- Lists, combo boxes and sliders ---------------------------------------------------
// Empties the box (last item first), then adds every given, non-empty text in order.
int32_t fillcombo(platform::Control* combo, const char* const* texts, int32_t count);
void fillcombonumbers(platform::Control* combo, const int32_t* values, int32_t count);
int32_t filllist(platform::Control* list, const char* const* texts, int32_t count);
int32_t setlistitems(platform::Control* list, const char* const* texts, int32_t count);
int32_t selectallitems(platform::Control* list, int32_t flag);
// Zeroes size entries, then stores the selection state (1 selected) of the first
// min(size, item count) items; the result is that number.
int32_t getlistsel(platform::Control* list, int32_t* states, int32_t size);
int32_t setlistsel(platform::Control* list, const int32_t* states, int32_t n);
// Range, a tic mark at each of the ticcount positions, position and page size.
int32_t setupslider(platform::Control* slider, int32_t low, int32_t high, int32_t ticcount,
                    const int32_t* tics, int32_t page, int32_t position);
int32_t getsliderpos(platform::Control* slider);
int32_t setsliderpos(platform::Control* slider, int32_t position);

// --- Screen and windows ---------------------------------------------------------------
// Width and height of the desktop, the height less 30 pixels for the task bar; also kept
// as the main frame's screen-size memo (screensizememo).
void desktopsize(int32_t size[2]);
// The window's screen rectangle x, y, width, height; nothing for a null window.
void readwindowrect(platform::Window* wnd, int32_t rect[4]);
// Moves the window to rect's x and y, size and window order unchanged.
void movewindowto(platform::Window* wnd, const int32_t rect[4]);

// --- Waiting ----------------------------------------------------------------------------
// waitcursor: framework/waitcursor.h
int32_t modalloop(int32_t* flag);          // events until *flag != 0 or quit
int32_t waitwhilenegative(int32_t* flag);  // events until *flag >= 0 or quit
int32_t drainmessages();                   // the events waiting, no wait

// --- File dialog ------------------------------------------------------------------------
// Mode 0 open (file must exist), 1 save with an overwrite question, other save. The
// filter is row filter (0..17, else 0) of the table in the language of languageflag.
// The chosen path goes to path (size bytes, at least 256 by convention); the result is its
// length, or 0 with an empty path on Cancel, on an error, or when the path does not fit.
int32_t filedialog(char* path, int32_t mode, int32_t filter, int32_t size = 256);
// The (display text, pattern) pairs of one row of the filter table.
std::vector<std::pair<std::string, std::string>> filedialogfilters(int32_t filter, int32_t language);

// --- Dialog services of the structure model -------------------------------------------
// The shortened form of a file name for a control of about |width| characters: with a
// positive width a short extension (up to 4 characters with its point) is cut; a longer
// name becomes ".." and the name from the first separator ("\" or "/") within its last
// |width| characters. Writes at most size - 1 characters; result: length (0 for an empty
// name).
int32_t shortfilename(const char* name, int32_t width, char* out, int32_t size);
// Shows shortfilename in the control; nothing for an empty name.
// Result: the shown length.
int32_t showfilename(const char* name, platform::Control* control, int32_t width);
// The coordinate-system number in a field (0 without a control or a number; a number
// beyond the int32 range is limited to it). The choices of such a field come from
// coorsyschoices (model/coorsys.h) through fillcombonumbers.
int32_t getcoorsysfield(IntField field);
