// DlgVDA, the VDAFS command's property sheet, with its pages VDALese (324 "File"), VDAPlot
// (323 "Plot"), VDAEwahl (332 "Select / Remove"), VDAAktiv (329 "Node generation"), VDAElem
// (330 "Element definition") and VDAGL (333 "Macro / FE structure"). Each page hands its
// controls to its page logic in CmdVDAFS (vdafs/cmdvdafs.h) and sends its buttons there;
// page changes and the close box go to CmdVDAFS.
#include <functional>
#include <memory>
#include <vector>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/vdafs/cmdvdafs.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace {

void setcommand(platform::Dialog& p, std::function<void(int32_t)> command) {
  platform::DialogCallbacks cb;
  cb.command = std::move(command);
  p.setcallbacks(std::move(cb));
}

void bindfile(CmdVDAFS& v, platform::Dialog& p) {
  VdafsPageFile* d = v.filepage.get();
  const int32_t checks[5] = {1638, 1005, 2034, 1984, 2033};
  const int32_t counts[5] = {1972, 1974, 2035, 1985, 1973};
  for (int k = 0; k < 5; ++k) {
    d->checks[k] = p.control(checks[k]);
    d->counttexts[k] = p.control(counts[k]);
  }
  d->filetext = p.control(1971);
  d->vdfiletext = p.control(1764);
  d->setcontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1: d->readselectedtypes(); break;
      case 2: d->close(); break;
      case 1763: d->pickvdafile(); break;
      case 1022: d->readalltypes(); break;
      case 1534: d->showcounts(); break;
      case 2036: d->writevda(); break;
      case 1599: d->pickvdfile(2); break;
      case 1018: d->loadbinary(); break;
      case 1536: d->savebinary(); break;
      case 1057: d->removeall(); break;
      case 1274: d->help(); break;
      default: break;
    }
  });
}

void bindplot(CmdVDAFS& v, platform::Dialog& p) {
  VdafsPagePlot* d = v.plotpage.get();
  const int32_t radios[13] = {1638, 1005, 1002, 2033, 2034, 1984, 1022, 1287, 1041, 1042, 1290, 1084, 1288};
  for (int k = 0; k < 13; ++k) d->selradios[k] = p.control(radios[k]);
  d->combinecheck = p.control(1012);
  d->groupedit = p.control(1000);
  d->layeredit = p.control(1008);
  d->layercheck = p.control(2058);
  d->fillcontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1: d->plot(); break;
      case 2: d->close(); break;
      case 1017: d->plotnames(); break;
      case 1001: d->eraselayer(); break;
      case 1274: d->help(); break;
      default: break;
    }
  });
}

void bindselect(CmdVDAFS& v, platform::Dialog& p) {
  VdafsPageSelect* d = v.selectpage.get();
  const int32_t kinds[6] = {1005, 1638, 1984, 2033, 1002, 2034};
  const int32_t combinations[4] = {1031, 1032, 1033, 1034};
  const int32_t targets[3] = {1084, 1001, 1504};
  for (int k = 0; k < 6; ++k) d->kindradios[k] = p.control(kinds[k]);
  for (int k = 0; k < 4; ++k) d->combinationradios[k] = p.control(combinations[k]);
  for (int k = 0; k < 3; ++k) d->assignradios[k] = p.control(targets[k]);
  d->parttext = p.control(1534);
  d->totaltext = p.control(1053);
  d->namescheck = p.control(2023);
  d->limitsedit = p.control(1246);
  d->groupedit = p.control(1008);
  d->layeredit = p.control(2057);
  d->valueedit = p.control(1000);
  d->fillcontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1030: d->newpart(); break;
      case 1022: d->all(); break;
      case 2017: d->bykind(); break;
      case 1019: d->graphically(); break;
      case 2018: d->bylimits(); break;
      case 2055: d->bygroup(); break;
      case 2056: d->bylayer(); break;
      case 1980: d->byname(); break;
      case 2028: d->fromset(1); break;
      case 2029: d->fromset(2); break;
      case 2021: d->namelist(); break;
      case 2022: d->plotpart(); break;
      case 1017: d->newtotal(); break;
      case 1142: d->applycombination(); break;
      case 1140: d->plottotal(); break;
      case 1041: d->storeset(1); break;
      case 1042: d->storeset(2); break;
      case 2054: d->assign(); break;
      case 1057: d->remove(); break;
      case 1535: d->shownumber(); break;
      case 1274: d->help(); break;
      case 2: d->close(); break;
      default: break;
    }
  });
}

void bindnodes(CmdVDAFS& v, platform::Dialog& p) {
  VdafsPageNodes* d = v.nodespage.get();
  const int32_t modes[6] = {1240, 1288, 1005, 1002, 1289, 1287};
  for (int k = 0; k < 6; ++k) d->moderadios[k] = p.control(modes[k]);
  d->activetext = p.control(1980);
  d->countedit = p.control(1000);
  d->neighbourtext = p.control(1064);
  d->colouredit = p.control(2007);
  d->writecontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1123: d->activatesurf(1); break;
      case 2050: d->activatesurf(2); break;
      case 1017: d->plotsurface(); break;
      case 1983: d->generatenodes(); break;
      case 1833: d->undo(); break;
      case 1981: d->plotnodes(); break;
      case 1057: d->removenodes(); break;
      case 1991: d->activateneighbour(1); break;
      case 2051: d->activateneighbour(2); break;
      case 2008: d->plotneighbourelements(1); break;
      case 2052: d->plotneighbourelements(2); break;
      case 1001: d->eraselayer(); break;
      case 1274: d->help(); break;
      case 2: d->close(); break;
      default: break;
    }
  });
}

void bindelements(CmdVDAFS& v, platform::Dialog& p) {
  VdafsPageElements* d = v.elementspage.get();
  d->scoperadios[0] = p.control(1022);
  d->scoperadios[1] = p.control(1040);
  d->activetext = p.control(1980);
  d->typeedit = p.control(1998);
  d->undobutton = p.control(1833);
  d->neighbouredit = p.control(1504);
  d->existingedit = p.control(1000);
  d->nodeedit = p.control(1008);
  d->fillcontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1123: d->activatesurf(1); break;
      case 2050: d->activatesurf(2); break;
      case 1017: d->plotsurface(); break;
      case 1997: d->definemeshelements(); break;
      case 1833: d->undo(); break;
      case 1994: d->plotexisting(); break;
      case 1995: d->removeall(); break;
      case 1996: d->removeindividual(); break;
      case 1992: d->plotnodes(); break;
      case 1993: d->removeunused(); break;
      case 2008: d->plotneighbours(1); break;
      case 2052: d->plotneighbours(2); break;
      case 2011: d->apply(); break;
      case 1001: d->eraselayer(); break;
      case 1274: d->help(); break;
      case 2: d->close(); break;
      default: break;
    }
  });
}

void bindstructure(CmdVDAFS& v, platform::Dialog& p) {
  VdafsPageStructure* d = v.structurepage.get();
  d->pointcheck = p.control(2033);
  d->circlecheck = p.control(2034);
  d->curvecheck = p.control(1005);
  d->targetradios[0] = p.control(1001);
  d->targetradios[1] = p.control(1095);
  d->selectioncheck = p.control(1040);
  d->macrotext = p.control(2031);
  d->fetext = p.control(2032);
  d->writecontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1017: d->generatemacro(); break;
      case 1151: d->subdivide(); break;
      case 2030: d->smoothfe(); break;
      case 1087: d->addentities(); break;
      case 1274: d->help(); break;
      case 2: d->close(); break;
      default: break;
    }
  });
}

std::unique_ptr<platform::PropertySheet> createdlgvda(CommandObject& command) {
  auto& v = static_cast<CmdVDAFS&>(command);
  // The caption's text id has no text; an empty caption would show the program file's
  // name instead, so the sheet is called as its menu item.
  static const std::vector<int32_t> kTemplates = {324, 323, 332, 329, 330, 333};
  auto sheet = std::make_unique<platform::PropertySheet>("VDAFS data", kTemplates, false);
  void (*const binders[6])(CmdVDAFS&, platform::Dialog&) = {bindfile,  bindplot,     bindselect,
                                                             bindnodes, bindelements, bindstructure};
  // Pages that could not be built are left out of the sheet: bind only a complete one.
  for (int32_t i = 0; i < 6 && sheet->pagecount() == 6; ++i)
    if (platform::Dialog* p = sheet->page(i)) binders[i](v, *p);
  sheet->onpageactivate([&v](int32_t index) { v.pageactivated(index); });
  sheet->onclose([&v] { v.close(); });
  return sheet;
}

}  // namespace

namespace mfc {
void installdlgvda() { installsheetclass({kVdafsSheet, createdlgvda}); }
}  // namespace mfc
