#include "cpprout/post/posfile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/sizerule.h"
#include "cpprout/framework/messages.h"
#include "cpprout/model/state.h"
#include "cpprout/post/postmessages.h"
#include "cpprout/post/poststore.h"
#include "cpprout/post/resultreport.h"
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
bool readsets(WordFileReader& in, int32_t version, ReservableCount sets, ReservableCount slots) {
  // The slots' blocks take slotwords words a slot; the sets, fewer than the slots, come after.
  const size_t k = slots.value();
  Slots s;
  for (std::vector<int32_t>* v : {&s.kind, &s.points, &s.caseid}) assignfor(*v, slots, 1, 0);
  assignfor(s.range, slots, 2, 0.0f);
  for (std::vector<AnnouncedCount>* v : {&s.valuecount, &s.valuebytes, &s.flagbytes, &s.titlebytes})
    resizefor(*v, slots);
  if (!in.ints(s.kind.data(), k) || !in.counts(s.valuecount.data(), k)) return false;
  if (version > 1 && !in.ints(s.points.data(), k)) return false;
  if (!in.ints(s.caseid.data(), k) || !in.floats(s.range.data(), 2 * k)) return false;
  if (!in.counts(s.valuebytes.data(), k) || !in.counts(s.flagbytes.data(), k) || !in.counts(s.titlebytes.data(), k))
    return false;
  for (size_t j = 0; j < sets.value(); ++j) {
    if (!storedkind(s.kind[j])) return false;
    const PostKind* pk = postkind(s.kind[j]);
    const int64_t entries = pk->elementbased ? poststore.elemcount : poststore.nodecount;
    // The values per entry: the set's values (entries + 1 of them) come later in the file.
    const std::optional<ReservableCount> values = reservablecount(s.valuecount[j], (entries + 1) * 4, in.remaining());
    if (!values) return false;
    const int64_t vpe = static_cast<int64_t>(values->value()), p = s.points[j];
    if (pk->valuecount > 0 && vpe != pk->valuecount) return false;
    if (pk->vectorflag && vpe % 3 != 0) return false;
    if (s.kind[j] >= 20 && s.kind[j] <= 22 ? (p != 0 && (p < 2 || p > 6)) : p != 0) return false;
    const int64_t valuebytes = (entries + 1) * vpe * 4, flagbytes = (entries + 1) * 4;
    if (!(s.valuebytes[j] == valuebytes) || !(s.flagbytes[j] == flagbytes)) return false;
    const std::optional<ReservableCount> titlebytes = reservablecount(s.titlebytes[j], 1, in.remaining());
    if (!titlebytes || titlebytes->value() < 1) return false;
    std::string title;
    resizefor(title, *titlebytes);
    if (!in.bytes(title.data(), title.size()) || title.back() != '\0') return false;
    title.pop_back();
    // The set's values (entries + 1 of vpe floats) and flags come next.
    if (!countfits(flagbytes + valuebytes, 1, in.remaining())) return false;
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
bool sameids(WordFileReader& in, ReservableCount count, const std::vector<int32_t>& store, bool& readable) {
  std::vector<int32_t> piece;
  resizefor(piece, count.plus<1>().min(ReservableCount::constant<kPiece>()));
  bool same = store.size() == count.plus<1>().value();
  readable = inpieces(count.plus<1>().value(), [&](size_t at, size_t n) {
    if (!in.ints(piece.data(), n)) return false;
    for (size_t k = at == 0 ? 1 : 0; k < n && same; ++k) same = piece[k] == store[at + k];
    return true;
  });
  return same;
}

// Writes n words: those of v first, zeros past its end (the writer takes no room for them).
template <typename T>
void padded(WordFileWriter& out, const std::vector<T>& v, size_t n) {
  const size_t have = std::min(n, v.size());
  static constexpr T kZeros[256] = {};
  if constexpr (std::is_same_v<T, float>) out.floats(v.data(), have);
  else out.ints(v.data(), have);
  for (size_t left = n - have; left > 0;) {
    const size_t piece = std::min<size_t>(left, 256);
    if constexpr (std::is_same_v<T, float>) out.floats(kZeros, piece);
    else out.ints(kZeros, piece);
    left -= piece;
  }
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
  padded(out, st.nodeids, static_cast<size_t>(st.nodecount) + 1);
  padded(out, st.elemids, static_cast<size_t>(st.elemcount) + 1);
  const size_t k = static_cast<size_t>(capacity);
  auto slots = [&](auto field) {
    for (size_t i = 0; i < k; ++i) {
      const int32_t v = i < static_cast<size_t>(count) ? field(st.sets[i]) : 0;
      out.ints(&v, 1);
    }
  };
  slots([](const ResultSet& s) { return s.kind; });
  slots([](const ResultSet& s) { return s.valuecount; });
  slots([](const ResultSet& s) { return s.points; });
  slots([](const ResultSet& s) { return s.loadcase; });
  for (size_t i = 0; i < k; ++i) {
    const float range[2] = {i < static_cast<size_t>(count) ? st.sets[i].range[0] : 0.0f,
                            i < static_cast<size_t>(count) ? st.sets[i].range[1] : 0.0f};
    out.floats(range, 2);
  }
  slots([](const ResultSet& s) { return static_cast<int32_t>(valuebytes(s)); });
  slots([](const ResultSet& s) { return static_cast<int32_t>(flagbytes(s)); });
  slots([](const ResultSet& s) { return static_cast<int32_t>(s.name.size() + 1); });
  for (const ResultSet& s : st.sets) {
    out.bytes(s.name.c_str(), s.name.size() + 1);
    // The arrays are written at the sizes the byte counts give, whatever a set holds.
    padded(out, s.present, static_cast<size_t>(flagbytes(s) / 4));
    padded(out, s.values, static_cast<size_t>(valuebytes(s) / 4));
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
    const int error = errno;  // of the attempt to open: nothing ran since
    if (opened == FileResult::notregular) tell(shown, 64984, path.c_str());
    else if (const std::string text = resultopenfailure(path, error); shown) *shown = text;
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
  const int64_t slotwords = version > 1 ? 9 : 8;  // kind, values, points, ID, range (2), three byte counts
  // The ID blocks (each count + 1 words) and the slots' blocks come first, the sets after them.
  const std::optional<ReservableCount> nodes = reservablecount(counts[2], 4, in.remaining());
  const std::optional<ReservableCount> elems = reservablecount(counts[3], 4, in.remaining());
  const std::optional<ReservableCount> slots = reservablecount(capacity, 4 * slotwords, in.remaining());
  if (version < 1 || version > kPosVersion || sets.below(0) || capacity.below(sets) || !nodes || !elems || !slots ||
      !countfits(static_cast<int64_t>(nodes->value() + elems->value() + 2 + slotwords * slots->value()), 4,
                 in.remaining()))
    return damaged(false);
  if (!(counts[2] == fe.nodecount) || !(counts[3] == fe.elemcount)) {
    tell(shown, 66270, fe.elemcount, counts[3].text().c_str(), fe.nodecount, counts[2].text().c_str());
    return {FileResult::wrongkind, 0};
  }
  // No more sets than slots, and the slots fit.
  const ReservableCount setcount = reservablecount(sets, 4 * slotwords, in.remaining()).value_or(ReservableCount::none());
  createpoststore();
  if (!poststore.exists()) return {FileResult::refused, 0};
  // The ID blocks are compared with the store's copies as they are read. A file cut short
  // is damaged even where an ID differs before the cut, as when the blocks were read whole.
  bool nodesread = true, elemsread = true;
  const bool samenodes = sameids(in, *nodes, poststore.nodeids, nodesread);
  const bool sameelems = nodesread && sameids(in, *elems, poststore.elemids, elemsread);
  if (!nodesread || !elemsread) return damaged(true);
  if (!samenodes) {
    tell(shown, 63473);
    return {FileResult::wrongkind, 0};
  }
  if (!sameelems) {
    tell(shown, 63474);
    return {FileResult::wrongkind, 0};
  }
  if (!readsets(in, version, setcount, *slots)) return damaged(true);
  const int32_t count = static_cast<int32_t>(setcount.value());
  msgidf(63565, count);
  return {FileResult::ok, count};
}
