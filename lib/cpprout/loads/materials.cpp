#include "cpprout/loads/materials.h"

#include <algorithm>
#include <memory>

#include "cpprout/framework/numlist.h"
#include "cpprout/loads/loadrecords.h"
#include "cpprout/loads/state.h"

namespace {
int32_t numberof(const MaterialRecord& m) { return static_cast<int32_t>(m[0]); }
}  // namespace

void packmaterials() {
  size_t next = 0;
  for (size_t k = 0; k < materialtab.size(); ++k) {
    if (!materialtab[k]) continue;
    if ((*materialtab[k])[0] == 0.0) {
      materialtab[k].reset();
      continue;
    }
    if (k != next) materialtab[next] = std::move(materialtab[k]);
    ++next;
  }
}

std::vector<int32_t> materialnumbers() {
  std::vector<int32_t> out;
  for (const auto& m : materialtab)
    if (m) out.push_back(numberof(*m));
  return out;
}

int32_t findmaterial(int32_t number) {
  for (size_t k = 0; k < materialtab.size(); ++k)
    if (materialtab[k] && numberof(*materialtab[k]) == number) return static_cast<int32_t>(k);
  return -1;
}

MaterialStatus storematerial(int32_t number, int32_t type, const char* text, int32_t given, bool replace,
                             int32_t& valuecount) {
  packmaterials();
  std::vector<double> values(kMaterialValues, 0.0);
  valuecount = parsedoubles(text, values.data(), kMaterialValues);
  if (given > 0 && valuecount != given) return MaterialStatus::wrongcount;
  const int32_t found = findmaterial(number);
  if (found >= 0 && !replace) return MaterialStatus::occupied;
  if (found < 0 && materialtab.back()) return MaterialStatus::full;
  int32_t slot = found;
  if (slot < 0) {
    slot = 0;
    while (materialtab[static_cast<size_t>(slot)]) ++slot;
  }
  auto m = std::make_unique<MaterialRecord>();
  m->fill(0.0);
  (*m)[0] = number;
  (*m)[1] = type;
  (*m)[2] = valuecount;
  for (int32_t k = 0; k < valuecount; ++k) (*m)[10 + static_cast<size_t>(k)] = values[static_cast<size_t>(k)];
  materialtab[static_cast<size_t>(slot)] = std::move(m);
  return MaterialStatus::stored;
}

int32_t deletematerial(int32_t number) {
  int32_t freed = 0;
  for (auto& m : materialtab)
    if (m && numberof(*m) == number) {
      m.reset();
      ++freed;
    }
  packmaterials();
  return freed;
}

int32_t deleteallmaterials() {
  int32_t freed = 0;
  for (auto& m : materialtab)
    if (m) {
      m.reset();
      ++freed;
    }
  return freed;
}

bool materialvalues(int32_t number, int32_t& type, int32_t& count, std::string& text) {
  const int32_t slot = findmaterial(number);
  text.clear();
  if (slot < 0) {
    type = 0;
    return false;
  }
  const MaterialRecord& m = *materialtab[static_cast<size_t>(slot)];
  type = static_cast<int32_t>(m[1]);
  count = std::clamp(static_cast<int32_t>(m[2]), 0, kMaterialValues);
  for (int32_t k = 0; k < count; ++k) text += shownvalue(m[10 + static_cast<size_t>(k)], 2);
  return true;
}
