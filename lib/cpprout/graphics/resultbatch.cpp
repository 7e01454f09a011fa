/*
 * Collects result lines, triangles and polygons into blocks of indexed points, hands the finished
 * picture to a display list, and draws such pictures with OpenGL vertex arrays. Each primitive
 * first makes room in the open block, then stores or finds its points, then adds their indices to
 * the run of its kind and colour. Closing a block joins its runs into one index array, and keep
 * closes the last block before it gives the picture away. Banded triangles bypass the blocks: the
 * caller fills them in directly, and drawing colours them through a texture and cuts their
 * isolines on the fly. Isolines of an ordered batch are also held apart, in the order they came.
 */
#include "cpprout/graphics/resultbatch.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "cpprout/framework/parallel.h"
#include "cpprout/graphics/farpoints.h"
#include "cpprout/graphics/keptdrawing.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/stencilplot.h"

namespace {

constexpr uint32_t kBlockPoints = 65536;  // what 16-bit indices reach
// The points are looked up among the last few hundred made (a table that stays in the
// first-level cache): pieces share points with their neighbours in the same face and the
// faces made just before, and a point met again later is only stored twice.
constexpr uint32_t kSlots = 512;
// At most half the slots are in use, so the search in point() always meets a free slot and ends.
constexpr uint32_t kRemembered = kSlots / 2;
constexpr int32_t kKinds = 4;
// The order matters: close() sorts runs by these values, and kKinds must equal their number
// because it sizes the run table.
enum Kind : uint8_t { kFill, kLitFill, kLine, kIsoline };
constexpr float kNoNormal[3] = {0, 0, 0};

}  // namespace

struct ResultBatch::Build {
  ResultPicture picture;
  ResultPicture::Block block;
  // The indices of the open block by kind and colour, and the runs used in it.
  std::array<std::vector<uint16_t>, kKinds * 256> runs;
  // Keys of the runs that hold indices, so that close() need not go through all 1024.
  std::vector<uint16_t> used;
  // Recent points of the open block by their bits: slots of the stamp in force hold one.
  struct Slot {
    // Compared as bits, not as numbers: 0.0 and -0.0 count as different points.
    uint32_t bits[3];
    uint32_t stamp;
    uint32_t index;
  };
  std::array<Slot, kSlots> slots{};
  // Starts above the 0 of the cleared slots, so that all of them count as free.
  uint32_t stamp = 1;
  uint32_t remembered = 0;
  bool ordered = false;

  uint32_t points() const { return static_cast<uint32_t>(block.points.size() / 3); }

  // Raising the stamp frees every slot at once without touching the table.
  void forget() {
    ++stamp;
    remembered = 0;
  }

  // Room for n more points in the open block; a full block is closed.
  void room(uint32_t n) {
    // Called once before the points of a primitive, so that all its indices refer to the same
    // block. With 65534 points in the block a triangle would make 65537, so the block is closed
    // first and the triangle starts a new one.
    if (points() + n > kBlockPoints) close();
    if (block.points.capacity() == 0) block.points.reserve(3 * kBlockPoints);
  }

  // Appends by element (a call of insert per point costs a copy call per point).
  static void append(std::vector<float>& v, const float* p) {
    v.push_back(p[0]);
    v.push_back(p[1]);
    v.push_back(p[2]);
  }

  uint16_t point(const float* p) {
    uint32_t b[3];
    std::memcpy(b, p, sizeof b);
    // Coordinates of grid points have many zero bits: the high bits of a product mix them.
    const uint64_t h = ((static_cast<uint64_t>(b[0]) << 32 | b[1]) * 0x9E3779B97F4A7C15ull) ^
                       (static_cast<uint64_t>(b[2]) * 0xC2B2AE3D27D4EB4Full);
    // Starting over costs only some points stored twice; indices already handed out stay valid.
    if (remembered == kRemembered) forget();
    // The shift leaves the top 9 bits of the hash, a slot from 0 to 511; a slot taken by another
    // point sends the search on to the next, wrapping at the end.
    for (uint32_t s = static_cast<uint32_t>(h >> 55) & (kSlots - 1);; s = (s + 1) & (kSlots - 1)) {
      Slot& slot = slots[s];
      if (slot.stamp != stamp) {
        ++remembered;
        // The index is taken before the point is appended, so it is the position the point is
        // about to get.
        slot = Slot{{b[0], b[1], b[2]}, stamp, points()};
        append(block.points, p);
        // Once a block has normals it needs one for every point, since both arrays are read with
        // the same index.
        if (!block.normals.empty()) append(block.normals, kNoNormal);
        return static_cast<uint16_t>(slot.index);
      }
      if (slot.bits[0] == b[0] && slot.bits[1] == b[1] && slot.bits[2] == b[2])
        return static_cast<uint16_t>(slot.index);
    }
  }

  // A point of a lit triangle with its normal, not shared.
  uint16_t litpoint(const float* p, const float* n) {
    // The first lit point of a block gives the points before it zero normals, which keeps the two
    // arrays equally long.
    if (block.normals.empty()) {
      block.normals.reserve(3 * kBlockPoints);
      block.normals.assign(block.points.size(), 0.0f);
    }
    const uint32_t index = points();
    append(block.points, p);
    append(block.normals, n);
    return static_cast<uint16_t>(index);
  }

  // Colours outside 0..255 become 1. The key holds the kind above the colour: a kLine run in
  // colour 7 has key 2 * 256 + 7 = 519. Callers add indices at once, because a run left empty
  // would enter its key in used a second time.
  std::vector<uint16_t>& run(Kind kind, int32_t colour) {
    if (colour < 0 || colour > 255) colour = 1;
    const auto key = static_cast<uint16_t>(kind * 256 + colour);
    std::vector<uint16_t>& r = runs[key];
    if (r.empty()) used.push_back(key);
    return r;
  }

  // The open block's runs go into its index array, by kind and then colour.
  void close() {
    if (block.points.empty()) return;
    // With the kind in the high part of the key, plain sorting groups by kind first and by colour
    // within it.
    std::sort(used.begin(), used.end());
    size_t total = 0;
    for (const uint16_t key : used) total += runs[key].size();
    block.indices.reserve(total);
    for (const uint16_t key : used) {
      std::vector<uint16_t>& r = runs[key];
      ResultPicture::Run out;
      out.kind = static_cast<uint8_t>(key / 256);
      // The colour is read from the table now and stored as rgb, so a later change of the table
      // does not reach a closed block.
      for (int32_t c = 0; c < 3; ++c) out.rgb[c] = colourtable[key % 256][c] / 255.0f;
      out.first = static_cast<uint32_t>(block.indices.size());
      out.count = static_cast<uint32_t>(r.size());
      block.indices.insert(block.indices.end(), r.begin(), r.end());
      block.runs.push_back(out);
      // Clearing keeps the memory of the run for the next block.
      r.clear();
    }
    used.clear();
    picture.blocks.push_back(std::move(block));
    block = ResultPicture::Block{};
    // The remembered indices belong to the block just closed and would point at wrong places in
    // the new one.
    forget();
  }
};

ResultBatch::ResultBatch(bool ordered) : b_(std::make_unique<Build>()) { b_->ordered = ordered; }
ResultBatch::~ResultBatch() = default;

void ResultBatch::setordered(bool ordered) { b_->ordered = ordered; }

void ResultBatch::line(const float* a, const float* b, int32_t colour, int32_t kind) {
  // Ordered isolines cannot go into runs, which would regroup them by colour; each end is stored
  // with its own colour instead.
  if (kind == 1 && b_->ordered) {
    if (colour < 0 || colour > 255) colour = 1;
    ResultPicture& p = b_->picture;
    for (const float* q : {a, b}) {
      Build::append(p.orderedpoints, q);
      p.orderedcolours.insert(p.orderedcolours.end(), colourtable[colour], colourtable[colour] + 3);
    }
    return;
  }
  b_->room(2);
  const uint16_t i = b_->point(a), j = b_->point(b);
  std::vector<uint16_t>& r = b_->run(kind == 1 ? kIsoline : kLine, colour);
  r.push_back(i);
  r.push_back(j);
}

void ResultBatch::triangle(const float* a, const float* b, const float* c, int32_t colour, const float* normal) {
  Build& d = *b_;
  d.room(3);
  uint16_t i[3];
  // Corners with a normal are always stored anew, since the table compares positions only and
  // could return a point with another normal.
  if (normal != nullptr) {
    i[0] = d.litpoint(a, normal), i[1] = d.litpoint(b, normal), i[2] = d.litpoint(c, normal);
  } else {
    i[0] = d.point(a), i[1] = d.point(b), i[2] = d.point(c);
  }
  std::vector<uint16_t>& r = d.run(normal != nullptr ? kLitFill : kFill, colour);
  r.push_back(i[0]);
  r.push_back(i[1]);
  r.push_back(i[2]);
}

void ResultBatch::polygon(const float* corners, int32_t count, int32_t colour) {
  if (count < 3) return;
  Build& d = *b_;
  d.room(static_cast<uint32_t>(count));
  uint16_t i[16];
  count = std::min(count, 16);
  for (int32_t k = 0; k < count; ++k) i[k] = d.point(corners + 3 * k);
  std::vector<uint16_t>& r = d.run(kFill, colour);
  // A fan around corner 0: five corners give the triangles 0 1 2, 0 2 3 and 0 3 4, which fill a
  // convex polygon.
  for (int32_t k = 2; k < count; ++k) {
    r.push_back(i[0]);
    r.push_back(i[k - 1]);
    r.push_back(i[k]);
  }
}

// The caller writes into the picture being built; keep() moves the contents away with the rest.
ResultPicture::Banded& ResultBatch::banded() { return b_->picture.banded; }

namespace {
bool nothingkept(const ResultPicture& p) {
  const ResultPicture::Banded& b = p.banded;
  return p.blocks.empty() && p.orderedpoints.empty() && b.indices.empty() && b.sides.empty();
}
}  // namespace

void ResultBatch::keep(int32_t list, bool depth) {
  Build& d = *b_;
  // Until the open block is closed its points and runs are not part of the picture, and the test
  // below would miss them.
  d.close();
  if (nothingkept(d.picture)) return;
  // Each block reserves room for 65536 points; the last one is often far from full and gives the
  // rest back.
  if (!d.picture.blocks.empty()) d.picture.blocks.back().points.shrink_to_fit();
  d.picture.depth = depth;
  // Line width and light position are stored as they are now, so drawing later does not depend on
  // the current settings.
  d.picture.isolinewidth = facevalues.isolinewidth;
  std::copy(lightposition, lightposition + 4, d.picture.light);
  keepresult(list, std::move(d.picture));
  // Leaves an empty picture, so the batch can be filled again; the ordered setting stays.
  d.picture = ResultPicture{};
}

namespace {

// The banded triangles through their band texture, made for this call and deleted after it
// (a few kilobytes; the picture may be drawn in any context).
void drawbanded(const ResultPicture::Banded& b) {
  if (b.indices.empty() || b.texels.size() < 4) return;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_1D, texture);
  // Nearest texel, no mixing: the bands keep sharp borders instead of blending into each other.
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA8, static_cast<GLsizei>(b.texels.size() / 4), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               b.texels.data());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glEnable(GL_TEXTURE_1D);
  // Texels with alpha up to one half are dropped along with their depth, so a band can be left
  // open: alpha 127 of 255 is dropped, 128 is drawn.
  glAlphaFunc(GL_GREATER, 0.5f);
  glEnable(GL_ALPHA_TEST);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  modelvertexpointer(b.points.data(), b.points.size() / 3, b.far);
  if (b.fartex.empty())
    glTexCoordPointer(1, GL_FLOAT, 0, b.coords.data());
  else
    glTexCoordPointer(4, GL_FLOAT, 0, b.fartex.data());
  drawmodelelements(GL_TRIANGLES, static_cast<int32_t>(b.indices.size()), GL_UNSIGNED_INT, b.indices.data());
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_1D);
  glBindTexture(GL_TEXTURE_1D, 0);
  glDeleteTextures(1, &texture);
}

}  // namespace

// Cuts triangles from up to but not including to, and returns the number of segments, six floats
// each from the start of out. out may be longer than that and hold leftovers, so callers must go
// by the returned number. The levels must be ascending for the searches.
size_t bandedisolines(const ResultPicture::Banded& b, size_t from, size_t to, std::vector<float>& out) {
  to = std::min(to, b.indices.size() / 3);
  if (b.cut == nullptr || b.levels.empty()) return 0;
  const float t = b.tolerance;
  const float* first = b.levels.data();
  const float* end = first + b.levels.size();
  const size_t values = b.values.size();
  size_t used = 0;
  for (size_t r = from; r < to; ++r) {
    const uint32_t* tri = b.indices.data() + 3 * r;
    // A triangle with a corner that has no value is passed over.
    if (tri[0] >= values || tri[1] >= values || tri[2] >= values) continue;
    const float v0 = b.values[tri[0]], v1 = b.values[tri[1]], v2 = b.values[tri[2]];
    // Only the levels from vmin + t to vmax - t can cut the triangle (the cut says so too).
    const float* low = std::lower_bound(first, end, std::min({v0, v1, v2}) + t);
    // Searching from low on keeps high from falling before it, even when the tolerance exceeds the
    // range of the triangle. With levels 1 2 3 4, values from 1.5 to 3.2 and t = 0.1, the bounds
    // 1.6 and 3.1 leave levels 2 and 3.
    const float* high = std::upper_bound(low, end, std::max({v0, v1, v2}) - t);
    if (low == high) continue;
    // Written in full before it is read: grown, never cleared.
    const size_t room = used + 6 * static_cast<size_t>(high - low);
    // Room for one segment per level; growing at least to double keeps the number of reallocations
    // small.
    if (out.size() < room) out.resize(std::max(room, 2 * out.size()));
    const int32_t corners[3] = {static_cast<int32_t>(tri[0]), static_cast<int32_t>(tri[1]),
                                static_cast<int32_t>(tri[2])};
    // Advances only by the segments really made, so the next triangle writes over unused room.
    used += 6 * static_cast<size_t>(b.cut(b.points.data(), b.values.data(), corners, low,
                                          static_cast<int32_t>(high - low), t, out.data() + used));
  }
  return used / 6;
}

// Prepares what modelvertexpointer takes along with each point array of the picture. fartex is
// derived from b.far and has to come after it. Isolines cut while drawing get theirs in
// drawresultpicture, since their points do not exist before.
void farresultpoints(ResultPicture& p) {
  const FarReach far = farreach();
  for (ResultPicture::Block& b : p.blocks) b.far = farvertexarray(far, b.points.data(), b.points.size() / 3);
  ResultPicture::Banded& b = p.banded;
  b.far = farvertexarray(far, b.points.data(), b.points.size() / 3);
  b.fartex = fartexcoords(b.far, b.coords.data(), b.points.size() / 3);
  p.orderedfar = farvertexarray(far, p.orderedpoints.data(), p.orderedpoints.size() / 3);
}

void drawresultpicture(const ResultPicture& p) {
  // Returns before any state is pushed, so pushes and pops stay paired.
  if (nothingkept(p)) return;
  glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_TEXTURE_BIT |
               GL_COLOR_BUFFER_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT | GL_CLIENT_PIXEL_STORE_BIT);
  // An array left enabled by the caller would be read through its own old pointer during the draws
  // below.
  for (GLenum other : {GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY})
    glDisableClientState(other);
  glEnableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_LIGHTING);
  if (p.depth) glEnable(GL_DEPTH_TEST);
  // Draws the runs of one kind from all blocks. Indices count from the start of their block, so
  // the pointers are set again for each block, but only once a run of this kind turns up in it.
  auto draw = [&p](Kind kind, GLenum mode) {
    for (const ResultPicture::Block& b : p.blocks) {
      bool pointer = false;
      for (const ResultPicture::Run& r : b.runs) {
        if (r.kind != kind || r.count == 0) continue;
        if (!pointer) {
          modelvertexpointer(b.points.data(), b.points.size() / 3, b.far);
          if (kind == kLitFill) glNormalPointer(GL_FLOAT, 0, b.normals.data());
          pointer = true;
        }
        glColor3f(r.rgb[0], r.rgb[1], r.rgb[2]);
        drawmodelelements(mode, static_cast<int32_t>(r.count), GL_UNSIGNED_SHORT, b.indices.data() + r.first);
      }
    }
  };
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // Moves fills slightly back in depth, so that lines lying in the same plane are not hidden by
  // them.
  glPolygonOffset(1.0f, 1.0f);
  glEnable(GL_POLYGON_OFFSET_FILL);
  drawbanded(p.banded);
  draw(kFill, GL_TRIANGLES);
  // OpenGL transforms the position by the modelview matrix in force at this call, so the light is
  // placed by the view of this drawing.
  glLightfv(GL_LIGHT0, GL_POSITION, p.light);
  glEnable(GL_LIGHT0);
  glEnable(GL_NORMALIZE);
  // Lets the glColor3f of each run act as the material colour; with lighting on it would otherwise
  // have no effect.
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glEnableClientState(GL_NORMAL_ARRAY);
  draw(kLitFill, GL_TRIANGLES);
  // Normals and lighting go off again before the lines, which are drawn in their plain colour.
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisable(GL_LIGHTING);
  glDisable(GL_POLYGON_OFFSET_FILL);
  draw(kLine, GL_LINES);
  const ResultPicture::Banded& b = p.banded;
  // The sides index the same points as the banded triangles, with 32-bit indices because these
  // points are not split into blocks.
  if (!b.sides.empty()) {
    glColor3f(b.sidergb[0], b.sidergb[1], b.sidergb[2]);
    modelvertexpointer(b.points.data(), b.points.size() / 3, b.far);
    drawmodelelements(GL_LINES, static_cast<int32_t>(b.sides.size()), GL_UNSIGNED_INT, b.sides.data());
  }
  // This width also holds for the cut and the ordered isolines below; 0 keeps the current one.
  if (p.isolinewidth > 0) glLineWidth(p.isolinewidth);
  draw(kIsoline, GL_LINES);
  if (b.cut != nullptr && !b.levels.empty()) {
    // A share of the triangles at a time, cut on the worker threads a few shares ahead and
    // drawn here in their order, through buffers that are kept from share to share.
    constexpr size_t kShare = 4096;
    glColor3f(b.isorgb[0], b.isorgb[1], b.isorgb[2]);
    const size_t triangles = b.indices.size() / 3;
    struct Share {
      std::vector<float> points;
      FarCopy far;
      size_t segments = 0;
    };
    const FarReach far = farreach();
    // The number of shares is rounded up: 10000 triangles make 3, and bandedisolines ends the last
    // one at the final triangle. The first function makes no OpenGL calls itself, as it runs on
    // worker threads without the drawing context.
    orderedchunks<Share>(
        (triangles + kShare - 1) / kShare,
        [&b, &far](size_t i, Share& s) {
          s.segments = bandedisolines(b, i * kShare, (i + 1) * kShare, s.points);
          // Two points per segment, counted from segments and not from the size of the buffer,
          // which may be larger.
          s.far = farvertexarray(far, s.points.data(), 2 * s.segments);
        },
        [](size_t, const Share& s) {
          if (s.segments == 0) return;
          modelvertexpointer(s.points.data(), 2 * s.segments, s.far);
          drawmodelarrays(GL_LINES, 0, static_cast<int32_t>(2 * s.segments));
        });
  }
  // Drawn last and without indices, so these lines appear in the order in which they were added.
  if (!p.orderedpoints.empty()) {
    glShadeModel(GL_FLAT);
    glEnableClientState(GL_COLOR_ARRAY);
    modelvertexpointer(p.orderedpoints.data(), p.orderedpoints.size() / 3, p.orderedfar);
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, p.orderedcolours.data());
    drawmodelarrays(GL_LINES, 0, static_cast<int32_t>(p.orderedpoints.size() / 3));
  }
  glPopClientAttrib();
  glPopAttrib();
}
