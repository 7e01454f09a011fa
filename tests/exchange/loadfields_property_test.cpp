// Loads, materials and properties in the exchange files, over generated records: every real
// the NASTRAN load and property files (".nload", ".nprop") and the PATRAN ones (".pload",
// ".pprop") carry is read here, by a reader of their cards and packets of this test's own,
// and is the value used where the field has room for it, bit for bit; where it has not, it
// is the decimal nearest the value that the field holds (support/fieldreals.h says how many
// digits a field holds at every power of ten).
//
// What the formats cannot hold: NASTRAN's field of 8 characters holds no float of more
// significant digits than the table gives (7 from 0.1 to below 1e7, down to 3 beyond
// exponents of two digits, one fewer for a negative value), and no double of more; it
// writes a zero, and a negative zero, as an empty field (which keeps no sign, and reads as
// 0). PATRAN's field of 16 columns holds every float; of a double it holds up to 14
// significant digits from 0.1 to below 1e14, fewer further out (9 or 10 where the exponent
// has two or three digits). Neither file carries the scale of a node load's components in
// PATRAN, nor in either the values the card layouts have no field for.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cpprout/exchange/nastranwrite.h"
#include "cpprout/exchange/patranwrite.h"
#include "cpprout/exchange/transfer.h"
#include "support/edgereals.h"
#include "support/fieldreals.h"
#include "support/property.h"

namespace {

// The loads, materials and properties of a generated record.
struct LoadDeck {
  std::vector<TransferNodeLoad> nodeloads;
  std::vector<TransferElemLoad> elemloads;
  std::vector<TransferMaterial> materials;
  std::vector<TransferProperty> properties;
};

// Element loads carry ten values (PATRAN writes them all; NASTRAN those of its cards),
// materials twenty, properties up to twenty.
constexpr int kElemValues = 10, kMaterialValues = 20;

template <typename T>
std::string shown(T v) {
  char text[64];
  std::snprintf(text, sizeof text, " %a", static_cast<double>(v));
  return text;
}

std::ostream& operator<<(std::ostream& os, const LoadDeck& d) {
  for (const TransferNodeLoad& l : d.nodeloads) {
    os << "node load type " << l.type << " set " << l.loadset << " node " << l.node << " scale" << shown(l.scale) << ":";
    for (const float c : l.comp) os << shown(c);
    os << "\n";
  }
  for (const TransferElemLoad& l : d.elemloads) {
    os << "element load kind " << l.kind << " set " << l.loadset << ":";
    for (int k = 0; k < kElemValues; ++k) os << shown(l.values[k]);
    os << "\n";
  }
  for (const TransferMaterial& m : d.materials) {
    os << "material " << m.number << " type " << m.type << ":";
    for (int k = 0; k < kMaterialValues; ++k) os << shown(m.values[k]);
    os << "\n";
  }
  for (const TransferProperty& p : d.properties) {
    os << "property " << p.id << " type " << p.type << ":";
    for (int k = 0; k < p.valuecount; ++k) os << shown(p.values[k]);
    os << "\n";
  }
  return os;
}

// Four nodes (IDs 11 to 14) and a quadrilateral (ID 7) that the loads name by index.
TransferRecord recordof(const LoadDeck& d) {
  TransferRecord rec;
  for (int32_t i = 0; i < 4; ++i) {
    TransferNode n;
    n.id = 11 + i;
    n.xyz[0] = static_cast<float>(i % 2);
    n.xyz[1] = static_cast<float>(i / 2);
    rec.nodes.push_back(n);
  }
  TransferElement quad;
  quad.id = 7;
  quad.shape = 4;
  quad.mech = 21;
  quad.nodecount = 4;
  for (int k = 0; k < 4; ++k) quad.nodes[k] = k + 1;
  rec.elements = {quad};
  rec.nodecount = 4;
  rec.elemcount = 1;
  rec.nodeloads = d.nodeloads;
  rec.elemloads = d.elemloads;
  rec.materials = d.materials;
  rec.properties = d.properties;
  rec.nodeloadcount = static_cast<int32_t>(d.nodeloads.size());
  rec.elemloadcount = static_cast<int32_t>(d.elemloads.size());
  rec.materialcount = static_cast<int32_t>(d.materials.size());
  rec.propertycount = static_cast<int32_t>(d.properties.size());
  return rec;
}

// The values in a slot that may carry NASTRAN's markers of an empty field, YES and NO.
rc::Gen<double> slotvalue(rc::Gen<double> values) {
  return rc::gen::weightedOneOf<double>({{30, values}, {1, rc::gen::element(-99.0, -88.0, -89.0)}});
}
rc::Gen<float> floats() { return edgereals::reals<float>(); }

rc::Gen<TransferNodeLoad> nodeloads() {
  return rc::gen::apply(
      [](int32_t type, int32_t set, int32_t node, float scale, float a, float b, float c) {
        TransferNodeLoad l;
        l.type = type;
        l.loadset = set;
        l.node = node;
        l.scale = scale;
        l.comp[0] = a;
        l.comp[1] = b;
        l.comp[2] = c;
        return l;
      },
      property::between(0, 5), property::between(1, 99), property::between(11, 14), floats(), floats(), floats(),
      floats());
}

// PLOAD (10), PLOAD1 (11), PLOAD2 (12) and PLOAD4 (14) with their values where the cards
// take reals, node and element indices where they take those.
rc::Gen<TransferElemLoad> elemloads() {
  return rc::gen::apply(
      [](int32_t kind, int32_t set, int32_t type, int32_t scale, const std::vector<float>& v) {
        TransferElemLoad l;
        l.kind = kind;
        l.loadset = set;
        l.choice = 1;
        l.element = 7;
        l.valuecount = kElemValues;
        std::copy_n(v.begin(), kElemValues, l.values);
        switch (kind) {
          case 10:  // pressure, then the four nodes
            for (int k = 1; k <= 4; ++k) l.values[k] = static_cast<float>(k);
            std::fill(l.values + 5, l.values + kElemValues, 0.0f);
            break;
          case 11:  // type, scale, four reals, the element
            l.values[0] = static_cast<float>(type);
            l.values[1] = static_cast<float>(scale);
            l.values[6] = 1.0f;
            std::fill(l.values + 7, l.values + kElemValues, 0.0f);
            break;
          case 12:  // pressure, the element
            l.values[1] = 1.0f;
            std::fill(l.values + 2, l.values + kElemValues, 0.0f);
            break;
          default:  // four pressures, no nodes, no frame, a direction
            l.values[4] = l.values[5] = l.values[6] = 0.0f;
            break;
        }
        return l;
      },
      rc::gen::element(10, 11, 12, 14), property::between(1, 99), property::between(1, 12), property::between(1, 4),
      rc::gen::container<std::vector<float>>(kElemValues, floats()));
}

// MAT1 (ten reals) and MAT8 (twenty); a material's further values are 0.
rc::Gen<TransferMaterial> materials() {
  return rc::gen::apply(
      [](int32_t type, int32_t number, const std::vector<double>& v) {
        TransferMaterial m;
        m.type = type;
        m.number = number;
        std::copy_n(v.begin(), type == 1 ? 10 : kMaterialValues, m.values);
        return m;
      },
      rc::gen::element(1, 8), property::between(1, 99),
      rc::gen::container<std::vector<double>>(kMaterialValues, slotvalue(edgereals::reals<double>())));
}

// PROD (four reals) and PBEAM (up to twenty in rows).
rc::Gen<TransferProperty> properties() {
  return rc::gen::apply(
      [](int32_t type, int32_t id, int32_t count, const std::vector<double>& v) {
        TransferProperty p;
        p.type = type;
        p.id = id;
        p.material = 1;
        p.valuecount = type == 1102 ? 4 : count;
        for (int k = 0; k < p.valuecount; ++k) p.values[k] = static_cast<float>(v[static_cast<size_t>(k)]);
        return p;
      },
      rc::gen::element(1102, 1120), property::between(1, 99), property::between(1, 20),
      rc::gen::container<std::vector<double>>(20, slotvalue(rc::gen::cast<double>(floats()))));
}

std::vector<float> floatsof(const LoadDeck& d) {
  std::vector<float> out;
  for (const TransferNodeLoad& l : d.nodeloads) out.insert(out.end(), {l.scale, l.comp[0], l.comp[1], l.comp[2]});
  for (const TransferElemLoad& l : d.elemloads) out.insert(out.end(), l.values, l.values + kElemValues);
  for (const TransferProperty& p : d.properties) out.insert(out.end(), p.values, p.values + p.valuecount);
  return out;
}
std::vector<double> doublesof(const LoadDeck& d) {
  std::vector<double> out;
  for (const TransferMaterial& m : d.materials) out.insert(out.end(), m.values, m.values + kMaterialValues);
  return out;
}

template <typename T, typename Holds>
bool anyvalue(const std::vector<T>& values, Holds holds, bool (*on)(const fieldreals::Expected&, T)) {
  for (const T v : values)
    if (v != 0 && on(fieldreals::expectedfield(v, holds), v)) return true;
  return false;
}

// Up to a dozen of each.
template <typename T>
rc::Gen<std::vector<T>> some(rc::Gen<T> gen) {
  return rc::gen::mapcat(property::between(0, 12), [gen](int n) { return rc::gen::container<std::vector<T>>(static_cast<size_t>(n), gen); });
}

property::Generator<LoadDeck> decks() {
  const auto gen = rc::gen::build<LoadDeck>(rc::gen::set(&LoadDeck::nodeloads, some(nodeloads())),
                                            rc::gen::set(&LoadDeck::elemloads, some(elemloads())),
                                            rc::gen::set(&LoadDeck::materials, some(materials())),
                                            rc::gen::set(&LoadDeck::properties, some(properties())));
  using D = const LoadDeck&;
  std::vector<property::Edge<LoadDeck>> edges;
  for (property::Edge<LoadDeck>& e : edgereals::recordedges<LoadDeck, float>(floatsof))
    edges.push_back({"a load or property value: " + e.name, e.on});
  for (property::Edge<LoadDeck>& e : edgereals::recordedges<LoadDeck, double>(doublesof))
    edges.push_back({"a material value: " + e.name, e.on});
  const auto nastran = [](bool negative, int x) { return fieldreals::nastranholds(negative, x); };
  const auto patran = [](bool negative, int x) { return fieldreals::patranholds(negative, x); };
  edges.insert(
      edges.end(),
      {{"a float the NASTRAN field cannot hold",
        [nastran](D d) { return anyvalue<float>(floatsof(d), nastran, [](const fieldreals::Expected& e, float) { return !e.held; }); }},
       {"a float the NASTRAN field holds that is no integer",
        [nastran](D d) {
          return anyvalue<float>(floatsof(d), nastran,
                                 [](const fieldreals::Expected& e, float v) { return e.held && v != std::trunc(v); });
        }},
       {"a float halfway between two texts of the NASTRAN field",
        [nastran](D d) { return anyvalue<float>(floatsof(d), nastran, [](const fieldreals::Expected& e, float) { return e.tie; }); }},
       {"a double the NASTRAN field cannot hold",
        [nastran](D d) { return anyvalue<double>(doublesof(d), nastran, [](const fieldreals::Expected& e, double) { return !e.held; }); }},
       {"a double the PATRAN field cannot hold",
        [patran](D d) { return anyvalue<double>(doublesof(d), patran, [](const fieldreals::Expected& e, double) { return !e.held; }); }},
       {"a double the PATRAN field holds that is no integer",
        [patran](D d) {
          return anyvalue<double>(doublesof(d), patran,
                                  [](const fieldreals::Expected& e, double v) { return e.held && v != std::trunc(v); });
        }},
       {"a marker value in a material slot",
        [](D d) {
          for (const double v : doublesof(d))
            if (v == -99.0 || v == -88.0 || v == -89.0) return true;
          return false;
        }},
       {"an SPCD load",
        [](D d) {
          for (const TransferNodeLoad& l : d.nodeloads)
            if (l.type >= 4) return true;
          return false;
        }},
       {"a PLOAD4 with its direction",
        [](D d) {
          for (const TransferElemLoad& l : d.elemloads)
            if (l.kind == 14 && (l.values[7] != 0 || l.values[8] != 0 || l.values[9] != 0)) return true;
          return false;
        }},
       {"a PBEAM in more than one row",
        [](D d) {
          for (const TransferProperty& p : d.properties)
            if (p.type == 1120 && p.valuecount > 14) return true;
          return false;
        }}});
  return property::edged(gen, edges);
}

// --- Reading the files back, here -----------------------------------------------------------

// A scratch folder of the process, emptied when the property ends.
struct Scratch {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vk_loadfields_" + std::to_string(::getpid()));
  Scratch() { std::filesystem::create_directories(folder); }
  ~Scratch() { std::filesystem::remove_all(folder); }
  std::string file(const char* leaf) const { return (folder / leaf).string(); }
};

std::string readtext(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The cards of a free-field deck: fields split at commas, blanks around them cut, the
// fields of a continuation line (its first field empty) joined to its card behind the eight
// data fields of every line before it (a line's fields left out at its end are blank);
// comment lines left out.
using Card = std::vector<std::string>;
std::vector<Card> nastrancards(const std::string& text) {
  std::vector<Card> cards;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_not_of(' ') == std::string::npos || line[line.find_first_not_of(' ')] == '$') continue;
    Card fields;
    size_t start = 0;
    while (true) {
      const size_t comma = line.find(',', start);
      std::string f = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      const size_t a = f.find_first_not_of(' '), b = f.find_last_not_of(' ');
      fields.push_back(a == std::string::npos ? "" : f.substr(a, b - a + 1));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (fields[0].empty() && !cards.empty()) {
      Card& card = cards.back();
      card.resize(1 + 8 * std::max<size_t>(1, (card.size() + 6) / 8));
      card.insert(card.end(), fields.begin() + 1, fields.end());
    } else {
      cards.push_back(fields);
    }
  }
  return cards;
}

// A card as the test expects it: its name, and per field its text (IDs, names) or the real
// it carries.
struct Expected {
  std::string name;
  std::vector<std::pair<size_t, std::string>> texts;
  std::vector<std::pair<size_t, double>> reals;
  bool doubles = false;  // the reals are doubles (a material's), else floats
  bool markers = false;  // its reals may be the markers of an empty field, YES and NO
};

std::string fieldof(const Card& c, size_t k) { return k < c.size() ? c[k] : std::string(); }

// Checks a real field of a NASTRAN card.
template <typename T>
void checknastranreal(const std::string& text, T value, bool markers, const std::string& where) {
  if (markers && (value == -99 || value == -88 || value == -89)) {
    const std::string want = value == -99 ? "" : value == -88 ? "YES" : "NO";
    if (text != want) RC_FAIL(where + ": the marker " + shown(value) + " written \"" + text + "\"");
    return;
  }
  if (value == 0) {
    if (!text.empty()) RC_FAIL(where + ": a zero written \"" + text + "\", not as an empty field");
    return;
  }
  if (text.size() > 8) RC_FAIL(where + ": \"" + text + "\" is wider than the field's 8 characters");
  const std::string wrong = fieldreals::judgefield(text, value, fieldreals::nastranholds);
  if (!wrong.empty()) RC_FAIL(where + ": " + wrong);
}

void checkcards(const std::vector<Card>& cards, const std::vector<Expected>& want, const std::string& file) {
  if (cards.size() != want.size())
    RC_FAIL(file + ": " + std::to_string(cards.size()) + " cards, " + std::to_string(want.size()) + " expected");
  for (size_t i = 0; i < want.size(); ++i) {
    const Card& c = cards[i];
    const Expected& e = want[i];
    const std::string where = file + " card " + std::to_string(i + 1) + " (" + e.name + ")";
    if (c[0] != e.name) RC_FAIL(where + ": the card is " + c[0]);
    for (const auto& [k, text] : e.texts)
      if (fieldof(c, k) != text) RC_FAIL(where + " field " + std::to_string(k) + ": \"" + fieldof(c, k) + "\", not \"" + text + "\"");
    for (const auto& [k, v] : e.reals) {
      const std::string at = where + " field " + std::to_string(k);
      if (e.doubles) checknastranreal(fieldof(c, k), v, e.markers, at);
      else checknastranreal(fieldof(c, k), static_cast<float>(v), e.markers, at);
    }
  }
}

// The cards the NASTRAN writer makes of the deck's loads, in its order: the element loads,
// then the node loads.
std::vector<Expected> nastranloads(const LoadDeck& d) {
  std::vector<Expected> out;
  for (const TransferElemLoad& l : d.elemloads) {
    const std::string set = std::to_string(l.loadset);
    Expected e;
    const float* v = l.values;
    switch (l.kind) {
      case 10:
        e = {"PLOAD", {{1, set}, {3, "11"}, {4, "12"}, {5, "13"}, {6, "14"}}, {{2, v[0]}}};
        break;
      case 11: {
        static const char* const types[] = {"FX", "FY", "FZ", "FXE", "FYE", "FZE", "MX", "MY", "MZ", "MXE", "MYE", "MZE"};
        static const char* const scales[] = {"LE", "FR", "LEPR", "FRPR"};
        e = {"PLOAD1",
             {{1, set}, {2, "7"}, {3, types[static_cast<int>(v[0]) - 1]}, {4, scales[static_cast<int>(v[1]) - 1]}},
             {{5, v[2]}, {6, v[3]}, {7, v[4]}, {8, v[5]}}};
        break;
      }
      case 12:
        e = {"PLOAD2", {{1, set}, {3, "7"}}, {{2, v[0]}}};
        break;
      default:
        e = {"PLOAD4", {{1, set}, {2, "7"}, {7, ""}, {8, ""}, {9, ""}},
             {{3, v[0]}, {4, v[1]}, {5, v[2]}, {6, v[3]}, {10, v[7]}, {11, v[8]}, {12, v[9]}}};
        break;
    }
    out.push_back(e);
  }
  static const char* const names[] = {"FORCE", "MOMENT", "SPC", "SPC", "SPCD", "SPCD"};
  for (const TransferNodeLoad& l : d.nodeloads) {
    // A load without a component makes no card.
    if (l.comp[0] == 0 && l.comp[1] == 0 && l.comp[2] == 0) continue;
    const std::string set = std::to_string(l.loadset), node = std::to_string(l.node);
    if (l.type <= 1) {
      out.push_back({names[l.type], {{1, set}, {2, node}, {3, "0"}}, {{4, l.scale}, {5, l.comp[0]}, {6, l.comp[1]}, {7, l.comp[2]}}});
      continue;
    }
    // One entry per component that is not 0, two to a card.
    int held = 0;
    for (int i = 0; i < 3; ++i) {
      if (l.comp[i] == 0) continue;
      const std::string dof = std::to_string(l.type == 2 || l.type == 4 ? i + 1 : i + 4);
      if (held % 2 == 0) out.push_back({names[l.type], {{1, set}, {2, node}, {3, dof}}, {{4, l.comp[i]}}});
      else out.back().texts.insert(out.back().texts.end(), {{5, node}, {6, dof}}), out.back().reals.push_back({7, l.comp[i]});
      ++held;
    }
  }
  return out;
}

// The cards of the materials and properties.
std::vector<Expected> nastranproperties(const LoadDeck& d) {
  std::vector<Expected> out;
  for (const TransferMaterial& m : d.materials) {
    Expected e{m.type == 1 ? "MAT1" : "MAT8", {{1, std::to_string(m.number)}}, {}, true, true};
    for (int k = 0; k < (m.type == 1 ? 10 : kMaterialValues); ++k) e.reals.push_back({2 + k, m.values[k]});
    out.push_back(e);
  }
  for (const TransferProperty& p : d.properties) {
    Expected e{p.type == 1102 ? "PROD" : "PBEAM", {{1, std::to_string(p.id)}, {2, "1"}}, {}, false, true};
    for (int k = 0; k < p.valuecount; ++k) e.reals.push_back({3 + static_cast<size_t>(k), p.values[k]});
    out.push_back(e);
  }
  return out;
}

// The packets of a PATRAN file: type, the header line and the lines of its cards.
struct Packet {
  int type = 0;
  std::string header;
  std::vector<std::string> lines;
};
std::vector<Packet> patranpackets(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<Packet> out;
  for (size_t i = 0; i < lines.size();) {
    Packet p;
    p.header = lines[i];
    p.type = std::atoi(p.header.substr(0, 2).c_str());
    const int cards = std::atoi(p.header.substr(18, 8).c_str());
    for (int k = 0; k < cards && i + 1 + static_cast<size_t>(k) < lines.size(); ++k) p.lines.push_back(lines[i + 1 + static_cast<size_t>(k)]);
    i += 1 + static_cast<size_t>(cards);
    out.push_back(p);
  }
  return out;
}

// The reals of a packet's value lines: fields of 16 columns, each with a blank before its
// value.
std::vector<std::string> patranfields(const Packet& p, size_t firstline, const std::string& where) {
  std::vector<std::string> out;
  for (size_t i = firstline; i < p.lines.size(); ++i) {
    const std::string& line = p.lines[i];
    if (line.size() % 16 != 0) RC_FAIL(where + ": a value line of " + std::to_string(line.size()) + " columns");
    for (size_t c = 0; c < line.size(); c += 16) {
      if (line[c] != ' ') RC_FAIL(where + ": no blank before the value \"" + line.substr(c, 16) + "\"");
      out.push_back(line.substr(c, 16));
    }
  }
  return out;
}

template <typename T>
void checkpatranreals(const std::vector<std::string>& fields, const T* values, size_t n, const std::string& where) {
  if (fields.size() != n) RC_FAIL(where + ": " + std::to_string(fields.size()) + " values, " + std::to_string(n) + " expected");
  for (size_t k = 0; k < n; ++k) {
    if constexpr (sizeof(T) == sizeof(float)) {
      // Sixteen columns hold every float.
      if (!fieldreals::expectedfield(values[k], fieldreals::patranholds).held)
        RC_FAIL(where + ": the table says the field cannot hold" + shown(values[k]));
    }
    const std::string wrong = fieldreals::judgefield(fields[k], values[k], fieldreals::patranholds);
    if (!wrong.empty()) RC_FAIL(where + " value " + std::to_string(k + 1) + ": " + wrong);
  }
}

void checkpatran(const LoadDeck& d, const std::string& loads, const std::string& props) {
  std::vector<Packet> packets = patranpackets(loads);
  size_t at = 0;
  for (const TransferElemLoad& l : d.elemloads) {
    const std::string where = ".pload packet " + std::to_string(at + 1);
    if (at >= packets.size() || packets[at].type != 6) RC_FAIL(where + ": no element-load packet");
    checkpatranreals(patranfields(packets[at], 1, where), l.values, kElemValues, where);
    ++at;
  }
  for (const TransferNodeLoad& l : d.nodeloads) {
    if (l.type > 1) continue;  // constraints are no node loads of the format
    const std::string where = ".pload packet " + std::to_string(at + 1);
    if (at >= packets.size() || packets[at].type != 7) RC_FAIL(where + ": no node-load packet");
    checkpatranreals(patranfields(packets[at], 1, where), l.comp, 3, where);
    ++at;
  }
  if (at != packets.size()) RC_FAIL(".pload: " + std::to_string(packets.size() - at) + " packets more than expected");
  packets = patranpackets(props);
  at = 0;
  for (const TransferMaterial& m : d.materials) {
    const std::string where = ".pprop packet " + std::to_string(at + 1);
    if (at >= packets.size() || packets[at].type != 3) RC_FAIL(where + ": no material packet");
    checkpatranreals(patranfields(packets[at], 0, where), m.values, 96, where);
    ++at;
  }
  for (const TransferProperty& p : d.properties) {
    const std::string where = ".pprop packet " + std::to_string(at + 1);
    if (at >= packets.size() || packets[at].type != 4) RC_FAIL(where + ": no property packet");
    checkpatranreals(patranfields(packets[at], 0, where), p.values, static_cast<size_t>(p.valuecount), where);
    ++at;
  }
  if (at != packets.size()) RC_FAIL(".pprop: " + std::to_string(packets.size() - at) + " packets more than expected");
}

// Writes the deck both ways, loads and properties into their separate files, and reads
// every real back.
void checkdeck(const LoadDeck& d) {
  const Scratch s;
  const TransferRecord rec = recordof(d);
  RC_ASSERT(writenastran(s.file("deck.dat").c_str(), rec, "model.fes", 0, 1, 0) == FileResult::ok);
  checkcards(nastrancards(readtext(s.file("deck.nload"))), nastranloads(d), ".nload");
  checkcards(nastrancards(readtext(s.file("deck.nprop"))), nastranproperties(d), ".nprop");
  const std::time_t noon = 1765713903;
  RC_ASSERT(writepatran(s.file("deck.pat"), rec, "model.fes", 0, 1, &noon) == FileResult::ok);
  checkpatran(d, readtext(s.file("deck.pload")), readtext(s.file("deck.pprop")));
}

}  // namespace

VORNIKA_PROPERTY(LoadFields, EveryRealReadsBackAsTheFieldHoldsIt, 50, decks(), (const LoadDeck& d)) { checkdeck(d); }
