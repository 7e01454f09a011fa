// What the loads subsystem offers the folders above it: the node IDs held by the load
// tables follow the operations that renumber or merge nodes (editing, the sort command),
// and the project files' commands and the backups ask whether load data is held.
#pragma once
#include <cstdint>
#include <functional>

#include "cpprout/loads/loadremap.h"  // remaploadnodeids; its contract is stated there

// True when any load table holds a record or any material is defined.
bool hasloaddata();
// Runs work with the load tables of a fresh start in place of those held in memory, which
// are put back afterwards: a load file on disk is read, changed and written again without
// touching the loads of the session.
void withfreshloadtables(const std::function<void()>& work);
