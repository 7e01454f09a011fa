// The binary VDAFS file ".vd": the CURVE, SURF, CONS and FACE entities of the store with
// their geometry and the surface meshes on SURF entities (POINT, PSET and CIRCLE entities are
// not kept). Little-endian 32-bit words written field by field: a 40-byte header (version
// 1), the 80-byte store block, then per entity a 104-byte record and its geometry. Fields
// that hold in-memory references are written as 0 and ignored when read.
//
// Reading checks every count, order and size against the bytes the file still holds before
// memory is allocated, every name for its terminating zero, every kind, every node entry of
// the mesh rows against the node count, and that the file ends with the last entity. A file
// that fails any check is refused with a message and the store stays as it was.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/fileresult.h"

// Writes the store to path (beside the target, then renamed). Returns ok; cannotopen when
// the file cannot be created (message 63239), cannotwrite when it cannot be written
// (reported with its reason).
FileResult savevda(const std::string& path);
// Replaces the store with the file's content, makes no entity active and reports the
// counts (message 63714). Returns ok; cannotopen (63239), wrongversion (63730) or damaged
// (64941), and then the store is unchanged. Framing the view on the loaded box is the
// caller's task.
FileResult loadvda(const std::string& path);
