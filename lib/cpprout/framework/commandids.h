// Codes of the command table (commands/commandtable.cpp) that code outside the table names:
// the table's rows and every caller that starts a command by its code use these, so no code
// stands as a bare number. A command of a lower folder starts another one through
// shellhooks.runcommand (state.h) with such a code.
#pragma once
#include <cstdint>

inline constexpr int32_t kFontCode = 2;           // "font": the fonts of the picture texts
inline constexpr int32_t kPlotstructCode = 10;    // "plotstruct": the plot dialog
inline constexpr int32_t kDemoCode = 52;          // "demo": record and play demo files
inline constexpr int32_t kChangestructCode = 53;  // "changestruct": the current structure
inline constexpr int32_t kViewCode = 58;          // "view": the view sheet
