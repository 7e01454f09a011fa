#include "cpprout/vdafs/vdfile.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/vdafs/state.h"

namespace {

constexpr int32_t kVersion = 1;
constexpr size_t kHeaderWords = 10;
constexpr size_t kEntityBytes = 104;

bool savedkind(int32_t kind) { return kind == kVdaCurve || kind == kVdaSurf || kind == kVdaCons || kind == kVdaFace; }

// --- Writing ------------------------------------------------------------------------------

void putname(WordFileWriter& w, const std::string& name) {
  char buf[32] = {};
  std::memcpy(buf, name.data(), std::min<size_t>(name.size(), 31));
  w.bytes(buf, 32);
}
void putint(WordFileWriter& w, int32_t v) { w.ints(&v, 1); }
void putfloat(WordFileWriter& w, float v) { w.floats(&v, 1); }

void putsegments(WordFileWriter& w, const std::vector<double>& breaks, const std::vector<VdaSegment>& segs) {
  w.doubles(breaks.data(), breaks.size());
  for (const VdaSegment& s : segs) {
    putint(w, s.p);
    w.zeros(1);
    w.doubles(s.coef.data(), s.coef.size());
  }
}

void putgeometry(WordFileWriter& w, const VdaEntity& e) {
  if (const VdaCurve* g = e.as<VdaCurve>()) {
    putint(w, g->n);
    w.zeros(2);
    putsegments(w, g->breaks, g->segments);
  } else if (const VdaSurf* g = e.as<VdaSurf>()) {
    const int32_t c = g->nodecount, n = g->elemcount;
    putint(w, g->m);
    putint(w, g->k);
    w.zeros(3);
    putint(w, c);
    putint(w, g->nodecapacity);
    w.zeros(1);
    putint(w, n);
    putint(w, g->elemcapacity);
    putint(w, g->rowwidth);
    w.zeros(1);
    w.doubles(g->ubreaks.data(), g->ubreaks.size());
    w.doubles(g->vbreaks.data(), g->vbreaks.size());
    for (const VdaPatch& p : g->patches) {
      putint(w, p.p);
      putint(w, p.q);
      w.zeros(1);
      w.doubles(p.coef.data(), p.coef.size());
    }
    if (c > 0)
      for (int32_t i = 0; i <= c; ++i) {
        const VdaMeshNode& nd = g->nodes[i];
        putint(w, nd.origin);
        const float f[3] = {nd.u, nd.v, nd.ref};
        w.floats(f, 3);
        putint(w, nd.value);
        const float xyz[3] = {nd.x, nd.y, nd.z};
        w.floats(xyz, 3);
      }
    if (n > 0) w.ints(g->rowblock.data(), static_cast<size_t>(n + 1) * g->rowwidth);
  } else if (const VdaCons* g = e.as<VdaCons>()) {
    putname(w, g->surfname);
    putname(w, g->curvename);
    putfloat(w, g->t1);
    putfloat(w, g->t2);
    putint(w, g->n);
    w.zeros(2);
    putsegments(w, g->breaks, g->segments);
  } else if (const VdaFace* g = e.as<VdaFace>()) {
    putname(w, g->surfname);
    putint(w, g->loopcount);
    w.zeros(1);
    for (const VdaFaceLoop& l : g->loops) {
      putint(w, l.count);
      w.zeros(1);
      for (const VdaCurveRef& r : l.curves) {
        putname(w, r.cons);
        putfloat(w, r.t1);
        putfloat(w, r.t2);
      }
    }
  }
}

// --- Reading ------------------------------------------------------------------------------

// Reads of one file, each checked against the bytes that remain; the first failure sticks.
class Input {
 public:
  explicit Input(WordFileReader& r) : r_(r) {}
  bool ok() const { return ok_; }
  int64_t remaining() const { return r_.remaining(); }
  int32_t integer() {
    int32_t v = 0;
    if (ok_ && !r_.ints(&v, 1)) ok_ = false;
    return v;
  }
  float single() {
    float v = 0;
    if (ok_ && !r_.floats(&v, 1)) ok_ = false;
    if (!std::isfinite(v)) ok_ = false;
    return v;
  }
  void skip(size_t words) {
    if (ok_ && !r_.ints(nullptr, words)) ok_ = false;
  }
  // A word that announces how many things follow: a count as the file gives it.
  AnnouncedCount count() {
    AnnouncedCount n;
    if (ok_ && !r_.counts(&n, 1)) ok_ = false;
    return n;
  }
  // Room for n things of at least `bytes` each, judged by the size rule against the rest of
  // the file, n from least on; none, and the read fails, when the rest cannot hold them.
  std::optional<ReservableCount> room(AnnouncedCount n, int64_t bytes, int64_t least = 1) {
    std::optional<ReservableCount> r;
    if (ok_ && n.atleast(least)) r = reservablecount(n, bytes, remaining());
    if (!r) ok_ = false;
    return r;
  }
  // The next word as a count of things of at least `bytes` each, judged (0 when not: the
  // read fails): for the count fields of the geometry, which hold judged counts only.
  int32_t judgedcount(int64_t bytes, int64_t least = 1) {
    const std::optional<ReservableCount> r = room(count(), bytes, least);
    return r ? static_cast<int32_t>(r->value()) : 0;
  }
  // n values of 8 bytes, refused (before allocating) when the file holds fewer; only values
  // within the float range the geometry is computed in (as the text reader takes them).
  void doubles(std::vector<double>& out, AnnouncedCount n) {
    const std::optional<ReservableCount> values = room(n, 8, 0);
    if (!values) return;
    resizefor(out, *values);
    if (!r_.doubles(out.data(), out.size())) ok_ = false;
    for (double x : out)
      if (!(std::fabs(x) <= std::numeric_limits<float>::max())) ok_ = false;
  }
  void name(std::string& out) {
    char buf[32];
    if (!ok_ || !r_.bytes(buf, 32) || !std::memchr(buf, 0, 32)) {
      ok_ = false;
      return;
    }
    out.assign(buf);
  }
  void fail() { ok_ = false; }

 private:
  WordFileReader& r_;
  bool ok_ = true;
};

// The segments of a curve: n (judged) of them, the breaks between them and each segment's
// coefficients.
void getsegments(Input& in, ReservableCount n, int32_t dims, std::vector<double>& breaks,
                 std::vector<VdaSegment>& segs) {
  in.doubles(breaks, AnnouncedCount(static_cast<int64_t>(n.value()) + 1));
  resizefor(segs, n);
  for (VdaSegment& s : segs) {
    s.p = in.judgedcount(8LL * dims);
    in.skip(1);
    in.doubles(s.coef, AnnouncedCount(int64_t{dims} * s.p));
    if (!in.ok()) return;
  }
}

// The segment count of a curve (two words after it unused) and its segments.
void getcurve(Input& in, int32_t& n, int32_t dims, std::vector<double>& breaks, std::vector<VdaSegment>& segs) {
  const std::optional<ReservableCount> segments = in.room(in.count(), 16);
  in.skip(2);
  if (!segments || !in.ok()) return;
  n = static_cast<int32_t>(segments->value());
  getsegments(in, *segments, dims, breaks, segs);
}

void getsurf(Input& in, VdaSurf& g) {
  g.m = in.judgedcount(8);
  g.k = in.judgedcount(8);
  in.skip(3);
  const int32_t c = in.judgedcount(32, 0);
  in.skip(2);
  const std::optional<ReservableCount> rows = in.room(in.count(), 4, 0);
  in.skip(1);
  const int32_t width = in.integer();
  in.skip(1);
  if (!rows || !in.ok()) return in.fail();
  const int32_t e = static_cast<int32_t>(rows->value());
  // A row width of 4 words at least where there are rows; without rows it is kept as stored.
  const std::optional<ReservableCount> w = e > 0 ? in.room(AnnouncedCount(width), 4, 4) : ReservableCount::none();
  if (!w) return in.fail();
  in.doubles(g.ubreaks, AnnouncedCount(int64_t{g.m} + 1));
  in.doubles(g.vbreaks, AnnouncedCount(int64_t{g.k} + 1));
  const std::optional<ReservableCount> patches = in.room(AnnouncedCount(int64_t{g.m} * g.k), 12);
  if (!patches) return;
  resizefor(g.patches, *patches);
  for (VdaPatch& p : g.patches) {
    p.p = in.judgedcount(24);
    p.q = in.judgedcount(24);
    in.skip(1);
    if (!in.ok() || !in.room(AnnouncedCount(int64_t{p.p} * p.q), 24)) return in.fail();
    in.doubles(p.coef, AnnouncedCount(3LL * p.p * p.q));
    if (!in.ok()) return;
  }
  g.nodecount = g.nodecapacity = c;
  if (c > 0) {
    const std::optional<ReservableCount> nodes = in.room(AnnouncedCount(int64_t{c} + 1), 32);
    if (!nodes) return;
    resizefor(g.nodes, *nodes);
    for (VdaMeshNode& nd : g.nodes) {
      nd.origin = in.integer();
      nd.u = in.single();
      nd.v = in.single();
      nd.ref = in.single();
      nd.value = in.integer();
      nd.x = in.single();
      nd.y = in.single();
      nd.z = in.single();
    }
  }
  g.elemcount = g.elemcapacity = e;
  g.rowwidth = static_cast<int32_t>(w->value());
  if (e > 0) {
    const std::optional<ReservableCount> rowwords = in.room(AnnouncedCount((int64_t{e} + 1) * g.rowwidth), 4);
    if (!rowwords) return;
    resizefor(g.rowblock, *rowwords);
    for (int32_t& v : g.rowblock) v = in.integer();
    if (!in.ok()) return;
    // Node entries of every row refer to this surface's nodes.
    for (int32_t j = 1; j <= e; ++j) {
      const int32_t* row = g.row(j);
      for (int32_t k = 4; k < g.rowwidth; ++k)
        if (row[k] < -c || row[k] > c) return in.fail();
    }
  } else {
    g.rowwidth = width;  // kept as stored: no rows refer to it
  }
}

bool getentity(Input& in, VdaEntity& e) {
  in.name(e.name);
  e.kind = in.integer();
  e.selected = in.integer();
  e.plotted = in.integer();
  e.colour = in.integer();
  e.group = in.integer();
  e.layer = in.integer();
  e.set1 = in.integer();
  e.set2 = in.integer();
  for (float& b : e.box) b = in.single();
  for (float& l : e.label) l = in.single();
  in.skip(1);
  if (!in.ok() || !savedkind(e.kind)) return false;
  switch (e.kind) {
    case kVdaCurve: {
      VdaCurve& g = e.geom.emplace<VdaCurve>();
      getcurve(in, g.n, 3, g.breaks, g.segments);
      break;
    }
    case kVdaSurf: getsurf(in, e.geom.emplace<VdaSurf>()); break;
    case kVdaCons: {
      VdaCons& g = e.geom.emplace<VdaCons>();
      in.name(g.surfname);
      in.name(g.curvename);
      g.t1 = in.single();
      g.t2 = in.single();
      getcurve(in, g.n, 2, g.breaks, g.segments);
      break;
    }
    case kVdaFace: {
      VdaFace& g = e.geom.emplace<VdaFace>();
      in.name(g.surfname);
      const std::optional<ReservableCount> loops = in.room(in.count(), 8);
      in.skip(1);
      if (!loops || !in.ok()) break;
      g.loopcount = static_cast<int32_t>(loops->value());
      resizefor(g.loops, *loops);
      for (VdaFaceLoop& l : g.loops) {
        const std::optional<ReservableCount> curves = in.room(in.count(), 40);
        in.skip(1);
        if (!curves || !in.ok()) break;
        l.count = static_cast<int32_t>(curves->value());
        resizefor(l.curves, *curves);
        for (VdaCurveRef& r : l.curves) {
          in.name(r.cons);
          r.t1 = in.single();
          r.t2 = in.single();
        }
      }
      break;
    }
    default: break;
  }
  return in.ok();
}

}  // namespace

FileResult savevda(const std::string& path) {
  WordFileWriter w;
  if (!w.open(path)) {
    reportfilefailure(path, FileResult::cannotopen, w.error());
    return FileResult::cannotopen;
  }
  const VdaStore& s = vdastore;
  int32_t saved = 0;
  for (int32_t i = 1; i <= s.count; ++i)
    if (savedkind(s.table[i].kind)) ++saved;
  putint(w, kVersion);
  w.zeros(kHeaderWords - 1);
  w.zeros(3);  // streams
  putint(w, saved);
  putint(w, s.active);
  w.floats(s.box, 6);
  w.ints(s.counts, 7);
  putint(w, s.capacity);
  w.zeros(1);  // table
  for (int32_t i = 1; i <= s.count; ++i) {
    const VdaEntity& e = s.table[i];
    if (!savedkind(e.kind)) continue;
    putname(w, e.name);
    const int32_t words[8] = {e.kind, e.selected, e.plotted, e.colour, e.group, e.layer, e.set1, e.set2};
    w.ints(words, 8);
    w.floats(e.box, 6);
    w.floats(e.label, 3);
    w.zeros(1);
    putgeometry(w, e);
  }
  if (!w.commit()) {
    reportfilefailure(path, FileResult::cannotwrite, w.error());
    return FileResult::cannotwrite;
  }
  return FileResult::ok;
}

FileResult loadvda(const std::string& path) {
  WordFileReader r;
  if (const FileResult opened = r.open(path); opened != FileResult::ok) {
    if (opened == FileResult::notregular) reportfilefailure(path, opened, 0);
    else msgidf(63239, path.c_str());
    return opened;
  }
  Input in(r);
  const int32_t version = in.integer();
  if (in.ok() && version != kVersion) {
    msgid(63730);
    return FileResult::wrongversion;
  }
  in.skip(kHeaderWords - 1);
  in.skip(3);
  const AnnouncedCount n = in.count();
  in.skip(1);  // active entity: none after a load
  float box[6];
  for (float& b : box) b = in.single();
  in.skip(7 + 1 + 1);  // counts (recounted), capacity (replaced), table
  std::vector<VdaEntity> entities;
  if (const std::optional<ReservableCount> room = in.room(n, kEntityBytes, 0)) resizefor(entities, *room);
  for (VdaEntity& e : entities)
    if (!getentity(in, e)) break;
  if (!in.ok() || in.remaining() != 0) {
    msgidf(64941, path.c_str());
    return FileResult::damaged;
  }
  // Everything checked: the file replaces the store.
  freevdadata();
  VdaStore& s = vdastore;
  s.count = static_cast<int32_t>(entities.size());
  s.capacity = s.count + 1;
  resizefor(s.table, heldcount(entities).plus<1>().plus<1>());
  for (int32_t i = 1; i <= s.count; ++i) s.table[i] = std::move(entities[i - 1]);
  for (int k = 0; k < 6; ++k) s.box[k] = box[k];
  countvdaentities(0);
  s.active = 0;
  reportvdacounts();
  return FileResult::ok;
}
