#include "cpprout/exchange/state.h"

#include "cpprout/exchange/cmdgetautocad.h"
#include "cpprout/exchange/cmdnastran.h"

Lifelong<ExchangeState> exchangestorage;

ExchangeState::ExchangeState() = default;
ExchangeState::~ExchangeState() = default;
ExchangeState& ExchangeState::operator=(ExchangeState&&) = default;

void resetexchangestate() { exchangestate = ExchangeState{}; }
