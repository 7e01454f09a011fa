#include "cpprout/exchange/nastrancards.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr double E = kNastranEmpty;

}  // namespace

int32_t normalisedpropertytype(int32_t t) {
  if (t < 1000) return t;
  if (t < 1040) return (t / 10) * 10 + 1;
  switch (t) {
    case 1104: return 1103;
    case 1106: return 1105;
    case 1111: case 1112: return 1110;
    case 1114: case 1115: return 1113;
    case 1121: case 1122: return 1120;
    case 1124: case 1125: return 1123;
    case 1127: case 1128: return 1126;
    case 1131: return 1130;
    default: return t;
  }
}

int32_t normalisedmechtype(int32_t m) {
  if (m < 40) return (m / 10) * 10 + 1;
  switch (m) {
    case 104: return 103;
    case 106: return 105;
    case 111: case 112: return 110;
    case 114: case 115: return 113;
    case 121: case 122: return 120;
    case 124: case 125: return 123;
    case 127: case 128: return 126;
    case 131: return 130;
    default: return m;
  }
}

void normalisepropertytypes(std::vector<TransferProperty>& properties) {
  for (TransferProperty& p : properties) p.type = normalisedpropertytype(p.type);
}

NastranMatches nastranmatches(const TransferRecord& rec,
                              const std::vector<TransferProperty>& properties) {
  NastranMatches m;
  if (properties.empty()) return m;  // no element matches (and a deck without loads pays nothing)
  const size_t n = transferelementcount(rec);
  m.property.assign(n, 0);
  m.section.assign(n, 0);
  TransferElement scratch;
  for (size_t r = 0; r < properties.size(); ++r) {
    const TransferProperty& p = properties[r];
    const int32_t c = p.type;
    for (size_t e = 0; e < n; ++e) {
      const TransferElement& t = transferelement(rec, e, scratch);
      if (c > 1000) {
        if (m.property[e] != 0) continue;
        const int32_t mech = normalisedmechtype(t.mech);
        const int32_t compare = c >= 1040 ? c : (mech / 10) * 10 + 1001;
        if (compare == mech + 1000 && p.id == t.property) m.property[e] = static_cast<int32_t>(r + 1);
      } else {
        if (m.section[e] != 0) continue;
        if (c == t.mech && p.id == t.section) m.section[e] = static_cast<int32_t>(r + 1);
      }
    }
  }
  return m;
}

namespace {

class ElementCards {
 public:
  ElementCards(NastranFields& f, const TransferRecord& rec,
               const std::vector<TransferProperty>& properties, const NastranMatches& m,
               ElementKinds& leftout)
      : f_(f), out_(f.out()), rec_(rec), props_(properties), m_(m), leftout_(leftout) {}

  // Whether the card's text came trimmed (the solids: see solid). An element that gets no
  // card at all is noted as left out, whichever branch passed it by: nothing of the deck
  // says otherwise (the rows of a type the record does not carry are noted from its list).
  bool write(size_t e) {
    const TransferElement& t = transferelement(rec_, e, scratch_);
    // An element without a valid ID is left out already (leaveoutuncarried): no card.
    if (t.shape != 0 && t.id <= 0) return false;
    const int32_t n = std::clamp(t.nodecount, 0, kTransferNodeSlots);
    // The slots behind the element's nodes are 0; only those the last element filled are
    // cleared again.
    for (int32_t k = 0; k < std::max(n, filled_); ++k) ids_[static_cast<size_t>(k)] = k < n ? nodeid(t.nodes[k]) : 0;
    filled_ = n;
    const TransferProperty* pm = match(m_.property, e);
    pid_ = pm ? pm->id : 0;
    R_ = match(m_.section, e);
    const size_t before = out_.size();
    bool trimmed = false;
    switch (t.shape) {
      case 3: case 4: shell(t, n); break;
      case 5: case 7: case 8: solid(t, n); trimmed = true; break;
      case 0: case 1: case 2: line(t); break;
      default: break;
    }
    // An MPC takes its set and terms from its cross section: without one it is no card.
    if (out_.size() == before && t.shape != 0)
      leftout_.add(t.id, transfertypecode(t.shape, t.nodecount), t.mech,
                   t.mech == 210 || t.mech == 211 ? LeftOutWhy::nosection : LeftOutWhy::nocard);
    return trimmed;
  }

 private:
  TransferElement scratch_;  // an element of a compact record
  const TransferProperty* match(const std::vector<int32_t>& v, size_t e) const {
    if (e >= v.size()) return nullptr;
    const int32_t r = v[e];
    return r >= 1 && r <= static_cast<int32_t>(props_.size()) ? &props_[static_cast<size_t>(r - 1)] : nullptr;
  }
  int64_t nodeid(int32_t index) const {
    return index >= 1 && static_cast<size_t>(index) <= nodecount_ ? transfernodeid(rec_, static_cast<size_t>(index - 1)) : 0;
  }
  // Value k of the cross-section record; 0 without one.
  double value(int k) const { return R_ && k >= 0 && k < kTransferPropertyValues ? R_->values[k] : 0.0; }

  void head(const char* card, int64_t a, int64_t b) {
    out_ += card;
    out_ += ", ";
    nastranappendint(out_, a);
    out_ += ", ";
    nastranappendint(out_, b);
    out_ += ',';
  }
  void ids(int32_t from, int32_t to) {
    // The fields go into the text in one piece: a card of a million is written in this loop.
    char text[kTransferNodeSlots * 22];
    char* p = text;
    for (int32_t k = from; k < to; ++k) p = nastranidfield(p, ids_[static_cast<size_t>(k)]);
    out_.append(text, static_cast<size_t>(p - text));
  }

  void shell(const TransferElement& t, int32_t n) {
    const int32_t u = t.mech % 10;
    if (t.mech == 41 && n == 4) {  // shear panel
      head("CSHEAR", t.id, pid_);
      ids(0, 4);
      f_.newline();
      return;
    }
    if ((u == 1 || u == 2) && (n == 3 || n == 4)) {
      const char* card = n == 3 ? (u == 1 ? "CTRIA3" : "CTRIAR") : (u == 1 ? "CQUAD4" : "CQUADR");
      head(card, t.id, pid_);
      ids(0, n);
      if (R_) shelldata(t, n);
      else f_.newline();
    } else if (u == 1 && n == 6) {
      head("CTRIA6", t.id, pid_);
      ids(0, 6);
      f_.newline();
      if (R_) {
        f_.continuation();
        double v[5];
        const int32_t k = std::min(5, R_->valuecount);
        for (int q = 0; q < k; ++q) v[q] = value(q);
        f_.nastranreals(v, k, true, false);
      } else {
        out_ += "     ,   ,\n";
      }
    } else if (u == 1 && n == 8) {
      head("CQUAD8", t.id, pid_);
      ids(0, 6);
      f_.newline();
      f_.continuation();
      ids(6, 8);
      if (R_) {
        const bool t14 = R_->valuecount > 2;
        const double v[6] = {t14 ? value(2) : E, t14 ? value(3) : E, t14 ? value(4) : E,
                             t14 ? value(5) : E, value(0), value(1)};
        f_.nastranreals(v, 6, false, false);
      }
      f_.newline();
    } else if (u == 3 || u == 4) {
      const char* card = u == 3 ? "CQUAD" : (n == 3 || n == 6) ? "CTRIAX" : "CQUADX";
      head(card, t.id, pid_);
      ids(0, std::min(n, 6));
      f_.newline();
      if (n > 6) {
        f_.continuation();
        ids(6, n);
        f_.newline();
      }
    } else if (u == 5 && (n == 3 || n == 6)) {
      // The material comes from the cross section; without one the field stays empty.
      out_ += "CTRIAX6, ";
      nastranappendint(out_, t.id);
      out_ += ',';
      f_.integer(R_ ? R_->material : 0);
      ids(0, n);
      f_.newline();
      if (R_ && R_->valuecount >= 1) {
        f_.continuation();
        f_.real(value(0));
        f_.newline();
      }
    }
  }

  void shelldata(const TransferElement& t, int32_t n) {
    const int32_t k = std::min(n, R_->valuecount);
    const double v0 = value(0), v1 = t.mech == 22 ? 0.0 : value(1);
    const bool none0 = v0 == 0.0 || v0 == E, none1 = v1 == 0.0 || v1 == E;
    if (!(none0 && none1)) {
      f_.real(v0);
      f_.real(v1);
    }
    f_.newline();
    if (R_->valuecount > 2) {
      f_.continuation();
      out_ += " , ,";
      for (int q = 2; q <= k + 1; ++q) f_.real(value(q));
      f_.newline();
    }
  }

  // The card is made and trimmed line by line in a text of its own and goes into the deck
  // in one piece: a deck of a million solids is written in this loop. Node IDs are integer
  // fields (an ID is an int32: the double f_.integer takes holds it exactly).
  void solid(const TransferElement& t, int32_t n) {
    static const char* const names[] = {"", "", "", "", "", "CTETRA", "", "CPENTA", "CHEXA"};
    const int32_t pid = t.property != 0 ? t.property : 1;
    char text[(kTransferNodeSlots / 8 + 2) * (16 + 8 * kNastranFieldChars)];
    char* line = text;
    char* p = text;
    auto endline = [&] {
      line += nastrantrimmedlength(std::string_view(line, static_cast<size_t>(p - line)));
      *line++ = '\n';
      p = line;
    };
    const size_t namelength = std::strlen(names[t.shape]);
    std::memcpy(p, names[t.shape], namelength);
    p += namelength;
    *p++ = ',';
    p = nastranidfield(p, t.id);
    p = nastranidfield(p, pid);
    *p++ = ' ';
    const int32_t first = std::min(n, 6);
    for (int32_t k = 0; k < first; ++k) p = nastranintfield(p, ids_[static_cast<size_t>(k)]);
    endline();
    for (int32_t q = first; q < n; q += 8) {
      std::memcpy(p, kNastranContinuation, 6);
      p += 6;
      for (int32_t k = q; k < std::min(n, q + 8); ++k) p = nastranintfield(p, ids_[static_cast<size_t>(k)]);
      endline();
    }
    out_.append(text, static_cast<size_t>(line - text));
  }

  // Integer fields of a card: "NAME, " and the fields.
  void intcard(const char* card, const double* F, int32_t L, bool nl = true) {
    out_ += card;
    out_ += ", ";
    f_.nastranints(F, L, nl, false);
  }

  void line(const TransferElement& t) {
    const int32_t m = t.mech;
    if (m < 100 || m > 211) return;
    if (m >= 110 && m <= 129) return bar(t);
    const double n1 = static_cast<double>(ids_[0]), n2 = static_cast<double>(ids_[1]);
    double F[24];
    std::fill(F, F + 24, E);
    F[0] = t.id;
    F[1] = pid_;
    F[2] = n1;
    F[3] = n2;
    const bool r = R_ != nullptr;
    switch (m) {
      case 101: {
        const double G[4] = {static_cast<double>(t.id), n1, n2, r ? static_cast<double>(R_->material) : E};
        intcard("CONROD", G, 4, !r);
        if (r) {
          const double v[4] = {value(0), value(1), value(2), value(3)};
          f_.nastranreals(v, 4, true, false);
        }
        break;
      }
      case 102: intcard("CROD", F, 4); break;
      case 108: intcard("CTUBE", F, 4); break;
      case 140: intcard("CVISC", F, 4); break;
      case 103: case 105: {
        const double G[6] = {static_cast<double>(t.id), static_cast<double>(pid_), n1, r ? value(0) : E, n2,
                             (r && n2 != 0.0) ? value(1) : E};
        intcard(m == 103 ? "CELAS1" : "CDAMP1", G, 6);
        break;
      }
      case 104: case 106: {
        out_ += m == 104 ? "CELAS2, " : "CDAMP2, ";
        nastranappendint(out_, t.id);
        out_ += ',';
        f_.real(r ? value(0) : E);
        const double G[4] = {n1, r ? value(1) : E, n2, (r && n2 != 0.0) ? value(2) : E};
        f_.nastranints(G, 4, m == 106, false);
        if (m == 104) {
          f_.real(r ? value(3) : E);
          f_.real(r ? value(4) : E);
          f_.newline();
        }
        break;
      }
      case 130: {
        intcard("CGAP", F, 4, !r);
        if (r) {
          f_.real(value(0));
          f_.real(value(1));
          f_.real(value(2));
          f_.integer(value(3));
          f_.newline();
        }
        break;
      }
      case 131: {
        F[4] = static_cast<double>(ids_[2]);
        intcard("CGAP", F, 5);
        break;
      }
      case 150: {
        const double G[7] = {static_cast<double>(t.id), n1, n2, r ? value(0) : E, r ? value(1) : E,
                             r ? value(2) : E, r ? value(3) : E};
        intcard("RBAR", G, 7);
        break;
      }
      case 201: case 202: {
        const double G[3] = {static_cast<double>(t.id), n1, r ? value(0) : E};
        intcard(m == 201 ? "CONM1" : "CONM2", G, 3, false);
        auto vals = [&](int from, int to) {
          for (int q = from; q <= to; ++q) f_.real(r ? value(q) : E);
          f_.newline();
        };
        if (m == 201) {
          vals(1, 5);
          f_.continuation();
          vals(6, 13);
          f_.continuation();
          vals(14, 21);
        } else {
          vals(1, 4);
          f_.continuation();
          vals(5, 10);
        }
        break;
      }
      case 210: case 211: mpc(t); break;
      default: break;
    }
  }

  // Multipoint constraint: type 211 takes the element's nodes with component and
  // coefficient pairs from the cross section; type 210 takes (node ID, component,
  // coefficient) triples from the cross section. Two terms per line.
  void mpc(const TransferElement& t) {
    if (!R_) return;
    struct Term {
      int64_t node;
      double component, coefficient;
    };
    std::vector<Term> terms;
    if (t.mech == 211) {
      for (int j = 0; j < std::clamp(t.nodecount, 0, kTransferNodeSlots); ++j)
        if (ids_[static_cast<size_t>(j)] != 0 && 2 + 2 * j < kTransferPropertyValues)
          terms.push_back({ids_[static_cast<size_t>(j)], value(1 + 2 * j), value(2 + 2 * j)});
    } else {
      const int32_t count = (R_->valuecount - 1) / 3;
      for (int j = 0; j < count; ++j)
        terms.push_back({nastrantruncated(value(1 + 3 * j)), value(2 + 3 * j), value(3 + 3 * j)});
    }
    out_ += "MPC, ";
    nastranappendint(out_, nastrantruncated(value(0)));
    out_ += ',';
    for (size_t j = 0; j < terms.size(); ++j) {
      if (j % 2 == 0 && j != 0) out_ += "    ,  ,";
      out_ += ' ';
      nastranappendint(out_, terms[j].node);
      out_ += ", ";
      nastranappendint(out_, nastrantruncated(terms[j].component));
      out_ += ',';
      f_.real(terms[j].coefficient);
      if (j % 2 == 1 || j + 1 == terms.size()) f_.newline();
    }
    if (terms.empty()) f_.newline();
  }

  void bar(const TransferElement& t) {
    const int32_t m = t.mech;
    const bool beam = m >= 120;
    double F[18];
    bool isint[18] = {};
    std::fill(F, F + 18, E);
    F[0] = t.id;
    F[1] = pid_;
    F[2] = static_cast<double>(ids_[0]);
    F[3] = static_cast<double>(ids_[1]);
    for (int k : {0, 1, 2, 3, 8, 9}) isint[k] = true;
    const int32_t d = m % 10;
    const int32_t taken = (d == 2 || d == 5 || d == 8) ? 2 : beam ? 14 : 12;
    if (R_) {
      if (taken == 2) {
        F[beam ? 16 : 8] = value(0);
        F[beam ? 17 : 9] = value(1);
      } else {
        for (int q = 0; q < std::min(taken, R_->valuecount); ++q) F[4 + q] = value(q);
      }
    }
    if (!beam) F[7] = E;
    if (R_) {
      if (d == 0 || d == 3 || d == 6) {
        if (beam) isint[7] = true;
      } else {
        F[4] = static_cast<double>(ids_[2]);
        isint[4] = true;
        F[5] = F[6] = E;
        if (!(d == 1 || d == 4 || d == 7)) {
          for (int k = 10; k <= 15; ++k) F[k] = E;
          const int32_t* nd = t.nodes;
          const int32_t N = static_cast<int32_t>(transfernodecount(rec_));
          auto ok = [N](int32_t i) { return i >= 1 && i <= N; };
          if (nd[3] != 0 && ok(nd[0]) && ok(nd[3])) {
            const float* a = transfernodexyz(rec_, static_cast<size_t>(nd[0] - 1));
            const float* b = transfernodexyz(rec_, static_cast<size_t>(nd[3] - 1));
            for (int q = 0; q < 3; ++q) F[10 + q] = static_cast<double>(a[q]) - b[q];
            if (ok(nd[1]) && ok(nd[4])) {
              const float* c = transfernodexyz(rec_, static_cast<size_t>(nd[1] - 1));
              const float* g = transfernodexyz(rec_, static_cast<size_t>(nd[4] - 1));
              for (int q = 0; q < 3; ++q) F[13 + q] = static_cast<double>(c[q]) - g[q];
            }
          }
        }
      }
    }
    out_ += beam ? "CBEAM," : "CBAR,";
    f_.nastranmixed(F, isint, 8, true, false);
    const int last = beam ? 17 : 15;
    bool more = false;
    for (int k = 8; k <= last; ++k) more = more || (F[k] != 0.0 && F[k] != E);
    if (R_ && more) {
      f_.nastranmixed(F + 8, isint + 8, 8, true, true);
      if (beam) {
        const bool both[2] = {true, true};
        f_.nastranmixed(F + 16, both, 2, true, true);
      }
    }
  }

  NastranFields& f_;
  std::string& out_;
  const TransferRecord& rec_;
  const std::vector<TransferProperty>& props_;
  const NastranMatches& m_;
  ElementKinds& leftout_;
  const size_t nodecount_ = transfernodecount(rec_);
  std::array<int64_t, kTransferNodeSlots> ids_{};
  int32_t filled_ = 0;  // ids_ holds 0 from here on
  int32_t pid_ = 0;
  const TransferProperty* R_ = nullptr;
};

}  // namespace

ElementKinds nastranelements(NastranFields& f, const TransferRecord& rec,
                             const std::vector<TransferProperty>& properties, bool geometry,
                             const std::function<void(bool)>& aftercard) {
  NastranMatches m;
  if (!geometry) m = nastranmatches(rec, properties);
  ElementKinds leftout;
  leaveoutuncarried(rec, leftout);
  ElementCards cards(f, rec, properties, m, leftout);
  for (size_t e = 0; e < transferelementcount(rec); ++e) {
    const bool trimmed = cards.write(e);
    if (aftercard) aftercard(trimmed);
  }
  return leftout;
}

void nastranmaterials(NastranFields& f, const TransferRecord& rec) {
  static const char* const names[] = {nullptr, "MAT1", "MAT2",  "MAT3", "MAT4", "MAT5",
                                      nullptr, nullptr, "MAT8", "MAT9", "MAT10", "MATHP"};
  std::string& out = f.out();
  for (const TransferMaterial& mat : rec.materials) {
    const int32_t t = mat.type;
    if (t < 1 || t > 11 || !names[t]) continue;
    double v[100];
    int32_t n = 1;
    for (int k = 0; k < 100; ++k) {
      v[k] = mat.values[k];
      if (v[k] != 0.0) n = k + 1;
    }
    out += names[t];
    out += ", ";
    nastranappendint(out, mat.number);
    out += ',';
    switch (t) {
      case 1:
        f.nastranreals(v, std::min(n, 7), true, false);
        if (n > 7) {
          f.nastranreals(v + 7, 3, false, true);
          if (n > 10 && nastrantruncated(v[10]) != 0) f.integer(v[10]);
          f.newline();
        }
        break;
      case 2:
        f.nastranreals(v, std::min(n, 7), true, false);
        if (n > 7) f.nastranreals(v + 7, 8, true, true);
        if (n > 15 && nastrantruncated(v[15]) != 0) {
          f.continuation();
          f.integer(v[15]);
          f.newline();
        }
        break;
      case 11: {
        f.nastranreals(v, std::min(n, 7), true, false);
        for (int k : {7, 19, 20, 21, 22, 28, 29, 30, 37, 38, 46, 51, 52, 53}) v[k] = E;
        if (n > 7) f.nastranints(v + 7, 3, true, true);
        f.nastranrows(v + 15, std::min(n - 15, 32), 8, true);
        if (n > 47) f.nastranints(v + 47, 8, true, true);
        break;
      }
      default: f.nastranrows(v, n, 7, false); break;
    }
  }
}

namespace {

struct PropertyCard {
  const char* name;
  int32_t type, maxvalues;
  bool material;
};
constexpr PropertyCard kPropertyCards[] = {
    {"PLPLANE", 1011, 2, true}, {"PSHELL", 1021, 9, true},   {"PCOMP", 1031, 100, false},
    {"PSHEAR", 1041, 4, true},  {"PLSOLID", 1060, 1, true},  {"PSOLID", 1061, 5, true},
    {"PROD", 1102, 4, true},    {"PELAS", 1103, 3, false},   {"PDAMP", 1105, 1, false},
    {"PTUBE", 1108, 4, true},   {"PBAR", 1110, 17, true},    {"PBARL", 1113, 100, true},
    {"PBEAM", 1120, 100, true}, {"PBCOMP", 1123, 100, true}, {"PBEAML", 1126, 100, true},
    {"PGAP", 1130, 10, false},  {"PVISC", 1140, 2, false},   {"CBARAO", 2110, 7, false},
};
const char* const kBeamShapes[] = {"ROD", "TUBE", "L",  "I",     "CHAN",  "T",  "BOX",
                                   "BAR", "CROSS", "H", "TI",    "I1",    "CHAN1", "Z",
                                   "CHAN2", "T2", "BOX1", "HEXA", "HAT"};

}  // namespace

void nastranproperties(NastranFields& f, const std::vector<TransferProperty>& properties) {
  std::string& out = f.out();
  for (const TransferProperty& p : properties) {
    if (p.type <= 999) continue;
    const PropertyCard* card = nullptr;
    for (const PropertyCard& c : kPropertyCards)
      if (c.type == p.type) card = &c;
    if (!card) continue;
    int32_t q = std::clamp(std::min(p.valuecount, card->maxvalues), 0, kTransferPropertyValues);
    // Values beyond q count as 0; a few slots past the 50 are read by the layouts below.
    double v[64] = {};
    for (int k = 0; k < q; ++k) v[k] = p.values[k];
    out += card->name;
    out += ", ";
    nastranappendint(out, p.id);
    out += ',';
    if (card->material) {
      out += ' ';
      nastranappendint(out, p.material);
      out += ',';
    }
    switch (card->type) {
      case 1011: {
        int64_t cid = v[0] == E ? 0 : nastrantruncated(v[0]);
        const int64_t s = std::clamp<int64_t>(nastrantruncated(v[1]), 0, 1);
        if (s > 0 || cid > 0) {
          out += ' ';
          nastranappendint(out, cid);
          out += s == 0 ? ", GAUS" : ", GRID";
        }
        f.newline();
        break;
      }
      case 1021: {
        if (q == 1) {
          for (int k = 1; k <= 8; ++k) v[k] = E;
          v[1] = v[3] = p.material;
          q = 6;
        }
        const bool isint[9] = {false, true, false, true, false, false, false, false, true};
        f.nastranmixed(v, isint, 6, true, false);
        if (q > 6) f.nastranmixed(v + 6, isint + 6, 3, true, true);
        break;
      }
      case 1031: {
        f.nastranreals(v, 3, false, false);
        static const char* const ft[] = {"HILL", "HOFF", "TSAI", "STRN"};
        const int64_t t = nastrantruncated(v[3]);
        if (t >= 1 && t <= 4) {
          out += ' ';
          out += ft[t - 1];
          out += ", ";
        } else {
          out += " ,";
        }
        f.nastranreals(v + 4, 2, false, false);
        if (v[6] > 0) out += " SYM,";
        f.newline();
        const int32_t plies = q > 7 ? (q - 8) / 4 + 1 : 0;
        const bool isint[3] = {true, false, false};
        for (int k = 0; k < plies; ++k) {
          const int base = 7 + 4 * k;
          f.nastranmixed(v + base, isint, 3, false, k % 2 == 0);
          out += (v[base + 3] > 0 || v[base + 3] == kNastranYes) ? " YES," : " ,";
          if (k % 2 == 1 || k == plies - 1) f.newline();
        }
        break;
      }
      case 1041: case 1102: case 1108: f.nastranreals(v, 4, true, false); break;
      case 1103: f.nastranreals(v, 3, true, false); break;
      case 1105: f.nastranreals(v, 1, true, false); break;
      case 1140: f.nastranreals(v, 2, true, false); break;
      case 1060:
        if (nastrantruncated(v[0]) > 0) out += " GRID";
        f.newline();
        break;
      case 1061:
        f.nastranints(v, 4, false, false);
        out += nastrantruncated(v[4]) != 0 ? " PFLUID, \n" : "\n";
        break;
      case 1110:
        v[5] = E;
        f.nastranrows(v, q, 6, false);
        break;
      case 1120: f.nastranrows(v, q, 6, false); break;
      case 1130: f.nastranrows(v, q, 7, false); break;
      case 1113: case 1126: {
        v[0] = E;
        int64_t shape = nastrantruncated(v[1]);
        if (shape < 0 || shape > 18) shape = 0;
        out += " ,";
        out += kBeamShapes[shape];
        out += ",\n";
        f.nastranrows(v + 6, q - 6, 8, true);
        break;
      }
      case 1123: {
        f.nastranreals(v, 6, true, false);
        const bool isint[7] = {false, false, false, false, false, false, true};
        f.nastranmixed(v + 6, isint, 7, true, true);
        const bool four[4] = {false, false, false, true};
        for (int pos = 14, left = q - 14; left > 0 && pos + 4 <= 64; pos += 8, left -= 8)
          f.nastranmixed(v + pos, four, 4, true, true);
        break;
      }
      case 2110: {
        const int64_t s = nastrantruncated(v[0]);
        out += s <= 1 ? " LE," : " FR,";
        if (s <= 1 && q == 4) {
          f.integer(v[1]);
          f.nastranreals(v + 2, 2, true, false);
        } else {
          f.nastranreals(v + 1, std::max(q - 1, 0), true, false);
        }
        break;
      }
      default: f.newline(); break;
    }
  }
}
