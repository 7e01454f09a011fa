// Scalar-field evaluation: the result data sets of the store, weighted by their factors
// (casefactors; 0 = not shown), become the node field (FE nodes, then the extra surface
// points) and the element field that every scalar-field display reads.
//
// The first active scalar set (first set in store order with vector flag 0 and a factor
// other than 0) decides the kind of the whole computation; other active sets of that kind
// are added. Element values meet at a node, and node values are gathered for an element,
// by the spreading modes (elemtonodemode, nodetoelemmode): 0 mean value, 1 smallest value,
// 2 largest value; the first contribution sets the value.
//
// Kinds: 0 node values; 2 element values; 3 values per element node in node order; 4 values
// per face of a solid element in face order (splitsolidfaces); 20 values at integration
// points of triangles and quadrilaterals (fitted per element); 30-33 values along a beam.
// Messages go to the message window: 63483 no scalar data, 63485 no scalar set active,
// 63486 kind without evaluation, 63487 value counts of the active sets differ.
//
// Element loops run over the elements both the store and the FE structure have; node and
// value positions outside the arrays are skipped, so a store that does not match the
// structure gives a partial field, never a fault. An element may hold any number of values.
#pragma once
#include <cstdint>

#include "cpprout/post/state.h"

// The node field, recomputed only when forcerecompute, the scalar-field selection, the
// number of result data sets or the surface point count changed; then the range, the class
// bounds and the colour classes follow. 1 when the field is up to date, 0 after a message.
int32_t nodescalarfield();
// The element field, always recomputed. 1 when computed (also for kind 4, which has none),
// 0 after message 63483, 63485 or 63486.
int32_t elemscalarfield();
// The range of the field: of the raw values of the first active set when its kind is 20
// or more, else of the node field (computed when neither field exists) or the element
// field; the selection part over the scalar-field selection.
void scalarfieldrange(FieldRange& range);
// The range of the node field as it stands (entries 1 .. nodefieldlength), the selection
// part over the nodes of the elements in the scalar-field selection (the whole range when
// every element is in it); all 0 for an empty field.
void nodefieldrange(FieldRange& range);
// The common value count of the active sets of kind 3; 0 when none; 0 with message 63487
// when two differ.
int32_t checkvaluecount();

// Per-kind parts of the node field (kinds 0, 2, 3, 4, 20, 30-33) and of the element field
// (kinds 0, 2, 3, 20, 30-35).
void addnodevalues();
void spreadelemvalues();
void spreadelemnodevalues();
void spreadfacevalues();
void spreadintpointvalues();
void spreadbeamvalues();
void gathernodevalues();
void addelemvalues();
void gatherelemnodevalues();
void intpointmean();
void gatherbeamvalues();
