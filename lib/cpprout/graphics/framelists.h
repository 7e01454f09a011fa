// Frame lists: display lists that hold the pictures of the vibration animation outside the
// registry. A frame's picture is drawn by the ordinary plots into a registry name whose GL
// list is, for that one drawing, the frame's list (bindframelist); afterwards the name is
// dropped from the registry again (releaseframename) and the list keeps the picture. The
// frame lists take fixed ids that the registry never hands out, so no later list can
// overwrite a frame.
#pragma once
#include <cstdint>

inline constexpr int32_t kFrameListBase = 30000;
inline constexpr int32_t kMaxFrameLists = 1000;

// The GL list of frame f (0 .. kMaxFrameLists - 1); 0 for another f.
int32_t framelistid(int32_t frame);
// The registry name (registered, shown, when new) draws into the list of frame f until
// releaseframename; false for a frame outside the range (the name is left alone).
bool bindframelist(const char* name, int32_t frame);
// The registry forgets the name without deleting its GL list.
void releaseframename(const char* name);
// The picture of a frame in the graphics window: the shown lists, the frame's list and the
// axis triad; nothing without a window or in PostScript mode.
void showframelist(int32_t list);
// Deletes the GL lists of frames 0 .. count - 1 (without a window there is nothing to delete).
void deleteframelists(int32_t count);
