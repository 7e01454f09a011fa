// The command KVLKK (code 774): writes the edge codes of every face of the FE structure to
// a text file, the edge-ID file. It has no dialog of its own, only the file dialog, and it
// writes no journal line; a replayed "#KVLKK" line runs it as from the menu, file dialog
// included (refusals then count as failures of the run).
//
// Edge-ID file: the element count n ("%d\n"), then per face (face i = element i) its four
// edge codes (" %5d %5d %5d %5d\n"), side k running from corner k to the next corner:
// 0..2000 the angle to the neighbour, 3000 a free side, 5000 a side of more than two faces.
//
// The system's own files are never overwritten this way: a name whose last extension is
// one of theirs (.mes, .mut, .fes, .efp, .efe, .vda, .vd, .lqd, .pos, .ews, .btx, .dem, in
// any case) is refused with 63279, and an existing file is replaced only when the user
// agrees (63539).
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/fileresult.h"

struct StructureContainer;

class CmdKVLKK : public CommandObject {
 public:
  ~CmdKVLKK() override;
  int32_t run(const char* line, int32_t show);
};

// The command object, kvlkkcmd, lives in the intersection state (state.h).

// Handler of command 774.
int32_t KVLKK(const char* line, int32_t show);

// True when the last extension of the name's last path part is one of the system's own.
bool protectedextension(const std::string& name);
// Writes the edge-ID file of s (its face data built first); error takes errno of a write
// that failed.
FileResult writeedgeidfile(StructureContainer& s, const std::string& name, int32_t& error);
