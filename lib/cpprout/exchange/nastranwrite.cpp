#include "cpprout/exchange/nastranwrite.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "cpprout/exchange/nastrancards.h"
#include "cpprout/exchange/patranwrite.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/numberscan.h"

// --- Field writers ---------------------------------------------------------------------------

namespace {

// The field of the common value, straight from the float's exact binary value: fixed point
// with the most decimals the field holds, from the hundredths up to where one decimal still
// fits. The value is m / 2^shift (m has 24 bits); m * 10^decimals / 2^shift is rounded half
// to even in integers (10^7 < 2^24, so it stays below 2^48), as to_chars rounds the exact
// value. Below 1 the zero before the point gives way to a seventh decimal (".1234567")
// unless that decimal is 0. Writes the field's text and returns its end; nullptr for any
// other value and where a carry takes the value to another power of ten (the general path
// makes those).
char* quickfixed(double v, char* out) {
  const bool negative = v < 0;
  const double a = negative ? -v : v;
  // A float is never equal to the doubles 0.01 and 0.1, nor within rounding of a power of
  // ten, so these comparisons give the floor of its log10.
  static constexpr double kTen[] = {1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
  if (!(a >= 1e-2) || a >= (negative ? 1e5 : 1e6)) return nullptr;
  int lead = -2;
  while (a >= kTen[lead + 3]) ++lead;
  const int intdigits = lead >= 0 ? lead + 1 : 0;
  const int decimals = 8 - (negative ? 1 : 0) - intdigits - 1;
  // a is a normal float: its 24-bit significand m and a = m / 2^shift.
  const float single = static_cast<float>(a);
  uint32_t bits = 0;
  std::memcpy(&bits, &single, sizeof bits);
  const uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const int shift = 150 - static_cast<int>(bits >> 23);  // 4 .. 30 in this range
  static constexpr uint64_t kPow[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  const uint64_t n = m * kPow[decimals];
  uint64_t q = n >> shift;
  const uint64_t rest = n & ((uint64_t{1} << shift) - 1), half = uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (q & 1) != 0)) ++q;
  // A carry into another digit before the point changes the layout.
  if (q >= kPow[intdigits + decimals] || std::endian::native != std::endian::little) return nullptr;
  // Below 1: the zero in front while the last decimal is 0.
  int places = decimals;
  bool zero = false;
  if (intdigits == 0 && q % 10 == 0) {
    q /= 10;
    --places;
    zero = true;
  }
  // q has at most the field's 7 digits: its 8 digits (zeros in front) are made in four
  // independent pairs rather than one long chain of divisions by ten.
  char digits[8];
  const uint64_t word = nastraneightdigits(static_cast<uint32_t>(q));
  std::memcpy(digits, &word, 8);
  char* p = out;
  if (negative) *p++ = '-';
  if (intdigits > 0) {
    std::memcpy(p, digits + 8 - intdigits - places, static_cast<size_t>(intdigits));
    p += intdigits;
  } else if (zero) {
    *p++ = '0';
  }
  *p++ = '.';
  std::memcpy(p, digits + 8 - places, static_cast<size_t>(places));
  return p + places;
}

// The text of the digits in the 8 characters: fixed point with the most decimals the field
// holds from the hundredths up, else a normalised mantissa with as many decimals as fit
// beside its exponent; where the digits need more room than those give, the fewest
// characters (".0123457", "1234567.", ".12345-9").
char* nastrandigitschars(const RealDigits& d, char* out) {
  constexpr int32_t width = 8;
  const int32_t sign = d.negative ? 1 : 0, k = d.count, x = d.exponent;
  char* p = out;
  if (d.negative) *p++ = '-';
  const int32_t intdigits = x >= 0 ? x + 1 : 1;
  const int32_t decimals = width - sign - intdigits - 1;
  const int32_t needed = x >= 0 ? std::max(0, k - x - 1) : k - x - 1;
  if (x >= -2 && decimals >= 1 && needed <= decimals) {
    if (x >= 0) {
      for (int32_t i = 0; i <= x; ++i) *p++ = i < k ? d.digits[i] : '0';
      *p++ = '.';
      for (int32_t i = x + 1; i < x + 1 + decimals; ++i) *p++ = i < k ? d.digits[i] : '0';
    } else {
      *p++ = '0';
      *p++ = '.';
      p = std::fill_n(p, -x - 1, '0');
      p = std::copy_n(d.digits, k, p);
      p = std::fill_n(p, decimals - needed, '0');
    }
    return p;
  }
  const int32_t a = x < 0 ? -x : x;
  const int32_t places = width - sign - 3 - (a >= 100 ? 3 : a >= 10 ? 2 : 1);
  if (x != 0 && places >= k - 1) {
    *p++ = d.digits[0];
    *p++ = '.';
    for (int32_t i = 1; i <= places; ++i) *p++ = i < k ? d.digits[i] : '0';
    *p++ = x < 0 ? '-' : '+';
    return std::to_chars(p, p + 4, a).ptr;
  }
  return realdigitschars(d, width, ExponentSpelling::signonly, out);
}

}  // namespace

char* nastranrealchars(double v, char* out) {
  // The common values of a mesh (floats from the hundredths up) are made in integers.
  if (std::fabs(v) < 1e6 && static_cast<double>(static_cast<float>(v)) == v)
    if (char* end = quickfixed(v, out)) return end;
  if (v == 0.0 || !std::isfinite(v)) return out;
  return nastrandigitschars(fielddigits(v, 8, ExponentSpelling::signonly), out);
}

char* nastranrealfield(char* out, double v) {
  char* end = nastranrealchars(v, out);
  if (end == out) *end++ = ' ';
  *end++ = ',';
  return end;
}

std::string nastranrealtext(double v) {
  if (v == 0.0 || !std::isfinite(v)) return std::string();
  char text[kNastranRealChars];
  return std::string(text, nastrandigitschars(fielddigits(v, 8, ExponentSpelling::signonly), text));
}

void NastranFields::real(double v, bool markers) {
  if (markers) {
    if (v == kNastranEmpty) return (void)(out_ += " ,");
    if (v == kNastranYes) return (void)(out_ += " YES,");
    if (v == kNastranNo) return (void)(out_ += " NO,");
  }
  char text[kNastranRealChars + 1];
  out_.append(text, static_cast<size_t>(nastranrealfield(text, v) - text));
}

void NastranFields::integer(double v, bool markers) {
  if (markers) {
    if (v == kNastranEmpty) return (void)(out_ += " ,");
    if (v == kNastranYes) return (void)(out_ += " YES,");
    if (v == kNastranNo) return (void)(out_ += " NO,");
  }
  const int64_t t = nastrantruncated(v);
  if (t == 0) {
    out_ += " ,";
    return;
  }
  out_ += ' ';
  nastranappendint(out_, t);
  out_ += ',';
}

void NastranFields::nastranreals(const double* values, int32_t count, bool nl, bool cont,
                                 bool markers) {
  if (cont) continuation();
  for (int32_t k = 0; k < count; ++k) real(values[k], markers);
  if (nl) newline();
}

void NastranFields::nastranints(const double* values, int32_t count, bool nl, bool cont) {
  if (cont) continuation();
  for (int32_t k = 0; k < count; ++k) integer(values[k]);
  if (nl) newline();
}

void NastranFields::nastranmixed(const double* values, const bool* intflags, int32_t count,
                                 bool nl, bool cont) {
  if (cont) continuation();
  for (int32_t k = 0; k < count; ++k) {
    if (intflags[k]) integer(values[k]);
    else real(values[k]);
  }
  if (nl) newline();
}

void NastranFields::nastranrows(const double* values, int32_t n, int32_t k, bool cont) {
  if (n <= 0) {
    if (cont) continuation();
    newline();
    return;
  }
  const int32_t first = std::min(n, k);
  nastranreals(values, first, true, cont);
  for (int32_t p = first; p < n; p += 8) nastranreals(values + p, std::min(8, n - p), true, true);
}

// --- The deck --------------------------------------------------------------------------------

std::string nastransibling(const std::string& name, const char* ext) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ext;
  return name.substr(0, dot) + ext;
}

namespace {

class DeckWriter {
 public:
  DeckWriter(const TransferRecord& rec, NastranDeck& deck, int32_t geometry, int32_t spc1)
      : rec_(rec), deck_(deck), geometry_(geometry != 0), spc1_(spc1 != 0) {}

  void header(const char* structfile, std::time_t now) {
    std::string project = structfile ? structfile : "";
    const size_t dot = project.find_last_of('.');
    if (dot != std::string::npos && project.size() - dot <= 4) project.erase(dot);
    std::string& o = deck_.main;
    o += "$ Project file: " + project + "\n";
    o += "$ Date:  " + headerdate(now) + "\n";
    o += "$\nSOL 101\nCEND\n$\n";
    o += "TITLE=" + project + "\n";
    o += "ECHO=BOTH\nDISP=ALL\nFORCE=ALL\nSPCF=ALL\nSTRESS=ALL\n";
    std::vector<int32_t> sets;
    int32_t last = 0;
    auto collect = [&](int32_t id) {
      if (id == last) return;
      last = id;
      if (std::find(sets.begin(), sets.end(), id) == sets.end()) sets.push_back(id);
    };
    for (const TransferElemLoad& l : rec_.elemloads) collect(l.loadset);
    for (const TransferNodeLoad& l : rec_.nodeloads) collect(l.loadset);
    for (size_t i = 0; i < sets.size(); ++i) {
      o += "SUBCASE " + std::to_string(i + 1) + "\n";
      o += "SUBTITLE = Load case  " + std::to_string(i + 1) + "\n";
      o += "LOAD=" + std::to_string(sets[i]) + "\n";
    }
    if (spc1_) o += "SPC=100\n";
    o += "$\n$\nBEGIN BULK\n";
  }

  void grids() {
    deck_.main += "$\n$ node data\n$\n";
    deck_.spillmain();
    // Each card is made and trimmed in a line of its own and goes into the deck in one
    // piece: a deck of a million GRID cards is written in this loop.
    char line[2 * kNastranFieldChars + 3 * (kNastranRealChars + 1) + 32];
    for (size_t k = 0; k < transfernodecount(rec_); ++k) {
      const TransferNode n = transfernode(rec_, k);
      char* p = line;
      std::memcpy(p, "GRID,", 5);
      p = nastranidfield(p + 5, n.id);
      std::memcpy(p, " 0,", 3);
      p += 3;
      for (int d = 0; d < 3; ++d) p = nastranrealfield(p, n.xyz[d]);
      if (!geometry_ && !spc1_ && n.dofs != 0) {
        p = nastranidfield(p, n.system);
        p = nastranidfield(p, n.dofs);
      }
      const size_t length = nastrantrimmedlength(std::string_view(line, static_cast<size_t>(p - line)));
      line[length] = '\n';
      deck_.main.append(line, length + 1);
      deck_.spillmain(false, true);
    }
  }

  void spc1cards() {
    std::string& o = deck_.main;
    o += "$\n$ constraints\n$\n";
    if (geometry_) return;
    // Nodes of a compact record carry no restrictions: they make no SPC1 cards.
    std::vector<int32_t> codes;
    int32_t last = 0;
    for (const TransferNode& n : rec_.nodes) {
      if (n.dofs == 0 || n.dofs == last) continue;
      last = n.dofs;
      if (std::find(codes.begin(), codes.end(), n.dofs) == codes.end()) codes.push_back(n.dofs);
    }
    const size_t N = rec_.nodes.size();
    std::vector<int64_t> list(N);
    for (int32_t c : codes) {
      for (size_t i = 0; i < N; ++i) list[i] = rec_.nodes[i].dofs == c ? rec_.nodes[i].id : 0;
      // Runs of three or more consecutive positions holding consecutive IDs.
      size_t k = 0;
      do {
        while (k < N && list[k] == 0) ++k;
        size_t l = k + 1;
        while (l < N && list[l] == list[l - 1] + 1) ++l;
        if (k < N && l > k + 2) {
          o += "SPC1, 100, ";
          nastranappendint(o, c);
          o += ", ";
          nastranappendint(o, list[k]);
          o += ", THRU, ";
          nastranappendint(o, list[l - 1]);
          o += '\n';
          std::fill(list.begin() + static_cast<std::ptrdiff_t>(k),
                    list.begin() + static_cast<std::ptrdiff_t>(l), 0);
        }
        k = l;
      } while (N >= 2 && k <= N - 2);
      std::string line = "SPC1, 100, " + std::to_string(c);
      int held = 0;
      bool firstline = true;
      for (size_t i = 0; i < N; ++i) {
        if (list[i] == 0) continue;
        line += ',';
        nastranappendint(line, list[i]);
        ++held;
        if (held == (firstline ? 6 : 8)) {
          o += line;
          o += '\n';
          line = "   ";  // the marker's comma comes with the first ID
          held = 0;
          firstline = false;
        }
      }
      if (held > 0) o += line + "\n";
    }
  }

  void frames() {
    NastranFields f(deck_.main);
    f.text("$\n$ coordinate frames\n$\n");
    static const char* const names[] = {"CORD2R", "CORD2C", "CORD2S"};
    for (const TransferCoordSystem& c : rec_.coorsystems) {
      if (c.kind < 1 || c.kind > 3) continue;
      f.text(names[c.kind - 1]);
      f.text(", ");
      nastranappendint(f.out(), c.number);
      f.text(", ,");
      for (int d = 0; d < 3; ++d) f.real(c.origin[d], false);
      for (int d = 0; d < 3; ++d) f.real(c.axis[d], false);
      f.newline();
      f.continuation();
      for (int d = 0; d < 3; ++d) f.real(c.plane[d], false);
      f.newline();
    }
  }

  // The node ID of a 1-based node index held in a float slot; 0 outside the record.
  int64_t nodeid(float index) const {
    const int64_t i = nastrantruncated(index);
    return i >= 1 && i <= static_cast<int64_t>(transfernodecount(rec_)) ? transfernodeid(rec_, static_cast<size_t>(i - 1)) : 0;
  }
  int64_t elemid(float index) {
    const int64_t i = nastrantruncated(index);
    if (i < 1 || i > static_cast<int64_t>(transferelementcount(rec_))) return 0;
    return transferelement(rec_, static_cast<size_t>(i - 1), scratch_).id;
  }

  void elementloads(std::string& out) {
    NastranFields f(out);
    f.text("$\n$ distributed loads\n$\n");
    static const char* const types[] = {"FX", "FY", "FZ", "FXE", "FYE", "FZE",
                                        "MX", "MY", "MZ", "MXE", "MYE", "MZE"};
    static const char* const scales[] = {"LE", "FR", "LEPR", "FRPR"};
    for (const TransferElemLoad& l : rec_.elemloads) {
      const float* v = l.values;
      auto start = [&](const char* card) {
        f.text(card);
        f.text(", ");
        nastranappendint(out, l.loadset);
        out += ',';
      };
      switch (l.kind) {
        case 10: {
          start("PLOAD");
          f.real(v[0], false);
          for (int k = 1; k <= 4; ++k) f.integer(static_cast<double>(nodeid(v[k])), false);
          f.newline();
          break;
        }
        case 11: {
          int64_t t = nastrantruncated(v[0]), s = nastrantruncated(v[1]);
          if (t < 1 || t > 12) t = 1;
          if (s < 1 || s > 4) s = 1;
          for (int k = 6; k < kTransferLoadValues && v[k] != 0.0f; ++k) {
            const int64_t e = elemid(v[k]);
            if (nastrantruncated(v[k]) < 1 || nastrantruncated(v[k]) > static_cast<int64_t>(transferelementcount(rec_))) continue;
            start("PLOAD1");
            out += ' ';
            nastranappendint(out, e);
            out += ", ";
            out += types[t - 1];
            out += ", ";
            out += scales[s - 1];
            out += ',';
            for (int q = 2; q <= 5; ++q) f.real(v[q], false);
            f.newline();
          }
          break;
        }
        case 12: pload2(f, l); break;
        case 14: {
          start("PLOAD4");
          out += ' ';
          nastranappendint(out, l.element);
          out += ',';
          for (int q = 0; q <= 3; ++q) f.real(v[q], false);
          f.integer(static_cast<double>(nodeid(v[4])), false);
          f.integer(static_cast<double>(nodeid(v[5])), false);
          f.newline();
          int k = 5;
          for (int q = 9; q >= 6 && k == 5; --q)
            if (v[q] != 0.0f) k = q;
          if (k >= 7) {
            f.continuation();
            f.integer(v[6], false);
            for (int q = 7; q <= 9; ++q) f.real(v[q], false);
            f.newline();
          }
          break;
        }
        default: break;
      }
    }
  }

  void pload2(NastranFields& f, const TransferElemLoad& l) {
    std::string& out = f.out();
    // 1-based list of element IDs up to the first empty slot.
    std::vector<int64_t> L(1, 0);
    for (int k = 1; k < kTransferLoadValues && l.values[k] != 0.0f; ++k) {
      const int64_t e = elemid(l.values[k]);
      if (e != 0) L.push_back(e);
    }
    const int64_t n = static_cast<int64_t>(L.size()) - 1;
    auto start = [&]() {
      out += "PLOAD2, ";
      nastranappendint(out, l.loadset);
      out += ',';
      f.real(l.values[0], false);
    };
    if (n >= 1) {
      int64_t q = 1, p = 1;
      do {
        p = q;
        while (p < n && L[static_cast<size_t>(p + 1)] == L[static_cast<size_t>(p)] + 1) ++p;
        if (p > q + 3) {
          start();
          out += ' ';
          nastranappendint(out, L[static_cast<size_t>(q)]);
          out += ", THRU, ";
          nastranappendint(out, L[static_cast<size_t>(p)]);
          out += ",\n";
          std::fill(L.begin() + q, L.begin() + p + 1, 0);
        }
        q = p + 1;
      } while (p < n - 3 && L[static_cast<size_t>(p + 1)] != 0);
    }
    int held = 0;
    for (int64_t i = 1; i <= n; ++i) {
      if (L[static_cast<size_t>(i)] == 0) continue;
      if (held == 0) start();
      f.integer(static_cast<double>(L[static_cast<size_t>(i)]), false);
      if (++held == 6) {
        f.newline();
        held = 0;
      }
    }
    if (held > 0) f.newline();
  }

  void nodeloads(std::string& out) {
    NastranFields f(out);
    f.text("$\n$ node forces\n$\n");
    static const char* const names[] = {"FORCE", "MOMENT", "SPC", "SPC", "SPCD", "SPCD"};
    for (const TransferNodeLoad& l : rec_.nodeloads) {
      const int32_t kind = l.type >= 0 && l.type <= 5 ? l.type : 0;
      // A record without a component writes nothing; a small one is a load all the same (the
      // forces of a fine mesh are small in any unit).
      const float largest = std::max({std::fabs(l.comp[0]), std::fabs(l.comp[1]), std::fabs(l.comp[2])});
      if (!(largest > 0.0f)) continue;
      auto head = [&](int64_t third) {
        out += names[kind];
        out += ", ";
        nastranappendint(out, l.loadset);
        out += ", ";
        nastranappendint(out, l.node);
        out += ", ";
        nastranappendint(out, third);
        out += ',';
      };
      if (kind <= 1) {
        head(l.system);
        f.real(l.scale, false);
        for (int d = 0; d < 3; ++d) f.real(l.comp[d], false);
        f.newline();
        continue;
      }
      int counted = 0;
      for (int i = 1; i <= 3; ++i) {
        if (l.comp[i - 1] == 0.0f) continue;
        ++counted;
        const int dof = (kind == 2 || kind == 4) ? i : i + 3;
        if (counted == 3) f.newline();
        if (counted == 2) {
          out += ' ';
          nastranappendint(out, l.node);
          out += ", ";
          nastranappendint(out, dof);
          out += ',';
        } else {
          head(dof);
        }
        f.real(l.comp[i - 1], false);
      }
      f.newline();
    }
  }

 private:
  const TransferRecord& rec_;
  NastranDeck& deck_;
  bool geometry_, spc1_;
  TransferElement scratch_;
};

bool writetext(const std::string& name, const std::string& text) {
  SafeFileWriter w;
  if (!w.open(name)) return false;
  w.bytes(text.data(), text.size());
  return w.commit();
}

}  // namespace

size_t nastrantrimmedlength(std::string_view line) {
  size_t cut = line.size();
  const size_t first = line.find_first_not_of(' ');
  if (first != std::string_view::npos && line[first] != '$') {
    // The first field (card name or continuation marker with its comma) always stays.
    const size_t comma = line.find(',');
    const size_t keep = comma == std::string_view::npos ? line.size() : comma + 1;
    while (cut > keep && (line[cut - 1] == ' ' || line[cut - 1] == ',')) --cut;
    if (line[first] != ',' && line[cut - 1] == ',') --cut;  // a card name alone
  }
  return cut;
}

void trimtrailingfields(std::string& text, size_t offset) {
  // In place: a line only ever gets shorter, so the kept text never overtakes the text still
  // to be read (a deck of a million elements is trimmed without a second copy of it).
  char* const d = text.data();
  const size_t size = text.size();
  size_t pos = std::min(offset, size), to = pos;
  while (pos < size) {
    const char* nl = static_cast<const char*>(std::memchr(d + pos, '\n', size - pos));
    const bool newline = nl != nullptr;
    const size_t end = newline ? static_cast<size_t>(nl - d) : size;
    const size_t cut = nastrantrimmedlength(std::string_view(d + pos, end - pos));
    if (to != pos) std::memmove(d + to, d + pos, cut);
    to += cut;
    if (newline) d[to++] = '\n';
    pos = end + (newline ? 1 : 0);
  }
  text.resize(to);
}

namespace {

// The main text is handed on in pieces of about this size.
constexpr size_t kSpillBytes = size_t{4} << 20;

}  // namespace

void NastranDeck::spillmain(bool force, bool trimmed) {
  if (!spill) return;
  if (!bulkfound) {
    const size_t bulk = main.find("BEGIN BULK\n");
    bulkfrom = bulk == std::string::npos ? 0 : bulk;
    bulkfound = true;
  }
  // The cards written since the last call are trimmed while they are fresh in the cache
  // (a line is then moved at most within its own card, never the whole piece line by line).
  if (!trimmed) trimtrailingfields(main, std::max(bulkfrom, trimmedto));
  trimmedto = main.size();
  if (!force && main.size() < kSpillBytes) return;
  bulkfrom = trimmedto = 0;  // every later piece is bulk data
  spill(main);
  main.clear();
}

NastranDeck nastrandeck(const TransferRecord& rec, const char* structfile, int32_t geometry,
                        int32_t separate, int32_t spc1, std::time_t now,
                        std::function<void(std::string&)> spill) {
  NastranDeck deck;
  deck.spill = std::move(spill);
  // Room for the cards of every node and element at once (more than any GRID or element
  // card takes), or for one piece when the cards are handed on: the text never moves while
  // it grows, and room it does not use is never touched, so it costs no memory.
  deck.main.reserve(deck.spill ? kSpillBytes + 65536
                               : 65536 + 96 * transfernodecount(rec) + 320 * transferelementcount(rec));
  DeckWriter w(rec, deck, geometry, spc1);
  // Property types are normalised on a copy: the record stays as it was built.
  std::vector<TransferProperty> properties = rec.properties;
  if (!geometry) {
    w.header(structfile, now);
    normalisepropertytypes(properties);
  }
  w.grids();
  if (spc1) w.spc1cards();
  NastranFields main(deck.main);
  main.text("$\n$ element data\n$\n");
  deck.spillmain();
  deck.leftout = nastranelements(main, rec, properties, geometry != 0,
                                 [&deck](bool trimmed) { deck.spillmain(false, trimmed); });
  w.frames();
  if (!geometry) {
    NastranFields props(separate ? deck.properties : deck.main);
    props.text("$\n$ material properties\n$\n");
    nastranmaterials(props, rec);
    props.text("$\n$ element properties\n$\n");
    nastranproperties(props, properties);
    std::string& loads = separate ? deck.loads : deck.main;
    w.elementloads(loads);
    w.nodeloads(loads);
    if (!separate) deck.main += "$\nENDDATA";
  }
  if (deck.spill) {
    deck.spillmain(true);
  } else {
    const size_t bulk = deck.main.find("BEGIN BULK\n");
    trimtrailingfields(deck.main, bulk == std::string::npos ? 0 : bulk);
  }
  trimtrailingfields(deck.properties, 0);
  trimtrailingfields(deck.loads, 0);
  return deck;
}

FileResult writenastran(const char* name, const TransferRecord& rec, const char* structfile,
                        int32_t geometry, int32_t separate, int32_t spc1, ElementKinds* leftout) {
  if (leftout) *leftout = ElementKinds{};
  if (!name) return FileResult::cannotopen;
  const std::time_t now = nastranclock ? nastranclock() : std::time(nullptr);
  // The main file is written while its cards are made, piece by piece: the deck is never
  // whole in memory.
  SafeFileWriter w;
  if (!w.open(name)) return FileResult::cannotwrite;
  NastranDeck deck = nastrandeck(rec, structfile, geometry, separate, spc1, now,
                                 [&w](std::string& text) { w.bytes(text.data(), text.size()); });
  // Rows taken from the structure file as the cards were made: a file cut short meanwhile
  // leaves the deck incomplete, and the target as it was.
  if (rec.rowsfailed || (rec.rowsource && rec.rowsource->failed())) {
    w.abandon();
    return FileResult::damaged;
  }
  // A deck without some of its elements is no model of the structure: it is not put in
  // place (an older file of the name stays as it was) and the caller learns which.
  if (deck.leftout.count() > 0) {
    w.abandon();
    if (leftout) *leftout = std::move(deck.leftout);
    return FileResult::refused;
  }
  if (!w.commit()) return FileResult::cannotwrite;
  if (separate && !geometry) {
    if (!writetext(nastransibling(name, ".nprop"), deck.properties)) return FileResult::siblingfailed;
    if (!writetext(nastransibling(name, ".nload"), deck.loads)) return FileResult::siblingfailed;
  }
  return FileResult::ok;
}

int64_t nastrantruncated(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

void nastranappendint(std::string& out, int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
