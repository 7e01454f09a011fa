// The pick loop and the pickers: the user points at nodes, element centres or screen
// positions in the graphics window. pickpoints takes a list of points with pickable flags and
// lets the user click single points (13, one point 14), drag a rectangle (12) or draw a
// polygon (11) around points, pass after pass (the keys "p", "r" and "e" switch the kind of
// the next pass), until a pass brings no pick; it returns the indices of the picked points.
// The graphics window collects the clicks (graphics/windowlogic.h) and ends a pass by setting
// pickmode to 0; the loop waits in its own message loop meanwhile. During demo playback the
// wait returns at once, so every pick yields nothing.
//
// Points are 1-based: point i at words 3i..3i+2, pickable flag i (> 0 pickable). Results are
// point indices, negated after the "-" key, with 0 as separator after the "0" key.
#pragma once
#include <cstdint>
#include <string>

struct StructureContainer;

// What a picker returns while another pick still runs: nothing is picked, and the command
// that started the pick warns 63561 (pickedcount in digi.h).
inline constexpr int32_t kPickBusy = -1;

// Arguments of pickpoints.
struct PickPoints {
  const float* points = nullptr;     // points 1..count
  int32_t* flags = nullptr;          // in/out: pickable above 0; picked ones may become 2
  int32_t count = 0;
  int32_t* results = nullptr;        // out, may be null
  int32_t capacity = 0;
  int32_t mode = 0;                  // 11 polygon, 12 rectangle, 13 points, 14 one point
  int32_t show = 0;                  // draw the pickable points first
  int32_t erase = 0;                 // delete that drawing at the end
  int32_t hint = 0;                  // show the key hint once
};
// The number of picks stored in results (at most capacity). A negative capacity asks for
// the window points of one pass (raw mode): their number is returned and the points stay in
// pickedpoints. Mode 0 lets the pick-mode dialog choose. With show the pickable points are
// drawn into "m_temp", and all become pickable when none is.
int32_t pickpoints(const PickPoints& pick);
// A line drawn with a rubber band in one pass: the number of its window points (0..2, or
// kPickBusy); point k goes to out[2k], out[2k + 1] (x, y with the origin at the lower left).
// Nothing during playback.
int32_t picklinepoints(int32_t out[4]);
// The only way a pick enters the result list (no duplicates, except the closing repeat of
// the first pick while pickextrapoint is set).
void addpick(int32_t index);
// The node nearest to window point k of the current pass (in the shaded and surface styles
// the front-most one in half the search box); k -1 only redraws the marks. Returns the
// number of node clicks accepted in this pick.
int32_t picknearestnode(int32_t k);
// Marks on the picked points in "m_dtemp".
void plotpickmarks();

// Element pickers over the element centres. Kind 2 several elements among the plotted ones,
// 3 one of them, 4 one among the elements flagged on entry. The picked elements' flags are
// set, all others cleared; returns their number. kPickBusy while another pick runs (flags
// untouched), 63524 when nothing can be picked. The node pickers below answer kPickBusy
// alike.
int32_t pickelements(StructureContainer& s, int32_t* flags, int32_t kind);
// Up to three nodes of the plotted elements: each picked node's flag is its pick order.
int32_t picknodesinorder(StructureContainer& s, int32_t* flags, int32_t kind);
// One node of the macro (1) or FE (2) structure: its number, 0 when none.
int32_t picknode(int32_t type);
// Several nodes of the macro (1), FE (2) or scratch (3) structure among the nodes of the
// plotted elements (type 3: exactly the mask; types 1 and 2 less the nodes whose mask entry is
// below 1). results (capacity entries) is cleared first; returns the number picked.
int32_t picknodes(int32_t type, int32_t* results, int32_t capacity, const int32_t* mask);
// picknode, as the node's ID text ("" when none was picked, also while another pick runs).
std::string picknodeid(int32_t type);
// Up to m positions clicked in the plane through the points 1..3 of plane (1-based, 3 floats
// each): each click is mapped into that plane and stored as point 1, 2, ... of out (1-based,
// room for m + 1 points). The pick ends with a click-less pass, a plane seen edge-on or a
// plane point outside the window. Returns the number stored.
int32_t pickplanepoints(const float* plane, float* out, int32_t m);

// One left click in the graphics window, a pick pass of one window point (the count points
// flagged above 0 are the pick's marks): its window position into xy, x from the left and y
// counted upward from the bottom as projectpoints gives them. 1 with a position, 0 when the
// right button ends the pass (and during playback), kPickBusy while another pick runs.
int32_t pickwindowpoint(const float* points, int32_t* flags, int32_t count, int32_t xy[2]);

// The pick-mode dialog (183 "Type of selection", modal): the chosen mode 11..14, 0 when
// cancelled (selection/digi.cpp).
int32_t choosepickmode();
