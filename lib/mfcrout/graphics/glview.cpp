// GlView, the view command's property sheet, with its pages PPAnsicht ("Camera position",
// template 206) and PPDrehung ("Rotation", template 207). The pages' buttons and sliders go
// to the page logic of CmdView (viewcmd.h), page changes and the close box to CmdView.
#include <memory>
#include <vector>

#include "cpprout/framework/dialogclasses.h"
#include "cpprout/graphics/viewcmd.h"
#include "mfcrout/graphics/graphicsdialogs.h"
#include "platform/dialogs.h"

namespace {

// PPAnsicht: the perspective camera.
void bindppansicht(CmdView& v, platform::Dialog& p) {
  ViewPageCamera* c = v.camera.get();
  const int32_t sl[6] = {1410, 1411, 1412, 1400, 1401, 1402};
  const int32_t ed[6] = {1413, 1414, 1415, 1403, 1404, 1405};
  for (int k = 0; k < 6; ++k) {
    c->sliders[k] = p.control(sl[k]);
    c->edits[k] = p.control(ed[k]);
  }
  c->upedit = p.control(1416);
  c->eyeedit = p.control(1693);
  c->distanceedit = p.control(1421);
  c->qvbutton = p.control(1017);
  c->slotcombo = p.control(1922);
  platform::DialogCallbacks cb;
  cb.command = [&v, c](int32_t id) {
    switch (id) {
      case 1: c->applycamera(); break;
      case 2: v.closeviewsheet(); break;
      case 1274: c->help(); break;
      case 1809: c->defaultcamera(); break;
      case 1810: c->calculatedistance(); break;
      case 2064: c->eyepointangles(); break;
      case 1017: v.togglequickview(); break;
      case 1642: c->savecameraview(); break;
      case 1923: c->restorecameraview(); break;
      default: break;
    }
  };
  cb.notify = [c](int32_t id, int32_t code) { c->slidernotify(id, code); };
  p.setcallbacks(std::move(cb));
}

// PPDrehung: the parallel view turned about the axes.
void bindppdrehung(CmdView& v, platform::Dialog& p) {
  ViewPageRotation* r = v.rotation.get();
  r->pageexists = true;
  const int32_t sl[7] = {1410, 1411, 1412, 1812, 1395, 1396, 1397};
  const int32_t ed[7] = {1413, 1414, 1415, 1813, 1019, 1020, 1021};
  for (int k = 0; k < 7; ++k) {
    r->sliders[k] = p.control(sl[k]);
    r->edits[k] = p.control(ed[k]);
  }
  r->planecombo = p.control(1696);
  r->qvbutton = p.control(1017);
  r->slotcombo = p.control(1922);
  r->defaultedit = p.control(1703);
  platform::DialogCallbacks cb;
  cb.command = [&v, r](int32_t id) {
    switch (id) {
      case 1: r->applyrotation(); break;
      case 2: v.cancelrotation(); break;
      case 1274: r->help(); break;
      case 1809: r->defaultview(); break;
      case 1811: r->setviewplane(); break;
      case 1017: v.togglequickview(); break;
      case 1642: r->saverotationview(); break;
      case 1923: r->restorerotationview(); break;
      default: break;
    }
  };
  cb.notify = [r](int32_t id, int32_t code) { r->slidernotify(id, code); };
  p.setcallbacks(std::move(cb));
}

std::unique_ptr<platform::PropertySheet> createglview(CommandObject& command) {
  auto& v = static_cast<CmdView&>(command);
  auto sheet = std::make_unique<platform::PropertySheet>("View point", std::vector<int32_t>{206, 207}, false);
  if (platform::Dialog* p = sheet->page(0)) bindppansicht(v, *p);
  if (platform::Dialog* p = sheet->page(1)) bindppdrehung(v, *p);
  sheet->onpageactivate([&v](int32_t index) { v.pageactivated(index); });
  sheet->onclose([&v] { v.closeviewsheet(); });
  return sheet;
}

}  // namespace

namespace mfc::graphics {
void installglview() { installsheetclass({kViewSheet, createglview}); }
}  // namespace mfc::graphics
