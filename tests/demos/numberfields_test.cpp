// The number fields of the program's dialogs: every field a user types into is either a
// number field its template marks, and then a word that is no number refuses the press of
// any button that acts (naming the field and the word, storing nothing), or one of the
// text fields named below.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/exchange/loadascii2.h"
#include "cpprout/exchange/state.h"
#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/commandtable.h"
#include "cpprout/framework/journal.h"
#include "cpprout/framework/messages.h"
#include "cpprout/framework/state.h"
#include "cpprout/selection/digi.h"
#include "cpprout/selection/state.h"
#include "platform/dialogs.h"
#include "platform/loops.h"
#include "support/appfixture.h"
#include "support/modelsnapshot.h"
#include "support/testpaths.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = VORNIKA_SOURCE_DIR;

// The typed fields that hold texts, by template and control.
const std::set<std::pair<int32_t, int32_t>> kTextFields = {
    {109, 1844},  // the entity type read from the drawing
    {138, 1001},  // the name of a plot list
    {158, 1802},  // the sequence of the sort ("xyz")
    {166, 1477},  // the listing format ("8.3": width and decimals)
    {169, 1298},  // the node type ("G")
    {207, 1696},  // the view plane ("xy")
    {207, 1703},  // the default plane
    {221, 1553},  // the legend text
    {222, 1527},  // a graphic text
    {245, 1001},  // a layer name
    {245, 1002},  // the new layer name
    {288, 1553},  // a graphic text
    {300, 1000},  // the file extension
    {307, 1911},  // the library
    {307, 1912},  // the function
    {334, 2021},  // the names of the picked entities
};

std::vector<int32_t> templateids() {
  std::vector<int32_t> ids;
  for (const auto& f : fs::directory_iterator(kSource + "/resources/dialogs"))
    if (f.path().extension() == ".json") ids.push_back(std::stoi(f.path().stem().string()));
  std::sort(ids.begin(), ids.end());
  return ids;
}

using NumberFields = AppFixture;

// Every typed field of every template is marked as a number field or named above as a text:
// a new field read as a number and not marked fails here (and, read in a test, fails that
// test through the observer of numbers read from unmarked fields).
TEST_F(NumberFields, EveryTypedFieldOfEveryTemplateIsANumberOrAText) {
  std::set<std::pair<int32_t, int32_t>> texts;
  int32_t marked = 0;
  for (const int32_t id : templateids()) {
    SCOPED_TRACE(id);
    const std::unique_ptr<platform::Dialog> d = platform::Dialog::create(id);
    ASSERT_NE(d, nullptr);
    for (const platform::Control* c : d->controls()) {
      if (c->numberfield() != platform::NumberField::none) {
        ++marked;
        EXPECT_TRUE(c->typable()) << c->id();
        EXPECT_EQ(kTextFields.count({id, c->id()}), 0u) << c->id();
      } else if (c->typable()) {
        texts.insert({id, c->id()});
      }
    }
  }
  EXPECT_EQ(texts, kTextFields);
  EXPECT_GE(marked, 250);
}

// Junk for each kind of field, with the word the message names.
struct Junk {
  const char* text;
  const char* word;
};
const std::vector<Junk> kIntJunk = {{"12x", "12x"}, {"2x", "2x"}, {"1,5", "1,5"}, {"90deg", "90deg"},
                                    {"2.5", "2.5"}, {"4294967298", "4294967298"}};
const std::vector<Junk> kRealJunk = {{"4.5abc", "4.5abc"}, {"1.0E", "1.0E"}, {"90deg", "90deg"}, {"1,5", "1,5"}};
const std::vector<Junk> kIntListJunk = {{"5,abc,-2", "abc"}, {"1,2x", "2x"}, {"1,4294967303", "4294967303"}};
const std::vector<Junk> kRealListJunk = {{"210000,abc,0.3", "abc"}, {"1,5x", "5x"}, {"1.0E", "1.0E"}};

const std::vector<Junk>& junkfor(platform::NumberField kind) {
  switch (kind) {
    case platform::NumberField::integer: return kIntJunk;
    case platform::NumberField::integers: return kIntListJunk;
    case platform::NumberField::real: return kRealJunk;
    default: return kRealListJunk;
  }
}

// The first button of the dialog that acts (not Cancel, Close or Help); null when it has
// none.
platform::Control* actionbutton(const platform::Dialog& d) {
  for (platform::Control* c : d.controls())
    if (c->kind() == platform::ControlKind::button && c->id() != 2 && c->text() != "Cancel" &&
        c->text() != "Close" && c->text() != "Help")
      return c;
  return nullptr;
}

// Commands whose start does not open their dialog in a headless run: their dialogs wait in
// loops of their own and are opened below as those loops show them.
const std::set<std::string> kNotOpened = {
    "loadascii2",  // the ID-range step of loadascii
};

class NumberFieldWalk : public AppFixture {
 protected:
  static constexpr int32_t kWaitTimer = 4713;
  // The plate with its loads and results, the dialogs of the run closed: the loads of the
  // loads example (without its listings and its save) and three result files.
  void loadedplate() {
    exitprogram();
    startprogram();
    fs::current_path(scratch + "/examples");
    std::ifstream in(scratch + "/examples/loads.dem");
    std::string lines;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("#loadinform", 0) != 0 && line.rfind("#ksum", 0) != 0 && line.rfind("#savestruct", 0) != 0)
        lines += line + "\n";
    for (const char* results : {"temperature", "stress", "displacement"})
      lines += std::string("#postdata $l _1 0 _2 ./plate_") + results + ".txt \n";
    play(writedemo("examples/walkplate.dem", lines));
  }

  // Types each word of the junk family into each shown and enabled number field of the
  // dialog and presses the button that acts (press): refused, named, nothing changed.
  void walk(platform::Dialog& d, const std::function<void()>& press) {
    for (platform::Control* c : d.controls()) {
      if (c->numberfield() == platform::NumberField::none || !c->isvisible() || !c->isenabled()) continue;
      const std::string kept = c->text();
      for (const Junk& j : junkfor(c->numberfield())) {
        const std::string where =
            std::to_string(d.templateid()) + "/" + std::to_string(c->id()) + " \"" + j.text + "\"";
        c->settext(j.text);
        const ModelSnapshot snapshot;
        const int32_t failures = runfailures();
        setmessagetext("");
        // A press the gate lets through may start a wait (a pick, a nested dialog): a timer
        // ends it, and the press counts as not refused.
        bool waited = false;
        platform::starttimer(kWaitTimer, 1000, [&waited] {
          platform::killtimer(kWaitTimer);
          waited = true;
          platform::quit(0);
        });
        press();
        platform::killtimer(kWaitTimer);
        if (waited) platform::clearquit();
        ++tried;
        const std::string said = messagewindowtext();
        if (waited || runfailures() != failures + 1) faults.push_back(where + ": not refused");
        else if (said.find(c->fieldname()) == std::string::npos || said.find(j.word) == std::string::npos)
          faults.push_back(where + ": said " + said);
        const std::string changed = snapshot.differences(false);
        if (!changed.empty()) faults.push_back(where + ": changed " + changed);
        c->settext(kept);
      }
    }
  }
  // The shown sheets' pages, each made the active one and pressed Apply on, then the
  // other shown dialogs, each template once.
  void walkshown() {
    for (platform::PropertySheet* sheet : platform::PropertySheet::built()) {
      if (!sheet->isvisible()) continue;
      for (int32_t k = 0; k < sheet->pagecount(); ++k) {
        platform::Dialog* page = sheet->page(k);
        if (walked.count(page->templateid())) continue;
        sheet->activatepage(k);
        if (!page->isvisible()) continue;  // a page the sheet does not let be shown now
        walked.insert(page->templateid());
        walk(*page, [sheet] { sheet->pressbutton(platform::sheetapply); });
      }
    }
    for (platform::Dialog* d : platform::Dialog::built()) {
      if (!d->isvisible() || walked.count(d->templateid())) continue;
      walked.insert(d->templateid());
      platform::Control* action = actionbutton(*d);
      if (action != nullptr) walk(*d, [action] { action->click(); });
    }
  }

  std::set<int32_t> walked;
  std::vector<std::string> faults;
  int32_t tried = 0;
};

// Every command opened from the menu on the loaded plate, and every number field of the
// dialogs it shows given each word of the junk family: each press is refused with the
// field's name and the word, and the model stays as it was. Every template with a number
// field is reached so.
TEST_F(NumberFieldWalk, EveryNumberFieldOfEveryDialogRefusesWordsThatAreNoNumbers) {
  const fs::path before = fs::current_path();
  fs::copy(kSource + "/examples", scratch + "/examples");
  for (int32_t slot = 0; slot < kCommandCount; ++slot) {
    if (!commandbuilt(slot) || kNotOpened.count(commandtable[slot].keyword)) continue;
    SCOPED_TRACE(commandtable[slot].keyword);
    loadedplate();
    runcommand(commandtable[slot].code, 0, nullptr);
    walkshown();
  }
  // The ID-range step of loadascii and the pick-mode choice of a pick button, shown as
  // their loops show them (the loop itself would wait for the press).
  loadedplate();
  runcommand(23, 0, nullptr);  // loadascii
  ensurecommand(loadascii2cmd)->createloadascii2dlg();
  loadascii2cmd->dialogwindow()->show();
  walkshown();
  ensurecommand(digicmd);
  createcommanddialog(digicmd->dialog, 183, *digicmd);
  digicmd->init();
  digicmd->dialog->show();
  walkshown();
  fs::current_path(before);
  clearrunfailures();
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " of " << tried << " presses:\n" << all;
  std::set<int32_t> unreached;
  for (const int32_t id : templateids()) {
    const std::unique_ptr<platform::Dialog> d = platform::Dialog::create(id);
    for (const platform::Control* c : d->controls())
      if (c->numberfield() != platform::NumberField::none && !walked.count(id)) unreached.insert(id);
  }
  std::string ids;
  for (const int32_t id : unreached) ids += std::to_string(id) + " ";
  EXPECT_TRUE(unreached.empty()) << ids;
}

}  // namespace
