// The commands yuk (69) and yukin (70): the current structure written to or read from a
// YUK file, the FE structure as a triangle mesh and the macro structure as a surface script
// (yuk.h). No dialog beyond the file dialog, no journal line; the menu items exist only
// when voka_interface.ini names "YUK".
//
// Writing the triangle mesh gives every FE element its position 1..E as ID, in the file and
// in the structure (the loads given by element follow). Reading asks before it replaces a
// structure with elements, then reads the whole file before anything changes; the elements
// pass the settling of every reading (settlereadmesh: a corner naming no node, a flat or
// self-crossing element left out, repeated element IDs renumbered, all said), a file that
// keeps no element is refused and changes nothing, and the model is named after the file
// (titleimportedmodel).
#pragma once
#include <cstdint>

#include "cpprout/framework/commandobject.h"

class CmdYuk : public CommandObject {
 public:
  void write();  // yuk
  void read();   // yukin
};

// Handlers of codes 69 (yuk) and 70 (yukin).
int32_t yuk(const char* line, int32_t show);
int32_t yukin(const char* line, int32_t show);
