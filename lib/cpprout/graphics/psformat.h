// PostScript text: the print command of the "Printer:" line and PostScript strings (the
// sheet's layout is pagegeometry.h).
#pragma once
#include <cstdint>
#include <string>

// The command of the "Printer:" line for the file: "" when the line has no '"' or no '%'.
// The text around the '%' stays a command line of its own; the file is one argument.
std::string psprintcommand(const std::string& printerline);
// A text as the inside of a PostScript string: "(", ")" and "\" escaped.
std::string psescape(const std::string& text);
