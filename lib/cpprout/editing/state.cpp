/*
 * Holds the storage behind the editing state and defines its constructor, destructor and move
 * assignment here, where the includes are meant to complete the command classes that state.h only
 * forward declares. A reset move-assigns a newly constructed state over the old one.
 */
#include "cpprout/editing/state.h"

#include "cpprout/editing/comprim.h"
#include "cpprout/editing/defelem.h"
#include "cpprout/editing/defnode.h"
#include "cpprout/editing/deleteelem.h"
#include "cpprout/editing/macro2fe.h"
#include "cpprout/editing/netzentz.h"
#include "cpprout/editing/typ2typ.h"
#include "cpprout/editing/loadsave.h"
#include "cpprout/editing/sicherung.h"
#include "cpprout/editing/sort.h"
#include "cpprout/editing/defbeam.h"
#include "cpprout/editing/defcoor.h"
#include "cpprout/editing/mirroing.h"
#include "cpprout/editing/smooth.h"
#include "cpprout/editing/tranlate.h"

Lifelong<EditingState> editingstorage;

EditingState::EditingState() = default;
EditingState::~EditingState() = default;
EditingState& EditingState::operator=(EditingState&&) = default;

void reseteditingstate() { editingstate = EditingState{}; }
