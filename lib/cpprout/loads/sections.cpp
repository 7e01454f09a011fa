#include "cpprout/loads/sections.h"

#include <algorithm>

#include "cpprout/framework/numlist.h"
#include "cpprout/loads/loadrecords.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/elemtypes.h"

int32_t sectionfamily(int32_t typecode) {
  const int32_t family = typecode / 10;
  if (family == 7) return 5;
  if (family == 6) return 7;
  return family;
}

int32_t findsection(int32_t propertyid) {
  const CrossSectionTable& t = crosssectiontab;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r)
    if (t.records[r][0] == propertyid) return r;
  return 0;
}

SectionStatus storesection(SectionEntry& e, const std::vector<int32_t>& elemids, int32_t firsttype, bool replace) {
  if (e.propertyid <= 0) return SectionStatus::noid;
  CrossSectionTable& t = crosssectiontab;
  if (t.capacity == 0) createsectionvalues(10);
  if (t.count >= t.capacity - 1) growsectionvalues(10);
  std::vector<float> values(kSectionValues, 0.0f);
  const int32_t read = parsefloats(e.text.c_str(), values.data(), kSectionValues);
  if (read == 0) return SectionStatus::novalues;
  if (e.materialid <= 0) return SectionStatus::nomaterial;
  if (e.valuecount <= 0) return SectionStatus::nocount;
  if (read != e.valuecount) return SectionStatus::wrongcount;
  if (elemids.empty() && e.typeid_ != kSectionWithoutElements) return SectionStatus::noelements;
  int32_t r = findsection(e.propertyid);
  if (r > 0) {
    if (!replace) return SectionStatus::occupied;
  } else {
    r = 1;
    while (r <= t.count && t.records[r][0] > 0) ++r;
    if (r > t.count) {
      if (r > t.capacity) growsectionvalues(10);  // never needed after the growth above
      t.count = r;
    }
  }
  CrossSection& rec = t.records[r];
  rec = {};
  rec[0] = e.propertyid;
  rec[1] = e.materialid;
  rec[2] = e.typeid_;
  rec[3] = read;
  if (firsttype != 0) {
    rec[4] = sectionfamily(firsttype);
    rec[5] = firsttype / 10 == 2 ? 2 : elemtypenodes(firsttype);
  }
  rec[6] = static_cast<int32_t>(elemids.size());
  t.valuelists[r].assign(values.begin(), values.begin() + read);
  t.elemlists[r] = elemids;
  e.index = r;
  return SectionStatus::stored;
}

int32_t deletesection(int32_t propertyid) {
  if (propertyid < 1) return 0;
  const int32_t r = findsection(propertyid);
  if (r == 0) return 0;
  CrossSectionTable& t = crosssectiontab;
  const int32_t count = std::min(t.count, t.capacity);
  for (int32_t k = r; k < count; ++k) {
    t.records[k] = t.records[k + 1];
    t.valuelists[k] = std::move(t.valuelists[k + 1]);
    t.elemlists[k] = std::move(t.elemlists[k + 1]);
  }
  t.records[count] = {};
  t.valuelists[count].clear();
  t.elemlists[count].clear();
  --t.count;
  return r;
}

std::vector<int32_t> sectionids() {
  std::vector<int32_t> out;
  const CrossSectionTable& t = crosssectiontab;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r)
    if (t.records[r][0] != 0) out.push_back(t.records[r][0]);
  return out;
}

std::string sectionvaluestext(int32_t record) {
  const CrossSectionTable& t = crosssectiontab;
  std::string text;
  if (record < 1 || record > std::min(t.count, t.capacity)) return text;
  const int32_t n = std::clamp<int32_t>(t.records[record][3], 0, static_cast<int32_t>(t.valuelists[record].size()));
  for (int32_t k = 0; k < n; ++k) text += shownvalue(t.valuelists[record][static_cast<size_t>(k)], 2);
  return text;
}
