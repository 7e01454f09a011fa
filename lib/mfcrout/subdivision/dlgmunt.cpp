// DlgMunt, the division command's property sheet "Subdivide macro structure", with its nine
// pages divisdlg (105), tmuster (103), MuntForts (248), MuntKa (254), kontrdlg (110),
// Muntloe (150), MuntDatei (250), DlgTFestpkt (316) and feberchd (112). Each page hands its
// controls to its page logic in CmdDivision (division.h) and sends its buttons there; page
// changes and the close box go to CmdDivision.
#include <memory>
#include <vector>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/selection/commands.h"
#include "cpprout/subdivision/division.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace {

// Buttons of the element selection group.
bool isselection(int32_t id) { return isselectionbutton(SelectionGroup{}, id); }

// Installs a callback set with a command handler only; a page sets no close handler, since the
// sheet's onclose covers the close box.
void setcommand(platform::Dialog& p, std::function<void(int32_t)> command) {
  platform::DialogCallbacks cb;
  cb.command = std::move(command);
  p.setcallbacks(std::move(cb));
}

// The pattern followed by most pages here: store the controls, then install a handler that tries
// the page's own numbers first and offers the rest to isselection. The handler holds the command
// by reference and the page logic as a raw pointer, so both must outlive the sheet's callbacks.
void binddivision(CmdDivision& v, platform::Dialog& p) {
  DivisionPageDivision* d = v.divisionpage.get();
  d->continueradio = p.control(1119);
  d->eachradio = p.control(1115);
  d->remainingradio = p.control(1116);
  d->allradio = p.control(1117);
  d->selectedradio = p.control(1118);
  d->nodepick = p.control(1017);
  d->nodeask = p.control(1323);
  d->nodeplot = p.control(1767);
  d->lmaxedit = p.control(1054);
  d->oddcheck = p.control(1055);
  d->groupedit = p.control(1025);
  d->nodecount = p.control(1860);
  d->elemcount = p.control(1053);
  setcommand(p, [&v, d](int32_t id) {
    switch (id) {
      case 1: d->apply(); break;
      case 2: d->cancel(); break;
      // The preview belongs to the command, not to the page, hence v instead of d. On the pattern,
      // continuation, check and file pages the same number calls the page's own plot.
      case 1140: v.showpreview(); break;
      // The help number is independent of the template number: this page is template 105 but asks
      // for 1313, while the pattern page uses 103 for both.
      case 1274: v.help(1313); break;
      // The radios pass their raw control number, not an index, so CmdDivision's page logic has to
      // compare against 1115 to 1119.
      case 1119: case 1115: case 1116: case 1117: case 1118: d->radio(id); break;
      case 1017: case 1323: case 1767: d->nodebutton(id); break;
      default:
        if (isselection(id)) d->selection(id);
        break;
    }
  });
}

void bindpattern(CmdDivision& v, platform::Dialog& p) {
  DivisionPagePattern* d = v.patternpage.get();
  d->patterncombo = p.control(1015);
  d->countsedit = p.control(1814);
  d->ratiosedit = p.control(1815);
  d->medit = p.control(1006);
  d->qedit = p.control(1011);
  d->groupedit = p.control(1025);
  d->elemcount = p.control(1053);
  // The array index is the mode and the control numbers are not in sequence, so the order of these
  // three lines matters.
  d->moderadios[0] = p.control(1002);
  d->moderadios[1] = p.control(1638);
  d->moderadios[2] = p.control(1288);
  d->oldedit = p.control(1000);
  d->newedit = p.control(1008);
  // Comes after all controls of the page are stored, so that showvalues does not run with pointers
  // still to be filled in.
  d->showvalues();
  setcommand(p, [&v, d](int32_t id) {
    switch (id) {
      case 1: d->apply(); break;
      case 2: d->cancel(); break;
      case 1140: d->plot(); break;
      case 1274: v.help(103); break;
      case 1287: d->showelement(); break;
      default:
        if (isselection(id)) d->selection(id);
        break;
    }
  });
}

void bindcontinuation(CmdDivision& v, platform::Dialog& p) {
  DivisionPageContinuation* d = v.continuationpage.get();
  d->groupedit = p.control(1025);
  d->elemcount = p.control(1053);
  setcommand(p, [&v, d](int32_t id) {
    switch (id) {
      case 1: d->apply(); break;
      case 2: d->cancel(); break;
      case 1140: d->plot(); break;
      case 1274: v.help(248); break;
      default:
        if (isselection(id)) d->selection(id);
        break;
    }
  });
}

void bindedges(CmdDivision& v, platform::Dialog& p) {
  DivisionPageEdges* d = v.edgespage.get();
  d->countedit = p.control(1647);
  d->continuecheck = p.control(1055);
  d->elemcount = p.control(1053);
  d->nodecount = p.control(1860);
  d->groupedit = p.control(1025);
  d->superscribecheck = p.control(1638);
  setcommand(p, [&v, d](int32_t id) {
    switch (id) {
      case 1: d->apply(); break;
      case 2: d->cancel(); break;
      case 1140: v.showpreview(); break;
      case 1274: v.help(254); break;
      // The first node button is 1968 here and 1017 on the division page; the other two share
      // their numbers. As there, the raw number is passed on.
      case 1968: case 1323: case 1767: d->nodebutton(id); break;
      default:
        if (isselection(id)) d->selection(id);
        break;
    }
  });
}

void bindcheck(CmdDivision& v, platform::Dialog& p) {
  DivisionPageCheck* d = v.checkpage.get();
  // The mode radios have no case below, so a click on one goes to the isselection test like any
  // other unlisted number.
  d->moderadios[0] = p.control(1061);
  d->moderadios[1] = p.control(1017);
  d->moderadios[2] = p.control(1018);
  d->shrinkcombo = p.control(1043);
  d->patterncheck = p.control(1668);
  d->groupedit = p.control(1025);
  d->elemcount = p.control(1053);
  setcommand(p, [&v, d](int32_t id) {
    switch (id) {
      case 1: d->apply(); break;
      case 2: d->cancel(); break;
      case 1140: d->plot(); break;
      case 1274: v.help(1322); break;
      default:
        if (isselection(id)) d->selection(id);
        break;
    }
  });
}

void binddelete(CmdDivision& v, platform::Dialog& p) {
  DivisionPageDelete* d = v.deletepage.get();
  d->groupedit = p.control(1025);
  d->elemcount = p.control(1053);
  setcommand(p, [&v, d](int32_t id) {
    switch (id) {
      case 1: d->apply(); break;
      case 2: d->cancel(); break;
      case 1140: v.showpreview(); break;
      default:
        if (isselection(id)) d->selection(id);
        break;
    }
  });
}

// This page has neither an element selection group nor an apply case, so button 1 falls into
// default and does nothing.
void bindfile(CmdDivision& v, platform::Dialog& p) {
  DivisionPageFile* d = v.filepage.get();
  d->titletext = p.control(1152);
  d->filetext = p.control(1170);
  d->titleradios[0] = p.control(1287);
  d->titleradios[1] = p.control(1002);
  setcommand(p, [&v, d](int32_t id) {
    switch (id) {
      case 2: d->cancel(); break;
      case 1140: d->plot(); break;
      case 1274: v.help(250); break;
      case 1105: d->anotherfile(); break;
      case 1048: d->load(); break;
      case 1642: d->save(); break;
      default: break;
    }
  });
}

// Number 1140 plots the reference points here, and the preview moves to 1944. Edits and radios
// have no case, so their notifications are dropped.
void bindrefpoints(CmdDivision& v, platform::Dialog& p) {
  DivisionPageRefPoints* d = v.refpointspage.get();
  d->counttext = p.control(1534);
  d->countmoderadios[0] = p.control(1287);
  d->countmoderadios[1] = p.control(1002);
  d->posmoderadios[0] = p.control(1288);
  d->posmoderadios[1] = p.control(1289);
  d->countsedit = p.control(1000);
  d->positionsedit = p.control(1948);
  d->lengthedit = p.control(1008);
  // Kept as a control as well as handled as a command: 1947 also calls redefine in the switch
  // below.
  d->redefinebutton = p.control(1947);
  d->showvalues();
  setcommand(p, [&v, d](int32_t id) {
    switch (id) {
      case 2: d->cancel(); break;
      case 1944: v.showpreview(); break;
      case 1274: v.help(316); break;
      case 1941: d->define(); break;
      case 1945: d->shownodes(); break;
      case 1947: d->redefine(); break;
      case 1057: d->deleteedge(); break;
      case 1017: d->deleteall(); break;
      case 1140: d->plotrefpoints(); break;
      case 1946: d->eraselayer(); break;
      default: break;
    }
  });
}

void bindsubdivision(CmdDivision& v, platform::Dialog& p) {
  DivisionPageSubdivision* d = v.subdivisionpage.get();
  d->groupradios[0] = p.control(1228);
  d->groupradios[1] = p.control(1346);
  d->groupradios[2] = p.control(1347);
  d->mechradios[0] = p.control(1348);
  d->mechradios[1] = p.control(1350);
  d->epsedit = p.control(1031);
  d->groupidedit = p.control(1038);
  d->mechidedit = p.control(1039);
  d->elemcount = p.control(1053);
  d->midsidecheck = p.control(1005);
  d->cornercheck = p.control(1638);
  d->angleedit = p.control(1000);
  setcommand(p, [&v, d](int32_t id) {
    switch (id) {
      case 1: d->apply(); break;
      case 2: d->cancel(); break;
      case 1274: v.help(1041); break;
      // The two selection buttons of this page are named directly instead of going through
      // isselection, so other numbers of that group are ignored.
      case 1022: d->selectallbutton(); break;
      case 1123: d->newselection(); break;
      case 1017: d->test(); break;
      default: break;
    }
  });
}

std::unique_ptr<platform::PropertySheet> createdlgmunt(CommandObject& command) {
  auto& v = static_cast<CmdDivision&>(command);
  // Has to run before the binders, which fetch the page objects from the command and write to them
  // without a null test.
  v.createpages();
  // The position in this list is the page index used by the binders and by pageactivated: index 0
  // is the division page and index 8, template 112, the subdivision page.
  static const std::vector<int32_t> kTemplates = {105, 103, 248, 254, 110, 150, 250, 316, 112};
  auto sheet = std::make_unique<platform::PropertySheet>("Subdivide macro structure", kTemplates, false);
  // Must stay in the order of kTemplates, since page i is handed to binders[i]. A new page needs
  // an entry in both lists and the count 9 raised in the array and in the loop.
  void (*const binders[9])(CmdDivision&, platform::Dialog&) = {
      binddivision, bindpattern, bindcontinuation, bindedges, bindcheck,
      binddelete,   bindfile,    bindrefpoints,    bindsubdivision};
  // Pages that could not be built are left out of the sheet: bind only a complete one.
  for (int32_t i = 0; i < 9 && sheet->pagecount() == 9; ++i)
    if (platform::Dialog* p = sheet->page(i)) binders[i](v, *p);
  sheet->onpageactivate([&v](int32_t index) { v.pageactivated(index); });
  // A negative activeindex means there is no active page to cancel, so page 0 takes the request:
  // -1 gives 0, while 3 stays 3.
  sheet->onclose([&v] { v.cancelpage(v.activeindex >= 0 ? v.activeindex : 0); });
  return sheet;
}

}  // namespace

namespace mfc {
// Only hands over the creator function; the page objects and the sheet come into being when
// createdlgmunt is called.
void installdlgmunt() { installsheetclass({kDivisionSheet, createdlgmunt}); }
}  // namespace mfc
