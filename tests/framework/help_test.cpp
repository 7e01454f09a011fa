#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTextDocument>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpprout/framework/help.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "platform/helpviewer.h"

namespace {

class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    resetframeworkstate();
    resetmessages();
    sethelproot(":/help/");
  }
  void TearDown() override {
    resetframeworkstate();
    sethelproot(":/help/");
  }
};

TEST_F(Help, PageNamesByLanguage) {
  struct Case {
    int32_t id, language;
    const char* page;
  };
  const Case cases[] = {
      {155, 1, "Plot_ID.htm"},     {155, 0, "Plot_Nummern.htm"}, {1333, 1, "Plot_ID.htm"},
      {233, 1, "MDemo.htm"},       {233, 0, "Demo_File.htm"},    {265, 0, "Makro.htm"},
      {1312, 1, "Check_elements.htm"}, {302, 1, "Postscript.htm"},
  };
  for (const Case& c : cases) {
    languageflag = c.language;
    ASSERT_NE(helppagename(c.id), nullptr) << c.id;
    EXPECT_STREQ(helppagename(c.id), c.page) << c.id;
  }
  EXPECT_EQ(helppagename(138), nullptr);  // the plot dialog has no entry
}

TEST_F(Help, StartPageAndMissingPages) {
  showhelp(0);
  EXPECT_EQ(helpfound, 1);
  EXPECT_EQ(platform::lasthelpviewerpage(), ":/help/en/index.htm");

  showhelp(138);  // no table entry
  EXPECT_EQ(messagewindowtext(), "\r\nNo help available");

  resetmessages();
  showhelp(155);  // a dialog page that exists
  EXPECT_EQ(messagewindowtext(), "");
  EXPECT_EQ(platform::lasthelpviewerpage(), ":/help/en/Plot_ID.htm");

  // A page in the tables that has not been written: no viewer, the same message.
  const std::string root = (std::filesystem::temp_directory_path() / "vornika_help_pages").string();
  std::filesystem::create_directories(root + "/en");
  std::ofstream(root + "/en/index.htm") << "<html><body>start</body></html>";
  sethelproot(root);
  resetmessages();
  showhelp(155);
  EXPECT_EQ(messagewindowtext(), "\r\nNo help available");
  EXPECT_EQ(platform::lasthelpviewerpage(), ":/help/en/Plot_ID.htm");
  std::filesystem::remove_all(root);

  languageflag = 0;
  sethelproot(":/help");
  showhelp(0);
  EXPECT_EQ(platform::lasthelpviewerpage(), ":/help/de/index.htm");
  // A dialog with its German page opens that page.
  resetmessages();
  showhelp(1041);
  EXPECT_EQ(messagewindowtext(), "");
  EXPECT_EQ(platform::lasthelpviewerpage(), ":/help/de/Unterteilung6.htm");
}

// Every dialog with an English page has its German page, so that the German program opens
// help for the same dialogs as the English one.
TEST_F(Help, EveryEnglishPageHasItsGermanPage) {
  int32_t dialogs = 0;
  for (int32_t id = 1; id <= 40000; ++id) {
    languageflag = 1;
    const char* english = helppagename(id);
    if (!english || !platform::helppageexists(std::string(":/help/en/") + english)) continue;
    ++dialogs;
    languageflag = 0;
    const char* german = helppagename(id);
    ASSERT_NE(german, nullptr) << id;
    EXPECT_TRUE(platform::helppageexists(std::string(":/help/de/") + german)) << id << " " << german;
  }
  EXPECT_GE(dialogs, 57);  // the help ids whose dialogs have their English page
}

// The contents of the start page name every page by its title as the page shows it: the
// character references of the titles ("&lt;", "&auml;") decoded, not shown as written.
TEST_F(Help, ContentsShowTheTitlesAsThePagesDo) {
  static const QRegularExpression reference(QStringLiteral("&[#A-Za-z0-9]+;"));
  struct Case {
    const char* folder;
    const char* expected;  // one title with references in its page
  };
  const Case cases[] = {{":/help/en/", "Macro <-> FE"}, {":/help/de/", "Elementtyp \u00e4ndern"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const auto pages = platform::helppages(c.folder);
    ASSERT_GT(pages.size(), 50u);
    std::vector<QString> titles;
    for (const auto& [file, title] : pages) {
      // The title as the page itself shows it, read by Qt's own HTML reader.
      QFile f(QString::fromStdString(c.folder + file));
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file;
      QTextDocument page;
      page.setHtml(QString::fromUtf8(f.readAll()));
      const QString shown = page.metaInformation(QTextDocument::DocumentTitle).trimmed();
      const QString listed = QString::fromStdString(title);
      EXPECT_FALSE(listed.contains(reference)) << file << ": " << title;
      if (!shown.isEmpty()) {
        EXPECT_EQ(listed, shown) << file;
      }
      titles.push_back(listed);
    }
    EXPECT_NE(std::find(titles.begin(), titles.end(), QString::fromUtf8(c.expected)), titles.end());
    // The contents list, as the help window renders it: one line per page, its title.
    QTextDocument contents;
    contents.setHtml(QString::fromStdString(platform::helpcontents(c.folder)));
    const QStringList lines = contents.toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(static_cast<size_t>(lines.size()), titles.size());
    for (size_t k = 0; k < titles.size(); ++k) EXPECT_EQ(lines[static_cast<qsizetype>(k)].trimmed(), titles[k]);
  }
}

TEST_F(Help, MissingHelpFolderAsksForIt) {
  sethelproot("/nonexistent/help");
  showhelp(0);
  // The file dialog is cancelled headless: the bare default folder remains.
  EXPECT_EQ(helpfound, 0);
  EXPECT_EQ(helppath, "en/");
  EXPECT_NE(messagewindowtext().find("Cannot find helpfile"), std::string::npos);
  EXPECT_EQ(platform::lasthelpviewerpage(), "en/index.htm");

  // Each request looks again until the pages are found; then never again.
  resetmessages();
  sethelproot(":/help/");
  showhelp(0);
  EXPECT_EQ(helpfound, 1);
  EXPECT_EQ(messagewindowtext(), "");
}

}  // namespace
