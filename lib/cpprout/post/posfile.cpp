#include "cpprout/post/posfile.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/state.h"
#include "cpprout/post/postmessages.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/state.h"

namespace {

constexpr int32_t kPosVersion = 3;

int64_t valuebytes(const ResultSet& s) {
  return (int64_t{resultentries(s)} + 1) * s.valuecount * 4;
}
int64_t flagbytes(const ResultSet& s) { return (int64_t{resultentries(s)} + 1) * 4; }

// The per-slot blocks of the file: codes, and counts as the file announces them.
struct Slots {
  std::vector<int32_t> kind, points, caseid;
  std::vector<AnnouncedCount> valuecount, valuebytes, flagbytes, titlebytes;
  std::vector<float> range;
};

// Shows a message and keeps its text for the caller.
template <typename... A>
void tell(std::string* shown, int32_t id, A... args) {
  const std::string text = shownmessage(id, args...);
  if (shown) *shown = text;
}

// Words of a file block taken at a time where each piece is checked as it comes: a piece
// is checked while it is still in the cache, not in a second pass over the whole array.
constexpr size_t kPiece = size_t{1} << 14;

// Calls step(at, n) for the pieces of [0, count) in order; false as soon as one fails.
template <class Step>
bool inpieces(size_t count, Step&& step) {
  for (size_t at = 0; at < count; at += kPiece)
    if (!step(at, std::min(kPiece, count - at))) return false;
  return true;
}

// Reads the data sets of the file into the new store; false on any block that cannot be
// read whole or does not fit what the slots and the kinds table say.
bool readsets(WordFileReader& in, int32_t version, AnnouncedCount sets, AnnouncedCount capacity, int64_t slotwords) {
  // The slots' blocks take slotwords words a slot; the sets, fewer than the slots, come after.
  const std::optional<ReservableCount> slots = reservablecount(capacity, 4 * slotwords, in.remaining());
  if (!slots || sets.announced() < 0 || sets.announced() > capacity.announced()) return false;
  const size_t k = slots->value();
  Slots s;
  for (std::vector<int32_t>* v : {&s.kind, &s.points, &s.caseid}) assignfor(*v, *slots, 1, 0);
  assignfor(s.range, *slots, 2, 0.0f);
  for (std::vector<AnnouncedCount>* v : {&s.valuecount, &s.valuebytes, &s.flagbytes, &s.titlebytes})
    resizefor(*v, *slots);
  if (!in.ints(s.kind.data(), k) || !in.counts(s.valuecount.data(), k)) return false;
  if (version > 1 && !in.ints(s.points.data(), k)) return false;
  if (!in.ints(s.caseid.data(), k) || !in.floats(s.range.data(), 2 * k)) return false;
  if (!in.counts(s.valuebytes.data(), k) || !in.counts(s.flagbytes.data(), k) || !in.counts(s.titlebytes.data(), k))
    return false;
  for (int64_t i = 0; i < sets.announced(); ++i) {
    const size_t j = static_cast<size_t>(i);
    const PostKind* pk = postkind(s.kind[j]);
    const int64_t vpe = s.valuecount[j].announced(), p = s.points[j];
    if (!storedkind(s.kind[j]) || vpe < 0 || (pk->valuecount > 0 && vpe != pk->valuecount)) return false;
    if (pk->vectorflag && vpe % 3 != 0) return false;
    if (s.kind[j] >= 20 && s.kind[j] <= 22 ? (p != 0 && (p < 2 || p > 6)) : p != 0) return false;
    const int64_t entries = pk->elementbased ? poststore.elemcount : poststore.nodecount;
    if (s.valuebytes[j].announced() != (entries + 1) * vpe * 4 || s.flagbytes[j].announced() != (entries + 1) * 4)
      return false;
    const std::optional<ReservableCount> titlebytes = reservablecount(s.titlebytes[j], 1, in.remaining());
    if (!titlebytes || titlebytes->value() < 1) return false;
    std::string title;
    resizefor(title, *titlebytes);
    if (!in.bytes(title.data(), title.size()) || title.back() != '\0') return false;
    title.pop_back();
    // The set's values (entries + 1 of vpe floats) and flags come next.
    const std::optional<ReservableCount> values = reservablecount(s.valuecount[j], (entries + 1) * 4, in.remaining());
    if (!values || !countfits(s.flagbytes[j].announced() + s.valuebytes[j].announced(), 1, in.remaining()))
      return false;
    const int32_t index =
        post_add_case(s.kind[j], static_cast<int32_t>(values->value()), s.caseid[j], title, static_cast<int32_t>(p));
    if (index < 0) return false;
    ResultSet& set = poststore.sets[static_cast<size_t>(index)];
    if (!in.ints(set.present.data(), set.present.size())) return false;
    const bool finite = inpieces(set.values.size(), [&](size_t at, size_t n) {
      float* v = set.values.data() + at;
      return in.floats(v, n) && std::all_of(v, v + n, [](float x) { return std::isfinite(x); });
    });
    if (!finite) return false;
    set.range[0] = s.range[2 * j];
    set.range[1] = s.range[2 * j + 1];
    if (!std::isfinite(set.range[0]) || !std::isfinite(set.range[1])) return false;
  }
  return true;
}

// Whether the next count + 1 IDs of the file (index 0 included, not compared) are the
// store's own; read a piece at a time, never as a whole array.
bool sameids(WordFileReader& in, size_t count, const std::vector<int32_t>& store, bool& readable) {
  std::vector<int32_t> piece(std::min(count + 1, kPiece));
  bool same = store.size() == count + 1;
  readable = inpieces(count + 1, [&](size_t at, size_t n) {
    if (!in.ints(piece.data(), n)) return false;
    for (size_t k = at == 0 ? 1 : 0; k < n && same; ++k) same = piece[k] == store[at + k];
    return true;
  });
  return same;
}

}  // namespace

FileResult post_write_pos(std::string& path, std::string* shown) {
  path = withextension(path, ".pos");
  if (!poststore.exists()) return FileResult::empty;
  const PostStore& st = poststore;
  WordFileWriter out;
  if (!out.open(path)) {
    tell(shown, 64985, path.c_str(), filefailure(out.error()).c_str());
    return FileResult::cannotopen;
  }
  const int32_t count = st.setcount();
  const int32_t capacity = std::max(st.capacity, count);
  const int32_t head[10] = {kPosVersion, count, capacity, st.nodecount, st.elemcount, 0, 0, 0, 0, 0};
  out.ints(head, 10);
  std::vector<int32_t> ids(static_cast<size_t>(st.nodecount) + 1, 0);
  std::copy_n(st.nodeids.begin(), std::min(ids.size(), st.nodeids.size()), ids.begin());
  out.ints(ids.data(), ids.size());
  ids.assign(static_cast<size_t>(st.elemcount) + 1, 0);
  std::copy_n(st.elemids.begin(), std::min(ids.size(), st.elemids.size()), ids.begin());
  out.ints(ids.data(), ids.size());
  const size_t k = static_cast<size_t>(capacity);
  auto slots = [&](auto field) {
    std::vector<int32_t> v(k, 0);
    for (int32_t i = 0; i < count; ++i) v[static_cast<size_t>(i)] = field(st.sets[static_cast<size_t>(i)]);
    out.ints(v.data(), k);
  };
  slots([](const ResultSet& s) { return s.kind; });
  slots([](const ResultSet& s) { return s.valuecount; });
  slots([](const ResultSet& s) { return s.points; });
  slots([](const ResultSet& s) { return s.loadcase; });
  std::vector<float> range(2 * k, 0.0f);
  for (int32_t i = 0; i < count; ++i) {
    range[2 * static_cast<size_t>(i)] = st.sets[static_cast<size_t>(i)].range[0];
    range[2 * static_cast<size_t>(i) + 1] = st.sets[static_cast<size_t>(i)].range[1];
  }
  out.floats(range.data(), range.size());
  slots([](const ResultSet& s) { return static_cast<int32_t>(valuebytes(s)); });
  slots([](const ResultSet& s) { return static_cast<int32_t>(flagbytes(s)); });
  slots([](const ResultSet& s) { return static_cast<int32_t>(s.name.size() + 1); });
  for (const ResultSet& s : st.sets) {
    out.bytes(s.name.c_str(), s.name.size() + 1);
    // The arrays are written at the sizes the byte counts give, whatever a set holds.
    std::vector<int32_t> flags(static_cast<size_t>(flagbytes(s) / 4), 0);
    std::copy_n(s.present.begin(), std::min(flags.size(), s.present.size()), flags.begin());
    out.ints(flags.data(), flags.size());
    std::vector<float> values(static_cast<size_t>(valuebytes(s) / 4), 0.0f);
    std::copy_n(s.values.begin(), std::min(values.size(), s.values.size()), values.begin());
    out.floats(values.data(), values.size());
  }
  if (!out.commit()) {
    tell(shown, 64985, path.c_str(), filefailure(out.error()).c_str());
    return FileResult::cannotwrite;
  }
  return FileResult::ok;
}

FileCount post_read_pos(const std::string& path, std::string* shown) {
  WordFileReader in;
  if (const FileResult opened = in.open(path); opened != FileResult::ok) {
    if (opened == FileResult::notregular) tell(shown, 64984, path.c_str());
    else tell(shown, 63239, path.c_str());
    return {opened, 0};
  }
  // The version, the counts of sets, slots, nodes and elements, and five words unused.
  int32_t version = 0;
  AnnouncedCount counts[4];
  const StructureContainer& fe = festruct;
  // Whatever was read goes: the store is made anew, empty.
  auto damaged = [shown](bool) {
    tell(shown, 63470);
    createpoststore();
    return FileCount{FileResult::damaged, 0};
  };
  if (!in.ints(&version, 1) || !in.counts(counts, 4) || !in.ints(nullptr, 5)) return damaged(false);
  const AnnouncedCount sets = counts[0], capacity = counts[1];
  const int64_t nodes = counts[2].announced(), elems = counts[3].announced();
  const int64_t slotwords = version > 1 ? 9 : 8;  // kind, values, points, ID, range (2), three byte counts
  if (version < 1 || version > kPosVersion || sets.announced() < 0 || capacity.announced() < sets.announced() ||
      nodes < 0 || elems < 0 || !countfits(nodes + elems + 2 + slotwords * capacity.announced(), 4, in.remaining()))
    return damaged(false);
  if (nodes != fe.nodecount || elems != fe.elemcount) {
    tell(shown, 63472, fe.elemcount, static_cast<int32_t>(elems), fe.nodecount, static_cast<int32_t>(nodes));
    return {FileResult::wrongkind, 0};
  }
  createpoststore();
  if (!poststore.exists()) return {FileResult::refused, 0};
  // The ID blocks are compared with the store's copies as they are read. A file cut short
  // is damaged even where an ID differs before the cut, as when the blocks were read whole.
  bool nodesread = true, elemsread = true;
  const bool samenodes = sameids(in, static_cast<size_t>(nodes), poststore.nodeids, nodesread);
  const bool sameelems = nodesread && sameids(in, static_cast<size_t>(elems), poststore.elemids, elemsread);
  if (!nodesread || !elemsread) return damaged(true);
  if (!samenodes) {
    tell(shown, 63473);
    return {FileResult::wrongkind, 0};
  }
  if (!sameelems) {
    tell(shown, 63474);
    return {FileResult::wrongkind, 0};
  }
  if (!readsets(in, version, sets, capacity, slotwords)) return damaged(true);
  const int32_t count = static_cast<int32_t>(sets.announced());
  msgidf(63565, count);
  return {FileResult::ok, count};
}
