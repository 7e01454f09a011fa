// Elements that cannot go into an exchange file as they are, tallied by what they are. A
// writer that would leave elements out of its file writes none (FileResult::refused) and
// says in an ElementKinds which they are and why, so that the command can name them and
// how to mend them (leftoutreport.h): a file without some of its elements is no model of
// the structure, and nobody would notice the gap.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Why an element cannot go into the file.
enum class LeftOutWhy : uint8_t {
  misfit,      // its mechanical type does not fit its element type (the assignment check)
  nocard,      // its mechanical type names no card for its shape and node count
  nosection,   // its card takes its terms from a cross section it has not (an MPC)
  notcarried,  // the file carries no element of its type
  noid,        // its ID is 0 or below: no element of a file may have one
};

struct ElementKinds {
  // A kind: the element type code and, but for notcarried and noid, the mechanical type ID,
  // in order of first appearance, with the count of its elements.
  struct Kind {
    int32_t typecode = 0, mech = 0, count = 0;
    LeftOutWhy why = LeftOutWhy::nocard;
  };
  std::vector<Kind> kinds;
  std::vector<int32_t> ids;  // the element IDs, in the order they were added
  size_t count() const { return ids.size(); }
  bool empty() const { return ids.empty(); }
  void add(int32_t id, int32_t typecode, int32_t mech, LeftOutWhy why);
};
