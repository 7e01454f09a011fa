// The YUK exchange files: the FE structure as a triangle mesh, the macro structure as a
// surface script of four-node quadrilaterals.
//
// Triangle mesh, written: "---- Beginning of node data.", one line
// "NODE%8d%8d%15.6e%15.6e%15.6e" per node (ID, 0, x, y, z), "---- Beginning of element
// data.", one line "TRI%9d%8d%8d%8d%8d%8d" per element (its position 1..E as ID, group ID,
// mechanical type ID, the three corners as node positions), "---- End of file." and
// "ENDF". Read: a line holding "NODE" gives a node (a word, the ID, an unused integer,
// x, y, z), else a line holding "TRI" an element (a word, ID, group ID, mechanical type ID,
// three corners); corners are positions among the node lines (the first is 1).
//
// Surface script, written: "DR 20,42,10", one line "PN <n>,x,y,z" per corner node of the
// quadrilaterals (numbered 1..k in node order; 5 decimals up to a largest absolute
// coordinate of 10, 3 above 10, 2 above 100, 0 above 10000), then per quadrilateral
// "SN <ID>,<four point numbers>" and "AG GROUP.1  0  S <its position>", after the first one
// also "DC", "DM" and "DS". Read with commas as blanks (from the second character of a line
// on): a line holding "PN" gives a point (a word, its number, which becomes the node ID,
// x, y, z), else a line holding "SN" a quadrilateral (a word, ID, four point positions).
//
// Lines are read up to 119 characters. Fields a line lacks read as 0. A number glued to
// the line's first word ("NODE12345678", as eight-digit IDs are written) is read as the
// first number. An element with a corner that names no node of the file is left out.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/numberrefusal.h"

#include "cpprout/exchange/readmesh.h"
#include "cpprout/framework/fileresult.h"

struct StructureContainer;

// Writes the triangle mesh of a structure whose elements are all of type 30. The writers
// answer cannotopen or cannotwrite when the file cannot be written (lastfileerror says why).
FileResult writeyukmesh(const std::string& name, const StructureContainer& s);
// Writes the surface script of the type-40 elements of a structure (others are left out);
// empty when it has none.
FileResult writesurfacescript(const std::string& name, const StructureContainer& s);
// Reads a triangle mesh (surface: false) or a surface script (surface: true) into mesh,
// its rows of stride 8 holding node positions: ok; cannotopen; empty without node or
// without element lines. An element with a corner outside the node lines is left out and
// counted in settled (as one naming no node). A word that is no number where a number
// stands, or one beyond its type, damages the file: refused names its line and the word.
FileResult readyukfile(const std::string& name, bool surface, ReadMesh& mesh, SettleReport& settled,
                       FileNumberFault& refused);
