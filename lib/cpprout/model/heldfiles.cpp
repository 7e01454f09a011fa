/*
 * Remembers which files on disk hold which state of the data, in one list of notes for each kind 1
 * to 4 inside the shared heldfiles. structcontent reduces the data in memory to a 64-bit hash, and
 * noteheldfile stores such a hash with the file's current stamp and the generation of the data.
 * fileholding later looks for a note by content and originfile by generation. Both answer only
 * with a note whose stamp still matches the disk, so a file changed afterwards drops out by
 * itself.
 */
#include "cpprout/model/heldfiles.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "cpprout/model/layers.h"
#include "cpprout/model/refpoints.h"
#include "cpprout/model/state.h"

namespace {

// Notes kept per kind: enough for every file a session loads and saves between two looks;
// the oldest go first.
constexpr size_t kNotesPerKind = 32;

const std::vector<HeldFile>* notesof(int32_t kind) {
  if (kind < 1 || kind > 4) return nullptr;
  return &heldfiles.of(kind);
}

// The words of a row up to its last word that is not 0: rows of another width that hold the
// same elements give the same words.
size_t usedwords(const int32_t* row, int32_t width) {
  // Only zeros at the end are cut: the row 1 5 0 7 0 0 counts 4 words.
  size_t n = static_cast<size_t>(std::max(width, 0));
  while (n > 0 && row[n - 1] == 0) --n;
  return n;
}

void hashstructure(ContentHash& h, const StructureContainer& s, int32_t kind) {
  const int32_t N = std::max(s.nodecount, 0);
  const int32_t E = s.hasrows() ? std::max(s.elemcount, 0) : 0;
  // The counts go in ahead of the data, so the same words divided differently between nodes and
  // elements give another hash.
  h.word(static_cast<uint32_t>(N));
  h.word(static_cast<uint32_t>(E));
  const size_t n1 = static_cast<size_t>(N) + 1;
  // Each array is hashed only if it reaches the count including the unused slot 0, which prevents
  // reading past the end of a shorter one.
  if (s.nodeids.size() >= n1) h.ints(s.nodeids.data() + 1, static_cast<size_t>(N));
  if (s.coords.size() >= 3 * n1) h.floats(s.coords.data() + 3, 3 * static_cast<size_t>(N));
  const size_t e1 = static_cast<size_t>(E) + 1;
  if (s.rowblock.size() >= e1 * static_cast<size_t>(s.rowwidth)) {
    for (int32_t e = 1; e <= E; ++e) {
      const int32_t* row = s.row(e);
      const size_t used = usedwords(row, s.rowwidth);
      // The length in front of each row fixes where it ends; without it, words could move between
      // neighbouring rows unnoticed.
      h.word(static_cast<uint32_t>(used));
      h.ints(row, used);
    }
  }
  if (s.elemlayer.size() >= e1) h.ints(s.elemlayer.data() + 1, static_cast<size_t>(E));
  if (s.elemcolor.size() >= e1) h.ints(s.elemcolor.data() + 1, static_cast<size_t>(E));
  // The layers a read of this kind's file takes back.
  for (int32_t k = 0; k < kLayerSlots && layertab[k].id != 0; ++k) {
    const LayerEntry& l = layertab[k];
    // Layers with an id below 100 belong to kind 1 and the rest to kind 2, so a layer change in
    // one leaves the hash of the other alone.
    if ((kind == 1) != (l.id < 100)) continue;
    h.word(static_cast<uint32_t>(l.id));
    h.word(static_cast<uint32_t>(l.colour));
    h.bytes(l.name, strnlen(l.name, kLayerNameSize - 1));
  }
}

void hashsubdivisions(ContentHash& h) {
  const StructureContainer& m = macrostruct;
  const int32_t R = std::max(m.elemcount, 0);
  h.word(static_cast<uint32_t>(R));
  const size_t words = static_cast<size_t>(R) * kSubdivRecordWords;
  if (m.subdivrecords.size() >= words + kSubdivRecordWords)
    h.ints(m.subdivrecords.data() + kSubdivRecordWords, words);
  const int32_t P = refpointcount();
  h.word(static_cast<uint32_t>(P));
  // The extra word keeps the buffer from being empty when there are no reference points.
  std::vector<int32_t> refwords(static_cast<size_t>(P) * kRefPointWords + 1, 0);
  refpointstowords(refwords.data());
  h.ints(refwords.data(), static_cast<size_t>(P) * kRefPointWords);
}

// The note is still true of the file: it stands on the disk as it was noted.
bool unchanged(const HeldFile& note) { return note.stamp.size >= 0 && filestamp(note.file) == note.stamp; }

}  // namespace

void ContentHash::words(const void* p, size_t n) {
  const auto* w = static_cast<const unsigned char*>(p);
  size_t k = 0;
  // A word still waiting from an earlier call is paired first, so pairs run on across calls. With
  // one waiting and n = 5, word 0 completes that pair and words 1-2 and 3-4 follow as whole pairs.
  if (half_ && n > 0) {
    uint32_t first;
    std::memcpy(&first, w, sizeof first);
    word(first);
    k = 1;
  }
  for (; k + 1 < n; k += 2) {
    uint64_t pair;
    // Copying instead of casting lets p have any alignment.
    std::memcpy(&pair, w + 4 * k, sizeof pair);  // word k in the low half, as word() packs it
    if constexpr (std::endian::native == std::endian::big) pair = pair << 32 | pair >> 32;
    mix(pair);
  }
  if (k < n) {
    uint32_t last;
    std::memcpy(&last, w + 4 * k, sizeof last);
    word(last);
  }
}

void ContentHash::bytes(const char* p, size_t n) {
  // The length comes first so that the names "ab", "c" and "a", "bc" hash differently.
  word(static_cast<uint32_t>(n));
  for (size_t k = 0; k < n; ++k) word(static_cast<unsigned char>(p[k]));
}

uint64_t ContentHash::value() const {
  // The lanes, the count of pairs and a word left over, each spread over all 64 bits.
  const auto spread = [](uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
  };
  // The half_ bit separates a waiting word of value 0 from no waiting word.
  uint64_t v = spread(count_ * 2 + (half_ ? 1 : 0)) ^ spread(pending_ + 0x51ull);
  // Folding the lanes one after another makes their order count.
  for (int k = 0; k < 4; ++k) v = spread(v ^ lanes_[k]);
  return v;
}

uint64_t structcontent(int32_t kind) {
  ContentHash h;
  // Mixing in the kind keeps equal data of two kinds apart. For a kind other than 1, 2 or 3
  // nothing else is hashed.
  h.word(static_cast<uint32_t>(kind));
  if (kind == 1 || kind == 2) hashstructure(h, structbytype(kind), kind);
  else if (kind == 3) hashsubdivisions(h);
  return h.value();
}

int32_t structcontentcount(int32_t kind) {
  if (kind == 2) return std::max(festruct.elemcount, 0);
  return kind == 1 || kind == 3 ? std::max(macrostruct.elemcount, 0) : 0;
}

const std::vector<HeldFile>& HeldFileNotes::of(int32_t kind) const {
  // One shared empty list lets an unknown kind return a valid reference.
  static const std::vector<HeldFile> none;
  return kind < 1 || kind > 4 ? none : notes_[static_cast<size_t>(kind)];
}

std::vector<HeldFile>* HeldFileNotes::notesof(int32_t kind) {
  return kind < 1 || kind > 4 ? nullptr : &notes_[static_cast<size_t>(kind)];
}

void HeldFileNotes::forget(int32_t kind) {
  if (std::vector<HeldFile>* notes = notesof(kind)) notes->clear();
}

void HeldFileNotes::putback(Aside aside) {
  // The saved list replaces the present one, so notes made in the meantime are lost rather than
  // merged.
  if (std::vector<HeldFile>* notes = notesof(aside.kind_)) *notes = std::move(aside.notes_);
}

void noteheldfile(FileHolds held) {
  const int32_t kind = held.kind_;
  std::vector<HeldFile>* notes = heldfiles.notesof(kind);
  if (!notes || held.file_.empty()) return;
  // The stamp is read now, so the call must come after the file has been completely written or
  // read; a later change to the file makes the note untrue.
  HeldFile note{held.file_, held.content_, filestamp(held.file_), held.loaded_, held.count_, datalineage(kind)};
  if (note.stamp.size < 0) return;
  // Outdated notes go, and so does an older note with the same stamp, which leaves one note for
  // each state of a file.
  std::erase_if(*notes, [&note](const HeldFile& n) { return !unchanged(n) || n.stamp == note.stamp; });
  if (notes->size() >= kNotesPerKind) notes->erase(notes->begin());
  notes->push_back(std::move(note));
}

void forgetheldfile(int32_t kind, const std::string& file) {
  std::vector<HeldFile>* notes = heldfiles.notesof(kind);
  if (!notes) return;
  const FileStamp stamp = filestamp(file);
  // Comparing stamps also removes notes that reached the file under another name. A file that
  // cannot be stamped is matched by name alone.
  std::erase_if(*notes, [&](const HeldFile& n) { return n.file == file || (stamp.size >= 0 && n.stamp == stamp); });
}

const HeldFile* fileholding(int32_t kind, uint64_t content, const std::string& file) {
  const std::vector<HeldFile>* notes = notesof(kind);
  if (!notes) return nullptr;
  const FileStamp stamp = file.empty() ? FileStamp{} : filestamp(file);
  if (!file.empty() && stamp.size < 0) return nullptr;
  // Searching from the back finds the newest note first. The pointer returned leads into the list
  // itself and is good only until the notes of this kind change.
  for (auto n = notes->rbegin(); n != notes->rend(); ++n) {
    if (n->content != content) continue;
    // With a file given, a note under another name will do if the stamps agree; without one, each
    // candidate is checked against the disk.
    if (file.empty() ? unchanged(*n) : n->stamp == stamp) return &*n;
  }
  return nullptr;
}

const HeldFile* originfile(int32_t kind) {
  const std::vector<HeldFile>* notes = notesof(kind);
  if (!notes) return nullptr;
  const uint64_t lineage = datalineage(kind);
  // Only the generation is compared, not the content, so the result does not prove that file and
  // memory still agree.
  for (auto n = notes->rbegin(); n != notes->rend(); ++n)
    if (n->lineage == lineage && unchanged(*n)) return &*n;
  return nullptr;
}

uint64_t datalineage(int32_t kind) {
  // Kinds 1 and 3 both live in the macro structure and share its generation.
  if (kind == 1 || kind == 3) return macrostruct.generation;
  return kind == 2 ? festruct.generation : 0;
}
