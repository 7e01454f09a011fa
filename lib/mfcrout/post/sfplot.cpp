// SFPLot, the scalarfield command's property sheet "Plot scalar field", with its pages
// Visualize (216), Scalar values (215), Node <-> Element V (226), Color def (217),
// Individuals (219), Palette + text (221), Load case (227), Elem Selection (228) and
// ArrayPlot (312). Each
// page hands its controls to its page logic in CmdScalarfield (post/sfpages.h) and sends
// its buttons there; page changes and the close box go to CmdScalarfield.
#include <functional>
#include <memory>
#include <vector>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/messages.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/sfpages.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace {

// Some pages have this second cancel id and treat it like 2.
constexpr int32_t kCancel = 1592;

// Only the command callback is filled in for a page; closing is handled once for the whole sheet,
// by onclose in createsfplot.
void setcommand(platform::Dialog& p, std::function<void(int32_t)> command) {
  platform::DialogCallbacks cb;
  cb.command = std::move(command);
  p.setcallbacks(std::move(cb));
}

// N is deduced from both arrays, so a list with one id too many or too few does not compile. The
// order of the ids fixes the index under which the page logic finds each control.
template <size_t N>
void controls(platform::Dialog& p, platform::Control* (&out)[N], const int32_t (&ids)[N]) {
  for (size_t k = 0; k < N; ++k) out[k] = p.control(ids[k]);
}

// As in the other bind functions, a missing page logic leaves the dialog page without controls and
// callback. Otherwise the controls are stored first and the buttons connected last, so that a
// button finds its page complete.
void bindvisualize(CmdScalarfield& c, platform::Dialog& p) {
  ScalarPageVisualize* d = c.visualizepage();
  if (d == nullptr) return;
  controls(p, d->kindbuttons, {1287, 1002, 1288, 1289, 1290, 1291, 1032, 1228, 1605, 1606, 1607, 1608, 1876, 1937});
  d->noisolinescheck = p.control(1513);
  d->colourcheck = p.control(1690);
  d->deformedcheck = p.control(1612);
  d->intpointscheck = p.control(1638);
  d->nomeancheck = p.control(1005);
  d->colouredit = p.control(1689);
  d->columnedit = p.control(1485);
  d->digitsedit = p.control(1506);
  d->fontedit = p.control(1443);
  d->sectionedit = p.control(1544);
  d->planeedit = p.control(1609);
  d->factoredit = p.control(1795);
  d->angleedit = p.control(1516);
  d->beamedit = p.control(1351);
  d->widthedit = p.control(1000);
  // The lambda keeps the bare page pointer, so the page logic has to live as long as this dialog
  // page can send commands.
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1140: d->plot(); break;
      case 1057: d->erase(); break;
      case 1274: d->help(); break;
      case kCancel:
      case 2: d->cancel(); break;
      default: break;
    }
  });
}

// Control ids are looked up within the page p, so a number may return on another page with another
// role: 1002 is a mode button here and a kind button on the Visualize page.
void bindvalues(CmdScalarfield& c, platform::Dialog& p) {
  ScalarPageValues* d = c.valuespage();
  if (d == nullptr) return;
  controls(p, d->modebuttons, {1503, 1002});
  d->equaledit = p.control(1512);
  d->discreteedit = p.control(1545);
  d->colouredit = p.control(1092);
  d->firstedit = p.control(1463);
  d->aboveedit = p.control(1466);
  d->belowedit = p.control(1464);
  d->novalueedit = p.control(1465);
  d->zeroedit = p.control(1826);
  d->overallrange = p.control(1497);
  d->selectionrange = p.control(1706);
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1140: d->plot(); break;
      // The meaning of 1017 changes from page to page; here it plots the legend, on the next page
      // it computes element values.
      case 1017: d->plotlegend(); break;
      case 1057: d->erase(); break;
      case 1274: d->help(); break;
      case kCancel:
      case 2: d->cancel(); break;
      default: break;
    }
  });
}

void bindnodeelement(CmdScalarfield& c, platform::Dialog& p) {
  ScalarPageNodeElement* d = c.nodeelementpage();
  if (d == nullptr) return;
  controls(p, d->gatherbuttons, {1287, 1002, 1288});
  controls(p, d->spreadbuttons, {1290, 1291, 1228});
  d->noderange = p.control(1824);
  d->elemrange = p.control(1825);
  // The two compute buttons are also kept as controls, so that the page logic can reach them
  // besides receiving their commands.
  d->nodebutton = p.control(1648);
  d->elembutton = p.control(1017);
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1017: d->computeelements(); break;
      case 1648: d->computenodes(); break;
      case 1140: d->plot(); break;
      case 1057: d->erase(); break;
      case 1274: d->help(); break;
      case kCancel:
      case 2: d->cancel(); break;
      default: break;
    }
  });
}

void bindcolordef(CmdScalarfield& c, platform::Dialog& p) {
  ScalarPageColorDef* d = c.colordefpage();
  if (d == nullptr) return;
  // The ids 1463 to 1466 are mode buttons on this page, although the Scalar values page uses the
  // same numbers for edit fields.
  controls(p, d->modebuttons, {1463, 1464, 1465, 1466, 1290});
  d->definitionedit = p.control(1249);
  d->indicesedit = p.control(1517);
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1518: d->definecolours(); break;
      case 1017: d->plotpalette(); break;
      case 1140: d->plot(); break;
      case 1057: d->erase(); break;
      case 1274: d->help(); break;
      case kCancel:
      case 2: d->cancel(); break;
      default: break;
    }
  });
}

void bindindividuals(CmdScalarfield& c, platform::Dialog& p) {
  ScalarPageIndividuals* d = c.individualspage();
  if (d == nullptr) return;
  d->nodebutton = p.control(1494);
  d->elembutton = p.control(1495);
  d->list = p.control(1138);
  d->count = p.control(1053);
  // This page has neither a plot nor an erase button, so 1140 and 1057 are not handled.
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1019: d->pickvalues(); break;
      case 1040: d->selectelements(); break;
      case 1274: d->help(); break;
      case kCancel:
      case 2: d->cancel(); break;
      default: break;
    }
  });
}

void bindpalette(CmdScalarfield& c, platform::Dialog& p) {
  ScalarPagePalette* d = c.palettepage();
  if (d == nullptr) return;
  d->positionedit = p.control(1522);
  d->legendposedit = p.control(1552);
  d->valuesedit = p.control(1009);
  d->digitsedit = p.control(1526);
  d->textedit = p.control(1553);
  d->fontedit = p.control(1443);
  d->colourbarcheck = p.control(1555);
  d->legendcheck = p.control(1507);
  d->horizontalcheck = p.control(1525);
  // The page has no Cancel of its own.
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1017: d->plotcolourbar(); break;
      case 1554: d->plotlegendtext(); break;
      case 1556: d->currentcase(); break;
      case 1794: d->applyall(); break;
      // Erase has the id 1821 here instead of the 1057 of the other pages.
      case 1821: d->erase(); break;
      case 1274: d->help(); break;
      default: break;
    }
  });
}

void bindloadcase(CmdScalarfield& c, platform::Dialog& p) {
  ScalarPageLoadCase* d = c.loadcasepage();
  if (d == nullptr) return;
  controls(p, d->scalarcontrols, {1550, 1546, 1548, 1549});
  // Control 1550 is entered in both lists, so scalarcontrols[0] and vectorcontrols[0] are the same
  // control.
  d->vectorcontrols[0] = p.control(1550);
  d->noderange = p.control(1824);
  d->elemrange = p.control(1825);
  // Must follow the assignments above, since it works on the controls stored there.
  d->choosecontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      // Three buttons share one method and differ only in the number 1 to 3 that they pass.
      case 1022: d->selectcases(1); break;
      case 1288: d->selectcases(2); break;
      case 1496: d->selectcases(3); break;
      case 1030: d->newcombination(); break;
      case 1140: d->plot(); break;
      case 1057: d->erase(); break;
      case 1274: d->help(); break;
      case kCancel:
      case 2: d->cancel(); break;
      default: break;
    }
  });
}

void bindselection(CmdScalarfield& c, platform::Dialog& p) {
  ScalarPageSelection* d = c.selectionpage();
  if (d == nullptr) return;
  d->structgroupedit = p.control(1025);
  d->scalargroupedit = p.control(1026);
  d->structcount = p.control(1053);
  d->scalarcount = p.control(1054);
  d->overallrange = p.control(1497);
  d->selectionrange = p.control(1706);
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1022: d->allstructure(); break;
      case 1381:
      case 1382:
      // The subtraction turns three consecutive ids into 1 to 3: 1381 gives 1 and 1383 gives 3.
      case 1383: d->setstructure(id - 1380); break;
      case 1019: d->pickstructure(); break;
      case 1123: d->askstructure(); break;
      case 1320: d->groupstructure(); break;
      case 1758: d->showstructure(); break;
      case 1715: d->replotstructure(); break;
      case 1023: d->allscalar(); break;
      case 1384:
      case 1385:
      // The scalar buttons follow directly after the structure buttons, hence the other offset:
      // 1384 gives 1 and 1386 gives 3.
      case 1386: d->setscalar(id - 1383); break;
      case 1790: d->pickscalar(); break;
      case 1124: d->askscalar(); break;
      case 1321: d->groupscalar(); break;
      case 1759: d->showscalar(); break;
      case 1017: d->showranges(); break;
      case 1140: d->plot(); break;
      case 1057: d->erase(); break;
      case 1274: d->help(); break;
      case 2: d->cancel(); break;
      default: break;
    }
  });
}

void bindarray(CmdScalarfield& c, platform::Dialog& p) {
  ScalarPageArray* d = c.arraypage();
  if (d == nullptr) return;
  controls(p, d->sourcebuttons, {1287, 1002, 1599, 1934});
  controls(p, d->kindbuttons, {1289, 1290, 1291, 1288, 1228, 1928, 1931});
  d->medit = p.control(1000);
  d->correctcheck = p.control(1638);
  d->sizelabel = p.control(1923);
  d->colouredit = p.control(1372);
  d->blhedit = p.control(1924);
  d->switchbutton = p.control(1926);
  d->indicesedit = p.control(1008);
  d->zrangeedit = p.control(1932);
  d->loadidsedit = p.control(1496);
  d->nodesedit = p.control(1065);
  d->rangelabel = p.control(1933);
  // Runs after all controls of the page are stored and before its buttons are connected.
  d->init();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      // This page plots with 1 instead of 1140, and its cancel goes to a method of its own.
      case 1: d->plot(); break;
      case 2: d->cancelarrayview(); break;
      case 1274: d->help(); break;
      case 1017: d->getdata(); break;
      case 1926: d->switchlayer(); break;
      case 1936: d->selectnodes(); break;
      default: break;
    }
  });
}

// Builds the sheet for a command that must be a CmdScalarfield, since the cast is unchecked. The
// caller owns the sheet, whose callbacks refer to the command, so the command must outlive it.
std::unique_ptr<platform::PropertySheet> createsfplot(CommandObject& command) {
  auto& c = static_cast<CmdScalarfield&>(command);
  // Tab order.
  static const std::vector<int32_t> kTemplates = {216, 215, 226, 217, 219, 221, 227, 228, 312};
  // Runs parallel to kTemplates: index 3 pairs template 217 with bindcolordef. A new page has to
  // be entered in both lists at the same position, otherwise later pages get the wrong controls.
  void (*const binders[])(CmdScalarfield&, platform::Dialog&) = {bindvisualize,   bindvalues,  bindnodeelement,
                                                                 bindcolordef,    bindindividuals, bindpalette,
                                                                 bindloadcase,    bindselection,   bindarray};
  auto sheet = std::make_unique<platform::PropertySheet>(loadtext(kScalarFieldSheet), kTemplates, false);
  // A page that could not be built would shift the tabs: bind only a complete sheet.
  if (sheet->pagecount() == static_cast<int32_t>(kTemplates.size()))
    for (size_t i = 0; i < kTemplates.size(); ++i)
      if (platform::Dialog* p = sheet->page(static_cast<int32_t>(i))) binders[i](c, *p);
  // The index is the tab position counted from 0, not the template number. This callback and
  // onclose are set even when the pages were left unbound, so the sheet can still report its
  // closing.
  sheet->onpageactivate([&c](int32_t index) { c.pageactivated(index); });
  sheet->onclose([&c] { c.close(); });
  return sheet;
}

}  // namespace

namespace mfc {
// Only the factory is registered; no window is created here. kScalarFieldSheet is both the key of
// the sheet class and the number of its title text.
void installsfplot() { installsheetclass({kScalarFieldSheet, createsfplot}); }
}  // namespace mfc
