// The main menu as data: popups and items (menu 176), the command each item runs, the
// rules that disable items, and the customer items that only the interface file enables.
// Free of Qt so that the rules can be checked without a window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mfc {

struct MenuItem {
  int32_t id;        // 0: separator
  const char* text;
};
struct MenuPopup {
  const char* title;
  std::vector<MenuItem> items;
};
// Menu 176 as it is attached: item 32826 "Control to AutoCAD" is not in it.
const std::vector<MenuPopup>& mainmenu();

// What the enable rules look at.
struct MenuState {
  int32_t macroelems = 0;     // elements of the macro structure
  int32_t feelems = 0;        // elements of the FE structure
  int32_t structtype = 1;     // currentstructtype
  int32_t postscript = 0;     // PostScript output is open
  int32_t resultcases = 0;    // the result store holds a case
  int32_t language = 1;       // languageflag
};
MenuState currentmenustate();
bool menuitemenabled(int32_t id, const MenuState& state);
// The item's text; 32890 names the structure that the item activates.
std::string menuitemtext(int32_t id, const MenuState& state);

// Special actions of items that run no command.
inline constexpr int32_t kMenuStop = -1;
inline constexpr int32_t kMenuAbout = -2;
inline constexpr int32_t kMenuHelp = -3;
inline constexpr int32_t kMenuUnload = -4;    // 32837: the exit without the question
inline constexpr int32_t kMenuNothing = -5;   // 32908, and ids no item carries
// The command code an item id runs, or one of the special actions above.
int32_t menucommand(int32_t id);

// Customer keywords found in voka_interface.ini: "YUK"/"yuk" shows the YUK items,
// "QORT-KVL"/"qort-kvl" the KVL items, "BREVAN-POWER"/"brevan-power" "Muster 810".
struct CustomerKeywords {
  bool yuk = false;
  bool kvl = false;
  bool brevan = false;
};
CustomerKeywords readcustomerkeywords(const std::string& path);
// False for a customer item whose keyword was not found.
bool menuitemshown(int32_t id, const CustomerKeywords& keywords);

// The status-line prompt of an item: its string-table text up to the first line feed.
std::string menuitemprompt(int32_t id);

}  // namespace mfc
