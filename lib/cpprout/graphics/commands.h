// The handlers of the drawing layer's commands, as the command table calls them.
#pragma once
#include <cstdint>

int32_t plotnum(const char* line, int32_t show);      // 6
int32_t plotstruct(const char* line, int32_t show);   // 10
int32_t lightsource(const char* line, int32_t show);  // 11
int32_t defcolor(const char* line, int32_t show);     // 38
int32_t postcolor(const char* line, int32_t show);    // 59
int32_t displaytext(const char* line, int32_t show);  // 39
int32_t kamera(const char* line, int32_t show);       // 56
int32_t drehung(const char* line, int32_t show);      // 57
int32_t view(const char* line, int32_t show);         // 58
int32_t font(const char* line, int32_t show);         // 2
int32_t postscript(const char* line, int32_t show);   // 73

// Releases the command objects of defcolor, postcolor and font (exit path, tests).
void resetgraphicscommands();
