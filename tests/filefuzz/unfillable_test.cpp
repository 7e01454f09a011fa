// Every reader that sizes memory from a count its file gives, on a file of its fuzz corpus
// whose count is in range (2^31 - 1, 2^20, 99999999) and far more than the file can hold:
// the read is refused (naming the count where the reader reports it) or reads what comes,
// and no allocation made while it reads is larger than the file can account for
// (allocationwatch.h: room reserved and never touched counts as room taken).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzz/resultreaders.h"
#include "allocationwatch.h"
#include "cpprout/exchange/patranread.h"
#include "cpprout/exchange/transfer.h"
#include "cpprout/exchange/vertfaces.h"
#include "cpprout/framework/messages.h"
#include "cpprout/loads/loadfile.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structfile.h"
#include "cpprout/post/arraydata.h"
#include "cpprout/post/posfile.h"
#include "cpprout/post/resultfile.h"
#include "cpprout/selection/selectionsets.h"
#include "cpprout/vdafs/state.h"
#include "cpprout/vdafs/vdareader.h"
#include "cpprout/vdafs/vdfile.h"
#include "support/messagecapture.h"
#include "support/testpaths.h"

namespace {

// The most one allocation of a read of a small file may take: the readers' own buffers (a
// megabyte of read-ahead at most) and what the file holds.
constexpr size_t kMostBytes = size_t{4} << 20;

std::string corpusfile(const char* folder, const char* name) {
  return (std::filesystem::path(VORNIKA_SOURCE_DIR) / "fuzz/corpus" / folder / name).string();
}

std::string textof(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a read ended with: refused or not, and what it holds of the count (the room of the
// container the count would have sized, where the test can see it).
struct Outcome {
  bool refused = false;
  size_t held = 0;
};

struct Unfillable {
  const char* folder;
  const char* file;
  const char* count;  // the count as the reader names it in its message; null: it names none
  bool refused;       // refused, or read as the things came
  std::function<Outcome(const std::string&)> read;
};

TEST(SizeRule, CountsInRangeThatTheFileCannotFillTakeNoMemory) {
  const std::vector<Unfillable> readers = {
      {"posfile", "title-count-in-range.pos", nullptr, true,
       [](const std::string& path) {
         resultfuzz::smallstructure();
         const FileCount r = post_read_pos(path);
         return Outcome{r.result != FileResult::ok, poststore.sets.capacity()};
       }},
      {"posfile", "set-count-in-range.pos", nullptr, true,
       [](const std::string& path) {
         resultfuzz::smallstructure();
         const FileCount r = post_read_pos(path);
         return Outcome{r.result != FileResult::ok, poststore.sets.capacity()};
       }},
      {"resultfile", "values-per-record-in-range.txt", "the values per record 2147483647", true,
       [](const std::string& path) {
         resultfuzz::smallstructure();
         const ResultFileRead r = post_read_ascii(path, 0, true);
         return Outcome{r.result == FileResult::toolarge, 0};
       }},
      {"selectionsets", "count-in-range", nullptr, false,
       [](const std::string& path) {
         resultfuzz::smallstructure();
         const FileResult r = readselectionsets(festruct, 2, textof(path));
         return Outcome{r != FileResult::ok, festruct.elemsets[0].capacity()};
       }},
      {"structfile", "node-count-in-range.fes", nullptr, true,
       [](const std::string& path) {
         resetmodelstate();
         return Outcome{readstructfile(2, path.c_str(), 0, 0, 0, 0) != FileResult::ok, festruct.coords.capacity()};
       }},
      {"divisfile", "count-max.mut", nullptr, true,
       [](const std::string& path) {
         resetmodelstate();
         LoadedDivision f;
         const FileResult r = readdivisfile(path.c_str(), f);
         return Outcome{r != FileResult::ok, f.records.capacity()};
       }},
      {"loadfile", "list-word-1-huge-table-empty.lqd", nullptr, true,
       [](const std::string& path) {
         resultfuzz::smallstructure();
         return Outcome{readloads(path.c_str()) != FileResult::ok, 0};
       }},
      {"vdfile", "entity-count-in-range.vd", nullptr, true,
       [](const std::string& path) {
         resetvdafsstate();
         return Outcome{loadvda(path) != FileResult::ok, vdastore.table.capacity()};
       }},
      {"vdatext", "count-in-range.vda", nullptr, true,
       [](const std::string& path) {
         resetvdafsstate();
         // A point set of 2^31 - 1 points in a line of 30 bytes: the statement, and so the
         // file, cannot be read.
         return Outcome{readvdafile(path).result != FileResult::ok, vdastore.table.capacity()};
       }},
      {"patran", "summary-in-range.pat", "the count of nodes 99999999", false,
       [](const std::string& path) {
         resetmodelstate();
         TransferRecord rec;
         SettleReport settled;
         const FileResult r = readpatranrecord(path, rec, settled);
         return Outcome{r != FileResult::ok, rec.nodes.capacity()};
       }},
      {"vertfaces", "huge-counts", nullptr, true,
       [](const std::string& path) {
         resetmodelstate();
         VertFacesReport report;
         read_vertfaces(path, 2, report);
         // The command names the count (counttoolargetext of the report's vertices).
         return Outcome{report.fault == VertFacesFault::toolarge && report.vertices == 2147483647, 0};
       }},
      {"arrayfile", "in-range.txt", nullptr, true,
       [](const std::string& path) {
         ArrayData a;
         return Outcome{readarrayfile(path, a) != FileResult::ok, a.values.capacity()};
       }},
  };
  for (const Unfillable& u : readers) {
    SCOPED_TRACE(std::string(u.folder) + "/" + u.file);
    const std::string path = corpusfile(u.folder, u.file);
    const size_t bytes = std::filesystem::file_size(path);
    MessageCapture capture;
    allocationwatch::start();
    const Outcome o = u.read(path);
    const size_t largest = allocationwatch::stop();
    EXPECT_EQ(o.refused, u.refused) << capture.text();
    if (u.count) {
      EXPECT_GE(capture.count(u.count), 1) << capture.text();
    }
    EXPECT_LE(largest, kMostBytes);
    // The container the count would have sized holds no more than the file could fill.
    EXPECT_LE(o.held, bytes) << "room for " << o.held << " things of a file of " << bytes << " bytes";
  }
  resetmodelstate();
  resetpoststate();
  resetvdafsstate();
  resetmessages();
}

}  // namespace
