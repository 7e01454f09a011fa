/*
 * Turns the counts of one result-file reading, or the fault that stopped it, into message texts.
 * notedend fills in the part of a ResultReading that tells how the records ended; the counts of
 * records and entries come from the caller, and anothermesh, endedearly and reportreading only
 * read them. An empty string means that nothing was shown. reportreading does not test for a file
 * of another mesh, so a caller has to ask anothermesh before it stores and reports.
 */
#include "cpprout/post/resultreport.h"

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/messages.h"
#include "cpprout/post/postmessages.h"

namespace {

// A file name as a message names it: long names are cut.
std::string shown(const std::string& path) { return path.size() > 200 ? path.substr(0, 200) + "..." : path; }

// The word of the entries: "node", "nodes", "element", "elements".
std::string entryword(bool elements, bool plural) {
  return loadtext(elements ? (plural ? 66316 : 66315) : (plural ? 66314 : 66313));
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

}  // namespace

bool beginswithid(std::string_view line) {
  size_t p = 0;
  while (p < line.size() && blank(line[p])) ++p;
  // One sign may stand before the first digit, so "-3" begins with an ID and ends the records as a
  // non-positive one, while "-" or "- 3" does not.
  if (p < line.size() && (line[p] == '+' || line[p] == '-')) ++p;
  return p < line.size() && line[p] >= '0' && line[p] <= '9';
}

void notedend(ResultReading& r, RecordsEnd why, int32_t line, TextLines& rest) {
  r.end = why;
  r.endline = line;
  std::string_view text;
  // Reads rest to its end and adds to the counters without clearing them, so r must come with both
  // at 0.
  while (rest.next(text)) {
    size_t p = 0;
    while (p < text.size() && blank(text[p])) ++p;
    if (p == text.size()) continue;
    ++r.textbehind;
    if (beginswithid(text)) ++r.idsbehind;
  }
}

std::string resultopenfailure(const std::string& path, int error) {
  return shownmessage(66317, shown(path).c_str(), filefailure(error).c_str());
}

int32_t recordfaultmessage(const RecordFault& f) {
  switch (f.kind) {
    // A free record counts the values it takes; a record in fixed columns its lines.
    case RecordFaultKind::endsinside: return f.wanted > 0 ? 66306 : 66308;
    case RecordFaultKind::missing: return 66307;
    case RecordFaultKind::shortline: return 66309;
    case RecordFaultKind::notanumber: return 66310;
    case RecordFaultKind::idrange: return 66311;
    case RecordFaultKind::none: break;
  }
  // No fault, or a kind without a text of its own, gets the general message, which recordfailure
  // shows through its default case.
  return 63470;
}

std::string recordfailure(const std::string& path, const RecordFault& f) {
  const std::string file = shown(path);
  // Choosing by message number keeps each argument list beside the text whose placeholders it must
  // match in order and type.
  switch (recordfaultmessage(f)) {
    case 66306: return shownmessage(66306, file.c_str(), f.line, f.id, f.count, f.wanted);
    case 66307: return shownmessage(66307, file.c_str(), f.line, f.id, f.first, f.count);
    case 66308: return shownmessage(66308, file.c_str(), f.line, f.id);
    case 66309: return shownmessage(66309, file.c_str(), f.line, f.first, f.last);
    case 66310: return shownmessage(66310, file.c_str(), f.line, f.first, f.last, f.word.c_str());
    case 66311: return shownmessage(66311, file.c_str(), f.line, f.first, f.last, f.word.c_str());
    default: return shownmessage(63470);
  }
}

std::string anothermesh(const ResultReading& r) {
  // A tie is still read: of 10 records, 5 unknown and 5 named pass, 6 unknown and 4 named do not.
  if (r.unknown <= r.named) return std::string();
  return shownmessage(66312, shown(r.file).c_str(), r.unknown, r.met, entryword(r.elements, false).c_str(),
                      r.firstunknown, r.named);
}

std::string endedearly(const ResultReading& r) {
  if (r.end == RecordsEnd::file || r.textbehind == 0) return std::string();
  const int32_t why = r.end == RecordsEnd::emptyline ? 66303 : (r.end == RecordsEnd::noid ? 66304 : 66305);
  return shownmessage(66302, shown(r.file).c_str(), r.endline, loadtext(why).c_str(), r.textbehind, r.idsbehind);
}

std::vector<std::string> reportreading(const ResultReading& r) {
  std::vector<std::string> hints;
  // This message is shown but not returned, since the returned list holds hints only.
  shownmessage(66300, r.stored, r.records(), r.stored, r.entries, entryword(r.elements, true).c_str());
  if (std::string early = endedearly(r); !early.empty()) hints.push_back(std::move(early));
  if (r.stored < r.entries)
    hints.push_back(shownmessage(66301, shown(r.file).c_str(), r.entries - r.stored, r.entries,
                                 entryword(r.elements, true).c_str()));
  return hints;
}
