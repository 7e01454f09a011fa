// The settling of what a reading of an outside file made, before it goes into the model,
// and the one rule for an element the model can hold (ElementRule), by which the element
// definition judges an element as every reading does.
// Every reader of elements (NASTRAN decks, PATRAN files, DXF drawings, the macro structure
// of VDAFS surfaces, ASCII pairs, Vertices/Faces texts, YUK files) passes its rows through
// settlerows, and the reader of result files its records through the record counts below,
// so that a family of what cannot be used is treated alike whichever file brought it:
//
// - an element with a corner that names no node (a blank corner), or a node entry beyond
//   the nodes read, is left out;
// - an element without length, area or volume is left out: a line whose nodes all lie at
//   one point (a line from a node to itself always; a line of a spring, damper, gap, rigid
//   bar, mass or constraint, mechanical types 103-106, 130-150 and 201-211, may join two
//   nodes at one point), a face whose corners lie on one point or one line (a face drawn
//   with nodes along its edges, a type ending in 5: when its whole outline encloses no
//   area), a solid whose corners lie in one plane, a polygon whose outline encloses no area
//   (its points on one line: an outline whose halves cancel, a bow tie, crosses itself);
// - an element whose outline crosses or touches itself is left out: faces, polygons, and
//   the bottom and top faces of wedges and hexahedra; a face drawn with nodes along its
//   edges by its whole outline, any other by its corners (the mid-side nodes of a finite
//   element bend its edges, they draw no outline). Two edges that are not neighbours cross
//   or touch, two points of the outline that are not neighbours coincide, or the outline
//   turns back on itself at a point (a spike that doubles back); a straight run of points
//   along one edge is none of these. An outline in space is judged in its plane, seen along
//   the axis nearest its normal that the plane does not stand on. Two neighbouring points
//   of an outline on one point make no edge: a quadrilateral whose corners 3 and 4 are one
//   node is held as the triangle it is, a hexahedron whose corners 3 and 4, 7 and 8 are one
//   node as the wedge. A row the reader marks as a wall (the face made by extruding an open
//   line) is no outline and is not judged so;
// - when an element kept has an ID no element may have (0 or below, or above
//   kMaxElementId), every element kept is numbered anew from 1 in file order (no such ID
//   reaches a structure); else
// - an element that repeats the ID of an earlier element (in file order) gets a new ID
//   above the largest ID of every row read, kept or left out (a result record for an ID
//   that was left out must find no element); once no ID is left it is left out;
// - a result record that names a node or element the structure lacks, or repeats the ID
//   of an earlier record of its file, is left out (the first record of an ID stands).
//
// Every geometric verdict is decided exactly on the stored floats (model/outlinecross.h),
// never by a fraction of the element's size: points are one point where they are equal, on
// one line or in one plane where they lie exactly on it, and edges cross or touch where they
// exactly do. A face 1e-6 as high as it is long, a line however short beside the rest of
// the model, are elements; whether such a one can be meshed is the mesher's question
// (model/macrocheck.h). What was left out is said in one message (saysettled); a reading
// that keeps nothing is a failure that changes nothing (refuseemptyread).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ElementTypeRecord;

// What a reading left out (and renumbered), each family with its first case.
struct SettleReport {
  int32_t nonode = 0;  // elements with a blank corner or a node entry that names no node
  int32_t nonodeelem = 0, nonodenode = 0;
  int32_t flat = 0;  // elements without length, area or volume
  int32_t firstflat[3] = {};  // the first: ID, type code, mechanical type
  int32_t crossing = 0;  // elements whose outline crosses or touches itself
  int32_t firstcrossing[3] = {};
  int32_t renumbered = 0;  // elements that repeat an earlier element's ID: new IDs
  int32_t firstnewid = 0;  // the first new ID (the others follow it)
  int32_t unnumbered = 0;  // such elements left out: no ID was left above the largest
  int32_t outofrange = 0;        // elements kept whose ID is below 1 or above kMaxElementId:
  int32_t firstoutofrange = 0;   // all kept numbered anew; the first such ID
  int32_t numbered = 0;          // the elements numbered anew for them, in file order,
  int32_t numberedfrom = 0;      // from this ID on
  std::vector<int32_t> repeatedids;  // the repeated IDs in file order, the first kMaxNamed
  int32_t unknownrecords = 0;  // result records naming a node or element the structure lacks
  int32_t firstunknownid = 0;
  int32_t repeatedrecords = 0;  // result records repeating the ID of an earlier record
  int32_t firstrepeatedid = 0;
  static constexpr size_t kMaxNamed = 8;
  int32_t elementsleftout() const { return nonode + flat + crossing + unnumbered; }
  int32_t recordsleftout() const { return unknownrecords + repeatedrecords; }
  // Counts an element left out for want of a node (the first kept for the message).
  void missingnode(int32_t element, int32_t node) {
    if (nonode++ == 0) {
      nonodeelem = element;
      nonodenode = node;
    }
  }
};

// What keeps an element out of the model (none: the model can hold it), as the top says.
enum class ElementFault : int32_t { none = 0, nonode, flat, crossing };

// The one rule for an element the model can hold: every reader's settling and the element
// definition judge a row by it (see the top). Rows of stride words (ID, type, mechanical
// type, group, node entries as 1-based node positions, a negative entry the node with a
// flag); node k at node1[3(k - 1)], nodecount of them.
class ElementRule {
 public:
  ElementRule(const float* node1, int32_t nodecount, int32_t stride)
      : node1_(node1), nodecount_(nodecount), stride_(stride) {}
  // The fault of the row; outline false for a row that is a wall (no outline to judge).
  // badnode receives the entry of a nonode fault.
  ElementFault fault(const int32_t* row, bool outline = true, int32_t* badnode = nullptr);

 private:
  struct Outline;
  const float* at(int32_t entry) const;
  bool linewithoutlength(const int32_t* row, int32_t slots) const;
  bool flatface(const int32_t* row, int32_t slots, int32_t type) const;
  bool polygonoutline(const int32_t* row, int32_t slots, Outline& o) const;
  void faceoutline(const int32_t* row, int32_t slots, int32_t type, int32_t from, int32_t to, Outline& o) const;
  bool crosses(const int32_t* row, int32_t slots, int32_t type) const;
  const ElementTypeRecord* record(int32_t type);

  const float* node1_;
  int32_t nodecount_;
  int32_t stride_;
  const ElementTypeRecord* last_ = nullptr;  // the type of the row before
};
// The message that refuses one element for the fault (its value the element's ID; for
// nonode the node entry); 0 for none.
int32_t elementfaultmessage(ElementFault fault);

// The rows of a reading as settlerows judges them.
struct SettleRows {
  int32_t* rows = nullptr;          // count rows of stride words each (ID, type, mechanical
  int32_t count = 0;                // type, group, node entries as 1-based node positions;
  int32_t stride = 0;               // a negative entry is the node with a flag)
  const float* node1 = nullptr;     // x, y, z of node 1; node k at node1[3(k - 1)]
  int32_t nodecount = 0;
  const std::vector<char>* walls = nullptr;  // per row: 1 for a wall (no outline); null: none
};

// Judges every row (see the top): returns per row 1 for a row to leave out, counted in the
// report; then numberfromone, or where it numbers nothing renumberrepeatedids, over the rows
// that stay.
std::vector<char> settlerows(const SettleRows& in, SettleReport& report);
// When a row not marked in drop has an ID below 1 or above kMaxElementId, those rows are
// numbered 1, 2, ... in order (counted in the report); whether they were.
bool numberfromone(int32_t* rows, int32_t count, int32_t stride, const std::vector<char>& drop,
                   SettleReport& report);
// Rows (not marked in drop) that repeat the ID of an earlier such row get new IDs above the
// largest ID of all count rows (those marked in drop among them), in order; those left
// without one are marked in drop. Counted in the report.
void renumberrepeatedids(int32_t* rows, int32_t count, int32_t stride, std::vector<char>& drop,
                         SettleReport& report);
// The rows not marked in drop moved up in order (stride words each); returns how many stay.
int32_t keepunmarked(int32_t* rows, int32_t count, int32_t stride, const std::vector<char>& drop);

// Whether the closed outline of k points (x, y, z each; the last joined to the first)
// crosses or touches itself, as the top says. A point on its predecessor adds no edge: an
// outline with two neighbouring corners on one node is judged as the outline of one corner
// fewer (a quadrilateral 2 5 6 6 is the triangle 2 5 6). Points on one line cross nothing.
bool outlinecrossesitself(const double (*points)[3], int32_t k);

// The name of an element in a message, from its type code and mechanical type (the card a
// NASTRAN deck wrote it with); null: "element".
using SettleNamer = std::string (*)(int32_t type, int32_t mechtype);

// A part of an outside file that the reading leaves out (the rest is read): said in the
// message window and, as a hint, on standard error of a headless run.
void hintleftout(const char* text);
// Says what the report holds: the elements or records left out in one message, the
// elements that got new IDs in a second; each a hint (hintleftout). source names the file.
void saysettled(const SettleReport& report, const std::string& source, SettleNamer namer = nullptr);
// The texts saysettled shows, for a reader whose command notes its hints itself.
std::vector<std::string> settledtexts(const SettleReport& report, const std::string& source,
                                      SettleNamer namer = nullptr);
// A reading that keeps nothing to read into the model: message 65929 naming the file,
// noted as a failure of the run; the caller leaves the model as it was.
void refuseemptyread(const std::string& source);
