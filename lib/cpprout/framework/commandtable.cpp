#include "cpprout/framework/commandtable.h"

#include <cctype>
#include <cstring>

#include "cpprout/editing/comprim.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/backup.h"
#include "cpprout/model/loadsave.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/selectionservices.h"

namespace {

// The entry of a command whose work is not built yet.
template <int32_t Code>
int32_t notbuilt(const char*, int32_t) {
  return commandnotavailable(Code);
}

int32_t changestructcommand(const char* line, int32_t show) {
  changestruct(line, show);
  return 0;
}
int32_t loeschallcommand(const char* line, int32_t show) {
  loescheall(line, show);
  return 0;
}
int32_t loeschelastcommand(const char* line, int32_t show) {
  loeschelast(line, show);
  return 0;
}

#define NB(code) &notbuilt<code>

}  // namespace

// clang-format off
CommandRecord commandtable[kCommandSlots] = {
    {1, "defelem", NB(1), 0, 0, 0, 0, 1, 0},
    {4, "information", NB(4), 0, 0, 0, 0, 0, 0},
    {6, "plotnum", NB(6), 0, 0, 0, 0, 0, 0},
    {5, "loadstruct", &loadstruct, 1, 0, 0, 0, 1, 0},
    {16, "loaddivis", &loaddivis, 1, 0, 0, 0, 0, 0},
    {17, "loadloads", &loadloads, 1, 0, 0, 0, 0, 0},
    {18, "savestruct", &savestruct, 1, 0, 0, 0, 0, 0},
    {19, "savedivis", &savedivis, 1, 0, 0, 0, 0, 0},
    {20, "saveloads", &saveloads, 1, 0, 0, 0, 0, 0},
    {21, "saveall", &saveall, 0, 0, 0, 0, 1, 0},
    {7, "defnode", NB(7), 0, 0, 0, 0, 1, 0},
    {8, "defcoor", NB(8), 1, 0, 0, 0, 1, 0},
    {9, "tranlate", NB(9), 1, 0, 0, 0, 0, 0},
    {10, "plotstruct", NB(10), 0, 0, 0, 0, 1, 0},
    {11, "lightsource", NB(11), 1, 0, 0, 0, 1, 0},
    {12, "checkfe", NB(12), 1, 0, 0, 0, 0, 0},
    {13, "assignids", NB(13), 1, 0, 0, 0, 0, 0},
    {14, "layername", NB(14), 1, 0, 0, 0, 0, 0},
    {15, "defbeam", NB(15), 1, 0, 0, 0, 0, 0},
    {22, "deleteelem", NB(22), 0, 0, 0, 0, 0, 0},
    {23, "loadascii", NB(23), 1, 0, 0, 0, 1, 0},
    {24, "loadascii2", NB(24), 1, 0, 0, 0, 1, 0},
    {25, "saveascii", NB(25), 1, 0, 0, 0, 0, 0},
    {26, "macro2fe", NB(26), 1, 0, 0, 0, 0, 0},
    {27, "mirroing", NB(27), 1, 0, 0, 0, 0, 0},
    {28, "intersection", NB(28), 1, 0, 0, 0, 0, 0},
    {29, "selectelem", NB(29), 0, 0, 0, 0, 1, 0},
    {30, "selectnode", NB(30), 0, 0, 0, 0, 0, 0},
    {31, "selectlayer", NB(31), 1, 0, 0, 0, 0, 0},
    {32, "division", NB(32), 1, 0, 0, 0, 0, 0},
    {34, "comprim", &comprim, 1, 0, 0, 0, 0, 0},
    {35, "smooth", NB(35), 1, 0, 0, 0, 0, 0},
    {38, "defcolor", NB(38), 0, 0, 0, 0, 1, 1},
    {59, "postcolor", NB(59), 0, 0, 0, 0, 1, 1},
    {39, "displaytext", NB(39), 0, 0, 0, 0, 1, 1},
    {40, "layer", NB(40), 0, 0, 0, 0, 1, 1},
    {41, "getautocad", NB(41), 1, 0, 0, 0, 1, 0},
    {42, "typ2typ", NB(42), 2, 0, 0, 0, 0, 0},
    {44, "sort", NB(44), 1, 0, 0, 0, 0, 0},
    {53, "changestruct", &changestructcommand, 1, 0, 0, 0, 1, 0},
    {54, "ewahldlg", &ewahldlg, 0, 1, 1, 1, 1, 0},
    {55, "kwahldlg", &kwahldlg, 0, 1, 1, 1, 1, 0},
    {56, "kamera", NB(56), 0, 1, 1, 1, 1, 1},
    {57, "drehung", NB(57), 0, 1, 1, 1, 1, 1},
    {58, "view", NB(58), 0, 1, 1, 1, 1, 1},
    {60, "loescheall", &loeschallcommand, 0, 1, 1, 1, 1, 1},
    {61, "sicherung", &sicherung, 1, 1, 1, 1, 1, 0},
    {62, "netzentz", NB(62), 1, 0, 0, 0, 0, 0},
    {63, "loeschelast", &loeschelastcommand, 0, 1, 1, 1, 1, 0},
    {64, "patran", NB(64), 1, 1, 1, 1, 1, 0},
    {69, "yuk", NB(69), 0, 1, 1, 1, 1, 0},
    {70, "yukin", NB(70), 0, 1, 1, 1, 1, 0},
    {71, "nastran", NB(71), 1, 0, 0, 0, 0, 0},
    {72, "checknastran", NB(72), 0, 1, 1, 1, 1, 0},
    {2, "font", NB(2), 1, 0, 0, 0, 1, 1},
    {74, "loadDLL", NB(74), 1, 1, 1, 1, 1, 0},
    {75, "loadDLLIntf", NB(75), 1, 1, 1, 1, 1, 0},
    {73, "postscript", NB(73), 0, 0, 0, 0, 0, 0},
    {36, "scalarfield", NB(36), 1, 0, 0, 0, 0, 0},
    {37, "vectorfield", NB(37), 1, 0, 0, 0, 0, 0},
    {43, "postdata", NB(43), 1, 0, 0, 0, 0, 0},
    {45, "defmaterial", NB(45), 1, 0, 0, 0, 0, 0},
    {46, "nodeloads", NB(46), 1, 0, 0, 0, 0, 0},
    {47, "elemloads", NB(47), 1, 0, 0, 0, 0, 0},
    {48, "plotloads", NB(48), 0, 0, 0, 0, 0, 0},
    {49, "restrictions", NB(49), 1, 0, 0, 0, 0, 0},
    {50, "loadinform", NB(50), 0, 0, 0, 0, 0, 0},
    {51, "properties", NB(51), 1, 0, 0, 0, 0, 0},
    {52, "demo", &demo, 1, 0, 0, 0, 1, 0},
    {66, "flast", NB(66), 1, 0, 0, 0, 0, 0},
    {67, "ksum", NB(67), 1, 0, 0, 0, 0, 0},
    {68, "fdruck", NB(68), 1, 0, 0, 0, 0, 0},
    {771, "testKVL", NB(771), 1, 0, 0, 0, 0, 0},
    {772, "Durchdr", NB(772), 1, 0, 0, 0, 0, 0},
    {773, "KVLMat", NB(773), 1, 0, 0, 0, 0, 0},
    {774, "KVLKK", NB(774), 1, 0, 0, 0, 0, 0},
    {778, "Muster810", NB(778), 1, 0, 0, 0, 0, 0},
    {779, "leserst", NB(779), 1, 0, 0, 0, 0, 0},
    {76, "VDAFS", NB(76), 0, 0, 0, 0, 1, 0},
};
// clang-format on

namespace {

// How the keyword at the start of text ends: 2 at a blank, "$", line end or the end of
// the text; 1 at a digit group that itself ends there; 0 when it does not end the word.
int32_t keywordend(const char* text, size_t length) {
  const char* p = text + length;
  auto boundary = [](char c) {
    return c == '\0' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '$';
  };
  if (boundary(*p)) return 2;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  return boundary(*p) ? 1 : 0;
}

}  // namespace

int32_t findcommand(const char* line) {
  if (!line) return -1;
  const char* hash = std::strchr(line, '#');
  if (!hash) return -1;
  const char* text = hash + 1;
  // A keyword that ends the word exactly wins over one that is followed by digits (a
  // page number written without a blank).
  int32_t withdigits = -1;
  for (int32_t i = 0; i < kCommandSlots; ++i) {
    const CommandRecord& r = commandtable[i];
    if (!r.keyword) break;
    const size_t n = std::strlen(r.keyword);
    if (std::strncmp(text, r.keyword, n) != 0) continue;
    const int32_t end = keywordend(text, n);
    if (end == 2) return i;
    if (end == 1 && withdigits < 0) withdigits = i;
  }
  return withdigits;
}

const char* commandname(int32_t code) {
  const int32_t slot = commandslot(code);
  return slot < 0 ? nullptr : commandtable[slot].keyword;
}

int32_t commandslot(int32_t code) {
  for (int32_t i = 0; i < kCommandSlots; ++i)
    if (commandtable[i].code != 0 && commandtable[i].code == code) return i;
  return -1;
}

namespace {
// The played markers as the table starts with them, for restoreplayedmarks.
struct InitialMarks {
  int32_t f3[kCommandSlots];
  InitialMarks() {
    for (int32_t i = 0; i < kCommandSlots; ++i) f3[i] = commandtable[i].f3;
  }
};
const InitialMarks initialmarks;
}  // namespace

void restoreplayedmarks() {
  for (int32_t i = 0; i < kCommandSlots; ++i) commandtable[i].f3 = initialmarks.f3[i];
}

void clearplayedmarks() {
  for (CommandRecord& r : commandtable) r.f3 = 0;
}

int32_t commandnotavailable(int32_t code) {
  const char* name = commandname(code);
  msgidf(64900, name ? name : "?");
  return 0;
}
