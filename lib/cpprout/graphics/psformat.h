// PostScript sheet layout and text: the image rectangles of a sheet, the print command of
// the "Printer:" line and PostScript strings.
#pragma once
#include <cstdint>
#include <string>

struct PsRect {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // mm, origin at the sheet's lower left corner
};

// Lays out count (1..6) image rectangles on a page of w x h mm with the margins (left,
// right, top, bottom in mm).
void pslayout(int32_t count, int32_t w, int32_t h, const int32_t* margins, PsRect* rects);
// The command of the "Printer:" line for the file: "" when the line has no '"' or no '%'.
// The text around the '%' stays a command line of its own; the file is one argument.
std::string psprintcommand(const std::string& printerline);
// A text as the inside of a PostScript string: "(", ")" and "\" escaped.
std::string psescape(const std::string& text);
