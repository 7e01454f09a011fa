// Handlers of the definition and editing commands (rows of the command table): each takes
// the journal line (null from the menu) and the show-dialog flag, creates its command
// object on first use and runs it.
#pragma once
#include <cstdint>

namespace platform {
class Window;
}  // namespace platform

int32_t defelem(const char* line, int32_t show);     // code 1, dialog 204
int32_t defnode(const char* line, int32_t show);     // code 7, dialog 261
int32_t deleteelem(const char* line, int32_t show);  // code 22, dialog 246
int32_t macro2fe(const char* line, int32_t show);    // code 26, dialog 265
int32_t typ2typ(const char* line, int32_t show);     // code 42, dialog 154
int32_t netzentz(const char* line, int32_t show);    // code 62, dialog 290
int32_t defcoor(const char* line, int32_t show);     // code 8, dialog 156
int32_t tranlate(const char* line, int32_t show);    // code 9, dialog 260
int32_t defbeam(const char* line, int32_t show);     // code 15, dialog 262
int32_t mirroing(const char* line, int32_t show);    // code 27, dialog 263
int32_t smooth(const char* line, int32_t show);      // code 35, dialog 157

// The element deletion as a nested step of another command's dialog (caller, hidden
// meanwhile): the deletion dialog opens and the caller waits until it closes.
void deleteelemnested(platform::Window* caller);
// Command 44 (sort.h): new IDs for nodes or elements by position or attribute.
int32_t sort(const char* line, int32_t show);
