#include "cpprout/exchange/vertfaces.h"

#include <cstdio>

#include "cpprout/exchange/readmesh.h"
#include "cpprout/exchange/textscan.h"
#include "cpprout/framework/numberscan.h"
#include "cpprout/framework/sizerule.h"

namespace {

constexpr size_t kLineLength = 119;

class VertFacesText {
 public:
  explicit VertFacesText(std::FILE* f) : in_(f) {}
  // Passes the lines up to and including the first that holds key; false at the end.
  bool skipto(const char* key) {
    while (next())
      if (text_.find(key) != std::string::npos) return true;
    return false;
  }
  // Bytes of the text not yet read.
  int64_t left() const { return in_.left(); }
  // The count on the next line: its first word as an integer, else 0 (why tells whether
  // that word is no number, word holds it).
  int32_t count(NumberScan& why, std::string& word) {
    why = NumberScan::blank;
    if (!next()) return 0;
    const auto words = splitwords(text_, true);
    int32_t n = 0;
    if (words.empty()) return 0;
    word = std::string(words[0]);
    why = scanint(words[0], n);
    return why == NumberScan::ok ? n : 0;
  }
  bool next() {
    if (!in_.line(text_, kLineLength)) return false;
    ++number_;
    return true;
  }
  const std::string& text() const { return text_; }
  int32_t number() const { return number_; }

 private:
  TextScanner in_;
  std::string text_;
  int32_t number_ = 0;
};

FileResult fail(VertFacesReport& report, VertFacesFault fault, int32_t line) {
  report.fault = fault;
  report.line = line;
  if (fault == VertFacesFault::toolarge) return FileResult::toolarge;
  return fault == VertFacesFault::nocount || fault == VertFacesFault::nofaces ? FileResult::empty : FileResult::damaged;
}

// The least bytes a vertex line ("0 0 0" and its end) and a face line take.
constexpr int64_t kVertexLineBytes = 3 * kTextNumberBytes;
constexpr int64_t kFaceLineBytes = 5 * kTextNumberBytes;

// Whether the count of lines of at least bytesper bytes each fits the rest of the text; if
// not, the report says so.
bool countfitstext(VertFacesText& text, int32_t n, int64_t bytesper, VertFacesReport& report) {
  if (countfits(n, bytesper, text.left())) return true;
  report.vertices = n;
  report.most = fillablecount(text.left(), bytesper);
  return false;
}

// A count line whose first word is no number is refused at that word; one without a
// count above 0 has none.
VertFacesFault countfault(NumberScan why) {
  return why == NumberScan::nonumber || why == NumberScan::range ? VertFacesFault::nonumber : VertFacesFault::nocount;
}

// The first count numbers of a line's words into out: a missing one makes the line
// incomplete (badline), a word that is no number the file damaged at it (nonumber).
template <typename T, typename Scan>
bool linenumbers(const std::vector<std::string_view>& words, T* out, int count, Scan scan, VertFacesReport& report,
                 int32_t line) {
  for (int k = 0; k < count; ++k) {
    if (static_cast<size_t>(k) >= words.size()) {
      fail(report, VertFacesFault::badline, line);
      return false;
    }
    const NumberScan why = scan(words[static_cast<size_t>(k)], out[k]);
    if (why != NumberScan::ok) {
      fail(report, VertFacesFault::nonumber, line);
      report.word = std::string(words[static_cast<size_t>(k)]);
      report.why = why;
      return false;
    }
  }
  return true;
}

}  // namespace

FileCount read_vertfaces(const std::string& name, int32_t type, VertFacesReport& report) {
  report = VertFacesReport{};
  FileResult why;
  FilePtr file = openforreading(name, why);
  if (!file) {
    report.fault = why == FileResult::notregular ? VertFacesFault::notregular : VertFacesFault::cannotopen;
    return {why, 0};
  }
  VertFacesText text(file.get());
  ReadMesh mesh;
  mesh.stride = 8;
  if (!text.skipto("Vertices")) return {fail(report, VertFacesFault::nocount, text.number()), 0};
  const int32_t nv = text.count(report.why, report.word);
  if (nv <= 0) return {fail(report, countfault(report.why), text.number()), 0};
  if (!countfitstext(text, nv, kVertexLineBytes, report)) return {fail(report, VertFacesFault::toolarge, text.number()), 0};
  for (int32_t i = 1; i <= nv; ++i) {
    if (!text.next()) return {fail(report, VertFacesFault::badline, text.number() + 1), 0};
    const auto words = splitwords(text.text(), true);
    float xyz[3];
    if (!linenumbers(words, xyz, 3, [](std::string_view w, float& v) { return scanfloat(w, v); }, report, text.number()))
      return {FileResult::damaged, 0};
    mesh.nodeids.push_back(i);
    mesh.coords.insert(mesh.coords.end(), xyz, xyz + 3);
  }
  if (!text.skipto("Faces")) return {fail(report, VertFacesFault::nocount, text.number()), 0};
  const int32_t nf = text.count(report.why, report.word);
  if (nf <= 0) return {fail(report, countfault(report.why), text.number()), 0};
  if (!countfitstext(text, nf, kFaceLineBytes, report)) return {fail(report, VertFacesFault::toolarge, text.number()), 0};
  for (int32_t f = 1; f <= nf; ++f) {
    if (!text.next()) return {fail(report, VertFacesFault::badline, text.number() + 1), 0};
    const auto words = splitwords(text.text(), true);
    int32_t v[5];
    if (!linenumbers(words, v, 5, [](std::string_view w, int32_t& x) { return scanint(w, x); }, report, text.number()))
      return {FileResult::damaged, 0};
    bool named = true;
    for (int k = 2; k < 5 && named; ++k)
      if (v[k] < 1 || v[k] > nv) {
        report.settled.missingnode(f, v[k]);
        named = false;
      }
    if (!named) continue;
    const int32_t row[8] = {f, 30, v[0], v[1], v[2], v[3], v[4], 0};
    mesh.rows.insert(mesh.rows.end(), row, row + 8);
  }
  SettledMesh read = settlereadmesh(std::move(mesh), report.settled, {.type = type});
  const int32_t count = read.elemcount();
  if (count == 0) return {fail(report, VertFacesFault::nofaces, text.number()), 0};
  storereadmesh(std::move(read), 8);
  return {FileResult::ok, count};
}
