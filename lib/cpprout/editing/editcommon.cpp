/*
 * Checks for free element IDs, trims text and deletes invalid elements with a replot afterwards.
 */
#include "cpprout/editing/editcommon.h"

#include <algorithm>
#include <cstdio>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/model/maintenance.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"

bool roomfornewelements(const StructureContainer& s, int64_t count) {
  if (firstnewelementid(s, count) > 0) return true;
  // The count is clamped because the message argument has only 32 bits.
  refuse(65223, static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)));
  return false;
}

std::string trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  const size_t b = text.find_last_not_of(" \t\r\n");
  return text.substr(a, b - a + 1);
}

bool plottedtype(int32_t type) { return plotparams.structtype == type && !plotparams.plotted.empty(); }

int32_t purgeandplot(int32_t type) {
  // Any type other than 2 is handled as structure 1.
  const int32_t t = type == 2 ? 2 : 1;
  const int32_t n = purgeinvalidelems(t);
  if (n == 0) return 0;
  // This first plot is skipped when the deletion left no elements; the second one follows in
  // either case.
  if (structbytype(t).elemcount > 0) reselectandplot(t, 1);
  plotallelements(t);
  reselectandplot(t, 1);
  return n;
}
