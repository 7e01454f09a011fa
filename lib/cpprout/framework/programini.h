// The program ini file (vornika.ini): ten window slots, three font lines and an optional
// line "#language <word>" that chooses the language as string 63204 does ("usa" English,
// another word German), read from its text and written back. The file comes from outside and is hostile: every number is read
// with its range checked (a number that does not fit 32 bits ends the slot groups as an
// unreadable one does), and what the rest of the program relies on is enforced here:
//   - a slot read from the file that is degenerate (a side below kMinSlotSide) or that does
//     not fit the current screen (allowing kSlotScreenMargin pixels past every edge) is
//     unset again (all zero), so that its window takes its default place;
//   - a font line is taken only with a face name of 1..149 characters, a height of
//     0..kMaxIniFontHeight pixels (0: the default height) and a colour of 0..0xFFFFFF.
// Slot groups and font lines the file does not hold leave their values as they were.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cpprout/framework/state.h"

inline constexpr int32_t kMinSlotSide = 20;
inline constexpr int32_t kSlotScreenMargin = 64;
inline constexpr int32_t kMaxIniFontHeight = 128;
// Bytes of the file that are read at most (a real file has about 600).
inline constexpr size_t kMaxIniFileSize = 64 * 1024;

inline constexpr size_t kMaxIniLanguage = 15;

struct ProgramIni {
  WindowSlot slots[10] = {};
  IniFontSlot fonts[3] = {};
  std::string language;  // the word of the "#language" line; empty without one
};

// The language flag a language word gives: 1 for "usa" (English), else 0 (German).
int32_t languageofword(std::string_view word);

// Reads the text over ini. screenw, screenh: the current screen (0 when unknown: then no
// slot is checked against it). Slots whose window would reach past a screen smaller than
// the one that wrote the file are first moved back onto it.
void parseprogramini(std::string_view text, int32_t screenw, int32_t screenh, ProgramIni& ini);
// The file's text: ten lines " x  y  w  h", three lines "#font face height colour" (blanks
// of the face as "_", an empty face as "-"), and "#language <word>" when a word is set. A
// "#language" line may stand on any line after the slots; its word is 1 to 15 letters.
std::string formatprogramini(const ProgramIni& ini);
// Reads at most kMaxIniFileSize bytes of the file; false when it does not open.
bool loadprogramini(const std::string& path, int32_t screenw, int32_t screenh, ProgramIni& ini);
// Written as structure files are: beside the target, synced, renamed over it, with the
// target's permissions; false (the old file left as it was) when any step fails.
bool saveprogramini(const std::string& path, const ProgramIni& ini);
