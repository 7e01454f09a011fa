// The vibration animation of the vectorfield sheet: the FE structure deformed by the node
// vectors drawn once per frame into a display list of its own (animationframes), and the
// frames played back and forth.
//
// Two picture sequences (vectorstate.animationmode): 1 a harmonic vibration of the current
// field in images frames; 2 one frame per load-case ID firstcase .. lastcase, each frame the
// field of the first data set of that ID (a frame whose ID the store lacks stays empty).
// Frame f of N gets the amplitude multiplier x sin(pi/2 + f pi / (N - 1)): +multiplier for
// the first frame, -multiplier for the last; a single frame gets the multiplier.
#pragma once
#include <cstdint>

// Most frames an animation holds.
inline constexpr int32_t kMaxAnimationFrames = 1000;

// Builds the frames in the plot style of the plot parameter block (0 and 2 the edge plots,
// 1 and 3 the face plots; the others draw nothing). Nothing (and no frames kept) without
// node vectors or when the longest vector is at most 1e-10. Images below 3 become 12. The
// node coordinates and the plot parameter block are as before afterwards; in sequence mode
// the factors stay as the last frame set them. Returns 0, or the id of the refusal when no
// frames can be made, found before anything is drawn or dropped (the window's picture and
// the earlier frames stay; nothing is said: the caller refuses with deformationrefusal's
// text): 65708 while PostScript output runs (frames are pictures of the window), 63486 when
// the outer faces have points that are no nodes, 64870 for more frames than
// kMaxAnimationFrames, 65707 when a frame would leave what a picture can take.
int32_t makeanimation();
// Plays the frames: per cycle 0, 1, .., N - 1, N - 2, .., 1 (empty frames passed over),
// waiting the delay after each picture when it is above 1 ms.
void showanimation();
// The frame timer's callback: stops the timer and ends the wait.
void animationtimer(int32_t timerid);
// The amplitude factor of frame f of n.
float framefactor(float multiplier, int32_t f, int32_t n);
