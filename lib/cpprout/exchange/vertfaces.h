// Vertices/Faces texts: a triangle mesh given as a list of vertices and a list of faces.
// Read line by line, each line taken up to 119 characters and every comma read as a blank:
//   any lines up to and including the first that contains "Vertices";
//   one line beginning with the vertex count nv;
//   nv lines beginning with three reals x y z (vertex i is the i-th of these lines);
//   any lines up to and including the first that contains "Faces";
//   one line beginning with the face count nf;
//   nf lines beginning with five integers: mechanical type ID, group ID and the vertex
//   numbers (1..nv) of the three corners.
// The whole text is read and checked before anything changes: then the structure is made
// anew of nodes 1..nv (node ID = index) and elements 1..nf (ID = face number, type 30). The
// faces pass the settling of every reading (model/settle.h): a face naming a vertex that is
// not among the vertices, or whose corners lie on one line (or one point), is left out and
// counted in the report. A count the rest of the text cannot hold (a vertex line takes 6
// bytes at least, a face line 10) is refused before anything is read.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/numberscan.h"

#include "cpprout/exchange/readmesh.h"
#include "cpprout/framework/fileresult.h"

enum class VertFacesFault {
  none,
  cannotopen,
  notregular,  // a folder, pipe or device, not read
  nocount,    // no "Vertices"/"Faces" line, or no count above 0 on the line after it
  badline,    // line: a vertex or face line that is missing or does not begin with its numbers
  nonumber,   // line, word: a word of a count, vertex or face line that is no number, or
              // one beyond its range (why)
  toolarge,   // line: a count the rest of the text cannot hold (vertices: the count)
  nofaces,    // no face is left to read
};
struct VertFacesReport {
  VertFacesFault fault = VertFacesFault::none;
  int32_t line = 0;
  int32_t vertices = 0;
  std::string word;        // nonumber: the word and why it is none
  NumberScan why = NumberScan::ok;
  int64_t most = 0;        // toolarge: the most the rest of the text can hold
  SettleReport settled;    // faces left out (settlereadmesh)
};

// Reads the text and makes it the structure of type (1 macro, 2 FE): count is the faces
// kept. Any failure leaves every structure as it was: cannotopen, empty (nocount, nofaces),
// toolarge or damaged.
FileCount read_vertfaces(const std::string& name, int32_t type, VertFacesReport& report);
