// The vector field of the result store: the vector data sets weighted by the load-case factors
// of vectorstate and added up into node or element vectors, the two vectors of principal
// values (kind 7), and the smallest and largest vector length over all entries and over the
// elements that carry the vector field.
//
// Conventions: entries are 1-based FE node or element indices of the store (the store is
// bound to the FE structure as it was when it was made); a node or element vector array
// holds 6 floats per entry, the first vector at 6e .. 6e + 2 and the second at 6e + 3 ..
// 6e + 5. Only the first vector counts for the ranges. At most one of the two arrays
// exists; the integration-point kinds 21 and 22 build neither (their plot reads the store).
// The factor list has one factor per data set in store order; a data set is used where its
// factor is not 0. Element flags (vectorstate.elemflags) > 0 mark the elements of the
// vector field; an empty array marks every element.
#pragma once
#include <cstdint>
#include <vector>

struct StructureContainer;

// Resets the field (resetvectorplot) and builds it; when node vectors result, the
// multiplier becomes 1, the images 12, the delay 0, the cycles 15 and the plot mode 1.
void initvectorfield();
// Every FE element flagged (the flag count stays as it was); the vector arrays and the
// factor list freed.
void resetvectorplot();
// Builds the vectors of the first vector data set with a factor and every data set of its
// kind with a factor (a factor list that does not fit the store is replaced: 1 for the
// first vector data set, 0 for the others), then the ranges. 1 when the field was built
// (kinds 21 and 22: when their ranges were computed); 0 with message 63458 when the store
// holds no vector data set, or 63486 for a kind other than 1, 5, 7, 21 and 22.
int32_t buildvectorfield();
// Adds factor x the first vector of every entry with a value of every data set of exactly
// this kind with a non-zero factor: to the node vectors (then the ranges are computed) or
// to the element vectors.
void addnodevectors(int32_t kind);
void addelementvectors(int32_t kind);
// Kind 7: adds factor x the two vectors of the principal values of every element with a
// value of every kind-7 data set with a non-zero factor (principalvectors); an element whose
// first edge is shorter than 0.00001 gets nothing.
void addprincipalvectors(int32_t kind);
// The two vectors of principal values s1, s2 at an angle in degrees (values[0..2]) in the
// plane of the element row's first three nodes (coords 1-based): V1 = s1 (cos a d + sin a t)
// and V2 = s2 (cos(a - 90) d + sin(a - 90) t), with d the unit vector of the first edge and
// t = unit normal x d. A first edge shorter than 0.00001 gives false and no vectors, unless
// keepshortedge, which then uses the edge unnormalised. Nodes outside 1..nodecount: false.
bool principalvectors(const float* coords, int32_t nodecount, const int32_t* row, const float* values,
                      bool keepshortedge, float* v1, float* v2);
// Recomputes the overall and selection ranges of the lengths; with force 0 nothing happens
// while the FE element count and the flag count are those of the last computation. For a
// node field the FE structure's node selection becomes the nodes of the flagged elements
// (every node when every element is flagged). Nothing flagged: the selection range is the
// overall range.
void vectorrange(int32_t force);
// The ranges of the integration-point kinds from the first data set with a factor (every
// point's vector, kind 22 both principal values); absent or outdated element flags become a
// copy of the FE element selection first. Nothing while the cache is valid.
void pointvectorrange();
// The first vector of node or element e (3 floats), or of a second vector with second set;
// null beyond the array.
const float* nodevector(int32_t e, int32_t second = 0);
// The points of the FE structure moved by factor times their first node vectors (a node
// without one stays where it is); the points behind the nodes (the faces' approximation
// points) are copied as they are.
std::vector<float> movedpoints(const StructureContainer& fe, float factor);
const float* elemvector(int32_t e, int32_t second = 0);
// Index of the first data set with the vector flag and a non-zero factor; -1 when none.
int32_t firstvectorcase();
