// The load file of a project (".lqd", laid out in loadblockio.h): the load tables written
// record by record, and read back into fresh tables that replace the old ones only once the
// whole file has been checked.
#pragma once
#include <cstdint>

#include "cpprout/framework/fileresult.h"

// Load file from / into the load tables. writeloads: ok, cannotopen, cannotwrite. readloads:
// ok (message 63405 with the counts), wrongversion or wrongkind (the command warns), or
// damaged and toolarge (message 63410; a value that is no finite number: 64966); the tables
// change only when the file was read whole.
FileResult writeloads(const char* name);
FileResult readloads(const char* name);
// The node and element IDs of the load tables that name nothing in the FE structure (a
// load file read for another structure: the command warns 63637).
int32_t missingloadids();

// The load file of the project files under name (its extension added as for every project
// file, structfilename): readloadfile reads it as readloads does once it can be opened
// (cannotopen, message 63239) and an FE structure holds elements (else refused);
// writeloadfile writes it, overwriting an existing file only with overwrite set (else
// exists), refused when projectfilewritable says no, cannotwrite with message 64962 when
// the write failed, ok with message 63242.
FileResult readloadfile(const char* name, int32_t old);
// The content value of the load tables as the load file keeps them (model/heldfiles.h): the
// writer and a read that fills every table note it with their file.
uint64_t loadscontent();
// Records of the load tables and materials defined, as the questions count them.
int32_t loadrecordcount();
FileResult writeloadfile(const char* name, bool overwrite);
