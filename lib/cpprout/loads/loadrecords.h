// The records of the node-load and restriction tables as the commands nodeloads and
// restrictions store, delete, choose and show them (state.h holds the tables).
//
// Conventions:
// - Records are 1-based; an index above count + 1 is taken as count + 1, and an index
//   below 1 as the first free record (the "New index" of the dialogs).
// - A store that would overwrite a record returns `occupied` and changes nothing unless
//   replace is set: the command asks 63215 and calls again.
// - Node lists hold node IDs in the order given; the table grows by 10 records when the
//   index exceeds its capacity.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the dialog of nodeloads gives one node-load record.
struct NodeLoadEntry {
  int32_t index = 0;        // in: the index asked for; out: the index used
  int32_t loadset = 0;
  int32_t system = 0;       // coordinate system of the components (0 global)
  int32_t increment = 0;    // > 0: each node's system is its ID + increment
  int32_t type = 0;         // record word 5
  float values[6] = {};     // the components as read from the text
  int32_t valuecount = 0;   // numbers read from the text
  float scale = 1.0f;       // value word 3
};
enum class NodeLoadStatus {
  stored,
  noloadset,         // load set ID 0 or less (63285)
  novector,          // no number in the force text (63364)
  nonodes,           // no node given (63286)
  undefinedsystems,  // a coordinate system is not defined (63414 shown; 63415)
  occupied,          // the index holds a record with nodes
};
// A system number above 0 wins over the increment (which then becomes 0).
NodeLoadStatus storenodeload(NodeLoadEntry& e, const std::vector<int32_t>& nodeids, bool replace);

// What the dialog of restrictions gives one restriction record.
struct RestrictionEntry {
  int32_t index = 0;  // in and out as for node loads
  int32_t freedoms = 6;
  char nodetype = 'G';
  int32_t nodeclass = 0;
  int32_t flags = 0;  // the constrained degrees of freedom as the digits 1 to 6
  int32_t system = 0;
  int32_t increment = 0;
};
enum class RestrictionStatus {
  stored,
  undefinedsystems,  // 63414 shown; 63415
  nonodes,           // 63286
  noflags,           // flags 0 (63416)
  badflags,          // a digit outside 1..6 or twice, or a sign (63697)
  occupied,          // the index is a record of the table, even an empty one
};
RestrictionStatus storerestriction(RestrictionEntry& e, const std::vector<int32_t>& nodeids, bool replace);
// 0 the flags are digits 1 to 6 each at most once, 1 flags 0, 2 anything else.
int32_t checkrestrictionflags(int32_t flags);

// Clears the records from max(first, last) down to first (last 0: first alone; cut to the
// count; first below 1 taken as 1); the count drops while the cleared record is the last.
// Nothing when first lies above the count. Returns the number cleared.
int32_t deletenodeloads(int32_t first, int32_t last);
int32_t deleterestrictions(int32_t first, int32_t last);
// The first record whose word 0 is 0, else count + 1.
int32_t firstfreenodeload();
int32_t firstfreerestriction();
// Indices of the records whose word 0 is not 0 (the Index list of the dialogs).
std::vector<int32_t> usednodeloads();
std::vector<int32_t> usedrestrictions();

// The factor that scales the records first..last of a node-load plot together: vector
// length / the longest scaled load among the records with nodes; 0 when no load is longer
// than 1e-10.
float nodeloadrangefactor(int32_t first, int32_t last, float vectorlength);
// The force text "Show values" fills in: components 0..k (k the last non-zero of the three,
// 0 when all are zero), each as shownvalue shows it.
std::string nodeloadforcetext(int32_t record);
// One value as the dialogs show stored values: a blank and "%.<d>f", d =
// decimalsforvalue(value) + extra, trailing zeros cut (the point stays), or the shortest
// exponent form where that text would not read back as the same value of the value's type,
// so that applying a shown value stores it unchanged.
std::string shownvalue(double value, int32_t extra);
std::string shownvalue(float value, int32_t extra);
