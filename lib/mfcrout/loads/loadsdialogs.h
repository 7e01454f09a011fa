// The dialog classes of the load commands, installed by installloadsdialogs (install.cpp).
#pragma once

namespace mfc::loads {
void installdlgknlast();       // 174 nodeloads
void installdlgrang();         // 169 restrictions
void installdlgmatr();         // 163 defmaterial
void installdlgproperties();   // 162 properties
void installdlgellast();       // 164 elemloads
void installdlglastinf();      // 166 loadinform
void installdlgksum();         // 298 ksum
void installdlgdruck();        // 299 fdruck
void installdlgflast();        // 295 flast
void installdlglastplot();     // 165 plotloads
}  // namespace mfc::loads
