// The pictures of the vector field of vectorstate: arrows at FE nodes, at element centres or
// at the integration points of triangles and quadrilaterals, and the FE structure deformed
// by the node vectors. Everything is drawn through the display-list and plot services of
// the drawing layer, so that PostScript output gets the same pictures.
//
// Display lists: "m_vektoren" (first vectors) and "m_vektoren1" (second vectors) while the
// superimpose counter is 0; "m_vektor_<2k>" for superimposed plot k, kept beside the earlier
// ones; "m_vektor_<layer>" (and "...1") per element layer; "m_num" and "m_num1" the lengths;
// "m_deform" the deformed structure in the surface styles; "m_deform0" and "m_deform1" the
// undeformed and the deformed structure in the edge style.
//
// Arrows are drawn at multiplier x vector. The length limits and the mark length are
// unscaled values: an arrow is compared with |multiplier| x limit, and the numbers are the
// unscaled lengths.
#pragma once
#include <cstdint>
#include <string>

// By the plot mode: 1 arrows, 2 the deformed structure (plot style 0: edges, otherwise the
// surface styles). Builds the field first when it has no vectors; nothing without result
// data. The plot parameter block is put back afterwards; its plotted structure type is 2.
// Returns 0, or the id of the message that says why nothing could be drawn (the caller
// refuses the picture with it, refusepicture of the drawing layer): 63458 without vector
// data, 63486 or 63489 from the surface styles, 65707 when the deformed structure would
// leave what a picture can take (then nothing is drawn).
int32_t plotvectorfield();
// Arrows of the node or element vectors; integration-point kinds go to plotpointvectors.
void plotvectorarrows();
void plotpointvectors();
// Deformed structure in the edge style (with superimpose the undeformed one below it) and in
// the surface or shaded style (63486 when the faces have points that are no nodes, 63489
// without node vectors of one vector per node). The node coordinates are moved only for
// the drawing. Nothing is drawn for a refusal, and nothing said: the caller says it.
int32_t plotdeformededges();  // 0 or 65707
int32_t plotdeformedsurface();  // 0, 63486, 63489 or 65707
// Draws the structure into the list "m_deform<n>".
void plotdeformlist(int32_t n);
// Whether factor times the first node vectors (and minus factor times them as well with
// bothways, as a vibration swings) moves a node of the FE structure to a coordinate a
// picture cannot take: not finite, or beyond kMaxDrawableExtent. Then the text of the
// refusal 65707 naming the first such node is kept for deformationrefusal (not shown: the
// command refuses the picture with it), and nothing should be drawn.
bool deformationleavespicture(float factor, bool bothways);
// The text of a refusal id plotvectorfield or makeanimation returned (64870 with its limit).
std::string deformationrefusal(int32_t id);
// The text of the last refusal deformationleavespicture found.
const std::string& lastdeformationrefusal();
