// The lines and filled triangles of a result plot, gathered by colour and kept beside the
// plot's display list (keptdrawing.h): compiled into the list, millions of pieces would
// cost the GL library many times the plot's own time and memory, vertex by vertex.
//
// The points go into blocks of at most 65536, a point made again shortly after stored once
// (the pieces of a face and of the faces just before it share the points where they meet,
// bit for bit), and every piece becomes 16-bit indices into its block, in one run per kind
// and colour. The picture draws every block's fills, then its lines,
// then its isolines, one call per run: the fills pushed a little back (polygon offset), so
// that the lines on a face show and the face covers the lines behind it, as the stencil
// passes of the hidden-line plots do. Pieces of one colour drawn in another order than they
// were made give the same pixels; where pieces of two colours meet, they share the points
// of their common side.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "cpprout/framework/defaultinit.h"
#include "cpprout/graphics/farpoints.h"

// What a kept result picture draws (see above).
struct ResultPicture {
  struct Run {
    uint8_t kind = 0;        // 0 fill, 1 lit fill, 2 line, 3 isoline
    float rgb[3] = {};       // the colour as the palette had it when the plot was made
    uint32_t first = 0;      // into the block's indices
    uint32_t count = 0;
    bool operator==(const Run&) const = default;
  };
  struct Block {
    std::vector<float> points;    // 3 per point
    FarCopy far;                  // the points as GL takes them (farpoints.h)
    std::vector<float> normals;   // 3 per point for blocks with lit fills, else empty
    std::vector<uint16_t> indices;
    std::vector<Run> runs;        // by kind, then colour
    bool operator==(const Block&) const = default;
  };
  std::vector<Block> blocks;
  // The cuts of count levels through a triangle whose corners are point numbers into points
  // (3 floats each) and values: the segments found (two points, six floats each) into
  // segments, their count returned.
  using LevelSegments = int32_t (*)(const float* points, const float* values, const int32_t* corners,
                                    const float* levels, int32_t count, float tolerance, float* segments);
  // Colour bands drawn as whole triangles whose corners carry their value as a coordinate
  // into a texture of the band colours (nearest texel, transparent outside every band):
  // the band boundaries fall where the levels cut the triangles, without a piece per band.
  // Drawn with the fills; the faces' sides (lines between the same points, in one colour)
  // with the lines, and isolines of one colour with the isolines. The isolines are cut from
  // the triangles while they are drawn, a share at a time (bandedisolines): a rough field
  // has several per triangle, and kept they would take many times the triangles' memory.
  // The arrays of points, triangles and sides grow without being zeroed: they are written
  // in full when made (on several threads, each its own part).
  struct Banded {
    UninitVector<float> points;      // 3 per point
    UninitVector<float> coords;      // the texture coordinate of each point
    FarCopy far;                     // points and texture coordinates as GL takes them (the
    std::vector<float> fartex;       // latter when a point is far, farpoints.h, 4 per point)
    UninitVector<uint32_t> indices;  // 3 per triangle
    std::vector<uint8_t> texels;     // 4 per texel (RGBA), a power of two of them
    UninitVector<uint32_t> sides;    // 2 per line, into points
    float sidergb[3] = {};
    std::vector<float> values;      // the value of each point, for the isolines
    std::vector<float> levels;      // the isolines' levels, ascending; none without isolines
    float tolerance = 0;            // a level within it of a triangle's extremes misses it
    LevelSegments cut = nullptr;
    float isorgb[3] = {};
    bool operator==(const Banded&) const = default;
  } banded;
  // Isolines of several colours, in the order they were made (where two of them meet on a
  // pixel, the order decides its colour): 3 floats and 3 colour bytes per vertex.
  std::vector<float> orderedpoints;
  FarCopy orderedfar;  // as GL takes them (farpoints.h)
  std::vector<uint8_t> orderedcolours;
  bool depth = false;           // the list draws with the depth test
  float isolinewidth = 0;       // 0 keeps the current width
  float light[4] = {};          // light 0's position for lit fills
  bool operator==(const ResultPicture&) const = default;
};

// Draws a kept picture with the list's matrices; the GL state is left as it was.
void drawresultpicture(const ResultPicture& picture);
// Makes the copies of the picture's points that GL takes when some lie far from the current
// view (farpoints.h); the kept picture is made with them.
void farresultpoints(ResultPicture& picture);
// The isolines of the banded triangles from triangle `from` up to (not with) `to` into the
// front of out (6 floats per segment; out grown as needed); returns how many segments.
// Each triangle gives its segments in ascending levels.
size_t bandedisolines(const ResultPicture::Banded& banded, size_t from, size_t to, std::vector<float>& out);

class ResultBatch {
 public:
  // ordered: isolines keep the order they were made in (for isolines of several colours).
  explicit ResultBatch(bool ordered = false);
  ~ResultBatch();
  ResultBatch(const ResultBatch&) = delete;
  ResultBatch& operator=(const ResultBatch&) = delete;
  void setordered(bool ordered);
  // kind 1: an isoline (drawn in the isoline width), else an edge.
  void line(const float* a, const float* b, int32_t colour, int32_t kind);
  // normal: 3 floats for a lit triangle, or null.
  void triangle(const float* a, const float* b, const float* c, int32_t colour, const float* normal);
  // A convex polygon of 3 or more corners (3 floats each) as the fan of triangles from its
  // first corner.
  void polygon(const float* corners, int32_t count, int32_t colour);
  // The banded triangles of the picture (see ResultPicture::Banded), filled by the caller.
  ResultPicture::Banded& banded();
  // Keeps what was gathered beside the list (replacing what it kept), drawn after the
  // list's own calls; depth: with the depth test. Nothing is kept when nothing was gathered.
  void keep(int32_t list, bool depth);

 private:
  struct Build;
  std::unique_ptr<Build> b_;
};
