#include "cpprout/loads/loadlistings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "cpprout/selection/selectionsets.h"

namespace {

template <typename... Args>
void append(std::string& text, const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return;
  const size_t at = text.size();
  text.resize(at + static_cast<size_t>(n) + 1);
  std::snprintf(text.data() + at, static_cast<size_t>(n) + 1, format, args...);
  text.resize(at + static_cast<size_t>(n));
}

void appendvalue(std::string& text, const ListingFormat& f, double v) { append(text, f.value.c_str(), v); }

// Values ten to a line, every line ended by CR-LF.
template <typename T>
void appendvalues(std::string& text, const ListingFormat& f, const T* values, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    appendvalue(text, f, static_cast<double>(values[k]));
    if (k % 10 == 9 || k == n - 1) text += "\r\n";
  }
}

Listing titled(int32_t title, int32_t header) { return {loadtext(title), loadtext(header), std::string()}; }

// What the node-related listings count: every node of each record when all FE elements are
// selected, else only the FE nodes of the selected elements (which become the node
// selection). none: no node at all, nothing is listed.
struct NodeCount {
  bool none = true;
  bool all = true;
  IdLookupCache cache;
  int32_t count(const std::vector<int32_t>& list, int32_t n) {
    n = std::clamp<int32_t>(n, 0, static_cast<int32_t>(list.size()));
    if (all) return n;
    std::vector<int32_t> v(list.begin(), list.begin() + n);
    mapfenodeids(v.data(), n, cache);
    const StructureContainer& s = festruct;
    int32_t c = 0;
    for (int32_t i : v) c += i >= 1 && i < static_cast<int32_t>(s.nodeselect.size()) && s.nodeselect[i] > 0 ? 1 : 0;
    return c;
  }
};

NodeCount nodecount() {
  NodeCount c;
  StructureContainer& s = festruct;
  if (!s.hasrows() || s.elemcount <= 0 || s.nodecount <= 0) return c;
  int32_t selected = 0;
  for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemselect.size()); ++e)
    selected += s.elemselect[e] > 0 ? 1 : 0;
  c.all = selected == s.elemcount;
  if (c.all) {
    c.none = false;
    return c;
  }
  c.none = selectnodesofelements(s) <= 0;
  return c;
}

}  // namespace

bool listingformat(const std::string& digits, ListingFormat& format) {
  format = ListingFormat();
  size_t k = 0;
  auto number = [&digits, &k](int32_t& value) {
    const size_t start = k;
    value = 0;
    while (k < digits.size() && k - start < 2 && std::isdigit(static_cast<unsigned char>(digits[k])))
      value = 10 * value + (digits[k++] - '0');
    return k > start;
  };
  int32_t width = 0, precision = -1;
  if (!number(width)) return false;
  if (k < digits.size() && digits[k] == '.') {
    ++k;
    if (!number(precision)) return false;
  }
  if (k != digits.size()) return false;
  char text[32];
  if (precision < 0)
    std::snprintf(text, sizeof text, " %%%df", width);
  else
    std::snprintf(text, sizeof text, " %%%d.%df", width, precision);
  format.value = text;
  // The element-load maxima take the first digit of the precision.
  const size_t point = digits.find('.');
  format.elemdecimals = point != std::string::npos ? digits[point + 1] - '0' : 2;
  return true;
}

Listing listnodeloads(const ListingFormat& f) {
  Listing l = titled(63491, 63508);
  NodeCount c = nodecount();
  if (c.none) return l;
  const NodeLoadTable& t = nodeloadtab;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r) {
    const NodeLoad& rec = t.records[r];
    append(l.text, "  %4d  %6d   %5d   %6d   %7d", r, rec[0], rec[5], rec[3] > 0 ? rec[3] : rec[2],
           c.count(t.nodelists[r], rec[1]));
    for (int32_t k = 0; k < 4; ++k) appendvalue(l.text, f, t.values[r][k]);
    l.text += "\r\n";
  }
  return l;
}

Listing listelemloads(const ListingFormat& f) {
  Listing l = titled(63499, 63509);
  const StructureContainer& s = festruct;
  if (!s.hasrows()) return l;
  std::vector<int32_t> selectedids;
  for (int32_t e = 1; e <= s.elemcount && e < static_cast<int32_t>(s.elemselect.size()); ++e)
    if (s.elemselect[e] > 0) selectedids.push_back(s.row(e)[0]);
  if (selectedids.empty()) return l;
  const bool all = static_cast<int32_t>(selectedids.size()) == s.elemcount;
  std::sort(selectedids.begin(), selectedids.end());
  char format[64];
  std::snprintf(format, sizeof format, "%%3d %%6d %%8d %%10.%df %%8d %%10.%df %%8d\r\n", f.elemdecimals,
                f.elemdecimals);
  const ElementLoadTable& t = elemloadtab;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r) {
    const ElementLoad& rec = t.records[r];
    if (rec[11] != 0) continue;
    const int32_t n = std::clamp<int32_t>(rec[10], 0, static_cast<int32_t>(t.idlists[r].size()));
    int32_t counted = n;
    if (!all) {
      counted = 0;
      for (int32_t k = 0; k < n; ++k)
        counted += std::binary_search(selectedids.begin(), selectedids.end(), t.idlists[r][k]) ? 1 : 0;
    }
    const int32_t central = std::clamp(rec[6], 0, kElemLoadValues);
    float z = 0.0f, nodal = 0.0f;
    for (int32_t k = 0; k < central; ++k) z = std::max(z, std::fabs(t.values[r][k]));
    for (int32_t k = central; k < kElemLoadValues; ++k) nodal = std::max(nodal, std::fabs(t.values[r][k]));
    append(l.text, format, r, rec[0], rec[3], static_cast<double>(z), rec[5], static_cast<double>(nodal), counted);
  }
  return l;
}

Listing listmaterials(const ListingFormat& f) {
  Listing l = titled(63500, 63510);
  for (const auto& m : materialtab) {
    if (!m) continue;
    const MaterialRecord& rec = *m;
    append(l.text, "\r\n%6d %6d\r\n", static_cast<int32_t>(rec[0]), static_cast<int32_t>(rec[1]));
    appendvalues(l.text, f, rec.data() + 10, std::clamp(static_cast<int32_t>(rec[2]), 0, 100));
  }
  return l;
}

Listing listsections(const ListingFormat& f) {
  Listing l = titled(63507, 63511);
  const CrossSectionTable& t = crosssectiontab;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r) {
    const CrossSection& rec = t.records[r];
    append(l.text, "\r\n%6d %5d %6d %6d %6d\r\n", rec[0], rec[1], rec[2], rec[3], rec[6]);
    const int32_t n = std::clamp<int32_t>(rec[3], 0, static_cast<int32_t>(t.valuelists[r].size()));
    appendvalues(l.text, f, t.valuelists[r].data(), n);
  }
  return l;
}

Listing listrestrictions(const ListingFormat&) {
  Listing l = titled(63498, 63512);
  NodeCount c = nodecount();
  if (c.none) return l;
  const RestrictionTable& t = restrictiontab;
  for (int32_t r = 1; r <= std::min(t.count, t.capacity); ++r) {
    const Restriction& rec = t.records[r];
    const int32_t counted = c.count(t.nodelists[r], rec[6]);
    if (counted <= 0) continue;
    const char type = restrictiontype(rec[1]);
    append(l.text, " %4d   %c   %6d   %4d   %6d    %5d    %7d\r\n", r, type == '\0' ? ' ' : type, rec[0], rec[2],
           rec[3], rec[5] > 0 ? rec[5] : rec[4], counted);
  }
  return l;
}
