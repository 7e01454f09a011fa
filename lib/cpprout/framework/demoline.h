// Reading one physical line of a demo file: at most kDemoLineSize - 1 characters before the
// line end (LF, or CR LF). Every byte counts towards that length, a zero byte too, so that
// nothing hidden behind a zero byte of an over-long line is ever taken for a line of its
// own. A zero byte is no part of any value or word of a line: a line that holds one is read
// whole (the zero bytes kept) and marked, and the player refuses it, so that no command is
// given the text before the zero byte as its line ("7,0,2<NUL>5" is never read as "7,0,2").
#pragma once
#include <cstdio>
#include <string>

enum class DemoLineRead { line, end, toolong, zerobyte };

// line: out holds the line without its line end; zerobyte: the same, and the line holds a
// zero byte (to be refused); toolong: the whole line was consumed and is refused; end:
// nothing more to read.
DemoLineRead readdemoline(std::FILE* f, std::string& out);
