// The structure part of the transfer record: nodes, elements and coordinate systems read
// from the saved structure file.
#include "cpprout/exchange/transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "cpprout/exchange/state.h"
#include "cpprout/framework/blockio.h"
#include "cpprout/model/coorsys.h"
#include "cpprout/model/structfile.h"

namespace {

struct TransferType {
  int32_t code, shape, nodecount;
};
// Element types the record carries, in table order.
constexpr TransferType kTransferTypes[] = {
    {1, 1, 1},   {20, 2, 5},  {22, 2, 5},  {30, 3, 3},  {32, 3, 6},  {33, 3, 9},
    {37, 3, 10}, {40, 4, 4},  {42, 4, 8},  {43, 4, 12}, {46, 4, 9},  {47, 4, 16},
    {70, 5, 4},  {72, 5, 10}, {73, 5, 16}, {60, 7, 6},  {62, 7, 15}, {63, 7, 24},
    {80, 8, 8},  {82, 8, 20}, {83, 8, 32},
};

// The table's entry of each type code (its index + 1; 0 for a code it does not carry), so
// that the type of every element of a deck is found at once.
constexpr auto kTypeOfCode = [] {
  std::array<uint8_t, 128> index{};
  for (size_t i = std::size(kTransferTypes); i-- > 0;) index[static_cast<size_t>(kTransferTypes[i].code)] = static_cast<uint8_t>(i + 1);
  return index;
}();

}  // namespace

bool transfertype(int32_t typecode, int32_t& shape, int32_t& nodecount) {
  const size_t at = typecode >= 0 && static_cast<size_t>(typecode) < kTypeOfCode.size() ? kTypeOfCode[static_cast<size_t>(typecode)] : 0;
  if (at == 0) {
    shape = nodecount = 0;
    return false;
  }
  shape = kTransferTypes[at - 1].shape;
  nodecount = kTransferTypes[at - 1].nodecount;
  return true;
}

int32_t transfertypecode(int32_t shape, int32_t nodecount) {
  for (const TransferType& t : kTransferTypes)
    if (t.shape == shape && t.nodecount == nodecount) return t.code;
  return 0;
}

void freetransferrecord(TransferRecord& rec) { rec = TransferRecord{}; }

void leaveoutuncarried(const TransferRecord& rec, ElementKinds& out) {
  for (const TransferRecord::Uncarried& u : rec.uncarried) out.add(u.id, u.typecode, u.mech, u.why);
}

namespace {

// The record of a structure file's row of width W in a file of N nodes. Every word of t is
// written: the node slots behind the copied ones are cleared (a writer reuses one record
// for every element of a deck, and some cards look at slots beyond the node count).
void elementfromrow(const int32_t* row, int32_t W, int32_t N, TransferElement& t) {
  int32_t shape = 0, count = 0;
  if (!transfertype(row[1], shape, count)) {
    t = TransferElement{};  // all zero, yet counted
    return;
  }
  t.id = row[0];
  t.shape = shape;
  t.zero0 = 0;
  t.group = row[3];
  t.mech = row[2];
  t.nodecount = count;
  t.property = t.section = t.zero1 = 0;
  const int32_t copied = std::max(std::min({count, W - 4, kTransferNodeSlots}), 0);
  for (int32_t k = 0; k < copied; ++k) {
    // A flagged reference (negative) names the node of its absolute value; a word that
    // names no node of the file is carried as empty.
    const int64_t v = std::llabs(static_cast<int64_t>(row[4 + k]));
    t.nodes[k] = v <= N ? static_cast<int32_t>(v) : 0;
  }
  std::fill(t.nodes + copied, t.nodes + kTransferNodeSlots, 0);
}

}  // namespace

TransferRowSource::TransferRowSource(int fd, int64_t offset, ReservableCount width, int32_t count)
    : fd_(fd), offset_(offset), width_(width.max(ReservableCount::constant<1>())),
      count_(static_cast<size_t>(std::max(count, 0))) {}

TransferRowSource::~TransferRowSource() {
  if (fd_ >= 0) ::close(fd_);
}

const int32_t* TransferRowSource::row(size_t e) {
  if (failed_ || e > count_) return nullptr;
  if (e < first_ || e >= first_ + held_) {
    // A piece of rows from e on: about 512 KiB, in the cache while its cards are made.
    const size_t width = width_.value();
    const size_t rows = std::min(std::max<size_t>((size_t{1} << 17) / width, 1), count_ + 1 - e);
    resizefor(piece_, ReservableCount::upto<(size_t{1} << 17)>(rows * width).max(width_));
    const size_t bytes = piece_.size() * sizeof(int32_t);
    size_t done = 0;
    char* to = reinterpret_cast<char*>(piece_.data());
    while (done < bytes) {
      const ssize_t got = ::pread(fd_, to + done, bytes - done,
                                  static_cast<off_t>(offset_ + static_cast<int64_t>(e * width * sizeof(int32_t) + done)));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        failed_ = true;
        held_ = 0;
        return nullptr;
      }
      done += static_cast<size_t>(got);
    }
    first_ = e;
    held_ = rows;
  }
  return piece_.data() + (e - first_) * width_.value();
}

const TransferElement& transferrowelement(const TransferRecord& rec, size_t e, TransferElement& scratch) {
  const size_t W = static_cast<size_t>(rec.elemrowwidth);
  const int32_t* row = rec.elemrows ? rec.elemrows.get() + (e + 1) * W : rec.rowsource->row(e + 1);
  if (!row) {
    scratch = TransferElement{};  // the file no longer holds the row: the source says so
    return scratch;
  }
  elementfromrow(row, rec.elemrowwidth, rec.nodecount, scratch);
  return scratch;
}

void expandtransferrecord(TransferRecord& rec) {
  if (rec.nodeidblock) {
    const size_t N = transfernodecount(rec);
    std::vector<TransferNode> nodes;
    resizefor(nodes, rec.blocknodes);
    shrinkfor(nodes, N);
    for (size_t k = 0; k < nodes.size(); ++k) nodes[k] = transfernode(rec, k);
    rec.nodes = std::move(nodes);
    rec.nodeidblock.reset();
    rec.coordblock.reset();
  }
  if (!transfercompactelements(rec)) return;
  const size_t E = transferelementcount(rec);
  std::vector<TransferElement> elements;
  resizefor(elements, rec.blockelements);
  shrinkfor(elements, E);
  for (size_t e = 0; e < elements.size(); ++e) transferrowelement(rec, e, elements[e]);
  if (rec.rowsource && rec.rowsource->failed()) rec.rowsfailed = true;
  rec.elements = std::move(elements);
  rec.elemrows.reset();
  rec.rowsource.reset();
  rec.elemrowwidth = 0;
}

namespace {

// Reads the structure file into the record: ok, or why not.
FileResult readstructurepart(const std::string& file, TransferRecord& rec, bool compact) {
  int32_t header[kStructHeaderWords] = {};
  const FileResult head = structblockio(3, file.c_str(), header, StructBlocks());
  if (head != FileResult::ok) return head;
  const std::optional<StructRoom> room = structroom(header);
  if (!room) return FileResult::damaged;
  // The counts as the rule judged them.
  const int32_t N = static_cast<int32_t>(room->nodes.value()), E = static_cast<int32_t>(room->elements.value());
  const int32_t W = static_cast<int32_t>(room->width.value()), S = static_cast<int32_t>(room->systems.value());
  if (N == 0 || E == 0 || W == 0) return FileResult::empty;
  // The node IDs and coordinates go straight into the node records, a piece at a time; the
  // rows are filled whole (slot 0 included) before anything looks at them.
  // A compact read keeps both blocks as they are (16 bytes a node against 36 of a record).
  std::unique_ptr<int32_t[]> idblock;
  std::unique_ptr<float[]> coordblock;
  constexpr size_t kPiece = size_t{1} << 14;
  if (compact) {
    idblock = arrayfor<int32_t>(room->nodes.plus<1>());
    coordblock = arrayfor<float>(room->nodes.plus<1>(), 3);
  } else {
    resizefor(rec.nodes, room->nodes);
  }
  // A compact read leaves the rows in the file (on a host that reads its words as they
  // stand): the writer takes them a piece at a time from the same open file, so that a deck
  // of a million elements needs no copy of their block. Here they are only looked over.
  const bool streamed = compact && std::endian::native == std::endian::little;
  std::unique_ptr<int32_t[]> rows;
  if (!streamed) rows = arrayfor<int32_t>(room->elements.plus<1>(), room->width.value());
  int rowfd = -1;
  int64_t rowoffset = 0;
  // A row of a type the record does not carry is noted (its record says nothing of it), and
  // one whose ID no file may hold: an ID of 0 or below.
  auto noteuncarried = [&rec](const int32_t* row) {
    int32_t shape = 0, count = 0;
    if (!transfertype(row[1], shape, count)) rec.uncarried.push_back({row[0], row[1], row[2]});
    else if (row[0] <= 0) rec.uncarried.push_back({row[0], row[1], row[2], LeftOutWhy::noid});
  };
  auto lookover = [&](WordFileReader& r, size_t n) {
    std::FILE* stream = r.stream();
    rowoffset = r.position();
    rowfd = stream ? ::fcntl(fileno(stream), F_DUPFD_CLOEXEC, 0) : -1;
    if (rowfd < 0) return false;
    // Whole rows a piece (the block holds E + 1 rows of W words).
    std::vector<int32_t> piece;
    resizefor(piece, ReservableCount::upto<kPiece>(std::max<size_t>(n / static_cast<size_t>(W), 1)), room->width.value());
    for (size_t k = 0; k < n; k += piece.size()) {
      const size_t m = std::min(piece.size(), n - k);
      if (!r.ints(piece.data(), m)) return false;
      // Row e starts at word e W; rows start inside the piece where (k + j) % W == 0.
      for (size_t j = (W - k % W) % W; j < m; j += W) {
        const size_t e = (k + j) / W;
        if (e < 1) continue;
        if (piece[j] != static_cast<int32_t>(e)) rec.elemidsdiffer = true;
        if (j + 2 < m) noteuncarried(piece.data() + j);
      }
    }
    return true;
  };
  std::vector<int32_t> coorblock;
  assignfor(coorblock, room->systems.plus<1>(), kCoordSystemWords, 0);  // the table's head first
  std::vector<int32_t> ids;
  std::vector<float> xyz;
  auto spread = [&rec](WordFileReader& r, auto& piece, size_t n, size_t per, auto&& put) {
    resizefor(piece, ReservableCount::upto<kPiece * 3>(std::min(kPiece * per, n)));
    for (size_t k = 0; k < n; k += piece.size()) {
      const size_t m = std::min(piece.size(), n - k);
      bool ok;
      if constexpr (std::is_same_v<std::decay_t<decltype(piece[0])>, float>) ok = r.floats(piece.data(), m);
      else ok = r.ints(piece.data(), m);
      if (!ok) return false;
      for (size_t j = 0; j < m; ++j) {
        const size_t node = (k + j) / per;  // slot 0 is no node
        if (node >= 1 && node <= rec.nodes.size()) put(rec.nodes[node - 1], (k + j) % per, piece[j]);
      }
    }
    return true;
  };
  const FileResult whole = readstructblocks(file.c_str(), header, [&](WordFileReader& r, StructBlock block, size_t n) {
    switch (block) {
      case StructBlock::nodeids:
        if (compact) return r.ints(idblock.get(), n);
        return spread(r, ids, n, 1, [](TransferNode& t, size_t, int32_t v) { t.id = v; });
      case StructBlock::coords:
        if (compact) return r.floats(coordblock.get(), n);
        return spread(r, xyz, n, 3, [](TransferNode& t, size_t d, float v) { t.xyz[d] = v; });
      case StructBlock::rows: return streamed ? lookover(r, n) : r.ints(rows.get(), n);
      case StructBlock::coorblock: return r.ints(coorblock.data(), n);
      case StructBlock::layernames: return r.bytes(nullptr, n);
      default: return r.ints(nullptr, n);  // layers, colours and the layer table are not carried
    }
  });
  if (whole != FileResult::ok) {
    if (rowfd >= 0) ::close(rowfd);
    return whole;
  }

  if (compact) {
    rec.nodeidblock = std::shared_ptr<const int32_t[]>(std::move(idblock));
    rec.coordblock = std::shared_ptr<const float[]>(std::move(coordblock));
  }
  for (int32_t i = 1; i <= N && !rec.nodeidsdiffer; ++i)
    if (transfernodeid(rec, static_cast<size_t>(i - 1)) != i) rec.nodeidsdiffer = true;
  for (int32_t e = 1; e <= E && rows; ++e) {
    const int32_t* row = rows.get() + static_cast<size_t>(e) * W;
    if (row[0] != e) rec.elemidsdiffer = true;
    if (W >= 3) noteuncarried(row);
  }
  rec.elemrowwidth = W;
  if (streamed) rec.rowsource = std::make_shared<TransferRowSource>(rowfd, rowoffset, room->width, E);
  else rec.elemrows = std::shared_ptr<const int32_t[]>(std::move(rows));
  rec.nodecount = N;
  rec.elemcount = E;
  rec.blocknodes = room->nodes;
  rec.blockelements = room->elements;
  if (!compact) expandtransferrecord(rec);
  for (int32_t k = 0; k < S; ++k) {
    CoordSystem cs;
    coorsysfromwords(coorblock.data() + 11 + static_cast<size_t>(k) * kCoordSystemWords, cs);
    if (cs.number <= 0 || cs.kind < 1 || cs.kind > 3) continue;
    TransferCoordSystem c;
    c.number = cs.number;
    c.kind = cs.kind;
    for (int d = 0; d < 3; ++d) {
      c.origin[d] = cs.p1[d];
      c.axis[d] = cs.p1[d] + cs.e3[d];
      c.plane[d] = cs.p1[d] + cs.e3[d] + cs.e1[d];
    }
    rec.coorsystems.push_back(c);
  }
  rec.coorsyscount = static_cast<int32_t>(rec.coorsystems.size());
  return FileResult::ok;
}

}  // namespace

FileResult getdata_structure(const char* name, TransferRecord& rec, int32_t transform, bool compact) {
  freetransferrecord(rec);
  if (!name) return FileResult::cannotopen;
  const std::string file = withextension(name, ".fes");
  FileResult read = FileResult::ok;
  try {
    read = readstructurepart(file, rec, compact);
  } catch (const std::bad_alloc&) {
    read = FileResult::toolarge;
  }
  if (read != FileResult::ok) {
    freetransferrecord(rec);
    return read;
  }
  if (!geometryonly) getdata_loads(name, rec, transform);
  if (rec.rowsfailed) {  // the rows changed in the file while they were read
    freetransferrecord(rec);
    return FileResult::damaged;
  }
  return FileResult::ok;
}
