#include "cpprout/exchange/state.h"

ExchangeState exchangestate;

void resetexchangestate() { exchangestate = ExchangeState{}; }
