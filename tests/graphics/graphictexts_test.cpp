// Graphic texts: the ".btx" file, line breaks, the text list, the replayed actions of
// displaytext and the playback caption.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cpprout/graphics/services.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/state.h"
#include "cpprout/graphics/displaylists.h"
#include "cpprout/graphics/displaytext.h"
#include "cpprout/graphics/fonts.h"
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "platform/dialogs.h"
#include "platform/glfont.h"
#include "support/graphicsfixture.h"

namespace {

using vktest::GraphicsFixture;
namespace fs = std::filesystem;

class GraphicTextsTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    if (HasFatalFailure()) return;
    resetgraphictexts();
    installgraphicshooks();
    dir = fs::temp_directory_path() / ("vk_btx_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    resetgraphictexts();
    journalstate = JournalState::idle;
    currentdialogcommand = nullptr;
    fs::remove_all(dir);
    GraphicsFixture::TearDown();
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  static bool listed(const char* name) { return findnameslot(name, 0) >= 0; }

  // One raw ".btx" entry.
  static void entry(std::vector<unsigned char>& out, int32_t id, int32_t length, const std::string& text) {
    auto word = [&](uint32_t w) {
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(w >> (8 * k)));
    };
    const float x = 10.0f, y = 20.0f, z = 0.0f;
    uint32_t fx, fy, fz;
    std::memcpy(&fx, &x, 4);
    std::memcpy(&fy, &y, 4);
    std::memcpy(&fz, &z, 4);
    for (uint32_t w : {0u, static_cast<uint32_t>(id), 1u, 0u, fx, fy, fz, 3u, static_cast<uint32_t>(length), 0u})
      word(w);
    out.insert(out.end(), text.begin(), text.end());
  }
  void writefile(const std::string& p, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  fs::path dir;
};

TEST_F(GraphicTextsTest, BtxRoundTrip) {
  const float p1[3] = {10, 90, 0}, p2[3] = {1.5f, -2.25f, 3.0f};
  addtext(4, 0, p1, 3, "Title\r\nsecond line", 1);
  addtext(-10, 1, p2, 1, "at a node", 1);
  ASSERT_EQ(texts_write(path("t.btx").c_str()), FileResult::ok);
  EXPECT_EQ(fs::file_size(path("t.btx")), 2 * 40u + 18u + 9u);
  deletetext(0, 0);
  EXPECT_EQ(counttexts(), 0);
  texts_read(path("t.btx").c_str());
  ASSERT_EQ(counttexts(), 2);
  const GraphicText* a = findtext(4);
  const GraphicText* b = findtext(-10);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->text, "Title\r\nsecond line");
  EXPECT_EQ(a->fontslot, 3);
  EXPECT_EQ(a->coordmode, 0);
  EXPECT_EQ(a->active, 0);  // loaded texts start inactive
  EXPECT_EQ(b->coordmode, 1);
  EXPECT_FLOAT_EQ(b->pos[1], -2.25f);
  EXPECT_EQ(maxtextid(), 4);
  // An empty list writes no file.
  deletetext(0, 0);
  EXPECT_EQ(texts_write(path("none.btx").c_str()), FileResult::empty);
  EXPECT_FALSE(fs::exists(path("none.btx")));
}

TEST_F(GraphicTextsTest, BtxDuplicatesAndDamagedLengths) {
  std::vector<unsigned char> bytes;
  entry(bytes, 5, 5, "first");
  entry(bytes, 5, 6, "second");
  entry(bytes, 6, 490, std::string(490, 'x'));
  writefile(path("dup.btx"), bytes);
  texts_read(path("dup.btx").c_str());
  ASSERT_EQ(counttexts(), 2);
  EXPECT_EQ(findtext(5)->text, "second");
  EXPECT_EQ(findtext(6)->text.size(), 490u);

  struct Case {
    int32_t length;
  } cases[] = {{-1}, {491}, {0x7fffffff}};
  for (const Case& c : cases) {
    deletetext(0, 0);
    std::vector<unsigned char> damaged;
    entry(damaged, 1, 2, "ok");
    entry(damaged, 2, c.length, "");
    entry(damaged, 3, 4, "late");
    writefile(path("bad.btx"), damaged);
    texts_read(path("bad.btx").c_str());
    EXPECT_EQ(counttexts(), 1) << c.length;  // the entries before the damaged one stay
    EXPECT_NE(findtext(1), nullptr);
  }
  // A file cut inside a text ends the reading there.
  deletetext(0, 0);
  std::vector<unsigned char> cut;
  entry(cut, 1, 2, "ok");
  entry(cut, 2, 100, "short");
  writefile(path("cut.btx"), cut);
  texts_read(path("cut.btx").c_str());
  EXPECT_EQ(counttexts(), 1);
}

// Values no later use can handle are brought into range on reading: the font slot into
// 1..3, a position that is no number to 0 and a huge one to a bounded one.
TEST_F(GraphicTextsTest, BtxOutOfRangeFontSlotsAndPositions) {
  std::vector<unsigned char> bytes;
  entry(bytes, 1, 1, "a");
  entry(bytes, 2, 1, "b");
  auto setword = [&bytes](size_t at, uint32_t w) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<unsigned char>(w >> (8 * k));
  };
  setword(28, 0x80000000u);  // font slot INT_MIN
  setword(16, 0x7fc00000u);  // x NaN
  setword(20, 0x7f800000u);  // y infinite
  setword(41 + 28, 77u);     // font slot 77
  setword(41 + 16, 0x7f7fffffu);  // x the largest float
  writefile(path("odd.btx"), bytes);
  texts_read(path("odd.btx").c_str());
  const GraphicText* a = findtext(1);
  const GraphicText* b = findtext(2);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->fontslot, 1);
  EXPECT_EQ(b->fontslot, 3);
  EXPECT_EQ(a->pos[0], 0.0f);
  EXPECT_EQ(a->pos[1], 0.0f);
  EXPECT_LE(b->pos[0], 1.0e9f);
  EXPECT_GT(b->pos[0], 1.0e8f);
  setalltextsactive();  // plotted without overflow (the sanitizer run checks)
}

// Font heights from the ini file or the font dialog are bounded before any glyph is drawn:
// a height of two billion pixels would ask for a canvas of gigabytes per glyph.
TEST_F(GraphicTextsTest, FontHeightsAreBounded) {
  for (const int32_t height : {2147483647, -5}) {
    inifontslots[0].height = height;
    std::strcpy(inifontslots[0].face, "Times New Roman");
    fontsfromini();
    if (height > 0) {
      EXPECT_EQ(fontheights[0], platform::maxfontpixelheight) << height;
    }
    takefont(1, "Times New Roman", height, 0);
    EXPECT_GE(fontheights[1], 1) << height;
    EXPECT_LE(fontheights[1], platform::maxfontpixelheight) << height;
    EXPECT_LE(fontdescription(1).pixelheight, platform::maxfontpixelheight);
  }
  inifontslots[0] = {};
}

// Many texts with distinct IDs load completely and in order (each entry finds its own text
// at once, not by searching the list).
TEST_F(GraphicTextsTest, BtxManyTexts) {
  std::vector<unsigned char> bytes;
  for (int32_t id = 1; id <= 20000; ++id) entry(bytes, id, 1, "t");
  entry(bytes, 7, 3, "new");
  writefile(path("many.btx"), bytes);
  texts_read(path("many.btx").c_str());
  ASSERT_EQ(counttexts(), 20000);
  EXPECT_EQ(textlist.front().groupid, 1);
  EXPECT_EQ(textlist.back().groupid, 20000);
  EXPECT_EQ(findtext(7)->text, "new");
}

// A ".btx" save goes to a temporary file beside the target and replaces it only when
// complete: a failing write leaves the old file whole and reports it; a link of the
// temporary name is never followed; the permissions of the old file stay.
TEST_F(GraphicTextsTest, BtxSaveIsSafe) {
  const float p[3] = {1, 2, 3};
  addtext(1, 0, p, 2, "one", 1);
  ASSERT_EQ(texts_write(path("s.btx").c_str()), FileResult::ok);
  const auto before = fs::file_size(path("s.btx"));
  fs::permissions(path("s.btx"), fs::perms::owner_read | fs::perms::owner_write);
  addtext(2, 0, p, 2, "two", 1);
  fs::create_directories(path("s.btx.part~"));
  EXPECT_EQ(texts_write(path("s.btx").c_str()), FileResult::cannotopen);
  EXPECT_EQ(fs::file_size(path("s.btx")), before);
  fs::remove(path("s.btx.part~"));
  {
    std::FILE* f = std::fopen(path("victim").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("keep", f);
    std::fclose(f);
  }
  fs::create_symlink(path("victim"), path("s.btx.part~"));
  ASSERT_EQ(texts_write(path("s.btx").c_str()), FileResult::ok);
  EXPECT_EQ(fs::file_size(path("victim")), 4u);
  EXPECT_GT(fs::file_size(path("s.btx")), before);
  EXPECT_EQ(fs::status(path("s.btx")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(GraphicTextsTest, LineBreaks) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n", {"a"}},
      {"abc", {"abc"}},
  };
  for (const Case& c : cases) {
    std::string lines[kTextLines];
    const int32_t n = splittextlines(c.text, lines, kTextLines);
    ASSERT_EQ(n, static_cast<int32_t>(c.lines.size())) << c.text;
    for (int32_t i = 0; i < n; ++i) EXPECT_EQ(lines[i], c.lines[static_cast<std::size_t>(i)]) << c.text;
  }
  std::string many;
  for (int i = 0; i < 14; ++i) many += "x\n";
  std::string lines[kTextLines];
  EXPECT_EQ(splittextlines(many, lines, kTextLines), kTextLines);
}

TEST_F(GraphicTextsTest, ListServices) {
  const float p[3] = {50, 50, 0};
  addtext(3, 0, p, 2, "three", 1);
  addtext(7, 0, p, 2, "seven", 1);
  addtext(3, 1, p, 1, "again", 0);  // same ID: replaced in place
  ASSERT_EQ(counttexts(), 2);
  EXPECT_EQ(textlist.front().text, "again");
  EXPECT_EQ(maxtextid(), 7);
  replotalltexts();  // only the active text gets a list
  EXPECT_TRUE(listed("textgr_7"));
  EXPECT_FALSE(listed("textgr_3"));
  setalltextsactive();
  EXPECT_TRUE(listed("textgr_3"));
  setalltextsinactive();
  EXPECT_FALSE(listed("textgr_7"));
  EXPECT_EQ(counttexts(), 2);
  erasealltexts();
  EXPECT_EQ(counttexts(), 0);
  EXPECT_EQ(maxtextid(), 0);
}

TEST_F(GraphicTextsTest, ReplayedActions) {
  const float p[3] = {10, 10, 0};
  addtext(1, 0, p, 2, "one", 1);
  addtext(2, 0, p, 2, "two\nlines", 1);
  journalstate = JournalState::continuous;
  const std::string file = path("replay.btx");
  displaytext(("#displaytext $s " + file + " ").c_str(), 0);
  ASSERT_TRUE(fs::exists(file));
  displaytext("#displaytext $o ", 0);
  EXPECT_EQ(counttexts(), 0);
  displaytext(("#displaytext $l " + file + " ").c_str(), 0);
  EXPECT_EQ(counttexts(), 2);
  EXPECT_FALSE(listed("textgr_1"));  // loaded inactive
  displaytext("#displaytext $e ", 0);
  EXPECT_TRUE(listed("textgr_1"));
  EXPECT_TRUE(listed("textgr_2"));
  displaytext("#displaytext $a 2 ", 0);
  EXPECT_EQ(displaytextcmd->text, "two\nlines");
  EXPECT_EQ(displaytextcmd->positiontext, "10 10");
  displaytext("#displaytext $a 99 ", 0);
  EXPECT_TRUE(displaytextcmd->text.empty());
  EXPECT_EQ(displaytextcmd->fontslot, 2);
  displaytext("#displaytext $u ", 0);
  EXPECT_FALSE(listed("textgr_2"));
  EXPECT_EQ(findtext(2)->active, 0);
}

TEST_F(GraphicTextsTest, DialogApplyReplacesByGroupId) {
  displaytext(nullptr, 0);
  ASSERT_TRUE(displaytextcmd && displaytextcmd->dialog);
  platform::Dialog* d = displaytextcmd->dialog.get();
  auto press = [&](int32_t id) { d->callbacks().command(id); };
  d->control(1533)->usertype("4");
  d->control(1527)->usertype("Hello\r\nworld");
  d->control(1528)->usertype("20, 30");
  d->control(1507)->setcheck(1);
  press(1017);
  ASSERT_NE(findtext(4), nullptr);
  EXPECT_FLOAT_EQ(findtext(4)->pos[1], 30.0f);
  EXPECT_EQ(d->control(1533)->text(), "5");  // the next free ID is proposed
  EXPECT_TRUE(listed("textgr_4"));
  // Applying an existing ID replaces its text.
  d->control(1533)->usertype("4");
  d->control(1527)->usertype("Bye");
  press(1017);
  EXPECT_EQ(counttexts(), 1);
  EXPECT_EQ(findtext(4)->text, "Bye");
  EXPECT_EQ(d->control(1534)->text(), "1");
  press(2);
  EXPECT_FALSE(d->isvisible());
}

TEST_F(GraphicTextsTest, PlaybackCaption) {
  ensuredemosession().captions = 1;
  journalstate = JournalState::continuous;
  showcaption("Deutsch", "English");
  EXPECT_TRUE(listed("dlgbox_text"));
  demosession->captions = 0;
}

}  // namespace
