// View set-up of the hidden-surface library: the view rotation from an eye point, the
// forward transform into view coordinates (x, y in the picture, depth toward the eye) with
// an optional central projection, and the back transform with the view block of the last
// run. Points are three floats each, 1-based (point i at 3i..3i+2).
#pragma once
#include <cstdint>

struct ViewBlock {
  float scale = 0;
  float matrix[9] = {};  // M[r][c] at 3r + c; columns: picture x, picture y, depth axis
  float centre[3] = {};
  float shift[3] = {};
  int32_t perspective = 0;
  float eyedistance = 0;
  bool operator==(const ViewBlock&) const = default;
};

float dotproduct(const float* a, const float* b, int32_t n);
void matrixvector(float* result, const float* m, const float* v, int32_t n);
void vectordifference(float* result, const float* a, const float* b, int32_t n);
// Box {xmin, xmax, ymin, ymax, zmin, zmax} of points 1..count (only flags[i] > 0 when
// useflags); without depth the z entries keep the first counted point's z.
void pointbox(float* box, const float* points, int32_t count, const int32_t* flags,
              int32_t useflags, int32_t withdepth);
// out = matrix x (in - centre) for points 1..count.
void rotatepoints(float* out, const float* in, const float* matrix, const float* centre,
                  int32_t count);
// The view rotation for eye point e; the library passes verticalz = 1.
void viewmatrix(const float* eye, float* matrix, int32_t verticalz);
// Returns 1 (nothing changed) when the eye distance is below 1.1 x the largest depth.
int32_t perspectivedivide(float* points, int32_t count, float eyedistance);
// view = transpose(M) x (point - centre), then the central projection when perspective >= 1;
// perspective is cleared when the projection is refused.
void toviewcoordinates(float* points, int32_t count, const float* matrix, const float* centre,
                       int32_t& perspective, float eyedistance);
// Back to model coordinates with kvlviewblock; in and out may be the same array.
void viewtransform(const float* in, float* out, int32_t count);
// The view set-up of a run on points 1..count for eye e, centred on the box of the points
// with flags[i] > 0 (all points when flags is null): returns 0 when skipped (eye on the z
// axis), 1 when made (kvlviewblock rewritten).
int32_t kvlviewsetup(float* points, int32_t count, const float* eye, int32_t perspective,
                     const int32_t* flags = nullptr);
