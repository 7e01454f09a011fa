// Convex pieces of faces in the picture plane with exact (double) corners: clipping,
// cutting out, and the part of a face that a face passing through it hides.
//
// A face is one convex planar piece, or two triangles when it is not convex or not plane in
// the group's integer coordinates. The part of face f hidden by face g is the convex region
// where both pictures overlap and g's plane lies in front of f's (larger depth); where g
// passes through f that region ends at the line where the two planes meet. Two faces in
// one plane (where they overlap, within the one-plane tie of each other) hide nothing of
// each other: the eye sees both where they overlap, and each one's sides. Sides keep the
// codes of the face sides they lie on; sides made by a cut get -1.
#pragma once
#include <cstdint>
#include <vector>

#include "cpprout/intersection/cutpredicates.h"

inline constexpr double kClipOnLine = 1e-4;   // units: a corner this near a cutting line lies on it
inline constexpr double kClipMinArea = 1e-2;  // square units: smaller pieces are dropped
inline constexpr double kClipDepthTie = 0.5;  // units: planes this close are one plane
inline constexpr double kClipPlaneTie = 8;    // units: a corner this near a plane lies in it
// Units, times 1 plus the steeper slope: two faces' planes this close where the faces overlap
// are one plane (oneplane).
inline constexpr double kClipOnePlaneTie = 3;
inline constexpr int32_t kClipCutCode = -1;
// The least sliver ratio of a group (GroupData::sliverratio): an overlap thinner than this
// is the rounding of faces that touch along a side.
inline constexpr int32_t kClipSliverRatio = 12;
// Corners of one convex piece: a cut adds at most one corner to each part, so pieces grow
// slowly; a piece that would outgrow the room is left uncut rather than lost.
inline constexpr int32_t kClipMaxCorners = 64;

struct ConvexPoly {
  int32_t n = 0;
  double x[kClipMaxCorners], y[kClipMaxCorners];
  int32_t code[kClipMaxCorners];  // side from corner i to corner i + 1
};

struct ConvexPiece {
  int32_t face = 0;
  ConvexPoly poly;
  double A = 0, B = 0, C = 0;  // depth = A x + B y + C
  double box[4] = {0, 0, 0, 0};
  double dmin = 0, dmax = 0;
};

double polyarea(const ConvexPoly& p);
void polybox(const ConvexPoly& p, double* box);
bool polyboxesoverlap(const double* a, const double* b);
// Divides p by the line a -> b into the part on its left and the part on its right.
void splitpoly(const ConvexPoly& p, double ax, double ay, double bx, double by, ConvexPoly& left,
               ConvexPoly& right);
// p clipped to the inside of the convex polygon c.
void clippoly(const ConvexPoly& p, const ConvexPoly& c, ConvexPoly& out);
// Cuts the convex region h out of the pieces.
void subtractconvex(std::vector<ConvexPoly>& pieces, const ConvexPoly& h);
// Sides of q made by a cut that lie along a side of face (both ends within tol units of it)
// take that side's code: a cut that runs beside an edge of the face, closer than a sliver,
// leaves the edge to the sliver between them, which is dropped.
void keepsidecodes(ConvexPoly& q, const ConvexPoly& face, double tol);
// Twice the area below 1000 square units or below ratio times the longest side.
bool polysliver(const ConvexPoly& p, int32_t ratio);

// Appends the convex planar pieces of face f (corners and codes of four, 0 or negative for
// an absent fourth corner) on points pts.
void facepieces(const GroupPoint* pts, const int32_t* corners, const int32_t* codes, int32_t f,
                std::vector<ConvexPiece>& pieces);
// True when pieces f and g lie in one plane over the polygon where (a part of the overlap
// of their pictures): at each of its corners their planes' depths lie within the one-plane
// tie of each other. Each plane comes from corners rounded to whole units, so it is judged only
// where it is the plane of its own face: drawn out beyond a small face, its slope's rounding
// would move it farther than the tie.
bool oneplane(const ConvexPiece& f, const ConvexPiece& g, const ConvexPoly& where);
// The part of polygon fp (a part of piece f) hidden by piece g, or an empty polygon (always
// so for pieces in one plane).
void hiddenpart(const ConvexPoly& fp, const ConvexPiece& f, const ConvexPiece& g, ConvexPoly& h);
// True when faces a and b (four point numbers each) have a corner point in common:
// neighbours of one mesh meet along their shared side, which is no crossing of the surfaces.
bool sharecorner(const int32_t* a, const int32_t* b);
// Ends of the segment where the planes of f and g meet inside h, the overlap of their
// pictures: false unless each piece lies clearly on both sides of the other's plane and g
// lies in front of f on one part of h and behind it on another.
bool meetingsegment(const ConvexPiece& f, const ConvexPiece& g, const ConvexPoly& h, double* x, double* y);
// The ends of the meeting segment of pieces f and g (false when they do not pass through
// each other).
bool piecespass(const ConvexPiece& f, const ConvexPiece& g, double* x, double* y);
// True when one piece lies clearly on both sides of the other's plane and the line where
// their planes meet reaches the overlap of their pictures, though they need not pass through
// each other there: one may end on the other's plane (a face standing on another, a side or
// a corner of one lying in the other's plane), or the meeting line runs along the overlap's
// border. Where they meet their depths are equal: crossings of their outlines that all lie
// on that line cannot tell which one is in front.
bool piecesmeet(const ConvexPiece& f, const ConvexPiece& g);
// True when pieces f and g lie in one plane and their pictures overlap by more than a
// sliver (faces of two bodies that lie against each other): the outline cut, which tells
// the side of a fragment by depth, would give the overlap to one of them, and the other's
// sides there would be lost.
bool piecesshareplane(const ConvexPiece& f, const ConvexPiece& g);
