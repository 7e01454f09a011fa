// The FE check engine: runs one quality or consistency check over the selected elements of
// the current structure, reports the elements that fail in the message window, stores their
// IDs in an element selection set, can draw them in the display list "m_temp", and offers
// the repairs of some checks (reversing elements, re-orienting solids, splitting
// quadrilaterals into triangles).
//
// Check kinds and their values:
//   1 corner angles outside [wmin, wmax]      2 warping above wmax     3 edge ratio > factor
//   4 elements defined twice (same direction) 5 box products of solids
//   6 orientation against (vx, vy, vz) in coordinate system ks
//   7 elements defined twice (opposite direction)
//   8 an edge shorter than dmin               9 an edge longer than dmax
//   10 orientation of a connected patch made consistent with a start element
//   11 not available
//
// Sets: the result replaces the target set (1..3; above 3 counts as 3) with the IDs of the
// found elements in element order. Kinds 4 and 7 put the partners into set 2 and the result
// into set 1; kind 5 with mixed results fills sets 1 to 3. A check that does not run (no
// elements, missing direction, declined question, nothing picked, kind 11) changes no set.
//
// Questions: the engine shows no box. Interactively the command answers them (CheckRun::ask,
// consulted where the question comes up, after the messages so far); a replayed line, or
// a run without anyone to ask, gives the answers instead (CheckRun::answers, the bits
// below; 0 is the answer a playback always gave: continue, reverse, do not split). Every
// answer given interactively is returned in the same bits, so that the journal line
// replays the session.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct StructureContainer;

inline constexpr int32_t kCheckDeclineTypes = 1;   // "Only element types 30+40 ..." answered no
inline constexpr int32_t kCheckKeepOrientation = 2;  // "change the orientation ?" answered no
inline constexpr int32_t kCheckSplitQuads = 4;     // "Change quadrangles in 2 triangles ?" yes

struct CheckRun {
  int32_t kind = 1;
  float values[4] = {0, 0, 0, 0};
  int32_t target = 1;
  int32_t plot = 0;     // draw the found elements into "m_temp"
  int32_t correct = 0;  // kind 5: re-orient negatively oriented solids
  int32_t replay = 0;   // 1: no question is asked, answers holds them
  int32_t answers = 0;  // in (replay): the answers; out: the answers given
  // The answer to the question of the bit, whose text is given (true: yes).
  std::function<bool(int32_t bit, const std::string& question)> ask = nullptr;
  int32_t start = 0;    // kind 10: index of the start element (0: none picked)
  // Results.
  int32_t ran = 0;                 // 1 when the check ran and replaced its sets
  int32_t foundcount = 0;          // elements found (after a split: the split ones count)
  std::vector<int32_t> found;      // 1-based per element: > 0 found
  float smallest = 0, largest = 0; // kind 1 extremes; kind 2 largest warping
  int32_t result = 0;              // kind 5 overall result; kind 6/10 number to reverse
                                   // (kind 6: -1 for a refused direction or system)
  int32_t changed = 0;             // elements reversed, re-oriented or split
};

// Runs the check on the current structure.
void checkelements(CheckRun& run);

// Kind 6: elements of type 30..49 whose normal (P2 - P1) x (P3 - P1) points against v
// (values 0..2; value 3 a coordinate system in which v is given at P1) are found. Result:
// the number found, -1 for a direction shorter than 0.01 or an undefined system.
int32_t orientbyvector(const StructureContainer& s, const float* values, int32_t* found);
// Kind 10: the triangles and quadrilaterals reached from the start element through shared
// edges are found when their orientation disagrees with it. Result: the number found.
int32_t orientbystartelement(const StructureContainer& s, int32_t start, int32_t* found);
// Kinds 8 and 9: mode 1 an edge (end nodes of the element's edges, Euclidean) shorter than
// limit, mode 2 longer than limit. Result: the number found.
int32_t edgelimits(int32_t mode, float limit, const StructureContainer& s, int32_t* found);
// Index of the element with the ID among the selected ones, 0 when there is none.
int32_t selectedelementbyid(const StructureContainer& s, int32_t id);
// Kind 10's start: selects every element when none is selected, asks for the start element
// (63746) and lets the user pick one among the selected ones. Its index, 0 when none,
// kPickBusy (pickloop.h) while another pick runs.
int32_t pickstartelement(StructureContainer& s);
