// Replays the fuzz corpus of the readers of the project's own files (structure, subdivision,
// load, graphic-text, demo and ini files), of result files (ASCII and .pos), of foreign
// meshes (NASTRAN, PATRAN), of the text exchange files (ASCII pairs, Vertices/Faces texts,
// YUK files), of DXF drawings, of the transfer-record builder and of replayed division
// lines: every seed and once-failing input is read as the fuzz target reads it, and whatever
// is accepted must keep the rules later code relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../fuzz/divisionline.h"
#include "../fuzz/dxfdrawing.h"
#include "../fuzz/exchangetexts.h"
#include "../fuzz/filereaders.h"
#include "../fuzz/resultreaders.h"
#include "../fuzz/transferreader.h"
#include "cpprout/framework/messages.h"
#include "platform/boxes.h"
#include "support/files.h"
#include "support/testpaths.h"

namespace {

std::vector<std::filesystem::path> corpus(const char* reader) {
  return listfiles(std::filesystem::path(VORNIKA_SOURCE_DIR) / "fuzz/corpus" / reader);
}

std::vector<uint8_t> bytesof(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

template <typename Reader>
void replay(const char* folder, Reader reader) {
  const auto files = corpus(folder);
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) {
    SCOPED_TRACE(f.filename().string());
    const std::vector<uint8_t> b = bytesof(f);
    EXPECT_TRUE(reader(b.data(), b.size()));
  }
}

TEST(FileCorpus, StructureFiles) {
  replay("structfile", [](const uint8_t* d, size_t n) { return filefuzz::structurefile(d, n, 2); });
  replay("structfile", [](const uint8_t* d, size_t n) { return filefuzz::structurefile(d, n, 1); });
}

TEST(FileCorpus, SubdivisionFiles) { replay("divisfile", filefuzz::subdivisionfile); }
TEST(FileCorpus, LoadFiles) { replay("loadfile", filefuzz::loadfile); }
TEST(FileCorpus, TextFiles) { replay("btxfile", filefuzz::textfile); }
TEST(FileCorpus, DemoLines) { replay("demoline", filefuzz::demolines); }
TEST(FileCorpus, NastranDecks) { replay("nastran", filefuzz::nastrandeck); }
TEST(FileCorpus, PatranFiles) { replay("patran", filefuzz::patranfile); }
TEST(FileCorpus, IniLines) { replay("inifile", filefuzz::inilines); }
TEST(FileCorpus, DivisionLines) { replay("divisionline", filefuzz::divisionlines); }
TEST(FileCorpus, AsciiPairs) { replay("asciipair", filefuzz::asciipair); }
TEST(FileCorpus, VerticesFacesTexts) { replay("vertfaces", filefuzz::vertfacestext); }
TEST(FileCorpus, YukFiles) { replay("yuk", filefuzz::yukfile); }
TEST(FileCorpus, DxfDrawings) { replay("dxf", filefuzz::dxfdrawing); }
TEST(FileCorpus, ResultFiles) { replay("resultfile", resultfuzz::resultfile); }
TEST(FileCorpus, ArrayFiles) { replay("arrayfile", resultfuzz::arrayfile); }
TEST(FileCorpus, PosFiles) {
  replay("posfile", resultfuzz::posfile);
  // The seed is read: two data sets for the fixed structure.
  const std::vector<uint8_t> b = bytesof(std::filesystem::path(VORNIKA_SOURCE_DIR) / "fuzz/corpus/posfile/two-sets.pos");
  resultfuzz::smallstructure();
  const std::string name = filefuzz::writeinput(b.data(), b.size(), ".pos");
  EXPECT_EQ(post_read_pos(name).count, 2);
  resetpoststate();
}

TEST(FileCorpus, TransferInputs) {
  ASSERT_GE(corpus("transfer").size(), 5u);
  replay("transfer", transferfuzz::transferinput);
  // The seeds are read: a structure of nine nodes and the load sections of the plate.
  std::vector<uint8_t> b(1, 1);
  const std::vector<uint8_t> lqd = bytesof(std::filesystem::path(VORNIKA_SOURCE_DIR) / "examples/nastranplate.lqd");
  b.insert(b.end(), lqd.begin(), lqd.end());
  EXPECT_TRUE(transferfuzz::transferinput(b.data(), b.size()));
}

}  // namespace
