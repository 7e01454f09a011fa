#include "cpprout/framework/commandtable.h"

#include <cctype>
#include <cstring>

#include "cpprout/editing/comprim.h"
#include "cpprout/exchange/commands.h"
#include "cpprout/graphics/commands.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/release.h"
#include "cpprout/model/sicherung.h"
#include "cpprout/model/loadsave.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/commands.h"
#include "cpprout/selection/selectionservices.h"
#include "cpprout/subdivision/commands.h"

namespace {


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


}  // namespace

// Every command with the handler that runs it; commands whose work is not built yet answer
// without a handler. Nothing here changes at run time except the played markers.
// clang-format off
CommandRecord commandtable[kCommandSlots] = {
    {1, "defelem", nullptr, 0, 0, 0, 0, 1, 0},
    {4, "information", &information, 0, 0, 0, 0, 0, 0},
    {6, "plotnum", &plotnum, 0, 0, 0, 0, 0, 0},
    {5, "loadstruct", &loadstruct, 1, 0, 0, 0, 1, 0},
    {16, "loaddivis", &loaddivis, 1, 0, 0, 0, 0, 0},
    {17, "loadloads", &loadloads, 1, 0, 0, 0, 0, 0},
    {18, "savestruct", &savestruct, 1, 0, 0, 0, 0, 0},
    {19, "savedivis", &savedivis, 1, 0, 0, 0, 0, 0},
    {20, "saveloads", &saveloads, 1, 0, 0, 0, 0, 0},
    {21, "saveall", &saveall, 0, 0, 0, 0, 1, 0},
    {7, "defnode", nullptr, 0, 0, 0, 0, 1, 0},
    {8, "defcoor", nullptr, 1, 0, 0, 0, 1, 0},
    {9, "tranlate", nullptr, 1, 0, 0, 0, 0, 0},
    {10, "plotstruct", &plotstruct, 0, 0, 0, 0, 1, 0},
    {11, "lightsource", &lightsource, 1, 0, 0, 0, 1, 0},
    {12, "checkfe", checkfe, 1, 0, 0, 0, 0, 0},
    {13, "assignids", &assignids, 1, 0, 0, 0, 0, 0},
    {14, "layername", &layername, 1, 0, 0, 0, 0, 0},
    {15, "defbeam", nullptr, 1, 0, 0, 0, 0, 0},
    {22, "deleteelem", nullptr, 0, 0, 0, 0, 0, 0},
    {23, "loadascii", nullptr, 1, 0, 0, 0, 1, 0},
    {24, "loadascii2", nullptr, 1, 0, 0, 0, 1, 0},
    {25, "saveascii", nullptr, 1, 0, 0, 0, 0, 0},
    {26, "macro2fe", nullptr, 1, 0, 0, 0, 0, 0},
    {27, "mirroing", nullptr, 1, 0, 0, 0, 0, 0},
    {28, "intersection", nullptr, 1, 0, 0, 0, 0, 0},
    {29, "selectelem", &selectelem, 0, 0, 0, 0, 1, 0},
    {30, "selectnode", &selectnode, 0, 0, 0, 0, 0, 0},
    {31, "selectlayer", &selectlayer, 1, 0, 0, 0, 0, 0},
    {32, "division", &division, 1, 0, 0, 0, 0, 0},
    {34, "comprim", &comprim, 1, 0, 0, 0, 0, 0},
    {35, "smooth", nullptr, 1, 0, 0, 0, 0, 0},
    {38, "defcolor", &defcolor, 0, 0, 0, 0, 1, 1},
    {59, "postcolor", &postcolor, 0, 0, 0, 0, 1, 1},
    {39, "displaytext", &displaytext, 0, 0, 0, 0, 1, 1},
    {40, "layer", &layer, 0, 0, 0, 0, 1, 1},
    {41, "getautocad", nullptr, 1, 0, 0, 0, 1, 0},
    {42, "typ2typ", nullptr, 2, 0, 0, 0, 0, 0},
    {44, "sort", &sort, 1, 0, 0, 0, 0, 0},
    {53, "changestruct", &changestructcommand, 1, 0, 0, 0, 1, 0},
    {54, "ewahldlg", &ewahldlg, 0, 1, 1, 1, 1, 0},
    {55, "kwahldlg", &kwahldlg, 0, 1, 1, 1, 1, 0},
    {56, "kamera", &kamera, 0, 1, 1, 1, 1, 1},
    {57, "drehung", &drehung, 0, 1, 1, 1, 1, 1},
    {58, "view", &view, 0, 1, 1, 1, 1, 1},
    {60, "loescheall", &loeschallcommand, 0, 1, 1, 1, 1, 1},
    {61, "sicherung", &sicherung, 1, 1, 1, 1, 1, 0},
    {62, "netzentz", nullptr, 1, 0, 0, 0, 0, 0},
    {63, "loeschelast", &loeschelastcommand, 0, 1, 1, 1, 1, 0},
    {64, "patran", &patran, 1, 1, 1, 1, 1, 0},
    {69, "yuk", nullptr, 0, 1, 1, 1, 1, 0},
    {70, "yukin", nullptr, 0, 1, 1, 1, 1, 0},
    {71, "nastran", &nastran, 1, 0, 0, 0, 1, 0},  // reading needs no elements
    {72, "checknastran", &checknastran, 0, 1, 1, 1, 1, 0},
    {2, "font", &font, 1, 0, 0, 0, 1, 1},
    {74, "loadDLL", nullptr, 1, 1, 1, 1, 1, 0},
    {75, "loadDLLIntf", nullptr, 1, 1, 1, 1, 1, 0},
    {73, "postscript", &postscript, 0, 0, 0, 0, 0, 0},
    {36, "scalarfield", nullptr, 1, 0, 0, 0, 0, 0},
    {37, "vectorfield", nullptr, 1, 0, 0, 0, 0, 0},
    {43, "postdata", nullptr, 1, 0, 0, 0, 0, 0},
    {45, "defmaterial", nullptr, 1, 0, 0, 0, 0, 0},
    {46, "nodeloads", nullptr, 1, 0, 0, 0, 0, 0},
    {47, "elemloads", nullptr, 1, 0, 0, 0, 0, 0},
    {48, "plotloads", nullptr, 0, 0, 0, 0, 0, 0},
    {49, "restrictions", nullptr, 1, 0, 0, 0, 0, 0},
    {50, "loadinform", nullptr, 0, 0, 0, 0, 0, 0},
    {51, "properties", nullptr, 1, 0, 0, 0, 0, 0},
    {52, "demo", &demo, 1, 0, 0, 0, 1, 0},
    {66, "flast", nullptr, 1, 0, 0, 0, 0, 0},
    {67, "ksum", nullptr, 1, 0, 0, 0, 0, 0},
    {68, "fdruck", nullptr, 1, 0, 0, 0, 0, 0},
    {771, "testKVL", nullptr, 1, 0, 0, 0, 0, 0},
    {772, "Durchdr", nullptr, 1, 0, 0, 0, 0, 0},
    {773, "KVLMat", nullptr, 1, 0, 0, 0, 0, 0},
    {774, "KVLKK", nullptr, 1, 0, 0, 0, 0, 0},
    {778, "Muster810", &Muster810, 1, 0, 0, 0, 0, 0},
    {779, "leserst", nullptr, 1, 0, 0, 0, 0, 0},
    {76, "VDAFS", nullptr, 0, 0, 0, 0, 1, 0},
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

bool commandbuilt(int32_t slot) {
  if (slot < 0 || slot >= kCommandSlots || commandtable[slot].code == 0) return false;
  return commandtable[slot].handler != nullptr;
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
