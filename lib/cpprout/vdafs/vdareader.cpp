#include "cpprout/vdafs/vdareader.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/model/settle.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdaeval.h"

namespace {

constexpr size_t kLinePart = 264;   // characters of a scanned line part
constexpr size_t kWordMax = 19;     // the "=", keyword and "/" words
constexpr size_t kIntMax = 15;      // characters of an integer (sign included)
constexpr size_t kFloatMax = 28;    // characters of a floating-point number
constexpr size_t kWordShown = 60;   // characters of a word named in a message

bool isblank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string key(int32_t kind, std::string_view name) {
  std::string k;
  k += static_cast<char>('0' + kind);
  k.append(name);
  return k;
}

// Finds the next statement line of the input from pos; see nextvdastatement.
template <typename Exists>
int32_t scan(VdaTextInput& in, bool restart, const Exists& exists, size_t& linestart) {
  const std::string& d = in.data;
  if (restart) in.resume = 0;
  size_t pos = in.resume;
  while (true) {
    while (pos < d.size() && isblank(d[pos])) ++pos;
    if (pos >= d.size()) return -1;
    // The end of a long line is searched once, not again for each of its parts.
    if (pos < in.linefrom || pos > in.lineend) {
      const size_t nl = d.find('\n', pos);
      in.linefrom = pos;
      in.lineend = nl == std::string::npos ? d.size() : nl;
    }
    const size_t lineend = in.lineend;
    const bool newline = lineend < d.size();
    const size_t partend = std::min(lineend, pos + kLinePart);
    const size_t next = partend == lineend && newline ? lineend + 1 : partend;
    const std::string_view line(d.data() + pos, partend - pos);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      pos = next;
      continue;
    }
    in.resume = next;
    size_t a = eq + 1;
    while (a < line.size() && isblank(line[a])) ++a;
    size_t b = a;
    while (b < line.size() && !isblank(line[b])) ++b;
    const std::string_view word = line.substr(a, b - a);
    int32_t kind = 0;
    for (int32_t k = 1; k <= 9 && kind == 0; ++k)
      if (word.find(vdakeyword(k)) != std::string_view::npos) kind = k;
    if (kind != 0) {
      size_t e = 0;
      while (e < line.size() && !isblank(line[e])) ++e;
      if (!exists(kind, line.substr(0, e))) {
        linestart = pos;
        return kind;
      }
    }
    pos = next;
  }
}

enum ParseResult { kParsed, kMismatch, kDamaged };

// Words and numbers of one statement, read from a position of the input.
class Parser {
 public:
  Parser(VdaTextInput& in, size_t pos) : in_(in), d_(in.data), pos_(pos) {}

  std::string_view word() {
    skipblanks();
    const size_t a = pos_;
    pos_ = runend(pos_, false);
    return std::string_view(d_.data() + a, pos_ - a);
  }
  // A word that begins with a comma is a separator and is consumed; anything else stays.
  void skipcomma() {
    const size_t p = runend(pos_, true);
    if (p < d_.size() && d_[p] == ',') pos_ = runend(p, false);
  }
  bool real(double& v) {
    skipblanks();
    const std::string_view rest = std::string_view(d_).substr(pos_);
    const size_t n = realprefix(rest);
    if (n == 0 || n > kFloatMax || !separated(pos_ + n)) return nonumber();
    double x = 0;
    if (scandouble(rest.substr(0, n), x) != NumberScan::ok) return nonumber();
    // The geometry is computed in floats: a number beyond them cannot be used.
    if (!(std::fabs(x) <= std::numeric_limits<float>::max())) return nonumber();
    v = x;
    pos_ += n;
    skipcomma();
    return true;
  }
  bool single(float& v) {
    double x;
    if (!real(x)) return false;
    v = static_cast<float>(x);
    return true;
  }
  // n reals, refused before any room is taken when the rest of the text cannot hold them.
  bool reals(std::vector<double>& out, AnnouncedCount n) {
    const std::optional<ReservableCount> values = items(n, 1);
    if (!values) return false;
    resizefor(out, *values);
    for (double& x : out)
      if (!real(x)) return false;
    return true;
  }
  bool name(std::string& out) {
    std::string_view w = word();
    if (!w.empty() && w.back() == ',') w.remove_suffix(1);
    else skipcomma();
    if (w.empty() || w.size() > kVdaNameMax) return false;
    out.assign(w);
    return true;
  }
  // A count of at least 1 whose items of valuesper values each (a word and a blank at least
  // each value) fit the rest: room for the items, or none. field (a count of the geometry)
  // gets the count once it is judged, and only then.
  std::optional<ReservableCount> count(int32_t& field, int64_t valuesper = 1) {
    const AnnouncedCount n = nextcount();
    if (!n.atleast(1)) return std::nullopt;
    const std::optional<ReservableCount> room = items(n, valuesper);
    if (room) field = static_cast<int32_t>(room->value());
    return room;
  }
  // Two counts a and b of at least 1 each, and room for a x b items of per values each; a
  // and b are set once the product is judged.
  std::optional<ReservableCount> countproduct(int32_t& a, int32_t& b, int64_t per) {
    const AnnouncedCount first = nextcount(), second = nextcount();
    if (!first.atleast(1) || !second.atleast(1)) return std::nullopt;
    const std::optional<ReservableCount> ra = reservablecount(first, 1, rest()), rb = reservablecount(second, 1, rest());
    const std::optional<AnnouncedCount> product = first.times(second);
    if (!ra || !rb || !product) return std::nullopt;
    const std::optional<ReservableCount> room = items(*product, per);
    if (room) {
      a = static_cast<int32_t>(ra->value());
      b = static_cast<int32_t>(rb->value());
    }
    return room;
  }
  // Room for n items of per values each, when the rest holds them (a value is a number and
  // a blank; the last one needs no blank).
  std::optional<ReservableCount> items(AnnouncedCount n, int64_t per) const {
    return reservablecount(n, per * kTextNumberBytes, rest() + 1);
  }
  int64_t rest() const { return static_cast<int64_t>(d_.size() - pos_); }

 private:
  // A number that announces how many things follow (no number: a count of -1, which no
  // room takes).
  AnnouncedCount nextcount() {
    int32_t v = 0;
    return integer(v) ? AnnouncedCount(v) : AnnouncedCount(-1);
  }
  // A number stands alone: a blank, a comma or the end of the text follows it ("1.5abc",
  // "1.0E" and "2x" are none).
  bool integer(int32_t& v) {
    skipblanks();
    const std::string_view rest = std::string_view(d_).substr(pos_);
    const size_t n = intprefix(rest);
    if (n == 0 || n > kIntMax || !separated(pos_ + n)) return nonumber();
    if (scanint(rest.substr(0, n), v) != NumberScan::ok) return nonumber();
    pos_ += n;
    skipcomma();
    return true;
  }
  // Notes the word where a number was looked for (up to a blank or a comma); false.
  bool nonumber() {
    size_t e = pos_;
    while (e < d_.size() && e - pos_ < kWordShown && !separated(e)) ++e;
    in_.nonumber.assign(d_, pos_, e - pos_);
    return false;
  }
  void skipblanks() { pos_ = runend(pos_, true); }
  bool separated(size_t p) const { return p >= d_.size() || isblank(d_[p]) || d_[p] == ','; }
  // The end of the run of blanks (or of other characters) that p stands in. A long run is
  // remembered: the scanner starts statements inside one long line again and again, and
  // each would otherwise walk the rest of the run anew.
  size_t runend(size_t p, bool blanks) {
    size_t& from = blanks ? in_.blankfrom : in_.wordfrom;
    size_t& end = blanks ? in_.blankend : in_.wordend;
    if (p >= from && p <= end) return end;
    const size_t a = p;
    while (p < d_.size() && isblank(d_[p]) == blanks) ++p;
    if (p - a > kLinePart) {
      from = a;
      end = p;
    }
    return p;
  }
  VdaTextInput& in_;
  const std::string& d_;
  size_t pos_;
};

bool parsesegments(Parser& ps, ReservableCount n, int32_t dims, std::vector<double>& breaks,
                   std::vector<VdaSegment>& segs) {
  if (!ps.reals(breaks, AnnouncedCount(static_cast<int64_t>(n.value()) + 1))) return false;
  resizefor(segs, n);
  for (VdaSegment& s : segs) {
    if (!ps.count(s.p, dims) || !ps.reals(s.coef, AnnouncedCount(int64_t{dims} * s.p))) return false;
  }
  return true;
}

bool parsevalues(Parser& ps, int32_t kind, VdaEntity& e) {
  switch (kind) {
    case kVdaPoint: {
      VdaPoint& g = e.geom.emplace<VdaPoint>();
      for (double& x : g.xyz)
        if (!ps.real(x)) return false;
      return true;
    }
    case kVdaPset: {
      VdaPset& g = e.geom.emplace<VdaPset>();
      return ps.count(g.n, 3) && ps.reals(g.points, AnnouncedCount(3 * int64_t{g.n}));
    }
    case kVdaCircle: {
      VdaCircle& g = e.geom.emplace<VdaCircle>();
      for (double& x : g.v)
        if (!ps.real(x)) return false;
      return true;
    }
    case kVdaCurve: {
      VdaCurve& g = e.geom.emplace<VdaCurve>();
      const std::optional<ReservableCount> n = ps.count(g.n, 5);
      return n && parsesegments(ps, *n, 3, g.breaks, g.segments);
    }
    case kVdaSurf: {
      VdaSurf& g = e.geom.emplace<VdaSurf>();
      const std::optional<ReservableCount> patches = ps.countproduct(g.m, g.k, 5);
      if (!patches) return false;
      if (!ps.reals(g.ubreaks, AnnouncedCount(int64_t{g.m} + 1)) || !ps.reals(g.vbreaks, AnnouncedCount(int64_t{g.k} + 1)))
        return false;
      resizefor(g.patches, *patches);
      for (VdaPatch& p : g.patches) {
        if (!ps.countproduct(p.p, p.q, 3)) return false;
        if (!ps.reals(p.coef, AnnouncedCount(3 * int64_t{p.p} * p.q))) return false;
      }
      return true;
    }
    case kVdaCons: {
      VdaCons& g = e.geom.emplace<VdaCons>();
      if (!ps.name(g.surfname) || !ps.name(g.curvename) || !ps.single(g.t1) || !ps.single(g.t2)) return false;
      const std::optional<ReservableCount> n = ps.count(g.n, 4);
      return n && parsesegments(ps, *n, 2, g.breaks, g.segments);
    }
    case kVdaFace: {
      VdaFace& g = e.geom.emplace<VdaFace>();
      if (!ps.name(g.surfname)) return false;
      const std::optional<ReservableCount> loops = ps.count(g.loopcount, 4);
      if (!loops) return false;
      resizefor(g.loops, *loops);
      for (VdaFaceLoop& l : g.loops) {
        const std::optional<ReservableCount> curves = ps.count(l.count, 3);
        if (!curves) return false;
        resizefor(l.curves, *curves);
        for (VdaCurveRef& c : l.curves)
          if (!ps.name(c.cons) || !ps.single(c.t1) || !ps.single(c.t2)) return false;
      }
      return true;
    }
    default: return false;
  }
}

// One statement at linestart into e: parsed, keyword mismatch, or damaged.
ParseResult parsestatement(VdaTextInput& in, size_t linestart, int32_t kind, VdaEntity& e) {
  Parser ps(in, linestart);
  const std::string_view name = ps.word();
  const std::string_view eq = ps.word();
  const std::string_view kw = ps.word();
  if (kw != vdakeyword(kind)) return kMismatch;
  if (name.empty() || name.size() > kVdaNameMax || eq.size() > kWordMax) return kDamaged;
  e.name.assign(name);
  e.kind = kind;
  const std::string_view slash = ps.word();
  if (slash.empty() || slash.size() > kWordMax) return kDamaged;
  return parsevalues(ps, kind, e) ? kParsed : kDamaged;
}

int32_t linenumber(const std::string& d, size_t pos) {
  int32_t n = 1;
  for (size_t i = 0; i < pos && i < d.size(); ++i)
    if (d[i] == '\n') ++n;
  return n;
}

// One pass over the open input for one kind (0: every kind). The file is parsed whole before
// the store changes.
FileCount readpass(int32_t kindfilter) {
  VdaTextInput& in = *vdastore.textinput;
  std::unordered_set<std::string> stored, fromfile;
  for (int32_t i = 1; i <= vdastore.count; ++i) stored.insert(key(vdastore.table[i].kind, vdastore.table[i].name));
  // A statement that repeats the name of one read before from this file is passed over,
  // and counted (the first stands); one that names an entity in memory already is read.
  int32_t repeated = 0;
  std::string firstrepeated;
  auto exists = [&](int32_t kind, std::string_view name) {
    const std::string k = key(kind, name);
    if (fromfile.count(k) > 0) {
      if ((kindfilter == 0 || kind == kindfilter) && repeated++ == 0) firstrepeated.assign(name.substr(0, 100));
      return true;
    }
    return stored.count(k) > 0;
  };
  std::vector<VdaEntity> staged;
  size_t linestart = 0;
  for (int32_t kind = scan(in, true, exists, linestart); kind != -1; kind = scan(in, false, exists, linestart)) {
    if (kind == kVdaMdi || kind == kVdaTop || (kindfilter != 0 && kind != kindfilter)) continue;
    VdaEntity e;
    in.nonumber.clear();
    const ParseResult r = parsestatement(in, linestart, kind, e);
    if (r == kMismatch) continue;
    if (r == kDamaged) {
      const std::string shown = e.name.empty() ? std::string(vdakeyword(kind)) : e.name;
      const int32_t line = linenumber(in.data, linestart);
      // A word that is no number is named; the statements before the damaged one are
      // whole: they are kept, the reading stops here, and the run is told that the rest of
      // the file is missing.
      const bool word = !in.nonumber.empty();
      char text[900];
      const std::string path = in.path.substr(0, 300);
      const int32_t before = static_cast<int32_t>(staged.size());
      if (staged.empty() && word)
        std::snprintf(text, sizeof text, loadtext(65907).c_str(), path.c_str(), shown.c_str(), line, in.nonumber.c_str());
      else if (staged.empty())
        std::snprintf(text, sizeof text, loadtext(64940).c_str(), path.c_str(), shown.c_str(), line);
      else if (word)
        std::snprintf(text, sizeof text, loadtext(65908).c_str(), path.c_str(), shown.c_str(), line,
                      in.nonumber.c_str(), before);
      else
        std::snprintf(text, sizeof text, loadtext(65640).c_str(), path.c_str(), shown.c_str(), line, before);
      msgtext(text);
      if (staged.empty()) {
        noterunhint(text);
        return {FileResult::damaged, 0};
      }
      noterunfailure(text);
      break;
    }
    fromfile.insert(key(kind, e.name));
    staged.push_back(std::move(e));
  }
  if (repeated > 0) {
    char text[800];
    std::snprintf(text, sizeof text, loadtext(65930).c_str(), in.path.substr(0, 300).c_str(), repeated,
                  firstrepeated.c_str());
    hintleftout(text);
  }
  const int32_t added = static_cast<int32_t>(staged.size());
  if (added == 0) return {FileResult::ok, 0};
  reservefor(vdastore.table, heldcount(staged));
  for (VdaEntity& e : staged) appendvdaentity(std::move(e));
  countvdaentities(0);
  updatevdaboxes();
  return {FileResult::ok, added};
}

bool openorreport(const std::string& path) {
  const FileResult opened = openvdafile(path);
  if (opened == FileResult::ok) return true;
  if (opened == FileResult::notregular) reportfilefailure(path, opened, 0);
  else if (opened == FileResult::toolarge) reportfiletoolarge(path, kMaxVdaTextBytes);
  else msgidf(63239, path.c_str());
  return false;
}

}  // namespace

FileResult openvdafile(const std::string& path) {
  auto in = std::make_unique<VdaTextInput>();
  if (path.empty()) return FileResult::cannotopen;
  // Only a regular file is read (a pipe or device would never end), and only as much as
  // memory may hold of it.
  if (const FileResult read = readwholefile(path, in->data, kMaxVdaTextBytes); read != FileResult::ok)
    return read == FileResult::notregular || read == FileResult::toolarge ? read : FileResult::cannotopen;
  in->path = path;
  vdastore.textinput = std::move(in);
  return FileResult::ok;
}

void closevdafile() { vdastore.textinput.reset(); }

int32_t nextvdastatement(int32_t restart, size_t* linestart) {
  if (!vdastore.textinput) return -1;
  size_t pos = 0;
  auto exists = [](int32_t kind, std::string_view name) { return vdaentityexists(kind, std::string(name)) != 0; };
  const int32_t kind = scan(*vdastore.textinput, restart != 0, exists, pos);
  if (linestart) *linestart = pos;
  return kind;
}

FileCount readvdafile(const std::string& path) {
  if (!openorreport(path)) return {FileResult::cannotopen, 0};
  return readpass(0);
}

FileCount readvdatext(std::string text) {
  auto in = std::make_unique<VdaTextInput>();
  in->data = std::move(text);
  vdastore.textinput = std::move(in);
  return readpass(0);
}

FileCount readvdakind(const std::string& path, int32_t kind) {
  if (vdacountslot(kind) < 0) return {FileResult::ok, 0};
  if (!vdastore.textinput || vdastore.textinput->path != path)
    if (!openorreport(path)) return {FileResult::cannotopen, 0};
  vdastore.textinput->resume = 0;
  return readpass(kind);
}

FileCount readvdasurfs(const std::string& path) { return readvdakind(path, kVdaSurf); }
FileCount readvdacurves(const std::string& path) { return readvdakind(path, kVdaCurve); }
FileCount readvdaconss(const std::string& path) { return readvdakind(path, kVdaCons); }
FileCount readvdafaces(const std::string& path) { return readvdakind(path, kVdaFace); }
FileCount readvdapoints(const std::string& path) { return readvdakind(path, kVdaPoint); }
FileCount readvdapsets(const std::string& path) { return readvdakind(path, kVdaPset); }
FileCount readvdacircles(const std::string& path) { return readvdakind(path, kVdaCircle); }

FileResult countvdafile(const std::string& path, int32_t* counts) {
  for (int k = 0; k < 5; ++k) counts[k] = 0;
  if (!vdastore.textinput || vdastore.textinput->path != path)
    if (!openorreport(path)) return FileResult::cannotopen;
  size_t linestart = 0;
  for (int32_t kind = nextvdastatement(1, &linestart); kind != -1; kind = nextvdastatement(0, &linestart)) {
    // Only lines that carry the keyword as a statement does count (not "X = SURFACE ...").
    Parser ps(*vdastore.textinput, linestart);
    ps.word();
    ps.word();
    if (ps.word() != vdakeyword(kind)) continue;
    switch (kind) {
      case kVdaSurf: ++counts[0]; break;
      case kVdaCurve: ++counts[1]; break;
      case kVdaCircle: ++counts[2]; break;
      case kVdaFace: ++counts[3]; break;
      case kVdaPoint: case kVdaPset: ++counts[4]; break;
      default: break;
    }
  }
  vdastore.textinput->resume = 0;
  return FileResult::ok;
}
