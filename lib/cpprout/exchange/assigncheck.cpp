/*
 * Checks that the elements, properties and materials of a model go together. Two entry points, one
 * for a transfer record and one for the current structure, bring their data into the same flat
 * lists, and checkassignments runs the element type, property, section and material checks over
 * them. The table functions at the top decide each single pairing. Elements that fail are stored
 * as sets in currentstruct, even when the data came from a record, so it must point to a
 * structure. The returned sum is 0 when nothing was found.
 */
#include "cpprout/exchange/assigncheck.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cpprout/model/idmap.h"
#include "cpprout/exchange/nastrancards.h"
#include "cpprout/framework/messages.h"
#include "cpprout/loads/state.h"
#include "cpprout/model/state.h"
#include "cpprout/selection/selectionsets.h"

namespace {

struct Allowed {
  std::vector<int32_t> mechs, types;
};
// Consulted only for element types from 30 up. Each mechanical type stands in one row at most, so
// the first row that lists it decides.
const Allowed kAllowed[] = {
    {{11, 21, 31}, {30, 32, 40, 42}},
    {{13}, {40, 42, 46}},
    {{14}, {30, 32, 40, 42, 46}},
    {{15}, {30, 32}},
    {{22, 32}, {30, 40}},
    {{41}, {40}},
    {{60, 61}, {60, 62, 70, 72, 80, 82}},
    {{103, 105}, {20, 1}},
};
const std::vector<int32_t> kLineMechs = {101, 102, 103, 104, 105, 106, 108, 110, 111,
                                         112, 113, 114, 115, 120, 121, 122, 123, 124,
                                         125, 126, 127, 128, 130, 131, 140, 150, 211};
const std::vector<int32_t> kPointMechs = {201, 202, 103, 104, 105, 106};

bool contains(const std::vector<int32_t>& v, int32_t x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// Tells whether element type u may carry mechanical type t. Types 20 to 29 and type 1 have their
// own lists, and the others below 30 take any code. From 30 up an unlisted t is refused: t = 22
// fits u = 40, but t = 15 does not fit u = 42.
bool mechfits(int32_t u, int32_t t) {
  if (u >= 20 && u <= 29) return contains(kLineMechs, t);
  if (u == 1) return contains(kPointMechs, t);
  if (u < 30) return true;
  for (const Allowed& a : kAllowed)
    if (contains(a.mechs, t)) return contains(a.types, u);
  return false;
}

// The property type a mechanical type requires; 0 none. Types the table does not list take
// the first row's requirement.
int32_t requiredproperty(int32_t t) {
  switch (t) {
    case 11: case 13: case 14: case 15: return 1011;
    case 21: case 22: return 1021;
    case 31: case 32: return 1031;
    case 41: return 1041;
    case 60: return 1060;
    case 61: return 1061;
    case 101: case 104: case 106: case 150: case 201: case 202: case 210: case 211: return 0;
    case 102: return 1102;
    case 103: return 1103;
    case 105: return 1105;
    case 108: return 1108;
    case 110: case 111: return 1110;
    case 112: return 1112;
    case 113: return 1113;
    case 114: return 1114;
    case 115: return 1115;
    case 120: case 121: case 122: return 1120;
    case 123: return 1123;
    case 124: return 1124;
    case 125: return 1125;
    case 126: case 127: case 128: return 1126;
    case 130: case 131: return 1130;
    case 140: return 1140;
    default: return 1011;
  }
}

// Three ways to fit, tried in order: the code plus 1000, a code within the same family, or the
// table's requirement. For t = 111, P = 1112 passes through the family 110 to 112; for t = 22, P =
// 1021 passes through the table. A requirement of 0 accepts every P, also 0 for no property.
bool propertyfits(int32_t t, int32_t P) {
  if (P == t + 1000) return true;
  static const int32_t ranges[][2] = {{110, 112}, {113, 115}, {120, 122}, {123, 125}, {126, 128}};
  for (const auto& r : ranges)
    if (t >= r[0] && t <= r[1] && P >= r[0] + 1000 && P <= r[1] + 1000) return true;
  const int32_t r = requiredproperty(t);
  return r == 0 || P == r;
}

// Below 100 only type 15 insists on a section of its own code. Above 99 the types 102, 108, 131
// and 140 take any section, while 103, for example, needs exactly 103.
bool sectionfits(int32_t t, int32_t X) {
  if (X == t) return true;
  if (t == 15) return false;
  return !(t > 99 && t != 102 && t != 108 && t != 131 && t != 140);
}

}  // namespace

int32_t checkassignments(std::vector<CheckElement>& elements,
                         const std::vector<CheckProperty>& properties,
                         const std::vector<int32_t>& materials, AssignmentFaults* faults) {
  AssignmentFaults found;
  int32_t result = 0;
  std::vector<int32_t> wrong;
  for (CheckElement& e : elements) {
    // Kept because the next line may turn the sign, and the fault entry has to show the code as it
    // was given.
    const int32_t given = e.mech;
    if (!mechfits(e.type, e.mech)) e.mech = -e.mech;
    // Testing for less than 1 also catches a mechanical type of 0, which negation leaves at 0 and
    // which mechfits may accept.
    if (e.mech < 1) {
      wrong.push_back(e.id);
      found.wrongmech.add(e.id, e.type, given, LeftOutWhy::misfit);
    }
  }
  if (!wrong.empty()) {
    storeelementset(*currentstruct, 1, wrong);
    msgidf(63624, static_cast<int32_t>(wrong.size()));
    // The sums of the three element checks are added up, so an element failing several of them
    // counts once for each.
    result += static_cast<int32_t>(wrong.size());
  }
  wrong.clear();
  for (const CheckElement& e : elements)
    if (!propertyfits(e.mech, e.property)) wrong.push_back(e.id);
  if (!wrong.empty()) {
    storeelementset(*currentstruct, 2, wrong);
    msgidf(63626, static_cast<int32_t>(wrong.size()));
    result += static_cast<int32_t>(wrong.size());
    found.property = static_cast<int32_t>(wrong.size());
  }
  wrong.clear();
  for (const CheckElement& e : elements)
    if (!sectionfits(e.mech, e.section)) wrong.push_back(e.id);
  if (!wrong.empty()) {
    storeelementset(*currentstruct, 3, wrong);
    msgidf(63627, static_cast<int32_t>(wrong.size()));
    result += static_cast<int32_t>(wrong.size());
    found.section = static_cast<int32_t>(wrong.size());
  }
  // Holds each absent material number once, however many properties name it.
  std::vector<int32_t> missing;
  for (const CheckProperty& p : properties)
    if (!contains(materials, p.material) && !contains(missing, p.material)) missing.push_back(p.material);
  if (!missing.empty()) {
    std::string text = loadtext(63633);
    char buf[24];
    for (size_t k = 0; k < missing.size(); ++k) {
      // Breaks the line before the 11th, 21st and so on, giving ten numbers per line.
      if (k > 0 && k % 10 == 0) text += "\r\n";
      std::snprintf(buf, sizeof buf, "  %d", missing[k]);
      text += buf;
    }
    msgtext(text.c_str());
    // Missing materials add 1 in total, not 1 per number; the full list goes out through faults.
    result += 1;
    found.materials = missing;
  }
  if (result == 0) msgid(63625);
  if (faults) *faults = std::move(found);
  return result;
}

int32_t checkrecordassignments(const TransferRecord& rec, AssignmentFaults* faults) {
  std::vector<CheckProperty> props;
  for (const TransferProperty& p : rec.properties)
    props.push_back({p.id, p.material, normalisedpropertytype(p.type), p.valuecount});
  // Finds the normalised type of the first property with this ID, or 0 when there is none, so a
  // dangling reference is checked like an absent one.
  auto typeof = [&props](int32_t id) {
    for (const CheckProperty& p : props)
      if (p.id == id) return p.type;
    return 0;
  };
  std::vector<CheckElement> elems;
  for (const TransferElement& t : rec.elements) {
    // Shape 0 is left out of all checks.
    if (t.shape == 0) continue;
    CheckElement e;
    e.id = t.id;
    e.type = transfertypecode(t.shape, t.nodecount);
    e.mech = t.mech;
    e.property = t.property != 0 ? typeof(t.property) : 0;
    e.section = t.section != 0 ? typeof(t.section) : 0;
    elems.push_back(e);
  }
  std::vector<int32_t> materials;
  for (const TransferMaterial& m : rec.materials) materials.push_back(m.number);
  return checkassignments(elems, props, materials, faults);
}

int32_t checkstructassignments() {
  StructureContainer& s = *currentstruct;
  const int32_t E = s.hasrows() ? s.elemcount : 0;
  std::vector<CheckElement> elems(static_cast<size_t>(std::max(E, 0)));
  std::vector<int32_t> ids(static_cast<size_t>(std::max(E, 0)) + 1, 0);
  // Stays true while every element ID equals its position; list entries then serve as positions
  // directly and idtoindex is not needed.
  bool plain = true;
  for (int32_t e = 1; e <= E; ++e) {
    const int32_t* row = s.row(e);
    // The rows are copied, so the sign change in checkassignments does not reach the structure.
    // Property and section start at 0 and are filled from the table below.
    elems[static_cast<size_t>(e - 1)] = {row[0], row[1], row[2], 0, 0};
    ids[static_cast<size_t>(e)] = row[0];
    plain = plain && row[0] == e;
  }
  CrossSectionTable& cs = crosssectiontab;
  IdPairCache cache;
  int32_t conflicts = 0;
  std::vector<CheckProperty> props;
  for (int32_t r = 1; r <= std::min(cs.count, cs.capacity); ++r) {
    const int32_t T = cs.records[r][2];
    // A reference on purpose: conflicting entries are cleared in the table itself, while the
    // positions are worked out in the copy.
    std::vector<int32_t>& list = cs.elemlists[r];
    std::vector<int32_t> index(list);
    if (!plain) idtoindex(index.data(), static_cast<int32_t>(index.size()), ids.data(), E, cache);
    for (size_t k = 0; k < index.size(); ++k) {
      const int32_t i = index[k];
      if (list[k] <= 0 || i < 1 || i > E) continue;
      int32_t& slot = T >= 1000 ? elems[static_cast<size_t>(i - 1)].property
                                : elems[static_cast<size_t>(i - 1)].section;
      // The first assignment wins. If element 7 is listed under 1011 and later under 1021, it
      // keeps 1011, its later entry becomes 0 and one conflict is counted. Being listed again
      // under the same code is no conflict.
      if (slot > 0 && slot != T) {
        ++conflicts;
        list[k] = 0;
      } else {
        slot = T;
      }
    }
    props.push_back({cs.records[r][0], cs.records[r][1], normalisedpropertytype(T), cs.records[r][3]});
  }
  if (conflicts > 0) msgidf(63629, conflicts);
  // Done only after the loop, so that conflicts are judged on the codes as stored in the table.
  for (CheckElement& e : elems) e.property = normalisedpropertytype(e.property);
  std::vector<int32_t> materials;
  for (const auto& m : materialtab)
    if (m && static_cast<int32_t>((*m)[0]) != 0 && materials.size() < 100)
      materials.push_back(static_cast<int32_t>((*m)[0]));
  // Conflicts were reported by message only and are not part of the returned sum.
  return checkassignments(elems, props, materials);
}
