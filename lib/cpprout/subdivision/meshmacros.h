// Subdivision of the ordinary macro elements (type codes up to 100) of a structure into
// growing FE arrays: each selected element is copied into its local form, its subdivision
// record fills divparams, a mapped or a pattern subdivider meshes it in parameter space,
// the common post-steps split badly shaped quadrilaterals, add mid-side nodes and place
// the nodes on the macro geometry, and the new nodes are merged with the FE nodes already
// there through the node grid.
//
// FE arrays: rows 1-based, row e at ferows[e * fewidth] (word 0 ID, 1 type, 2 and 3 the
// source element index while meshing, nodes from word 4); coordinates 1-based, three
// floats per node. The vectors grow whenever a macro element needs more room than they
// hold, whatever the estimate said; capacities are the vectors' capacities.
#pragma once
#include <cstdint>
#include <vector>

struct MappedMesh;
struct LocalElement;

// Arguments of meshmacros. counts and capacities are in/out.
struct FeArrays {
  std::vector<int32_t> rows;
  std::vector<float> coords;
  int32_t rowwidth = 8;
  int32_t elemcount = 0;
  int32_t nodecount = 0;
  // Capacity for at least elems rows and nodes nodes (nothing written, contents kept).
  void reserve(int32_t elems, int32_t nodes);
  // The arrays end behind row elemcount and node nodecount (what stood behind them is
  // dropped; a missing row 0 or node 0 is zero), with room for elems more rows and nodes
  // more nodes: rows and nodes are then appended, each word written once.
  void appendfrom(int32_t elems, int32_t nodes);
  int32_t* row(int32_t e) { return rows.data() + static_cast<std::size_t>(e) * rowwidth; }
  const int32_t* row(int32_t e) const {
    return rows.data() + static_cast<std::size_t>(e) * rowwidth;
  }
  float* coord(int32_t k) { return coords.data() + 3 * static_cast<std::size_t>(k); }
  int32_t elemcapacity() const;
  int32_t nodecapacity() const;
};

// Appends the subdivision of every selected ordinary element of the source structure
// (sourcetype 1 macro structure, anything else the scratch structure) to fe. tolerance:
// the merge tolerance (in/out; without tolgiven it shrinks with the shortest generated
// edges and never grows). Result: the new element count.
int32_t meshmacros(FeArrays& fe, float& tolerance, int32_t tolgiven, int32_t sourcetype,
                   int32_t midside, int32_t cornerflag, int32_t minangle);

// Whether the counts of an ordinary element's record (edges 1 to 4, third direction) stay
// within the limit every record editor keeps; meshmacros leaves other elements out (the
// driver reports them with message 63658).
bool countswithinlimit(const int32_t* record);

// Fills divparams from a record for the macro type and chooses the route: 0 mapped
// subdivision, 1 pattern subdivision by family. Result 0.
int32_t subdivision_setup(const int32_t* record, int32_t macrotype, int32_t& route,
                          int32_t midside, int32_t cornerflag, int32_t minangle);

// The two subdividers with their common post-steps. localpoints and nodelist are the local
// element form (nodelist 1-based, slotcount slots); out receives placed points and local
// rows; elemcount and nodecount their numbers. Result 0.
int32_t subdividemapped(const float* localpoints, int32_t* nodelist, int32_t slotcount,
                        MappedMesh& out, int32_t& elemcount, int32_t& nodecount);
int32_t subdivide_by_family(const float* localpoints, const int32_t* nodelist,
                            int32_t slotcount, MappedMesh& out, int32_t& elemcount,
                            int32_t& nodecount);

// Missing mid-side nodes of an element whose type ends in 2: every edge whose mid slot is
// empty gets a new local point at the middle of its corners.
void fillmidsidenodes(LocalElement& element, int32_t type);

