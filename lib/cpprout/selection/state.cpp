/*
 * Defines the storage behind selectionstate and the special members of SelectionState, which need
 * each command class complete and therefore all these command headers.
 */
#include "cpprout/selection/state.h"

#include "cpprout/selection/assignids.h"
#include "cpprout/selection/checkfe.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/information.h"
#include "cpprout/selection/layer.h"
#include "cpprout/selection/layername.h"
#include "cpprout/selection/selectelem.h"
#include "cpprout/selection/selectlayer.h"
#include "cpprout/selection/selectnode.h"

Lifelong<SelectionState> selectionstorage;

SelectionState::SelectionState() = default;
SelectionState::~SelectionState() = default;
SelectionState& SelectionState::operator=(SelectionState&&) = default;

// Move-assigning into the same storage keeps the namespace-level references valid.
void resetselectionstate() { selectionstate = SelectionState{}; }
