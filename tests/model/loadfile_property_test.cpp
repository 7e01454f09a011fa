// The load file (".lqd") over generated load tables: every real it carries (node-load
// values, element-load values, the node forces of converted surface loads, cross-section
// values, material doubles) is the value of the tables bit for bit, as read by a reader of
// the file's words of this test's own, and the program's reader gives the tables back bit
// for bit. The file holds every float and double as its words: no value is out of its reach.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cpprout/loads/loadfile.h"
#include "cpprout/loads/loadtables.h"
#include "cpprout/loads/state.h"
#include "support/edgereals.h"
#include "support/property.h"

namespace {

// Generated tables: per node load its six values and nodes; per element load its 32 values,
// elements and node forces; per cross section its values and elements; the materials with
// their value counts.
struct NodeLoadCase {
  std::vector<float> values;
  int32_t nodes = 0;
};
struct ElemLoadCase {
  std::vector<float> values;
  std::vector<float> forces;  // node ID and three components per force
  int32_t elements = 0;
};
struct Tables {
  std::vector<NodeLoadCase> nodeloads;
  std::vector<ElemLoadCase> elemloads;
  std::vector<std::vector<float>> sections;
  std::vector<std::vector<double>> materials;  // the record's 110 doubles
};

template <typename T>
std::string shown(const std::vector<T>& values) {
  std::string out;
  char text[40];
  for (const T v : values) {
    std::snprintf(text, sizeof text, " %a", static_cast<double>(v));
    out += text;
  }
  return out;
}

std::ostream& operator<<(std::ostream& os, const Tables& t) {
  for (const NodeLoadCase& n : t.nodeloads) os << "node load on " << n.nodes << " nodes:" << shown(n.values) << "\n";
  for (const ElemLoadCase& e : t.elemloads)
    os << "element load on " << e.elements << " elements:" << shown(e.values) << "; forces" << shown(e.forces) << "\n";
  for (const auto& s : t.sections) os << "cross section:" << shown(s) << "\n";
  for (const auto& m : t.materials) os << "material:" << shown(m) << "\n";
  return os;
}

template <typename T>
rc::Gen<std::vector<T>> reals(size_t n) {
  return rc::gen::container<std::vector<T>>(n, edgereals::reals<T>());
}
template <typename T>
rc::Gen<std::vector<T>> some(int most, rc::Gen<T> gen) {
  return rc::gen::mapcat(property::between(0, most),
                         [gen](int n) { return rc::gen::container<std::vector<T>>(static_cast<size_t>(n), gen); });
}

rc::Gen<NodeLoadCase> nodeloads() {
  return rc::gen::build<NodeLoadCase>(rc::gen::set(&NodeLoadCase::values, reals<float>(kNodeLoadValues)),
                                      rc::gen::set(&NodeLoadCase::nodes, property::between(0, 3)));
}
rc::Gen<ElemLoadCase> elemloads() {
  return rc::gen::build<ElemLoadCase>(
      rc::gen::set(&ElemLoadCase::values, reals<float>(kElemLoadValues)),
      rc::gen::set(&ElemLoadCase::forces,
                   rc::gen::mapcat(property::between(0, 3),
                                   [](int n) { return reals<float>(4 * static_cast<size_t>(n)); })),
      rc::gen::set(&ElemLoadCase::elements, property::between(0, 3)));
}
// A material: its count of values (0 to 100) as the record keeps it, every other double
// generated.
rc::Gen<std::vector<double>> material() {
  return rc::gen::apply(
      [](std::vector<double> v, int32_t count) {
        v[2] = count;
        return v;
      },
      reals<double>(kMaterialDoubles), property::between(0, 100));
}

std::vector<float> floatsof(const Tables& t) {
  std::vector<float> out;
  for (const NodeLoadCase& n : t.nodeloads) out.insert(out.end(), n.values.begin(), n.values.end());
  for (const ElemLoadCase& e : t.elemloads) {
    out.insert(out.end(), e.values.begin(), e.values.end());
    out.insert(out.end(), e.forces.begin(), e.forces.end());
  }
  for (const auto& s : t.sections) out.insert(out.end(), s.begin(), s.end());
  return out;
}
std::vector<double> doublesof(const Tables& t) {
  std::vector<double> out;
  for (const auto& m : t.materials) out.insert(out.end(), m.begin(), m.end());
  return out;
}

property::Generator<Tables> tables() {
  const auto gen = rc::gen::build<Tables>(
      rc::gen::set(&Tables::nodeloads, some(6, nodeloads())), rc::gen::set(&Tables::elemloads, some(4, elemloads())),
      rc::gen::set(&Tables::sections, some(4, rc::gen::mapcat(property::between(0, 8), [](int n) {
                                             return reals<float>(static_cast<size_t>(n));
                                           }))),
      rc::gen::set(&Tables::materials, some(3, material())));
  std::vector<property::Edge<Tables>> edges;
  for (property::Edge<Tables>& e : edgereals::recordedges<Tables, float>(floatsof))
    edges.push_back({"a load value: " + e.name, e.on});
  for (property::Edge<Tables>& e : edgereals::recordedges<Tables, double>(doublesof))
    edges.push_back({"a material value: " + e.name, e.on});
  edges.push_back({"a converted surface load with its node forces", [](const Tables& t) {
                     for (const ElemLoadCase& e : t.elemloads)
                       if (!e.forces.empty()) return true;
                     return false;
                   }});
  return property::edged(gen, edges);
}

// The tables of the generated loads (node and element IDs 1, 2, 3 in the lists).
void filltables(const Tables& t) {
  resetloadstate();
  const auto ids = [](int32_t n) {
    std::vector<int32_t> v(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) v[static_cast<size_t>(k)] = k + 1;
    return v;
  };
  if (!t.nodeloads.empty()) {
    createnodeloads(static_cast<int32_t>(t.nodeloads.size()));
    nodeloadtab.count = static_cast<int32_t>(t.nodeloads.size());
    for (size_t r = 0; r < t.nodeloads.size(); ++r) {
      const NodeLoadCase& n = t.nodeloads[r];
      nodeloadtab.records[r + 1][0] = static_cast<int32_t>(r + 1);
      nodeloadtab.records[r + 1][1] = n.nodes;
      std::copy(n.values.begin(), n.values.end(), nodeloadtab.values[r + 1].begin());
      nodeloadtab.nodelists[r + 1] = ids(n.nodes);
    }
  }
  if (!t.elemloads.empty()) {
    createelemloads(static_cast<int32_t>(t.elemloads.size()));
    elemloadtab.count = static_cast<int32_t>(t.elemloads.size());
    for (size_t r = 0; r < t.elemloads.size(); ++r) {
      const ElemLoadCase& e = t.elemloads[r];
      ElementLoad& rec = elemloadtab.records[r + 1];
      rec[0] = static_cast<int32_t>(r + 1);
      rec[10] = e.elements;
      rec[11] = e.forces.empty() ? 0 : 1;
      rec[12] = static_cast<int32_t>(e.forces.size() / 4);
      std::copy(e.values.begin(), e.values.end(), elemloadtab.values[r + 1].begin());
      elemloadtab.idlists[r + 1] = ids(e.elements);
      for (size_t k = 0; k + 3 < e.forces.size(); k += 4)
        elemloadtab.forcelists[r + 1].push_back(NodeForce{e.forces[k], {e.forces[k + 1], e.forces[k + 2], e.forces[k + 3]}});
    }
  }
  if (!t.sections.empty()) {
    createsectionvalues(static_cast<int32_t>(t.sections.size()));
    crosssectiontab.count = static_cast<int32_t>(t.sections.size());
    for (size_t r = 0; r < t.sections.size(); ++r) {
      CrossSection& rec = crosssectiontab.records[r + 1];
      rec[0] = static_cast<int32_t>(r + 1);
      rec[3] = static_cast<int32_t>(t.sections[r].size());
      rec[6] = 1;
      crosssectiontab.valuelists[r + 1] = t.sections[r];
      crosssectiontab.elemlists[r + 1] = {1};
    }
  }
  // Materials in every other slot: the file keeps them in order, without the empty ones.
  for (size_t m = 0; m < t.materials.size(); ++m) {
    auto rec = std::make_unique<MaterialRecord>();
    std::copy(t.materials[m].begin(), t.materials[m].end(), rec->begin());
    materialtab[2 * m + 1] = std::move(rec);
  }
}

// --- The file's words, read here ------------------------------------------------------------

// Little-endian words of the file from a byte offset on.
struct Words {
  std::vector<unsigned char> bytes;
  size_t at = 0;
  bool ok = true;
  template <typename T>
  std::vector<T> take(int64_t n) {
    std::vector<T> out(static_cast<size_t>(std::max<int64_t>(n, 0)));
    for (T& v : out) {
      if (at + sizeof(T) > bytes.size()) {
        ok = false;
        return out;
      }
      uint64_t w = 0;
      for (size_t b = 0; b < sizeof(T); ++b) w |= uint64_t{bytes[at + b]} << (8 * b);
      at += sizeof(T);
      std::memcpy(&v, &w, sizeof(T));
    }
    return out;
  }
};

// The reals of a load file: a header of 30 words (word 10 the kind 3, word 11 the version
// 1), then the blocks without gaps, each present where its table's header word is above 0:
// node loads (w0 records of w2 words), their node list (w1), their values (w0 x w3 floats);
// element loads (w4 x w6 words), their list (w5), their values (w4 x w7 floats), the node
// forces (4 x w18 floats); restrictions (w8 x w12 words), their list (w9); materials (w13 x
// 110 doubles); cross sections (w14 x w16 words), their list (w15), their values (w17
// floats).
struct FileReals {
  std::vector<float> nodevalues, elemvalues, forces, sectionvalues;
  std::vector<double> materials;
  bool whole = false;
};
FileReals readreals(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  Words w;
  w.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::vector<int32_t> h = w.take<int32_t>(30);
  FileReals r;
  if (!w.ok || h[10] != 3 || h[11] != 1) return r;
  const auto n = [&h](int a, int b) { return int64_t{h[static_cast<size_t>(a)]} * h[static_cast<size_t>(b)]; };
  if (h[0] > 0) {
    w.take<int32_t>(n(0, 2));
    w.take<int32_t>(h[1]);
    r.nodevalues = w.take<float>(n(0, 3));
  }
  if (h[4] > 0) {
    w.take<int32_t>(n(4, 6));
    w.take<int32_t>(h[5]);
    r.elemvalues = w.take<float>(n(4, 7));
    r.forces = w.take<float>(4 * int64_t{h[18]});
  }
  if (h[8] > 0) {
    w.take<int32_t>(n(8, 12));
    w.take<int32_t>(h[9]);
  }
  if (h[13] > 0) r.materials = w.take<double>(110 * int64_t{h[13]});
  if (h[14] > 0) {
    w.take<int32_t>(n(14, 16));
    w.take<int32_t>(h[15]);
    r.sectionvalues = w.take<float>(h[17]);
  }
  r.whole = w.ok && w.at == w.bytes.size();
  return r;
}

// Whether two lists hold the same values bit for bit.
template <typename T>
bool samebits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The reals the tables hold, in the order of the file.
FileReals realsof(const Tables& t) {
  FileReals r;
  for (const NodeLoadCase& n : t.nodeloads) r.nodevalues.insert(r.nodevalues.end(), n.values.begin(), n.values.end());
  for (const ElemLoadCase& e : t.elemloads) {
    r.elemvalues.insert(r.elemvalues.end(), e.values.begin(), e.values.end());
    r.forces.insert(r.forces.end(), e.forces.begin(), e.forces.end());
  }
  for (const auto& s : t.sections) r.sectionvalues.insert(r.sectionvalues.end(), s.begin(), s.end());
  for (const auto& m : t.materials) r.materials.insert(r.materials.end(), m.begin(), m.end());
  return r;
}

// The same reals as the program's tables hold them after a reading.
FileReals realsoftables() {
  FileReals r;
  for (int32_t k = 1; k <= nodeloadtab.count; ++k)
    r.nodevalues.insert(r.nodevalues.end(), nodeloadtab.values[k].begin(), nodeloadtab.values[k].end());
  for (int32_t k = 1; k <= elemloadtab.count; ++k) {
    r.elemvalues.insert(r.elemvalues.end(), elemloadtab.values[k].begin(), elemloadtab.values[k].end());
    for (const NodeForce& f : elemloadtab.forcelists[k]) r.forces.insert(r.forces.end(), {f.nodeid, f.force[0], f.force[1], f.force[2]});
  }
  for (int32_t k = 1; k <= crosssectiontab.count; ++k)
    r.sectionvalues.insert(r.sectionvalues.end(), crosssectiontab.valuelists[k].begin(), crosssectiontab.valuelists[k].end());
  for (const auto& m : materialtab)
    if (m) r.materials.insert(r.materials.end(), m->begin(), m->end());
  return r;
}

void expectsame(const FileReals& got, const FileReals& want, const char* what) {
  if (!samebits(got.nodevalues, want.nodevalues)) RC_FAIL(std::string(what) + ": the node-load values differ");
  if (!samebits(got.elemvalues, want.elemvalues)) RC_FAIL(std::string(what) + ": the element-load values differ");
  if (!samebits(got.forces, want.forces)) RC_FAIL(std::string(what) + ": the node forces differ");
  if (!samebits(got.sectionvalues, want.sectionvalues)) RC_FAIL(std::string(what) + ": the cross-section values differ");
  if (!samebits(got.materials, want.materials)) RC_FAIL(std::string(what) + ": the material doubles differ");
}

struct Scratch {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vk_lqdreals_" + std::to_string(::getpid()));
  Scratch() { std::filesystem::create_directories(folder); }
  ~Scratch() {
    std::filesystem::remove_all(folder);
    resetloadstate();
  }
};

}  // namespace

VORNIKA_PROPERTY(LoadFileReals, EveryRealReadsBackBitForBit, 60, tables(), (const Tables& t)) {
  const Scratch s;
  const std::string name = (s.folder / "loads.lqd").string();
  filltables(t);
  RC_ASSERT(writeloads(name.c_str()) == FileResult::ok);
  const FileReals want = realsof(t);
  const FileReals file = readreals(name);
  RC_ASSERT(file.whole);
  expectsame(file, want, "the file");
  resetloadstate();
  RC_ASSERT(readloads(name.c_str()) == FileResult::ok);
  expectsame(realsoftables(), want, "the tables read back");
}

// The generated reals keep their edges: floats narrowed to common values (a careless change
// that every case would still pass) are named by the edges they lost, the reals as the
// properties draw them lose none.
TEST(LoadFileReals, RealsNarrowedToCommonValuesLoseTheirEdges) {
  std::vector<property::Edge<float>> edges;
  for (auto& [name, on] : edgereals::realedges<float>()) edges.push_back({name, on});
  const rc::Gen<float> common =
      rc::gen::map(property::between(-100000, 100000), [](int n) { return static_cast<float>(n) / 64.0f; });
  EXPECT_EQ(property::unreached(property::edged(common, edges), property::kEdgeDraws, 7),
            (std::vector<std::string>{"the smallest denormal", "a denormal", "the smallest normal", "the largest finite",
                                      "a negative zero", "an integral value beyond the type's digits",
                                      "a value a few steps off a decimal of three digits", "a tiny normal value",
                                      "a huge value"}));
  EXPECT_EQ(property::unreached(property::edged(edgereals::reals<float>(), edges), property::kEdgeDraws, 7),
            std::vector<std::string>{});
  std::vector<property::Edge<double>> doubleedges;
  for (auto& [name, on] : edgereals::realedges<double>()) doubleedges.push_back({name, on});
  EXPECT_EQ(property::unreached(property::edged(edgereals::reals<double>(), doubleedges), property::kEdgeDraws, 7),
            std::vector<std::string>{});
}
