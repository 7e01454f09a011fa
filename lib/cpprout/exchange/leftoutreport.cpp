#include "cpprout/exchange/leftoutreport.h"

#include <cstdio>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/selection/selectionsets.h"

namespace {

// The string-table text of id formatted with the values.
template <class... Values>
std::string textof(int32_t id, Values... values) {
  char text[800];
  std::snprintf(text, sizeof text, loadtext(id).c_str(), values...);
  return text;
}

// A structure of many kinds names the first ones and counts the rest.
constexpr size_t kKindsNamed = 10;

// What mends a kind's mechanical type: the shapes by the type code's family.
enum class Shape { point, line, shell, manynodeshell, solid, other };
Shape shapeof(int32_t typecode) {
  if (typecode == 1) return Shape::point;
  switch (typecode / 10) {
    case 2: return Shape::line;
    case 3: case 4: {
      // The shell cards take 3, 4, 6 or 8 nodes (CQUAD and CQUADX take more).
      const int32_t n = elemtypenodes(typecode);
      return n == 3 || n == 4 || n == 6 || n == 8 ? Shape::shell : Shape::manynodeshell;
    }
    case 6: case 7: case 8: return Shape::solid;
    default: return Shape::other;
  }
}

// Whether some kind fits.
template <class Fits>
bool holds(const ElementKinds& kinds, Fits fits) {
  for (const ElementKinds::Kind& kind : kinds.kinds)
    if (fits(kind)) return true;
  return false;
}

}  // namespace

void appendelementkinds(std::string& text, const ElementKinds& kinds) {
  int32_t rest = 0;
  for (size_t k = 0; k < kinds.kinds.size(); ++k) {
    const ElementKinds::Kind& kind = kinds.kinds[k];
    if (k >= kKindsNamed) {
      rest += kind.count;
      continue;
    }
    switch (kind.why) {
      case LeftOutWhy::misfit: text += "\r\n" + textof(66217, kind.count, kind.typecode, kind.mech); break;
      case LeftOutWhy::nocard: text += "\r\n" + textof(66211, kind.count, kind.typecode, kind.mech); break;
      case LeftOutWhy::nosection: text += "\r\n" + textof(66223, kind.count, kind.typecode, kind.mech); break;
      case LeftOutWhy::notcarried: text += "\r\n" + textof(66212, kind.count, kind.typecode); break;
      case LeftOutWhy::noid: text += "\r\n" + textof(66241, kind.count, kind.typecode); break;
    }
  }
  if (rest > 0) text += "\r\n" + textof(66222, rest, static_cast<int32_t>(kinds.kinds.size() - kKindsNamed));
}

void appendkindmends(std::string& text, const ElementKinds& kinds) {
  // Each hint once, in this order, whatever the order of the kinds.
  struct Mend {
    Shape shape;
    int32_t id;
  };
  static constexpr Mend kMends[] = {{Shape::shell, 66224}, {Shape::manynodeshell, 66225}, {Shape::line, 66226},
                                    {Shape::point, 66227}, {Shape::solid, 66228}};
  for (const Mend& m : kMends)
    if (holds(kinds, [&m](const ElementKinds::Kind& k) {
          return (k.why == LeftOutWhy::misfit || k.why == LeftOutWhy::nocard) && shapeof(k.typecode) == m.shape;
        }))
      text += "\r\n" + loadtext(m.id);
  if (holds(kinds, [](const ElementKinds::Kind& k) { return k.why == LeftOutWhy::nosection; }))
    text += "\r\n" + loadtext(66229);
  if (holds(kinds, [](const ElementKinds::Kind& k) { return k.why == LeftOutWhy::notcarried; }))
    text += "\r\n" + loadtext(66214);
  if (holds(kinds, [](const ElementKinds::Kind& k) { return k.why == LeftOutWhy::noid; }))
    text += "\r\n" + loadtext(66242);
}

void refuseleftout(const char* format, const ElementKinds& leftout, int32_t total, StructureContainer& s,
                   int32_t carriedtext) {
  storeelementset(s, 1, leftout.ids);
  std::string text = textof(66210, format, static_cast<int32_t>(leftout.count()), total);
  appendelementkinds(text, leftout);
  appendkindmends(text, leftout);
  // How mechanical types are set, after the types that fit.
  if (holds(leftout, [](const ElementKinds::Kind& k) { return k.why == LeftOutWhy::nocard; }))
    text += "\r\n" + loadtext(66213);
  if (carriedtext != 0 && holds(leftout, [](const ElementKinds::Kind& k) { return k.why == LeftOutWhy::notcarried; }))
    text += "\r\n" + loadtext(carriedtext);
  msgtext(text.c_str());
  noterunfailure(text);
}
