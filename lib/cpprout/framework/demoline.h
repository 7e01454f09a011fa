// Reading one physical line of a demo file: at most kDemoLineSize - 1 characters before the
// line end (LF, or CR LF). Every byte counts towards that length, a zero byte too, so that
// nothing hidden behind a zero byte of an over-long line is ever taken for a line of its
// own; a line that fits ends at its first zero byte, as the text of a line always did.
#pragma once
#include <cstdio>
#include <string>

enum class DemoLineRead { line, end, toolong };

// line: out holds the line without its line end; toolong: the whole line was consumed and
// is refused; end: nothing more to read.
DemoLineRead readdemoline(std::FILE* f, std::string& out);
