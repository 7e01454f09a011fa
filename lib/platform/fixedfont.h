// The font of text that lines up in columns (the listing windows, the message window).
// For the window-system layers only: it hands out a Qt font.
#pragma once
#include <string>

class QFont;

namespace platform {

// Monospace families tried in this order when the system's fixed font does not measure as
// one width: Liberation Mono comes with fonts-liberation, which setup.sh installs; DejaVu
// Sans Mono (fonts-dejavu-core) is fontconfig's usual default.
inline constexpr const char* fixedpitchfamilies[] = {"Liberation Mono", "DejaVu Sans Mono"};

// True when the font's glyphs of the text all have one advance width (measured, not the
// font database's fixed-pitch flag, which some monospace fonts do not carry).
bool oneadvance(const QFont& font, const std::string& text = "iW0");

// The system's fixed font when "i", "W" and "0" measure as one width in it, else the first
// of fixedpitchfamilies that is installed and does (the system's fixed font when none
// does). points above 0 sets the size.
QFont fixedpitchfont(int points = 0);

}  // namespace platform
