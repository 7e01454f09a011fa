#include "cpprout/exchange/state.h"

#include "cpprout/exchange/cmdgetautocad.h"
#include "cpprout/exchange/cmdnastran.h"
#include "cpprout/exchange/loadascii.h"
#include "cpprout/exchange/loadascii2.h"
#include "cpprout/exchange/loaddll.h"
#include "cpprout/exchange/saveascii.h"
#include "cpprout/exchange/yukcmd.h"

Lifelong<ExchangeState> exchangestorage;

ExchangeState::ExchangeState() = default;
ExchangeState::~ExchangeState() = default;
ExchangeState& ExchangeState::operator=(ExchangeState&&) = default;

void resetexchangestate() { exchangestate = ExchangeState{}; }
