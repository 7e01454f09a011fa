// Load vectors given in a local coordinate system: a vector acts at a point, and in the
// cylindrical and spherical kinds its local basis depends on where that point lies, so a
// conversion always takes the point along.
//
// Conventions of these routines:
// - Points and vectors are three single-precision floats; points are global coordinates.
// - A conversion runs through global coordinates: the vector is first turned from the
//   "from" system into global components at the point, then into the "to" system at the
//   same point. System 0 is the global system.
// - The local basis at the point: kind 1 (and 5, 6) the system's axes alone; kind 2 the
//   cylinder basis (radial, tangential, axial) at the point's angle a1; kind 3 the sphere
//   basis (radial, polar, azimuthal) at azimuth a1 and polar angle a2; kind 4 the basis
//   (radial, azimuthal, latitudinal) at azimuth a1 and latitude a2. a1 and a2 are the
//   point's second and third local coordinates (degrees) taken in radians.
// - The private steps work on a record of six floats: the input vector, then the output.
//   Direction 2 turns local components into global ones, 1 global into local.
// - Nothing is reported in the message window; failures come back as error codes.
#pragma once
#include <cstdint>

// Turns the vector at point from system `from` into system `to`. error 0 done (also when
// from equals to: vector untouched); 1 `from` is not defined (vector untouched); 2 `to` is
// not defined (the vector then holds its global components).
void transformloadvector(const float* point, float* vector, int32_t from, int32_t to,
                         int32_t& error);

// Point n of a 1-based point list (point n at points[3n..3n+2]) from the system recorded
// for it, systems[n] (0 global), into system target; systems[n] records target afterwards.
// 0 done, 1 a system is not defined (the point as far as it got).
int32_t pointtosystem(float* points, int32_t* systems, int32_t target, int32_t n);
// w = c1 A1 + c2 A2 + c3 A3 (direction 2) or w = (c.A1, c.A2, c.A3) (direction 1); axes
// holds A1, A2, A3 one after the other.
void axisvector(float* work, int32_t direction, const float* axes);
// The cylinder basis at angle a1 (radians).
void cylindervector(float* work, int32_t direction, float a1);
// The sphere basis at azimuth a1 and polar angle a2 (radians).
void spherevector(float* work, int32_t direction, float a1, float a2);
// The latitude form: azimuth a1 and latitude a2 (radians).
void spherelatvector(float* work, int32_t direction, float a1, float a2);
