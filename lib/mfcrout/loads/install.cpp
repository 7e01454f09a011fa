#include "mfcrout/dialogclasses.h"
#include "mfcrout/loads/loadsdialogs.h"

namespace mfc {
void installloadsdialogs() {
  loads::installdlgknlast();
  loads::installdlgrang();
  loads::installdlgmatr();
  loads::installdlgproperties();
  loads::installdlgellast();
  loads::installdlglastinf();
  loads::installdlgksum();
  loads::installdlgdruck();
  loads::installdlgflast();
  loads::installdlglastplot();
}
}  // namespace mfc
