#include "cpprout/exchange/nastranread.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cpprout/exchange/readmesh.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/readahead.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/elemtypes.h"
#include "cpprout/model/geometry.h"
#include "cpprout/model/structure.h"

// The most a deck's lines read ahead (their buffer), and the words of a wide element row
// (24: elements of more than eight nodes).
constexpr size_t kReadAhead = size_t{1} << 18;
constexpr size_t kWideRow = 24;

// --- Lines ---------------------------------------------------------------------------------

NastranLines::NastranLines(std::FILE* file)
    : file_(file), size_(readaheadsize(file, kReadAhead)) {
  resizefor(buffer_, ReservableCount::upto<kReadAhead>(size_));
}

bool NastranLines::fill() {
  if (eof_) return false;
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  const size_t got = std::fread(buffer_.data() + end_, 1, size_ - end_, file_);
  end_ += got;
  if (got == 0) eof_ = true;
  return got > 0;
}

std::string_view NastranLines::finish(const char* text, size_t length, bool cut) {
  if (length > kMaxLine) {
    length = kMaxLine;
    cut = true;
  }
  if (length > 0 && text[length - 1] == '\r') --length;
  if (cut) ++cutlines_;
  ++linenumber_;
  return std::string_view(text, length);
}

bool NastranLines::next(std::string_view& line) {
  if (held_) {
    held_ = false;
    line = heldline_;
    return true;
  }
  if (pos_ == end_ && !fill()) return false;
  const char* from = buffer_.data() + pos_;
  if (const void* nl = std::memchr(from, '\n', end_ - pos_)) {
    const size_t len = static_cast<size_t>(static_cast<const char*>(nl) - from);
    pos_ += len + 1;
    line = finish(from, len, false);
    return true;
  }
  // The line runs past the buffer: its text (up to the limit) is gathered across refills.
  straddling_.clear();
  bool cut = false;
  for (;;) {
    if (pos_ == end_ && !fill()) break;
    from = buffer_.data() + pos_;
    const char* nl = static_cast<const char*>(std::memchr(from, '\n', end_ - pos_));
    const size_t len = nl ? static_cast<size_t>(nl - from) : end_ - pos_;
    const size_t room = kMaxLine - std::min(kMaxLine, straddling_.size());
    if (len > room) cut = true;
    straddling_.append(from, std::min(len, room));
    pos_ += len;
    if (nl) {
      ++pos_;
      break;
    }
  }
  line = finish(straddling_.data(), straddling_.size(), cut);
  return true;
}

bool NastranLines::next(std::string& line) {
  std::string_view view;
  if (!next(view)) return false;
  line.assign(view);
  return true;
}

// --- Fields --------------------------------------------------------------------------------

namespace {

bool isblankchar(char c) { return c == ' ' || c == '\t' || c == '\0'; }
bool isletter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isdigitchar(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isblankchar(s.front())) s.remove_prefix(1);
  while (!s.empty() && isblankchar(s.back())) s.remove_suffix(1);
  return s;
}

// Empties the slots [from, to) of both arrays (each as one block: every card clears a few).
void clearslots(NastranCard& card, int32_t from, int32_t to) {
  from = std::max(from, 0);
  to = std::min(to, NastranCard::kMaxFields);
  if (from >= to) return;
  std::fill(card.ints + from, card.ints + to, 0);
  std::fill(card.reals + from, card.reals + to, 0.0);
  const uint64_t span = (to - from >= 64 ? ~uint64_t{0} : ((uint64_t{1} << (to - from)) - 1)) << from;
  card.badints &= ~span;
}

// A field stored in one mode leaves the other array's slot empty: every slot a line spans
// is written once, stored or cleared, and never cleared ahead. An integer field holds
// digits only (an ID, a grid point, a code); one with a sign is a number, but stands for
// none of these and reads as 0 (blank). A field that is no whole integer marks the slot
// bad. A real field holds a number in Fortran's forms.
//
// The slot emptied for the field t (trimmed); false outside the slots.
bool clearslot(NastranCard& card, int32_t slot, std::string_view t) {
  if (slot < 0 || slot >= NastranCard::kMaxFields) return false;
  if (slot == 0) card.idtext.assign(t.substr(0, 24));
  card.badints &= ~(uint64_t{1} << slot);
  card.ints[slot] = 0;
  card.reals[slot] = 0.0;
  return true;
}

// The field's integer (whole, when integer) and real as read into the slot.
void storevalues(NastranCard& card, int32_t slot, std::string_view t, int32_t mode, NumberScan read, double v,
                 int32_t whole, bool integer) {
  if (mode & kNastranInts) {
    if (!integer) card.badints |= uint64_t{1} << slot;
    else if (isdigitchar(t.front())) card.ints[slot] = whole;
  }
  if (!(mode & kNastranReals)) return;
  switch (read) {
    case NumberScan::ok: card.reals[slot] = v; break;
    case NumberScan::range:  // beyond double: inf; a word ("nan", "inf"): no number
      card.reals[slot] = realprefix(t, RealForm::fortran) > 0 ? std::numeric_limits<double>::infinity()
                                                               : std::numeric_limits<double>::quiet_NaN();
      break;
    default: card.reals[slot] = std::numeric_limits<double>::quiet_NaN(); break;
  }
}

// A plain decimal field (numberscan.h), as the scanner reads it: stored as storevalues
// stores the field, in one step (the common field of every deck).
void storeplain(NastranCard& card, int32_t slot, std::string_view t, const PlainDecimal& d, int32_t mode) {
  if (slot < 0 || slot >= NastranCard::kMaxFields) return;
  if (slot == 0) card.idtext.assign(t.substr(0, 24));
  const uint64_t bit = uint64_t{1} << slot;
  // Digits alone within int32: an integer (read as one only without a sign).
  const bool digitsonly = d.decimals < 0 && isdigitchar(t.front());
  const bool integer = d.decimals < 0 && d.digits <= uint64_t{std::numeric_limits<int32_t>::max()} + (d.negative ? 1 : 0);
  const bool ints = (mode & kNastranInts) != 0;
  card.ints[slot] = ints && digitsonly && integer ? static_cast<int32_t>(d.digits) : 0;
  card.badints = ints && !integer ? card.badints | bit : card.badints & ~bit;
  card.reals[slot] = (mode & kNastranReals) ? plaindecimalvalue(d) : 0.0;
}

// Any field. The line's bytes end at stop (at or behind the field's end): the common
// number is read there eight digits at a time.
void storefield(NastranCard& card, int32_t slot, std::string_view text, int32_t mode, const char* stop) {
  const std::string_view t = trimmed(text);
  if (PlainDecimal d; !t.empty() && plaindecimalat(t.data(), stop, d) == t.data() + t.size()) {
    storeplain(card, slot, t, d, mode);
    return;
  }
  if (!clearslot(card, slot, t) || t.empty()) return;
  int32_t whole = 0;
  bool integer = false;
  double v = 0.0;
  const NumberScan read = scannumber(t, v, RealForm::fortran, whole, integer);
  storevalues(card, slot, t, mode, read, v, whole, integer);
}

// Tabs to 8-column stops (fixed field only), bounded by the line limit.
std::string expandtabs(std::string_view s) {
  std::string out;
  reservefor(out, heldcount(s).plus<16>());
  for (char c : s) {
    if (out.size() >= NastranLines::kMaxLine) break;
    if (c == '\t') {
      do out.push_back(' ');
      while (out.size() % 8 != 0);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The data fields of one line into card slots from base on; returns the slots the line
// spans (8, or 4 in large field).
int32_t splitline(std::string_view line, NastranCard& card, int32_t base, int32_t mode) {
  // One pass over the text up to the comment: a comma before it makes the line free field.
  const char* const begin = line.data();
  const char* const stop = begin + line.size();
  auto delimiter = [stop](const char* p) {
    while (p < stop && *p != ',' && *p != '$') ++p;
    return p;
  };
  const char* at = delimiter(begin);
  if (at < stop && *at == ',') {
    // Free field: the first item is the name or the continuation mark; a field runs to the
    // next comma, the comment or the line's end.
    const bool large = at > begin && std::memchr(begin, '*', static_cast<size_t>(at - begin)) != nullptr;
    const int32_t span = large ? 4 : 8;
    int32_t k = 0;
    while (k < span) {
      const char* from = at + 1;
      // The common field in one pass: blanks, a plain decimal, blanks, then the comma, the
      // comment or the line's end; any other field is found and read whole.
      const char* first = from;
      while (first < stop && isblankchar(*first)) ++first;
      PlainDecimal d;
      const char* last = first < stop ? plaindecimalat(first, stop, d) : nullptr;
      const char* end = last;
      while (end != nullptr && end < stop && isblankchar(*end)) ++end;
      if (end != nullptr && (end == stop || *end == ',' || *end == '$')) {
        storeplain(card, base + k, std::string_view(first, static_cast<size_t>(last - first)), d, mode);
        at = end;
      } else {
        at = delimiter(from);
        storefield(card, base + k, std::string_view(from, static_cast<size_t>(at - from)), mode, stop);
      }
      ++k;
      if (at == stop || *at == '$') break;
    }
    clearslots(card, base + k, base + span);
    return span;
  }
  line = std::string_view(begin, static_cast<size_t>(at - begin));
  std::string expanded;
  if (line.find('\t') != std::string_view::npos) {
    expanded = expandtabs(line);
    line = expanded;
  }
  const bool large = line.substr(0, std::min<size_t>(8, line.size())).find('*') != std::string_view::npos;
  const int32_t span = large ? 4 : 8;
  const size_t width = large ? 16 : 8;
  int32_t k = 0;
  for (; k < span; ++k) {
    const size_t from = 8 + static_cast<size_t>(k) * width;
    if (from >= line.size()) break;
    storefield(card, base + k, line.substr(from, width), mode, line.data() + line.size());
  }
  clearslots(card, base + k, base + span);
  return span;
}

bool blankline(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return isblankchar(c) || c == '\r'; });
}

bool continuationline(std::string_view line) {
  if (line.empty()) return false;
  const char c = line[0];
  if (c == '+' || c == '*' || c == ',') return true;
  return isblankchar(c) && !blankline(line);
}

}  // namespace

int32_t nastranfields(std::string_view line, NastranCard& card, NastranLines& in, int32_t mode) {
  // Each line writes every slot of its own span; the fields no line reaches are cleared
  // once the card is read (a card of a few fields clears only what it leaves).
  card.idtext.clear();
  int32_t base = splitline(line, card, 0, mode);
  std::string_view next;
  while (in.next(next)) {
    if (next.empty() || next[0] == '$' || blankline(next)) continue;
    if (!continuationline(next)) {
      in.holdback(next);
      break;
    }
    if (base < NastranCard::kMaxFields) base += splitline(next, card, base, mode);
  }
  card.count = std::min(base, NastranCard::kMaxFields);
  clearslots(card, card.count, NastranCard::kClearedFields);
  return card.count;
}

// --- The reader ----------------------------------------------------------------------------

namespace {

struct ElementCard {
  std::string_view name;
  int32_t nodes;       // node slots read
  int32_t mechtype;    // mechanical type ID
  int32_t fields[2];   // special node fields (1-based data fields), 0: nodes from field 3 on
};

constexpr ElementCard kElementCards[] = {
    {"CTRIA3", 3, 11, {0, 0}},   {"CTRIA6", 6, 11, {0, 0}},   {"CTRIAX", 3, 14, {0, 0}},
    {"CTRIAX6", 6, 14, {0, 0}},  {"CTRIAR", 3, 22, {0, 0}},   {"CQUAD4", 4, 11, {0, 0}},
    {"CQUAD8", 8, 11, {0, 0}},   {"CQUADR", 4, 22, {0, 0}},   {"CQUADX", 9, 14, {0, 0}},
    {"CQUAD", 9, 13, {0, 0}},    {"CPENTA", 15, 60, {0, 0}},  {"CTETRA", 10, 60, {0, 0}},
    {"CHEXA", 20, 60, {0, 0}},   {"CSHEAR", 4, 41, {0, 0}},   {"CONROD", 2, 101, {2, 3}},
    {"CROD", 2, 102, {0, 0}},    {"CELAS1", 2, 103, {3, 5}},  {"CELAS2", 2, 104, {3, 5}},
    {"CDAMP1", 2, 105, {3, 5}},  {"CDAMP2", 2, 106, {3, 5}},  {"CTUBE", 2, 108, {0, 0}},
    {"CBAR", 2, 110, {0, 0}},    {"CBEAM", 2, 120, {0, 0}},   {"CGAP", 2, 130, {0, 0}},
    {"CVISC", 2, 140, {0, 0}},   {"RBAR", 2, 150, {2, 3}},    {"CONM1", 1, 201, {2, 0}},
    {"CONM2", 1, 202, {2, 0}},
};

// A card name of up to 8 characters as one number (its bytes, the rest zero), so that the
// name of every line is compared at once; a name holds no NUL (cardname stops there), so
// two names have the same key only when they are the same. A longer name has a key of its
// own that no card of up to 8 characters has.
constexpr uint64_t namekey(std::string_view name) {
  if (name.size() > 8) return ~uint64_t{0};
  uint64_t key = 0;
  for (size_t i = 0; i < name.size(); ++i) key |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  return key;
}

constexpr auto kElementKeys = [] {
  std::array<uint64_t, std::size(kElementCards)> keys{};
  for (size_t i = 0; i < keys.size(); ++i) keys[i] = namekey(kElementCards[i].name);
  return keys;
}();

const ElementCard* findelementcard(uint64_t key) {
  for (size_t i = 0; i < kElementKeys.size(); ++i)
    if (kElementKeys[i] == key) return &kElementCards[i];
  return nullptr;
}

// Corner slots of a card: its mid-side slots follow them and may be left blank.
int32_t cornerslots(const ElementCard& card) {
  const std::string_view name = card.name;
  if (card.mechtype >= 100) return card.nodes;
  if (card.mechtype == 60) return name == "CTETRA" ? 4 : name == "CPENTA" ? 6 : 8;
  return name.substr(0, 5) == "CTRIA" ? 3 : 4;
}

// Whether corners alone are a plain element of the card (the solids, which have 4, 6 or 8
// nodes or all their mid-side nodes too, and the quadrilaterals whose further nodes are each
// optional), not one whose mid-side nodes were left blank.
bool midsideoptional(const ElementCard& card) {
  return card.mechtype == 60 || card.name == "CQUAD" || card.name == "CQUADX";
}

// Element type code from the card and the position of its last node slot in use. A card
// whose mid-side slots are blank behind the last one given keeps its corners as the
// element without mid-side nodes of its family (a triangle stays a triangle, a solid the
// same solid); all of them given makes the element with mid-side nodes. 0 when the count
// does not make an element of the card's family (the card is then refused rather than
// turned into another element).
int32_t elementtypecode(const ElementCard& card, int32_t used) {
  const std::string_view name = card.name;
  const int32_t m = card.mechtype;
  if (m == 201 || m == 202) return used == 1 ? 1 : 0;
  if (m >= 100) return used == 2 ? 20 : 0;
  if (used < cornerslots(card)) return 0;
  if (m == 60) {
    if (name == "CTETRA") return used == 10 ? 72 : 70;
    if (name == "CPENTA") return used == 15 ? 62 : 60;
    return used == 20 ? 82 : 80;  // CHEXA
  }
  if (name.substr(0, 5) == "CTRIA") return used == 6 ? 32 : 30;
  // Quadrilaterals: 8 nodes with mid-side nodes, 9 with the centre node too.
  if (used == 9 && card.nodes == 9) return 46;
  return used == 8 ? 42 : 40;
}

struct ReadCounts {
  int32_t refused = 0;  // cards refused: bad ID, value, or points that do not fit the card
  std::string firstrefusedname;
  std::string firstrefusedid;  // the ID as the deck writes it
  int32_t notread = 0;  // cards of kinds this reader does not read
  std::vector<std::string> notreadnames;  // the first six kinds
  bool morenames = false;
  int32_t localsystems = 0;  // GRID/CORD cards given in another coordinate system
  int32_t gridconstraints = 0;  // GRID cards with constraints (PS), which are not read
  int32_t includes = 0;
  int32_t tablefull = 0;
  int32_t blank = 0;  // elements read although some of their mid-side slots are blank
  std::string firstblankname, firstblankid;
  void blankmidside(std::string_view name, const std::string& id) {
    if (blank++ == 0) {
      firstblankname = name;
      firstblankid = id;
    }
  }
  void refuse(std::string_view name, const std::string& id) {
    if (refused++ == 0) {
      firstrefusedname = name;
      firstrefusedid = id;
    }
  }
  void notreadcard(std::string_view name) {
    ++notread;
    if (std::find(notreadnames.begin(), notreadnames.end(), name) != notreadnames.end()) return;
    if (notreadnames.size() < 6) notreadnames.emplace_back(name);
    else morenames = true;
  }
};

// The card name: the first word up to a blank, tab or comma (at most 8 characters in fixed
// field), upper case, without the large-field "*".
// The name is made in buf (a name is cut behind 17 characters) and viewed there.
std::string_view cardname(std::string_view line, char (&buf)[24]) {
  size_t size = 0;
  int free = -1;  // whether the line holds a comma: only asked of a name of 8 characters
  for (size_t i = 0; i < line.size(); ++i) {
    if (i == 8 && free < 0) free = line.find(',') != std::string_view::npos;
    if (i >= 8 && free == 0) break;
    const char c = line[i];
    if (isblankchar(c) || c == ',' || c == '$') break;
    buf[size++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (size > 16) break;
  }
  if (size > 0 && buf[size - 1] == '*') --size;
  return std::string_view(buf, size);
}

bool finitefloat(double v) {
  return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

// CORD2R/C/S: origin A, point B on the z axis, point C in the xz plane.
bool coordsystemfromcard(const NastranCard& card, int32_t kind, CoordSystem& cs) {
  float a[3], b[3], c[3];
  for (int k = 0; k < 3; ++k) {
    const double va = card.reals[2 + k], vb = card.reals[5 + k], vc = card.reals[8 + k];
    if (!finitefloat(va) || !finitefloat(vb) || !finitefloat(vc)) return false;
    a[k] = static_cast<float>(va);
    b[k] = static_cast<float>(vb);
    c[k] = static_cast<float>(vc);
  }
  float ab[3], ac[3], x[3], y[3], z[3];
  for (int k = 0; k < 3; ++k) {
    ab[k] = b[k] - a[k];
    ac[k] = c[k] - a[k];
  }
  if (vectorcross(ab, ac, y, 1) != 1.0f) return false;
  if (vectorcross(y, ab, x, 1) != 1.0f) return false;
  if (vectorcross(x, y, z, 1) != 1.0f) return false;
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(x[k]) || !std::isfinite(y[k]) || !std::isfinite(z[k])) return false;
  cs = CoordSystem();
  cs.number = card.ints[0];
  cs.kind = kind;
  for (int k = 0; k < 3; ++k) {
    cs.p1[k] = a[k];
    cs.p2[k] = a[k] + x[k];
    cs.p3[k] = a[k] + y[k];
    cs.e1[k] = x[k];
    cs.e2[k] = y[k];
    cs.e3[k] = z[k];
  }
  return true;
}

std::string shortname(const std::string& s) { return s.size() > 200 ? s.substr(0, 200) : s; }

// An element card: its grid points in the order of the element type, refused (points that
// make no element of the card's family, an ID out of range) with its count, else its row
// appended to the mesh (widen makes the rows wide enough first). A blank corner stays blank:
// the settling leaves such an element out, as it leaves out one whose corners lie on one or
// two grid points.
template <class Widen>
void readelementcard(const ElementCard& ec, std::string_view name, std::string_view line, NastranLines& in,
                     NastranCard& card, ReadMesh& mesh, ReadCounts& counts, Widen&& widen) {
  nastranfields(line, card, in, kNastranInts);
  int32_t nodes[20] = {};
  if (ec.fields[0] > 0) {
    for (int k = 0; k < 2; ++k)
      if (ec.fields[k] > 0) nodes[k] = card.ints[ec.fields[k] - 1];
  } else {
    for (int32_t k = 0; k < ec.nodes; ++k) nodes[k] = card.ints[2 + k];
  }
  if (name == "CTRIAX6") {  // corners and edge nodes alternate on this card
    const int32_t g[6] = {nodes[0], nodes[1], nodes[2], nodes[3], nodes[4], nodes[5]};
    const int32_t order[6] = {0, 2, 4, 1, 3, 5};
    for (int k = 0; k < 6; ++k) nodes[k] = g[order[k]];
  }
  int32_t used = 0;
  for (int32_t k = 0; k < ec.nodes; ++k)
    if (nodes[k] != 0) used = k + 1;
  // Blank corners (the last ones too) stay in the row as blank entries; blank mid-side
  // slots make the element without mid-side nodes where they end the card.
  used = std::max(used, cornerslots(ec));
  const int32_t type = elementtypecode(ec, used);
  // A field read that holds no integer refuses the card: its ID or a grid point.
  bool badfield = card.badint(0);
  if (ec.fields[0] > 0) {
    for (int k = 0; k < 2; ++k) badfield = badfield || (ec.fields[k] > 0 && card.badint(ec.fields[k] - 1));
  } else {
    for (int32_t k = 0; k < ec.nodes; ++k) badfield = badfield || card.badint(2 + k);
  }
  const int32_t id = card.ints[0];
  if (id <= 0 || id > kMaxElementId || type == 0 || badfield) {
    counts.refuse(name, card.idtext);
    return;
  }
  const int32_t slots = std::min(elemtypenodes(type), used);
  const int32_t midend = ec.nodes == 9 ? 8 : ec.nodes;  // the ninth is the centre
  const bool cornersonly = used <= cornerslots(ec) && midsideoptional(ec);
  if (!cornersonly && std::find(nodes + cornerslots(ec), nodes + midend, 0) != nodes + midend)
    counts.blankmidside(name, card.idtext);
  // The mid-side nodes that the element without them leaves out stay grid points.
  for (int32_t k = slots; k < used; ++k)
    if (nodes[k] != 0) mesh.keepids.push_back(nodes[k]);
  if (4 + slots > mesh.stride) widen();
  const size_t at = mesh.rows.size();
  appendfor(mesh.rows, ReservableCount::upto<kWideRow>(static_cast<size_t>(mesh.stride)), 1, 0);
  int32_t* row = mesh.rows.data() + at;
  row[0] = id;
  row[1] = type;
  row[2] = ec.mechtype;
  row[3] = 0;
  std::copy(nodes, nodes + slots, row + 4);
}

// The name of the first card of the table that makes elements of the type code with the
// mechanical type (the card an element row was read from, as far as the row tells).
std::string_view cardofrow(int32_t type, int32_t mechtype) {
  for (const ElementCard& card : kElementCards) {
    if (card.mechtype != mechtype) continue;
    for (int32_t used = 1; used <= card.nodes; ++used)
      if (elementtypecode(card, used) == type) return card.name;
  }
  return "element";
}

std::string namecardofrow(int32_t type, int32_t mechtype) { return std::string(cardofrow(type, mechtype)); }

// What the reading left out or could not use, said once the deck is read.
void sayleftout(const ReadCounts& counts, const ReadMeshReport& report, int32_t cutlines, const std::string& file) {
  if (cutlines > 0) msgidf(64937, cutlines, static_cast<int>(NastranLines::kMaxLine));
  char text[600];
  if (counts.refused > 0) {
    std::snprintf(text, sizeof text, loadtext(64931).c_str(), counts.refused, counts.firstrefusedname.c_str(),
                  counts.firstrefusedid.c_str());
    hintleftout(text);
  }
  saysettled(report.settled, file, namecardofrow);
  sayduplicatenodes(report);
  if (counts.blank > 0)
    msgidf(65645, counts.blank, counts.firstblankname.c_str(), counts.firstblankid.c_str());
  if (counts.localsystems > 0) msgidf(64934, counts.localsystems);
  if (counts.gridconstraints > 0) msgidf(65831, counts.gridconstraints);
  if (counts.notread > 0) {
    std::string names;
    for (const std::string& n : counts.notreadnames) names += (names.empty() ? "" : ", ") + n;
    if (counts.morenames) names += ", ...";
    msgidf(64932, counts.notread, names.c_str());
  }
}

// The deck's coordinate systems into the table: a system of a number the table holds is
// redefined in its slot, any other takes the next free slot; once none is free the rest
// are counted. The table is looked at once.
void storesystems(const std::vector<CoordSystem>& systems, ReadCounts& counts) {
  std::unordered_map<int32_t, int32_t> slotofnumber;
  for (int32_t k = 0; k < kCoorSysSlots; ++k)
    if (coorsystab.sys[k].number > 0) slotofnumber.emplace(coorsystab.sys[k].number, k);
  int32_t freeslot = 0;
  for (const CoordSystem& cs : systems) {
    const auto held = slotofnumber.find(cs.number);
    int32_t slot = held != slotofnumber.end() ? held->second : -1;
    while (slot < 0 && freeslot < kCoorUserSlots) {
      if (coorsystab.sys[freeslot].number == 0) slot = freeslot;
      ++freeslot;
    }
    if (slot < 0) {
      ++counts.tablefull;
      continue;
    }
    coorsystab.sys[slot] = cs;
    slotofnumber[cs.number] = slot;
  }
}

}  // namespace

FileResult readnastran(const std::string& filename) {
  if (filename.size() < 2) return FileResult::cannotopen;
  // Only a regular file is read (a pipe or device would never end).
  InputFile input;
  if (const FileResult opened = input.open(filename); opened != FileResult::ok) {
    if (opened == FileResult::notregular) reportfilefailure(filename, opened, 0);
    else msgidf(63239, filename.c_str());
    return opened;
  }
  std::FILE* f = input.stream();
  NastranLines in(f);
  // Rows start 12 words wide (elements of up to 8 nodes, the common decks) and widen to 24
  // at the first element with more nodes.
  ReadMesh mesh;
  mesh.stride = 12;
  // Room for as many grid points and elements as a deck of this size can plausibly hold
  // (a GRID card takes more than 24 bytes, an element card more than 32): the arrays then
  // never move while they fill, and room they do not use is never touched. A denser deck
  // grows them as usual.
  const int64_t plausible = std::clamp<int64_t>(input.size(), 0, int64_t{1} << 28);
  const ReservableCount elementcards = fillablereserve(AnnouncedCount(plausible), 32, plausible);
  const ReservableCount gridcards = fillablereserve(AnnouncedCount(plausible), 24, plausible);
  auto reserverows = [&mesh, elementcards](std::vector<int32_t>& rows) {
    try {
      reservelargefor(rows, elementcards, static_cast<size_t>(mesh.stride));
    } catch (const std::bad_alloc&) {
      // no room in advance: the rows grow as they fill
    }
  };
  try {
    reservelargefor(mesh.nodeids, gridcards);
    reservelargefor(mesh.coords, gridcards, 3);
  } catch (const std::bad_alloc&) {
    mesh.nodeids = std::vector<int32_t>();  // no room in advance: the arrays grow as they fill
    mesh.coords = std::vector<float>();
  }
  reserverows(mesh.rows);
  auto widen = [&mesh, &reserverows] {
    const size_t from = static_cast<size_t>(mesh.stride), rows = mesh.rows.size() / from;
    mesh.stride = static_cast<int32_t>(kWideRow);
    std::vector<int32_t> wide;
    reserverows(wide);
    resizefor(wide, heldcount(mesh.rows, from), kWideRow);
    for (size_t i = 0; i < rows; ++i)
      std::copy_n(mesh.rows.data() + i * from, from, wide.data() + i * 24);
    mesh.rows = std::move(wide);
  };
  ReadCounts counts;
  std::vector<CoordSystem> systems;
  std::unordered_set<int32_t> systemnumbers;  // of systems, so that a repeated one is seen at once
  NastranCard card;
  std::string_view line;
  constexpr uint64_t kGridKey = namekey("GRID");
  while (in.next(line)) {
    if (line.empty() || !isletter(line[0])) continue;  // continuation, comment, blank
    char namebuf[24];
    const std::string_view name = cardname(line, namebuf);
    const uint64_t key = namekey(name);
    if (key == kGridKey) {
      nastranfields(line, card, in, kNastranInts | kNastranReals);
      const int32_t id = card.ints[0];
      const double x = card.reals[2], y = card.reals[3], z = card.reals[4];
      // ID, coordinate system and constraints are integers, the coordinates reals.
      const bool badfield = card.badint(0) || card.badint(1) || card.badint(6);
      if (id <= 0 || badfield || !finitefloat(x) || !finitefloat(y) || !finitefloat(z)) {
        counts.refuse(name, card.idtext);
        continue;
      }
      if (card.ints[1] != 0) ++counts.localsystems;
      if (card.ints[6] != 0) ++counts.gridconstraints;  // PS: the reading takes no constraints
      mesh.nodeids.push_back(id);
      mesh.coords.insert(mesh.coords.end(), {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    } else if (const ElementCard* ec = findelementcard(key)) {
      readelementcard(*ec, name, line, in, card, mesh, counts, widen);
    } else if (name == "CORD2R" || name == "CORD2C" || name == "CORD2S") {
      nastranfields(line, card, in, kNastranInts | kNastranReals);
      const int32_t kind = name[5] == 'R' ? 1 : name[5] == 'C' ? 2 : 3;
      CoordSystem cs;
      const bool known = systemnumbers.count(card.ints[0]) != 0;
      if (card.ints[0] <= 0 || card.badint(0) || card.badint(1) || known || card.count < 9 ||
          !coordsystemfromcard(card, kind, cs)) {
        counts.refuse(name, card.idtext);
        continue;
      }
      if (card.ints[1] != 0) ++counts.localsystems;
      systemnumbers.insert(cs.number);
      systems.push_back(cs);
    } else if (name == "INCLUDE") {
      std::string target(line.begin() + std::min<size_t>(7, line.size()), line.end());
      target.erase(std::remove(target.begin(), target.end(), '\''), target.end());
      const std::string_view t = trimmed(target);
      if (counts.includes++ < 5) msgidf(64933, shortname(std::string(t)).c_str());
    } else if (name == "BEGIN") {
      // The case control above the bulk data is no card of the deck.
      counts.notread = 0;
      counts.notreadnames.clear();
      counts.morenames = false;
    } else if (name == "ENDDATA") {
      break;
    } else {
      counts.notreadcard(name);
    }
  }
  input.close();

  const int32_t grids = mesh.nodecount();
  ReadMeshReport report;
  SettledMesh settled = resolvereadmesh(std::move(mesh), report, {.type = currenttype()});
  const std::string shown = shortname(filename);
  sayleftout(counts, report, in.cutlines(), shown);
  // Grid points without an element make no model: the one in memory stays.
  if (settled.elemcount() == 0) {
    if (grids == 0) msgidf(64938, shown.c_str());
    else refuseemptyread(shown);
    return FileResult::empty;
  }

  storereadmesh(std::move(settled));
  storesystems(systems, counts);
  if (counts.tablefull > 0) msgidf(64964, counts.tablefull);
  return FileResult::ok;
}
