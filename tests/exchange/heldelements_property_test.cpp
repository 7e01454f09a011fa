// Properties over generated models: every writer of the program followed by its own reader
// gives the model back (all the format holds: IDs, types, node IDs, coordinates bit for bit
// where the format has room for every float, to the format's precision where its columns
// cannot hold one), degenerate but legal elements among them; and a reading of an outside
// deck or ASCII pair keeps a generated element exactly when Define elements takes it.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cpprout/editing/defineelement.h"
#include "cpprout/exchange/asciipair.h"
#include "cpprout/exchange/nastranread.h"
#include "cpprout/exchange/nastranwrite.h"
#include "cpprout/exchange/patranread.h"
#include "cpprout/exchange/patranwrite.h"
#include "cpprout/exchange/readmesh.h"
#include "cpprout/exchange/vertfaces.h"
#include "cpprout/exchange/yuk.h"
#include "cpprout/model/state.h"
#include "exchangefixture.h"
#include "meshreadfixture.h"
#include "support/fieldreals.h"
#include "support/files.h"
#include "support/property.h"

namespace {

// One element of a generated model: its type, mechanical type and corners (indices into
// the shape's corners, repeated where corners share a node).
struct Shape {
  int32_t type, mech;
  std::vector<int32_t> corners;  // into the points 0..12 below
};
// The unit cube's corners 0..7, then the middles of the bottom face's edges 8..11 and of the
// face itself (12).
const float kCube[13][3] = {{0, 0, 0},   {1, 0, 0},   {1, 1, 0},   {0, 1, 0},   {0, 0, 1},   {1, 0, 1},  {1, 1, 1},
                            {0, 1, 1},   {0.5, 0, 0}, {1, 0.5, 0}, {0.5, 1, 0}, {0, 0.5, 0}, {0.5, 0.5, 0}};
// Sound elements and degenerate ones the model holds: a quadrilateral with two neighbouring
// corners on one node, hexahedra collapsed to a wedge and a pyramid, a wedge collapsed to a
// tetrahedron; lines (rod, bar, beam), a point element (a mass), faces with mid-side nodes.
const Shape kShapes[] = {
    {30, 11, {0, 1, 2}},
    {40, 21, {0, 1, 2, 3}},
    {40, 21, {0, 1, 2, 2}},
    {40, 21, {0, 0, 1, 2}},
    {70, 60, {0, 1, 3, 4}},
    {60, 60, {0, 1, 3, 4, 5, 7}},
    {60, 60, {0, 1, 3, 4, 4, 4}},
    {80, 60, {0, 1, 2, 3, 4, 5, 6, 7}},
    {80, 60, {0, 1, 2, 2, 4, 5, 6, 6}},
    {80, 60, {0, 1, 2, 3, 4, 4, 4, 4}},
    {20, 102, {0, 6}},
    {20, 110, {1, 7}},
    {20, 120, {0, 1}},
    {1, 202, {2}},
    {32, 11, {0, 1, 3, 8, 12, 11}},
    {42, 11, {0, 1, 2, 3, 8, 9, 10, 11}},
};
// Where the shapes above stand in kShapes.
constexpr int32_t kFirstLine = 10, kMass = 13, kSixNodes = 14, kEightNodes = 15;
constexpr int32_t kShapeCount = static_cast<int32_t>(std::size(kShapes));

// A generated model: per element a shape, a place (its cube's offset on a line) and an ID;
// node IDs for every node; the model's scale, and per element the power of ten its own size
// lies above that (several scales in one model).
struct Model {
  std::vector<int32_t> shapes;
  std::vector<int32_t> elementids, nodeids;
  std::vector<int32_t> above;
  double scale = 1;
  double scaleof(size_t k) const { return k < above.size() ? scale * std::pow(10.0, above[k]) : scale; }
  double largestscale() const {
    double s = scale;
    for (size_t k = 0; k < shapes.size(); ++k) s = std::max(s, scaleof(k));
    return s;
  }
  bool mirrored = false;  // the model on the negative side of every axis
  // Per coordinate of every node, float steps added to it: coordinates whose every bit
  // counts, which take all nine significant digits of a float.
  std::vector<int32_t> steps;
};

void showValue(const Model& m, std::ostream& os) {
  os << "scale " << m.scale << (m.mirrored ? " mirrored" : "") << "; shapes";
  for (const int32_t k : m.shapes) os << " " << k;
  os << "; element IDs";
  for (const int32_t id : m.elementids) os << " " << id;
  os << "; node IDs";
  for (const int32_t id : m.nodeids) os << " " << id;
  os << "; powers of ten above the scale";
  for (const int32_t a : m.above) os << " " << a;
  os << "; float steps";
  for (const int32_t s : m.steps) os << " " << s;
}

// IDs: distinct, from 1 to top, the top itself often among them.
rc::Gen<std::vector<int32_t>> distinctids(size_t n, int32_t top) {
  return rc::gen::suchThat(
      rc::gen::container<std::vector<int32_t>>(
          n, rc::gen::oneOf(property::between<int32_t>(1, 999), property::between<int32_t>(1, top - 1),
                            rc::gen::element(top, top - 1))),
      [](const std::vector<int32_t>& v) { return std::set<int32_t>(v.begin(), v.end()).size() == v.size(); });
}

// A model of up to six elements; each element's nodes are its own. idtop bounds the IDs,
// every element's scale lies between lowscale and highscale (powers of ten): the model's
// scale, and an element's up to apart powers of ten above it.
rc::Gen<Model> models(int32_t idtop, int lowscale, int highscale, int apart = 6, int32_t shapecount = kShapeCount) {
  return rc::gen::mapcat(property::between<size_t>(1, 6), [=](size_t n) {
    return rc::gen::mapcat(
        rc::gen::container<std::vector<int32_t>>(n, property::between<int32_t>(0, shapecount - 1)),
        [=](const std::vector<int32_t>& shapes) {
          size_t nodes = 0;
          for (const int32_t s : shapes) nodes += std::set<int32_t>(kShapes[s].corners.begin(), kShapes[s].corners.end()).size();
          return rc::gen::apply(
              [shapes, highscale](std::vector<int32_t> eids, std::vector<int32_t> nids, int exponent, double mantissa,
                                  bool mirrored, std::vector<int32_t> above, std::vector<int32_t> steps) {
                Model m;
                m.shapes = shapes;
                m.elementids = std::move(eids);
                m.nodeids = std::move(nids);
                m.scale = mantissa * std::pow(10.0, exponent);
                m.mirrored = mirrored;
                for (int32_t& a : above) a = std::min(a, highscale - exponent);
                m.above = std::move(above);
                m.steps = std::move(steps);
                return m;
              },
              distinctids(n, idtop), distinctids(nodes, idtop), property::between(lowscale, highscale),
              rc::gen::element(1.0, 1.5, 3.25, 7.0), rc::gen::arbitrary<bool>(),
              rc::gen::container<std::vector<int32_t>>(
                  n, apart > 0 ? rc::gen::weightedOneOf<int32_t>({{3, rc::gen::just(0)}, {2, property::between(1, apart)}})
                               : rc::gen::just(0)),
              // Round coordinates (no step) or ones a few thousand float steps away: far
              // below a change of the shape, far above the last digit.
              rc::gen::container<std::vector<int32_t>>(
                  3 * nodes, rc::gen::oneOf(rc::gen::just(0), property::between(-4096, 4096))));
        });
  });
}

// The edges a generator of models must reach, stated apart from its parameters: the
// smallest and the largest scale the format is to keep (within a factor of ten), an element
// ID and a node ID at idtop, each degenerate shape, a mirrored model and one of six elements.
std::vector<property::Edge<Model>> modeledges(int32_t idtop, double smallest, double largest, int apart = 6,
                                              bool lines = true) {
  auto hasshape = [](int32_t shape) {
    return [shape](const Model& m) { return std::find(m.shapes.begin(), m.shapes.end(), shape) != m.shapes.end(); };
  };
  auto holds = [](const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  auto scale = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "a scale of %g", v);
    return std::string(text);
  };
  std::vector<property::Edge<Model>> edges{{scale(smallest), [=](const Model& m) { return m.scale < smallest * 10; }},
          {scale(largest), [=](const Model& m) { return m.largestscale() >= largest; }},
          {"elements 1e" + std::to_string(apart) + " times apart in size",
           [=](const Model& m) { return m.largestscale() >= m.scale * std::pow(10.0, apart); }},
          {"an element ID of " + std::to_string(idtop), [=](const Model& m) { return holds(m.elementids, idtop); }},
          {"a node ID of " + std::to_string(idtop), [=](const Model& m) { return holds(m.nodeids, idtop); }},
          {"a quadrilateral with two corners on one node", [=](const Model& m) { return hasshape(2)(m) || hasshape(3)(m); }},
          {"a wedge collapsed to a tetrahedron", hasshape(6)},
          {"a hexahedron collapsed to a wedge", hasshape(8)},
          {"a hexahedron collapsed to a pyramid", hasshape(9)},
          {"a mirrored model", [](const Model& m) { return m.mirrored; }},
          {"six elements", [](const Model& m) { return m.shapes.size() == 6; }},
          {"a coordinate some float steps off a round one",
           [](const Model& m) { return std::any_of(m.steps.begin(), m.steps.end(), [](int32_t s) { return s != 0; }); }}};
  if (lines) {
    edges.insert(edges.end(), {{"a rod", hasshape(kFirstLine)},
                               {"a bar", hasshape(kFirstLine + 1)},
                               {"a beam", hasshape(kFirstLine + 2)},
                               {"a point element", hasshape(kMass)},
                               {"a six-node triangle", hasshape(kSixNodes)},
                               {"an eight-node quadrilateral", hasshape(kEightNodes)}});
  }
  return edges;
}

// The float steps away from v (v is no zero: no step crosses it).
float floatsteps(float v, int32_t steps) {
  uint32_t bits = std::bit_cast<uint32_t>(v);
  bits = static_cast<uint32_t>(static_cast<int64_t>(bits) + steps);
  const float w = std::bit_cast<float>(bits);
  return std::isfinite(w) && std::signbit(w) == std::signbit(v) ? w : v;
}

// The model as the FE structure: element k's cube lies at 2k along x, scaled by its own
// scale (elements of different scales apart in y and z by a factor of ten).
void buildmodel(const Model& m) {
  createstruct(static_cast<int32_t>(m.shapes.size()) + 2, 12, static_cast<int32_t>(m.nodeids.size()) + 2, 2);
  StructureContainer& s = festruct;
  size_t node = 0;
  const float sign = m.mirrored ? -1.0f : 1.0f;
  for (size_t k = 0; k < m.shapes.size(); ++k) {
    const Shape& shape = kShapes[m.shapes[k]];
    int32_t at[std::size(kCube)] = {};
    const double scale = m.scaleof(k);
    std::vector<int32_t> entries;
    for (const int32_t c : shape.corners) {
      if (at[c] == 0) {
        const float xyz[3] = {static_cast<float>(sign * scale * (kCube[c][0] + 2.0 * static_cast<double>(k) + 1)),
                              static_cast<float>(sign * scale * (kCube[c][1] + 1)),
                              static_cast<float>(sign * scale * (kCube[c][2] + 1))};
        const int32_t n = ++s.nodecount;
        for (int d = 0; d < 3; ++d) {
          const size_t at = 3 * node + static_cast<size_t>(d);
          s.editcoord(n)[d] = floatsteps(xyz[d], at < m.steps.size() ? m.steps[at] : 0);
        }
        s.nodeids[n] = m.nodeids[node++];
        at[c] = n;
      }
      entries.push_back(at[c]);
    }
    const int32_t e = ++s.elemcount;
    int32_t* r = s.editrow(e);
    r[0] = m.elementids[k];
    r[1] = shape.type;
    r[2] = shape.mech;
    r[3] = 1;
    std::copy(entries.begin(), entries.end(), r + 4);
    s.elemselect[e] = 1;
  }
}

// The model by IDs: per element ID its type and node IDs; per node ID its coordinates.
struct ById {
  std::map<int32_t, std::vector<int32_t>> elements;
  std::map<int32_t, std::array<double, 3>> nodes;
};
ById byids(const StructureContainer& s) {
  ById out;
  for (int32_t e = 1; e <= s.elemcount; ++e) {
    const int32_t* r = s.row(e);
    std::vector<int32_t> v{r[1]};
    const int32_t k = std::min(elemtypenodes(r[1]), s.rowwidth - 4);
    for (int32_t w = 0; w < k; ++w) v.push_back(r[4 + w] > 0 ? s.nodeids[r[4 + w]] : 0);
    out.elements[r[0]] = v;
  }
  for (int32_t n = 1; n <= s.nodecount; ++n)
    out.nodes[s.nodeids[n]] = {s.coord(n)[0], s.coord(n)[1], s.coord(n)[2]};
  return out;
}

// How near a coordinate read must be to the one written: relative to the coordinate itself
// (a format of significant digits), and absolute (a format of fixed decimals for the file,
// set by its largest coordinate); or, for a NASTRAN real field, the float nearest the
// decimal the field holds nearest the coordinate (support/fieldreals.h), and 0 for a zero
// (an empty field, which keeps no sign).
struct Precision {
  double relative = 0, absolute = 0;
  bool nastranfield = false;
};

// Whether what was read is the model written: the same elements, the same nodes, each
// coordinate within the format's precision (none: the same float, bit for bit).
void expectsame(const ById& want, const ById& got, Precision precision) {
  RC_ASSERT(got.elements == want.elements);
  RC_ASSERT(got.nodes.size() == want.nodes.size());
  for (const auto& [id, p] : want.nodes) {
    const auto it = got.nodes.find(id);
    RC_ASSERT(it != got.nodes.end());
    for (int d = 0; d < 3; ++d) {
      if (precision.nastranfield) {
        const float written = static_cast<float>(p[d]);
        if (written == 0.0f) {
          RC_ASSERT(it->second[d] == 0.0);
          continue;
        }
        const fieldreals::Expected e = fieldreals::expectedfield(written, fieldreals::nastranholds);
        const float read = static_cast<float>(it->second[d]);
        RC_ASSERT(read == fieldreals::floatof(e.nearest) || (e.tie && read == fieldreals::floatof(e.other)));
      } else if (precision.relative == 0 && precision.absolute == 0) {
        RC_ASSERT(std::bit_cast<uint64_t>(it->second[d]) == std::bit_cast<uint64_t>(p[d]));
      } else {
        RC_ASSERT(std::fabs(it->second[d] - p[d]) <= precision.relative * std::fabs(p[d]) + precision.absolute);
      }
    }
  }
}

// A fresh scratch folder per case, the model state reset as every command leaves it.
class RoundTrip : public ExchangeTest {
 public:
  void TestBody() override {}
  void begin() { SetUp(); }
  void end() { TearDown(); }
  std::string file(const std::string& leaf) { return path(leaf); }
  std::string savefes() { return savestructure(); }
  TransferRecord savedrecord() {
    const std::string fes = savestructure();
    TransferRecord rec;
    getdata_structure(fes.c_str(), rec, 0);
    return rec;
  }
};

// Runs one round trip of the model: write (after building it), read, compare.
template <typename WriteRead>
void roundtrip(const Model& m, Precision precision, WriteRead&& writeread) {
  RoundTrip t;
  t.begin();
  buildmodel(m);
  const ById want = byids(festruct);
  const bool read = writeread(t);
  const ById got = byids(festruct);
  t.end();
  RC_ASSERT(read);
  expectsame(want, got, precision);
}

}  // namespace

// Coordinates from 1e-30 to 1e9 either side of zero, IDs up to the largest element ID.
VORNIKA_PROPERTY(WrittenModels, StructureFileReadsBack, 40,
                 property::edged(models(kMaxElementId, -30, 9), modeledges(kMaxElementId, 1e-30, 1e9)), (const Model& m)) {
  roundtrip(m, {}, [](RoundTrip& t) {
    t.savefes();
    resetmodelstate();
    return readstructfile(2, t.file("model.fes").c_str(), 0, 0, 0, 0) == FileResult::ok;
  });
}

namespace {
constexpr Precision kNastranPrecision{.nastranfield = true};
bool nastranwriteread(RoundTrip& t) {
  const TransferRecord rec = t.savedrecord();
  if (writenastran(t.file("deck.dat").c_str(), rec, "model.fes", 1, 0, 0) != FileResult::ok) return false;
  resetmodelstate();
  currentstructtype = kFeStruct;
  currentstruct = &festruct;
  return readnastran(t.file("deck.dat")) == FileResult::ok;
}
}  // namespace

// A field of eight characters holds the coordinate's decimal nearest it: four significant
// digits of a positive coordinate whose exponent has two (1.137-29), three of a negative one
// (-1.14-29).
VORNIKA_PROPERTY(WrittenModels, NastranDeckReadsBack, 40,
                 property::edged(models(kMaxElementId, -30, 9), modeledges(kMaxElementId, 1e-30, 1e9)), (const Model& m)) {
  roundtrip(m, kNastranPrecision, nastranwriteread);
}

// The shrunk case of the property: a six-node triangle beside a triangle ten times its size,
// at 3e-30 (its mid-side nodes at 1.1375e-29, written 1.137-29).
TEST(WrittenModels, NastranKeepsSixNodeTriangleBesideALargerOne) {
  Model m;
  m.shapes = {0, kSixNodes};
  m.elementids = {1, 2};
  m.nodeids = {11, 12, 13, 1, 2, 3, 4, 5, 6};
  m.above = {1, 0};
  m.scale = 3.25e-30;
  roundtrip(m, kNastranPrecision, nastranwriteread);
}

// The round trips' generators keep their edges: the NASTRAN deck's with its scales narrowed
// to 1e-3..1e3 (a careless change that every case would still pass) is named by the two
// scales it lost; the generators as the properties use them lose none.
TEST(WrittenModels, GeneratorsNarrowedInScaleLoseTheirEdges) {
  const auto edges = modeledges(kMaxElementId, 1e-30, 1e9);
  EXPECT_EQ(property::unreached(property::edged(models(kMaxElementId, -3, 3), edges), property::kEdgeDraws, 7),
            (std::vector<std::string>{"a scale of 1e-30", "a scale of 1e+09"}));
  EXPECT_EQ(property::unreached(property::edged(models(kMaxElementId, -30, 9), edges), property::kEdgeDraws, 7),
            std::vector<std::string>{});
}

namespace {
constexpr Precision kPatranPrecision{};  // nine significant digits: bit for bit
bool patranwriteread(RoundTrip& t) {
  const TransferRecord rec = t.savedrecord();
  const std::time_t noon = 1765713903;
  if (writepatran(t.file("model.pat"), rec, "model.fes", 1, 0, &noon) != FileResult::ok) return false;
  resetmodelstate();
  return readpatran(t.file("model.pat")) == FileResult::ok;
}
}  // namespace

// PATRAN's IDs stand in 8 columns; its reals in 16, with a blank before each: room for the
// nine significant digits of every float, so the file reads back bit for bit.
VORNIKA_PROPERTY(WrittenModels, PatranFileReadsBack, 40,
                 property::edged(models(99999999, -30, 9), modeledges(99999999, 1e-30, 1e9)), (const Model& m)) {
  roundtrip(m, kPatranPrecision, patranwriteread);
}

// The shrunk cases of the property: a triangle of size 3e-30 (written as fixed point with
// seven decimals it read back flat), and one at -7e5 .. -2e6 (its fields touched).
TEST(WrittenModels, PatranKeepsTinyAndFarNegativeCoordinates) {
  Model tiny;
  tiny.shapes = {0};
  tiny.elementids = {1};
  tiny.nodeids = {1, 2, 3};
  tiny.scale = 3.25e-30;
  Model far = tiny;
  far.scale = 7e5;
  far.mirrored = true;
  for (const Model& m : {tiny, far}) {
    SCOPED_TRACE(m.scale);
    roundtrip(m, kPatranPrecision, patranwriteread);
  }
}

// A deck whose coordinates take nine significant digits (-0.10606360435 is the float
// -0.1060636043548584): its PATRAN file gave back -0.1060635969042778, a float step off,
// when the exponent form held eight digits. Now the file reads back bit for bit, and a
// second write of what was read is the first byte for byte.
TEST(WrittenModels, PatranKeepsEveryDigitOfAFloat) {
  RoundTrip t;
  t.begin();
  currentstructtype = kFeStruct;
  currentstruct = &festruct;
  ASSERT_EQ(readnastran(std::string(VORNIKA_TEST_DATA) + "/patran_ulp.dat"), FileResult::ok);
  const ById want = byids(festruct);
  ASSERT_EQ(want.nodes.size(), 3u);
  EXPECT_EQ(static_cast<float>(want.nodes.at(2)[1]), -0.10606360435f);
  const std::time_t noon = 1765713903;
  const TransferRecord first = t.savedrecord();
  ASSERT_EQ(writepatran(t.file("first.pat"), first, "model.fes", 1, 0, &noon), FileResult::ok);
  resetmodelstate();
  ASSERT_EQ(readpatran(t.file("first.pat")), FileResult::ok);
  const ById got = byids(festruct);
  for (const auto& [id, p] : want.nodes)
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(std::bit_cast<uint64_t>(got.nodes.at(id)[d]), std::bit_cast<uint64_t>(p[d])) << "node " << id << " " << d;
  ASSERT_EQ(writepatran(t.file("second.pat"), t.savedrecord(), "model.fes", 1, 0, &noon), FileResult::ok);
  const std::string a = readfile(t.file("first.pat")), b = readfile(t.file("second.pat"));
  t.end();
  EXPECT_NE(a.find("-1.06063604e-01"), std::string::npos) << a;
  EXPECT_EQ(a, b);
}

// The node file holds fixed decimals for the whole file, as many as its largest coordinate
// leaves in twelve columns (eight below 10): its models are at least thousandths in size.
// Their elements are faces and solids of corner nodes only, of one scale: the append merges nodes within a
// tolerance it derives from the edges of the whole file, which joins the node of a small
// point element (it has no edge) to its neighbour when a larger element is read with it.
VORNIKA_PROPERTY(WrittenModels, AsciiPairReadsBack, 40,
                 property::edged(models(kMaxElementId, -3, 9, 0, kFirstLine), modeledges(kMaxElementId, 1e-3, 1e9, 0, false)),
                 (const Model& given)) {
  Model m = given;
  m.steps.clear();
  roundtrip(m, {.absolute = 1e-6 * m.largestscale() * 12}, [](RoundTrip& t) {
    std::string written, failed;
    ElementKinds leftout;
    if (ascii_write(t.file("pair.efe"), 2, written, failed, leftout) != FileResult::ok) return false;
    resetmodelstate();
    AsciiReadReport r;
    ReadMesh mesh;
    if (readfilepair(t.file("pair"), mesh, r) != FileResult::ok) return false;
    settleisolatednodes(mesh, true);
    SettleReport settled;
    return appendasciimesh(std::move(mesh), AsciiAppend{.target = 2}, settled) > 0;
  });
}

namespace {

// One element on a few nodes of a small grid: corners often on one node, on one line or
// crossing. The grid's steps are scale along x and z and scale * thin along y (a thin
// element where thin is small), from 1e-30 to 1e30; a coordinate may lie a few float steps
// off its grid point (plane elements stay in z = 0), which puts corners of a line or a plane
// off it by the round-off of their coordinates; beside: a large triangle far off in the same
// file. The element's ID in the files: often 1, else 0 or below, the ID of the triangle
// beside (100), the largest an element may have, or the one above it.
struct Row {
  int32_t type = 40;
  std::vector<std::array<int32_t, 3>> nodes;  // grid points of nodes 1..
  std::vector<std::array<int32_t, 3>> steps;  // float steps off them, per node
  std::vector<int32_t> corners;               // node numbers, 1-based
  float scale = 1, thin = 1;
  bool beside = false;
  int32_t id = 1;
  // Node k's (1-based) coordinate d as the files hold it.
  float at(size_t k, int d) const {
    const float step = d == 1 ? scale * thin : scale;
    float v = static_cast<float>(nodes[k - 1][static_cast<size_t>(d)]) * step;
    const int32_t off = k - 1 < steps.size() ? steps[k - 1][static_cast<size_t>(d)] : 0;
    for (int32_t i = 0; i < std::abs(off); ++i) v = std::nextafter(v, off > 0 ? 1e38f : -1e38f);
    return v;
  }
  std::array<float, 3> point(size_t k) const { return {at(k, 0), at(k, 1), at(k, 2)}; }
};

void showValue(const Row& r, std::ostream& os) {
  os << "type " << r.type << ", ID " << r.id << "; steps " << r.scale << ", thin " << r.thin
     << (r.beside ? ", a large triangle beside" : "") << "; nodes";
  for (size_t k = 1; k <= r.nodes.size(); ++k) {
    const auto& p = r.nodes[k - 1];
    os << " (" << p[0] << " " << p[1] << " " << p[2];
    if (k - 1 < r.steps.size() && r.steps[k - 1] != std::array<int32_t, 3>{})
      os << " + steps " << r.steps[k - 1][0] << " " << r.steps[k - 1][1] << " " << r.steps[k - 1][2];
    os << ")";
  }
  os << "; corners";
  for (const int32_t c : r.corners) os << " " << c;
}

rc::Gen<Row> rows() {
  return rc::gen::mapcat(rc::gen::element(20, 30, 40, 60, 70, 80), [](int32_t type) {
    const int32_t corners = type / 10 == 2 ? 2 : type == 30 ? 3 : type == 40 || type == 70 ? 4 : type == 60 ? 6 : 8;
    const bool plane = type <= 40;
    const int32_t nodes = corners + 1;
    const auto step = rc::gen::weightedOneOf<int32_t>({{4, rc::gen::just(0)}, {1, property::between(-2, 2)}});
    return rc::gen::apply(
        [type](std::vector<std::array<int32_t, 3>> points, std::vector<std::array<int32_t, 3>> steps,
               std::vector<int32_t> corners, float scale, float thin, bool beside, int32_t id) {
          return Row{type, std::move(points), std::move(steps), std::move(corners), scale, thin, beside, id};
        },
        rc::gen::container<std::vector<std::array<int32_t, 3>>>(
            static_cast<size_t>(nodes),
            rc::gen::apply([plane](int32_t x, int32_t y, int32_t z) { return std::array<int32_t, 3>{x, y, plane ? 0 : z}; },
                           property::between(0, 2), property::between(0, 2), property::between(0, 2))),
        rc::gen::weightedOneOf<std::vector<std::array<int32_t, 3>>>(
            {{2, rc::gen::just(std::vector<std::array<int32_t, 3>>{})},
             {1, rc::gen::container<std::vector<std::array<int32_t, 3>>>(
                     static_cast<size_t>(nodes),
                     rc::gen::apply([plane](int32_t x, int32_t y, int32_t z) { return std::array<int32_t, 3>{x, y, plane ? 0 : z}; },
                                    step, step, step))}}),
        rc::gen::container<std::vector<int32_t>>(static_cast<size_t>(corners), property::between(1, nodes)),
        rc::gen::weightedOneOf<float>({{3, rc::gen::just(1.0f)}, {2, rc::gen::element(1e-6f, 1e-3f, 1e4f, 1e30f, 1e-30f)}}),
        rc::gen::weightedOneOf<float>({{3, rc::gen::just(1.0f)}, {1, rc::gen::element(1e-7f, 1e-5f, 1e-3f)}}),
        rc::gen::arbitrary<bool>(),
        rc::gen::weightedOneOf<int32_t>({{4, rc::gen::just(1)}, {1, rc::gen::element<int32_t>(0, -5, INT32_MIN)},
                                         {1, rc::gen::element<int32_t>(100, kMaxElementId, INT32_MAX)}}));
  });
}

// The exact sum of products of floats. A float is m 2^e, m an integer below 2^24; a product
// of three is m1 m2 m3 2^(e1 + e2 + e3), added at its place in a wide integer of base-2^32
// digits whose lowest stands for 2^-516 (below every such product), so that no term is
// rounded; its sign is read once every carry is passed on.
class ExactSum {
 public:
  void add(int sign, float x, float y, float z = 1.0f) {
    int ex = 0, ey = 0, ez = 0;
    const auto mantissa = [](float v, int& e) { return static_cast<int64_t>(std::ldexp(std::frexp(v, &e), 24)); };
    const int64_t mx = mantissa(x, ex), my = mantissa(y, ey), mz = mantissa(z, ez);
    if (mx == 0 || my == 0 || mz == 0) return;
    __int128 v = static_cast<__int128>(mx) * my * mz * sign * (static_cast<__int128>(1) << ((ex + ey + ez - 72 + kLow) % 32));
    const size_t q = static_cast<size_t>((ex + ey + ez - 72 + kLow) / 32);
    for (size_t j = 0; j < 4; ++j) {
      digits_[q + j] += v & 0xFFFFFFFF;
      v >>= 32;  // arithmetic: v keeps its sign
    }
    digits_[q + 4] += v;
  }
  int sign() const {
    std::array<__int128, kDigits> d = digits_;
    for (size_t i = 0; i + 1 < d.size(); ++i) {
      const __int128 carry = d[i] >> 32;
      d[i] -= carry * (static_cast<__int128>(1) << 32);
      d[i + 1] += carry;
    }
    if (d.back() != 0) return d.back() > 0 ? 1 : -1;
    return std::any_of(d.begin(), d.end(), [](__int128 v) { return v != 0; }) ? 1 : 0;
  }

 private:
  static constexpr int kLow = 3 * 172;  // -(e - 24) of the least float, three times
  static constexpr size_t kDigits = 36;
  std::array<__int128, kDigits> digits_{};
};

using Point3 = std::array<float, 3>;

// (b - a) x (c - a) along the axis: the orientation of the triangle seen along it.
int orientation2(const Point3& a, const Point3& b, const Point3& c, int axis) {
  const size_t u = static_cast<size_t>((axis + 1) % 3), v = static_cast<size_t>((axis + 2) % 3);
  ExactSum s;
  s.add(1, b[u], c[v]);
  s.add(-1, b[u], a[v]);
  s.add(-1, a[u], c[v]);
  s.add(-1, b[v], c[u]);
  s.add(1, b[v], a[u]);
  s.add(1, a[v], c[u]);
  return s.sign();
}
bool online(const Point3& a, const Point3& b, const Point3& c) {
  return orientation2(a, b, c, 0) == 0 && orientation2(a, b, c, 1) == 0 && orientation2(a, b, c, 2) == 0;
}
// Whether d lies in the plane of a, b and c: the determinant of the rows (p, 1), 24
// products of three coordinates of three of the points.
bool inplane(const Point3& a, const Point3& b, const Point3& c, const Point3& d) {
  const Point3* p[4] = {&a, &b, &c, &d};
  int column[4] = {0, 1, 2, 3};
  ExactSum s;
  do {
    int inversions = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j) inversions += column[i] > column[j] ? 1 : 0;
    float f[3] = {};
    for (int i = 0; i < 4; ++i)
      if (column[i] < 3) f[column[i]] = (*p[i])[static_cast<size_t>(column[i])];
    s.add(inversions % 2 == 0 ? 1 : -1, f[0], f[1], f[2]);
  } while (std::next_permutation(column, column + 4));
  return s.sign() == 0;
}

// The points exactly on one point or one line; in one plane.
bool ononeline(const std::vector<Point3>& p) {
  const auto other = std::find_if(p.begin(), p.end(), [&p](const Point3& q) { return q != p[0]; });
  return other == p.end() || std::all_of(p.begin(), p.end(), [&](const Point3& q) { return online(p[0], *other, q); });
}
bool inoneplane(const std::vector<Point3>& p) {
  const auto other = std::find_if(p.begin(), p.end(), [&p](const Point3& q) { return q != p[0]; });
  if (other == p.end()) return true;
  const auto off = std::find_if(p.begin(), p.end(), [&](const Point3& q) { return !online(p[0], *other, q); });
  return off == p.end() || std::all_of(p.begin(), p.end(), [&](const Point3& q) { return inplane(p[0], *other, *off, q); });
}

std::vector<Point3> cornerpoints(const Row& r) {
  std::vector<Point3> p;
  for (const int32_t c : r.corners) p.push_back(r.point(static_cast<size_t>(c)));
  return p;
}

// Whether the row has no length, area or volume, exactly: a rod's ends on one point, a
// face's corners on one line, a solid's in one plane.
bool exactlyflat(const Row& r) {
  const std::vector<Point3> p = cornerpoints(r);
  if (r.type == 20) return p[0] == p[1];
  return r.type <= 40 ? ononeline(p) : inoneplane(p);
}

// Whether the outline of the quadrilateral (in z = 0) crosses or touches itself, exactly:
// after the points equal to the one before them, two edges that are not neighbours meet, or
// it turns back along the edge it came by. Other rows are never judged so but the
// hexahedra, whose faces in space the test does not judge (crossing() says no).
bool crossing(const Row& r) {
  if (r.type != 40) return false;
  std::vector<Point3> p;
  for (const Point3& q : cornerpoints(r))
    if (p.empty() || p.back() != q) p.push_back(q);
  while (p.size() > 1 && p.back() == p.front()) p.pop_back();
  const size_t n = p.size();
  if (n < 3) return false;
  const auto side = [](const Point3& a, const Point3& b, const Point3& c) { return orientation2(a, b, c, 2); };
  const auto between = [](float a, float b, float c) { return (a <= c && c <= b) || (b <= c && c <= a); };
  const auto onsegment = [&](const Point3& a, const Point3& b, const Point3& c) {
    return side(a, b, c) == 0 && between(a[0], b[0], c[0]) && between(a[1], b[1], c[1]);
  };
  for (size_t i = 0; i < n; ++i) {
    const Point3 &a = p[(i + n - 1) % n], &b = p[i], &c = p[(i + 1) % n];
    if (onsegment(a, b, c) || onsegment(b, c, a)) return true;
  }
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const Point3 &a = p[i], &b = p[(i + 1) % n], &c = p[j], &d = p[(j + 1) % n];
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) return true;
      if (onsegment(a, b, c) || onsegment(a, b, d) || onsegment(c, d, a) || onsegment(c, d, b)) return true;
    }
  return false;
}

// A plane element whose corners are not on one line but within a millionth of its size of
// one (the area below 1e-6 of its extent squared): what a fixed tolerance left out.
bool thinbutsound(const Row& r) {
  if (r.type != 30 && r.type != 40) return false;
  const std::vector<Point3> p = cornerpoints(r);
  if (ononeline(p)) return false;
  long double area = 0, lo[2] = {p[0][0], p[0][1]}, hi[2] = {p[0][0], p[0][1]};
  for (size_t k = 0; k < p.size(); ++k) {
    const Point3 &a = p[k], &b = p[(k + 1) % p.size()];
    area += (static_cast<long double>(a[0]) * b[1] - static_cast<long double>(a[1]) * b[0]) / 2;
    for (int d = 0; d < 2; ++d) lo[d] = std::min<long double>(lo[d], a[d]), hi[d] = std::max<long double>(hi[d], a[d]);
  }
  const long double extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
  return std::fabs(area) < 1e-6L * extent * extent;
}

// The rows of the verdict property and the edges they must reach: every type, corners all
// apart, a corner repeated next to itself, two node numbers on one point among the
// corners, a thin element, a line a millionth long and an element a millionth in size
// beside a large one, corners at a thousandth of the element apart (near corners), the
// round-off of the coordinates deciding, the ends of the floats, and the IDs.
property::Generator<Row> verdictrows() {
  std::vector<property::Edge<Row>> edges;
  for (const int32_t type : {20, 30, 40, 60, 70, 80})
    edges.push_back({"type " + std::to_string(type), [type](const Row& r) { return r.type == type; }});
  edges.push_back({"corners all apart", [](const Row& r) {
                     return std::set<int32_t>(r.corners.begin(), r.corners.end()).size() == r.corners.size();
                   }});
  edges.push_back({"a corner repeated next to itself", [](const Row& r) {
                     for (size_t k = 0; k < r.corners.size(); ++k)
                       if (r.corners[k] == r.corners[(k + 1) % r.corners.size()]) return true;
                     return false;
                   }});
  edges.push_back({"two node numbers on one point", [](const Row& r) {
                     for (const int32_t a : r.corners)
                       for (const int32_t b : r.corners)
                         if (a != b && r.point(static_cast<size_t>(a)) == r.point(static_cast<size_t>(b))) return true;
                     return false;
                   }});
  edges.push_back({"a thin face", [](const Row& r) { return r.type == 40 && r.thin < 1e-4f; }});
  edges.push_back({"near corners", [](const Row& r) { return r.type == 30 && r.thin == 1e-3f; }});
  edges.push_back({"a line a millionth long beside a large triangle",
                   [](const Row& r) { return r.type == 20 && r.scale == 1e-6f && r.beside; }});
  edges.push_back({"a face a millionth in size beside a large triangle",
                   [](const Row& r) { return (r.type == 30 || r.type == 40) && r.scale == 1e-6f && r.beside; }});
  edges.push_back({"a solid beside a large triangle", [](const Row& r) { return r.type >= 60 && r.beside; }});
  edges.push_back({"a face within a millionth of its size of a line, not on it", thinbutsound});
  edges.push_back({"a face a float step off a line", [](const Row& r) {
                     return thinbutsound(r) && !r.steps.empty() && r.thin == 1.0f;
                   }});
  edges.push_back({"a face on a slanted line", [](const Row& r) {
                     const std::vector<Point3> p = cornerpoints(r);
                     return (r.type == 30 || r.type == 40) && exactlyflat(r) &&
                            std::any_of(p.begin(), p.end(), [&p](const Point3& q) { return q[0] != p[0][0] && q[1] != p[0][1]; });
                   }});
  edges.push_back({"a solid a float step off a plane", [](const Row& r) {
                     return r.type >= 60 && !r.steps.empty() && !exactlyflat(r) &&
                            [&r] { Row round = r; round.steps.clear(); return exactlyflat(round); }();
                   }});
  edges.push_back({"a crossing quadrilateral", crossing});
  edges.push_back({"coordinates of 1e30", [](const Row& r) { return r.scale == 1e30f; }});
  edges.push_back({"coordinates of 1e-30", [](const Row& r) { return r.scale == 1e-30f; }});
  edges.push_back({"an ID of 0", [](const Row& r) { return r.id == 0; }});
  edges.push_back({"the smallest int32 as ID", [](const Row& r) { return r.id == INT32_MIN; }});
  edges.push_back({"the ID of the triangle beside", [](const Row& r) { return r.id == 100 && r.beside; }});
  edges.push_back({"the largest element ID", [](const Row& r) { return r.id == kMaxElementId; }});
  edges.push_back({"an ID above the largest", [](const Row& r) { return r.id == INT32_MAX; }});
  return property::edged(rows(), std::move(edges));
}

const char* cardof(int32_t type) {
  switch (type) {
    case 20: return "CROD";
    case 30: return "CTRIA3";
    case 40: return "CQUAD4";
    case 60: return "CPENTA";
    case 70: return "CTETRA";
    default: return "CHEXA";
  }
}

// A coordinate as the files write it: enough digits for the float to read back bit for bit.
std::string real(float v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9e", static_cast<double>(v));
  return text;
}

// The large triangle beside: nodes 101..103, element 100.
constexpr float kFar = -1e6f, kLarge = 1e3f;
std::array<float, 3> largecorner(int k) { return {kFar + (k == 1 ? kLarge : 0), kFar + (k == 2 ? kLarge : 0), 0}; }

// Define elements' verdict: whether it takes the element (alone in the structure).
bool definitiontakes(const Row& r) {
  createstruct(4, 12, static_cast<int32_t>(r.nodes.size()) + 2, 2);
  StructureContainer& s = festruct;
  for (size_t k = 1; k <= r.nodes.size(); ++k) {
    const int32_t n = ++s.nodecount;
    s.nodeids[n] = n;
    for (int d = 0; d < 3; ++d) s.editcoord(n)[d] = r.at(k, d);
  }
  ::DefineElement a;
  a.structtype = 2;
  a.nodes = r.corners.data();
  a.count = static_cast<int32_t>(r.corners.size());
  a.type = r.type;
  a.mechtype = r.type == 20 ? 102 : 0;
  a.id = 1;
  return defineelement(a) == kDefineAppended;
}

// The element IDs of the FE structure, in order.
std::vector<int32_t> elementids() {
  std::vector<int32_t> ids;
  for (int32_t e = 1; e <= festruct.elemcount; ++e) ids.push_back(festruct.row(e)[0]);
  return ids;
}

// Whether an element may have the ID.
bool fits(int32_t id) { return id >= 1 && id <= kMaxElementId; }

// The IDs a reading that settles its rows gives the row (when kept) and the triangle beside
// (100), in file order: all from 1 when one does not fit, else a repeat above the largest.
std::vector<int32_t> settledids(bool rowkept, int32_t id, bool beside) {
  std::vector<int32_t> ids;
  if (rowkept) ids.push_back(id);
  if (beside) ids.push_back(100);
  if (!std::all_of(ids.begin(), ids.end(), fits)) {
    for (size_t k = 0; k < ids.size(); ++k) ids[k] = static_cast<int32_t>(k) + 1;
  } else if (ids.size() == 2 && ids[0] == ids[1]) {
    ids[1] = 101;
  }
  return ids;
}

}  // namespace

// Every reading keeps a row exactly when its geometry, judged here on the floats of its
// file in exact arithmetic, gives it length, area or volume (and a quadrilateral's outline
// neither crosses nor touches itself), and exactly when Define elements takes it: a NASTRAN
// deck, an ASCII pair, a YUK mesh or surface script and a Vertices/Faces text written here,
// each with the nodes and the one element (and the large triangle beside where the row
// asks), and the PATRAN file the program writes of the row put into the structure as it
// stands. No ID outside 1..kMaxElementId reaches the structure: a NASTRAN card of such an
// ID is refused, the other readings number their elements from 1, and the PATRAN writer
// refuses one of 0 or below.
VORNIKA_PROPERTY(ElementVerdicts, ReadingsAgreeWithDefineElements, 60, verdictrows(), (const Row& r)) {
  RoundTrip t;
  t.begin();
  const bool defined = definitiontakes(r);
  const bool flat = exactlyflat(r);
  RC_ASSERT(!(flat && defined));
  // The hexahedra's faces in space are judged by the program alone.
  if (r.type != 80) RC_ASSERT(defined == (!flat && !crossing(r)));
  resetmodelstate();
  const int32_t mech = r.type == 20 ? 102 : r.type < 60 ? 11 : 60;
  const std::string id = std::to_string(r.id);
  std::string deck, efp, efe = id + " " + std::to_string(r.type) + " " + std::to_string(mech) + " 1";
  for (size_t k = 1; k <= r.nodes.size(); ++k) {
    deck += "GRID," + std::to_string(k) + ",," + real(r.at(k, 0)) + "," + real(r.at(k, 1)) + "," + real(r.at(k, 2)) + "\n";
    efp += std::to_string(k) + " " + real(r.at(k, 0)) + " " + real(r.at(k, 1)) + " " + real(r.at(k, 2)) + "\n";
  }
  deck += std::string(cardof(r.type)) + "," + id + ",1";
  for (size_t k = 0; k < r.corners.size(); ++k) {
    if (k == 6) deck += "\n";  // the continuation of a hexahedron
    deck += "," + std::to_string(r.corners[k]);
  }
  deck += "\n";
  for (const int32_t c : r.corners) efe += " " + std::to_string(c);
  efe += "\n";
  if (r.beside) {
    for (int k = 0; k < 3; ++k) {
      const std::string xyz = real(largecorner(k)[0]) + "," + real(largecorner(k)[1]) + ",0.";
      deck += "GRID," + std::to_string(101 + k) + ",," + xyz + "\n";
      efp += std::to_string(101 + k) + " " + real(largecorner(k)[0]) + " " + real(largecorner(k)[1]) + " 0\n";
    }
    deck += "CTRIA3,100,1,101,102,103\n";
    efe += "100 30 11 1 101 102 103\n";
  }
  currentstructtype = kFeStruct;
  currentstruct = &festruct;
  // NASTRAN refuses the card of an ID that does not fit; the repeat of an ID gets one above.
  const std::vector<int32_t> nastranids = settledids(defined && fits(r.id), r.id, r.beside);
  const FileResult nastran = readnastran(writetextfile(t.file("d.dat"), deck));
  RC_ASSERT(nastran == (nastranids.empty() ? FileResult::empty : FileResult::ok));
  RC_ASSERT(elementids() == (nastranids.empty() ? std::vector<int32_t>{} : nastranids));
  resetmodelstate();
  writetextfile(t.file("p.efe"), efe);
  writetextfile(t.file("p.efp"), efp);
  AsciiReadReport report;
  ReadMesh pairmesh;
  SettleReport pairsettled;
  // The nodes no element uses removed first, as the command offers: the append would merge
  // a corner of a thin element with one of them.
  RC_ASSERT(readfilepair(t.file("p"), pairmesh, report) == FileResult::ok);
  settleisolatednodes(pairmesh, true);
  const std::vector<int32_t> asciiids = settledids(defined, r.id, r.beside);
  RC_ASSERT(appendasciimesh(std::move(pairmesh), AsciiAppend{.target = 2}, pairsettled) ==
            (asciiids.empty() ? -1 : static_cast<int32_t>(asciiids.size())));
  RC_ASSERT(elementids() == asciiids);
  RC_ASSERT(pairsettled.flat == (flat ? 1 : 0));
  // Triangles as a YUK mesh and a Vertices/Faces text, quadrilaterals as a YUK surface.
  if (r.type == 30 || r.type == 40) {
    const bool surface = r.type == 40;
    std::string yuk, vf = "Vertices\n" + std::to_string(r.nodes.size()) + "\n";
    for (size_t k = 1; k <= r.nodes.size(); ++k) {
      const std::string xyz = real(r.at(k, 0)) + " " + real(r.at(k, 1)) + " " + real(r.at(k, 2));
      yuk += (surface ? "PN " : "NODE ") + std::to_string(k) + (surface ? " " : " 0 ") + xyz + "\n";
      vf += xyz + "\n";
    }
    yuk += (surface ? "SN " : "TRI ") + id + (surface ? "" : " 1 11");
    vf += "Faces\n1\n11 1";
    for (const int32_t c : r.corners) {
      yuk += " " + std::to_string(c);
      vf += " " + std::to_string(c);
    }
    yuk += "\n";
    vf += "\n";
    resetmodelstate();
    ReadMesh mesh;
    SettleReport settled;
    FileNumberFault refused;
    RC_ASSERT(readyukfile(writetextfile(t.file("m.yuk"), yuk), surface, mesh, settled, refused) == FileResult::ok);
    const SettledMesh yukread = settlereadmesh(std::move(mesh), settled);
    RC_ASSERT(yukread.elemcount() == (defined ? 1 : 0));
    if (defined) RC_ASSERT(yukread.mesh().rows[0] == (fits(r.id) ? r.id : 1));
    if (!surface) {
      resetmodelstate();
      VertFacesReport vfreport;
      RC_ASSERT(read_vertfaces(writetextfile(t.file("v.txt"), vf), 2, vfreport).count == (defined ? 1 : 0));
    }
  }
  // The PATRAN file of the program's own writer, the row put into the structure as it is,
  // with its ID: one of 0 or below is refused, one of more than 8 digits does not fit.
  resetmodelstate();
  definitiontakes(r);
  if (festruct.elemcount == 0) {
    int32_t* row = festruct.editrow(++festruct.elemcount);
    row[1] = r.type;
    row[2] = mech;
    row[3] = 1;
    std::copy(r.corners.begin(), r.corners.end(), row + 4);
  }
  festruct.editrow(1)[0] = r.id;
  const TransferRecord rec = t.savedrecord();
  const std::time_t noon = 1765713903;
  ElementKinds leftout;
  const FileResult patran = writepatran(t.file("e.pat"), rec, "model.fes", 1, 0, &noon, &leftout);
  resetmodelstate();
  if (r.id <= 0) {
    RC_ASSERT(patran == FileResult::refused);
    RC_ASSERT(leftout.ids == std::vector<int32_t>{r.id});
    RC_ASSERT(leftout.kinds.size() == 1u && leftout.kinds[0].why == LeftOutWhy::noid);
  } else if (r.id > 99999999) {
    RC_ASSERT(patran == FileResult::toolarge);
  } else {
    RC_ASSERT(patran == FileResult::ok);
    const bool patrankept = readpatran(t.file("e.pat")) == FileResult::ok && festruct.elemcount == 1;
    RC_ASSERT(patrankept == defined);
    if (defined) RC_ASSERT(festruct.row(1)[0] == r.id);
  }
  t.end();
  RC_TAG(defined ? "taken" : flat ? "flat" : "crossing");
}
