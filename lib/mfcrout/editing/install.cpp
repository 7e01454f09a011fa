#include "mfcrout/dialogclasses.h"
#include "mfcrout/editing/editingdialogs.h"

namespace mfc {
void installeditingdialogs() {
  editing::installeloesche();
  editing::installdlgmak2fe();
  editing::installdlgdigielem();
  editing::installdlgknoten();
  editing::installdlgnetz();
  editing::installtyp2typ();
  editing::installdlgkoor();
  editing::installdlgbalken();
  editing::installdlgsmooth();
  editing::installdlg3derw();
  editing::installdlgspiegeln();
}
}  // namespace mfc
