#include "cpprout/exchange/state.h"

#include "cpprout/exchange/cmdnastran.h"
#include "cpprout/framework/state.h"

ExchangeState exchangestate;

void resetexchangestate() {
  if (nastrancmd && currentdialogcommand == nastrancmd.get()) currentdialogcommand = nullptr;
  exchangestate = ExchangeState{};
}
