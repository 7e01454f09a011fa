// VFPlot, the property sheet "Plot vector field" of the vectorfield command, with its pages
// DlgVpVpar (229 "Vectorplot"), DlgVfDarst (230 "Deformation"), DlgDyna (231 "Vibration"),
// VfEwahl (286 "Elem Selection"), DlgVfplastf (283 "Load case") and DlgVfarbe (288 "Text").
// Each page hands its controls to its page logic in CmdVectorfield (post/vectorfieldcmd.h)
// and sends its buttons there; page changes and the close box go to CmdVectorfield.
#include <functional>
#include <memory>
#include <vector>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/framework/messages.h"
#include "cpprout/post/vectorfieldcmd.h"
#include "mfcrout/dialogclasses.h"
#include "platform/dialogs.h"

namespace {

// Puts the handler into a fresh callback set that carries nothing else, so a page has no close
// handler of its own; closing is reported once for the whole sheet through onclose in
// createvfplot.
void setcommand(platform::Dialog& p, std::function<void(int32_t)> command) {
  platform::DialogCallbacks cb;
  cb.command = std::move(command);
  p.setcallbacks(std::move(cb));
}

// Looks up the controls of one radio group in list order, so the position of an id decides its
// index in the group: with {1022, 1002, 1288}, group[1] becomes control 1002. N is deduced from
// both the array and the list, so a list whose length differs from the group does not compile.
template <size_t N>
void bindgroup(platform::Dialog& p, platform::Control* (&group)[N], const int32_t (&ids)[N]) {
  for (size_t k = 0; k < N; ++k) group[k] = p.control(ids[k]);
}

// Control numbers are looked up on this page alone, so the same number can mean something else on
// another page: 1288 is a mode radio here but a button on the load case page. The page logic stays
// owned by the command; only a raw pointer to it is used here.
void bindplot(CmdVectorfield& v, platform::Dialog& p) {
  VectorPagePlot* d = v.plotpage.get();
  bindgroup(p, d->moderadios, {1022, 1002, 1288});
  d->sharpbox = p.control(1638);
  d->markbox = p.control(1559);
  d->annotatebox = p.control(1563);
  d->superimposebox = p.control(1012);
  d->layerbox = p.control(1001);
  d->loweredit = p.control(1557);
  d->rangeedit = p.control(1558);
  d->marklengthedit = p.control(1560);
  d->markcolouredit = p.control(1561);
  d->digitsedit = p.control(1564);
  d->fontedit = p.control(1443);
  d->multiplieredit = p.control(1307);
  d->colouredit = p.control(1504);
  d->maxtext = p.control(1578);
  d->selmaxtext = p.control(1707);
  // Called after the last control is stored, so the page logic has its full set of pointers by
  // then. A newly added control belongs above this call.
  d->writecontrols();
  // The handler keeps a copy of the raw page pointer and outlives this function, so the page
  // object must neither be destroyed nor replaced while the sheet can still send commands.
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1140: d->plot(); break;
      case 1057: d->erase(); break;
      case 1592: d->cancel(); break;
      case 1274: d->help(); break;
      default: break;
    }
  });
}

void binddeformation(CmdVectorfield& v, platform::Dialog& p) {
  VectorPageDeformation* d = v.deformationpage.get();
  // These four radios have no case in the switch below; a click on one falls through to default,
  // and the page logic reaches them only through the stored pointers.
  bindgroup(p, d->styleradios, {1287, 1017, 1581, 1500});
  bindgroup(p, d->colourradios, {1089, 1289, 1291, 1290});
  d->superimposebox = p.control(1566);
  d->colouredit = p.control(1569);
  d->lineedit = p.control(1816);
  d->angleedit = p.control(1817);
  d->colourindexedit = p.control(1818);
  d->multiplieredit = p.control(1819);
  d->writecontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1140: d->plot(); break;
      case 1601: d->lightsource(); break;
      case 1057: d->erase(); break;
      case 1592: d->cancel(); break;
      case 1274: d->help(); break;
      default: break;
    }
  });
}

// Button numbers do not carry over from the deformation page: the light source is 1591 here and
// 1601 there, and 1017 creates the images here while it is a style radio there.
void bindvibration(CmdVectorfield& v, platform::Dialog& p) {
  VectorPageVibration* d = v.vibrationpage.get();
  bindgroup(p, d->moderadios, {1287, 1002});
  bindgroup(p, d->styleradios, {1288, 1042, 1582, 1500});
  d->amplitudeedit = p.control(1573);
  d->imagesedit = p.control(1575);
  d->cyclesedit = p.control(1574);
  d->casesedit = p.control(1571);
  d->angleedit = p.control(1457);
  d->delayedit = p.control(1570);
  // 1580 is used twice: the control is kept for the page logic, and its click also arrives in the
  // switch as showvibration.
  d->showbutton = p.control(1580);
  d->writecontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1017: d->createimages(); break;
      case 1580: d->showvibration(); break;
      case 1591: d->lightsource(); break;
      case 1057: d->erase(); break;
      case 1592: d->cancel(); break;
      case 1274: d->help(); break;
      default: break;
    }
  });
}

// Serves two parallel sets of buttons, one for the structure and one for the vectors, each with
// its own group edit and count text. Unlike the other five pages it makes no writecontrols call,
// and its cancel arrives as 2 instead of 1592.
void bindselection(CmdVectorfield& v, platform::Dialog& p) {
  VectorPageSelection* d = v.selectionpage.get();
  d->structgroupedit = p.control(1025);
  d->vectorgroupedit = p.control(1026);
  d->structcounttext = p.control(1053);
  d->vectorcounttext = p.control(1054);
  d->rangetext = p.control(1497);
  d->selrangetext = p.control(1706);
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1022: d->structall(); break;
      // The set buttons run in two blocks of three, 1381 to 1383 for the structure and 1384 to
      // 1386 for the vectors; 1385, for instance, gives vectorset(2).
      case 1381: d->structset(1); break;
      case 1382: d->structset(2); break;
      case 1383: d->structset(3); break;
      case 1123: d->structnewselection(); break;
      case 1019: d->structpick(); break;
      case 1320: d->structgroups(); break;
      case 1758: d->structshow(); break;
      case 1715: d->plotstructure(); break;
      case 1023: d->vectorall(); break;
      case 1384: d->vectorset(1); break;
      case 1385: d->vectorset(2); break;
      case 1386: d->vectorset(3); break;
      case 1124: d->vectornewselection(); break;
      case 1790: d->vectorpick(); break;
      case 1321: d->vectorgroups(); break;
      case 1759: d->vectorshow(); break;
      case 1017: d->update(); break;
      case 1140: d->plot(); break;
      case 1057: d->erase(); break;
      case 2: d->cancel(); break;
      case 1274: d->help(); break;
      default: break;
    }
  });
}

void bindloadcase(CmdVectorfield& v, platform::Dialog& p) {
  VectorPageLoadCase* d = v.loadcasepage.get();
  d->caselist = p.control(1550);
  d->rangeedit = p.control(1546);
  d->loadidedit = p.control(1548);
  d->factoredit = p.control(1549);
  d->rangetext = p.control(1824);
  d->selrangetext = p.control(1825);
  d->superimposebox = p.control(1012);
  // 1818 is the colour edit on this page but the colour index edit on the deformation page.
  d->colouredit = p.control(1818);
  d->writecontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1030: d->newcombination(); break;
      // The three select buttons have no consecutive numbers, so each is mapped to its argument 1
      // to 3 by hand.
      case 1022: d->select(1); break;
      case 1288: d->select(2); break;
      case 1496: d->select(3); break;
      case 1140: d->plot(); break;
      case 1057: d->erase(); break;
      case 1592: d->cancel(); break;
      case 1274: d->help(); break;
      default: break;
    }
  });
}

// Plot and erase use numbers of their own here, 1554 and 1821, and there is no cancel case among
// the commands.
void bindtext(CmdVectorfield& v, platform::Dialog& p) {
  VectorPageText* d = v.textpage.get();
  d->positionedit = p.control(1552);
  d->textedit = p.control(1553);
  d->fontedit = p.control(1443);
  d->activebox = p.control(1507);
  d->writecontrols();
  setcommand(p, [d](int32_t id) {
    switch (id) {
      case 1554: d->plot(); break;
      case 1556: d->currentloadcase(); break;
      case 1794: d->applytext(); break;
      case 1821: d->erase(); break;
      case 1274: d->help(); break;
      default: break;
    }
  });
}

// The cast is unchecked, so this creator may only be registered for a sheet whose command object
// is a CmdVectorfield. The binders use their page pointers without testing them, so all six page
// objects must exist once selectionpage does. The caller owns the returned sheet.
std::unique_ptr<platform::PropertySheet> createvfplot(CommandObject& command) {
  auto& v = static_cast<CmdVectorfield&>(command);
  static const std::vector<int32_t> kTemplates = {229, 230, 231, 286, 283, 288};
  auto sheet = std::make_unique<platform::PropertySheet>(loadtext(kVectorFieldSheet), kTemplates, false);
  // Entry i binds the page built from kTemplates[i], so both lists must change together: index 3
  // pairs template 286 with bindselection. Swapping entries in one list alone would look up
  // controls on the wrong page.
  void (*const binders[kVectorPages])(CmdVectorfield&, platform::Dialog&) = {
      bindplot, binddeformation, bindvibration, bindselection, bindloadcase, bindtext};
  // Pages that could not be built are left out of the sheet: bind only a complete one.
  if (v.selectionpage && sheet->pagecount() == kVectorPages)
    for (int32_t i = 0; i < kVectorPages; ++i)
      if (platform::Dialog* p = sheet->page(i)) binders[i](v, *p);
  // Set even when the pages were not bound. Both sheet callbacks hold the command by reference, so
  // it has to outlive the sheet.
  sheet->onpageactivate([&v](int32_t index) { v.pageactivated(index); });
  sheet->onclose([&v] { v.close(); });
  return sheet;
}

}  // namespace

namespace mfc {
void installvfplot() { installsheetclass({kVectorFieldSheet, createvfplot}); }
}  // namespace mfc
