// Loads drawn as arrows at the nodes of the FE structure: one node-load set or one
// restriction record, the node forces stored with element-load records (converted surface
// loads and pressures), and a resultant; and the hatched polygon of the load plots.
//
// Each plot is split into the arrows it computes (segments of six floats, start xyz then
// end xyz, 0-based) and the drawing of those arrows into named display lists:
//   "m_loads" node loads, "m_nodedata" restrictions (one list per axis: "m_nodedata0" ..
//   "m_nodedata2"), "m_num" value labels, "m_fload2_<first record>" element-load forces,
//   "m_fload2_r" the resultant.
// A plot without superimpose first deletes the lists of its kind and every "m_num" list; a
// superimposed node-load or restriction plot appends the record and the components flag to
// its list name ("m_loads20"), its labels go to "m_num<record>".
#pragma once
#include <cstdint>
#include <vector>

// Arguments of plotnodeloadset.
struct NodeLoadSetPlot {
  int32_t record = 0;
  float vectorlength = 1.0f;   // 0 or less counts as 1
  int32_t components46 = 0;    // restrictions: flags 4 to 6 in place of 1 to 3
  int32_t colour = 2;
  int32_t superimpose = 0;
  int32_t table = 1;           // 1 node loads, 2 restrictions
  int32_t selectedonly = 0;    // only FE nodes whose selection flag is set
  float commonfactor = 0.0f;   // not 0: node-load arrows are components x scale x factor;
                               // 0: each arrow gets the vector length
  int32_t digits = -1;         // decimals of the value labels; below 0 no labels
};

// One pass of arrows: node loads draw one (axis -1), restrictions one per constrained axis
// (0, 1, 2).
struct ArrowPass {
  int32_t axis = -1;
  std::vector<float> segments;
};
struct LoadArrows {
  std::vector<ArrowPass> passes;
  float label = 0.0f;  // node loads: |components| x scale, written at every arrow tip
};

// The arrows of a record. Nodes whose IDs the FE structure lacks are skipped, and so are
// nodes that shown (1-based FE node flags; null: every node) does not flag, unselected
// nodes with selectedonly, and nodes whose coordinate system is not defined.
LoadArrows nodeloadarrows(const NodeLoadSetPlot& p, const int32_t* shown);
// Draws the record at the nodes of the plotted FE elements (nothing when the picture shows
// another structure: message 63524).
void plotnodeloadset(const NodeLoadSetPlot& p);

// The node forces of the element-load records first..max(first, last): arrows scaled so
// that the longest is vectorlength; lengths holds each arrow's unscaled force. Empty when
// no force is longer than 1e-10.
struct ForceArrows {
  std::vector<float> segments;
  std::vector<float> lengths;
};
ForceArrows loadforcearrows(int32_t first, int32_t last, float vectorlength);
// Draws those arrows (and their values with digits >= 0); without superimpose the earlier
// force and surface-load plots go first. False, the picture untouched, when the records hold
// no node force.
bool plotloadforces(int32_t first, int32_t last, float vectorlength, int32_t colour,
                    int32_t superimpose, int32_t digits);

// One arrow of the vector length from point along the resultant (colour 3, width 5);
// nothing for a resultant shorter than 1e-8. Returns the number of arrows drawn (0 or 1).
int32_t plotresultantarrow(const float* point, const float* resultant, float vectorlength);

// A filled polygon hatched diagonally through count points (three floats each, from index
// 0) into the open display list, in the colour index; with outline set also its outline.
void stipplepolygon(const float* points, int32_t count, int32_t outline, int32_t colour);
