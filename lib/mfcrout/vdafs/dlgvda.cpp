// DlgVDA, the VDAFS command's property sheet, with its pages VDALese (324 "File"), VDAPlot
// (323 "Plot") and VDAEwahl (332 "Select / Remove"). Each page hands its controls to its
// page logic in CmdVDAFS (vdafs/cmdvdafs.h) and sends its buttons there; page changes and
// the close box go to CmdVDAFS.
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

std::unique_ptr<platform::PropertySheet> createdlgvda(CommandObject& command) {
  auto& v = static_cast<CmdVDAFS&>(command);
  // The caption's text id has no text: the sheet shows none.
  static const std::vector<int32_t> kTemplates = {324, 323, 332};
  auto sheet = std::make_unique<platform::PropertySheet>("", kTemplates, false);
  void (*const binders[3])(CmdVDAFS&, platform::Dialog&) = {bindfile, bindplot, bindselect};
  // Pages that could not be built are left out of the sheet: bind only a complete one.
  for (int32_t i = 0; i < 3 && sheet->pagecount() == 3; ++i)
    if (platform::Dialog* p = sheet->page(i)) binders[i](v, *p);
  sheet->onpageactivate([&v](int32_t index) { v.pageactivated(index); });
  sheet->onclose([&v] { v.close(); });
  return sheet;
}

}  // namespace

namespace mfc {
void installdlgvda() { installsheetclass({kVdafsSheet, createdlgvda}); }
}  // namespace mfc
