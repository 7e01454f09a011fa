#include "cpprout/graphics/state.h"

#include <cstring>

#include "cpprout/graphics/elemskin.h"
#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/outerfaces.h"
#include "cpprout/graphics/stencilplot.h"
#include "cpprout/graphics/surface.h"

platform::GraphicsSurface* glsurface = nullptr;
int32_t glwidth = 0;
int32_t glheight = 0;
int32_t paletteinuse = 0;
int32_t rotating = 0;
int32_t lastmouse[2] = {};
int32_t lastkey = 0;
int32_t lastresize[2] = {};

int32_t pickboxsize = 8;
int32_t bandkind = 0;
int32_t bandanchor[2] = {};
int32_t bandend[2] = {};
std::vector<int32_t> pickresults;
int32_t pickresultcount = 0;
int32_t pickwanted = 0;
int32_t picknodecount = 0;
int32_t pickminus = 0;
int32_t pickendkey = 0;
int32_t pickcount = 0;
int32_t picklimit = 0;
std::vector<int32_t> pickedpoints;
int32_t cursorshown = 0;
int32_t cursorpos[2] = {};
std::vector<int32_t> pickmarkers;
std::vector<int32_t> picklines;
int32_t pickrefreshing = 0;

ViewRecord mainview;
ViewRecord arrayplotview;
ViewRecord* currentview = nullptr;
int32_t arrayviewshown = 0;
int32_t arrayplotkind = 0;
int32_t axiscolourxy = 2;
int32_t axiscolourz = 5;
int32_t titlecount = -1;
int32_t titletype = -1;
std::string titlefile;
std::string currentfile;

DisplayListEntry glnames[kListSlots] = {};
LayerEntry layertab[kLayerSlots] = {};
int32_t layernamecache = 0;
int32_t layeridcache = 0;
int32_t keepcolourbar = 0;

uint8_t colourtable[256][3] = {};
int32_t backgroundcolour = 0;
int32_t drawcolour = 1;
int32_t subdivcolours[3] = {4, 5, 2};
int32_t legendposition[3] = {2, 10, 50};

char listname[kListNameSize] = {};
int32_t currentlistid = 0;
int32_t currentfont = 0;

int32_t fontcolours[kFontSlots] = {};
int32_t fontheights[kFontSlots] = {};
char fontnames[kFontSlots][kFontNameSize] = {};
int32_t fontobjects[kFontSlots] = {};
int32_t fontlists[kFontSlots] = {};
int32_t screenresolution = 0;

int32_t quickviewmarks[kListSlots] = {};
int32_t quickviewcount = 0;
std::vector<int32_t> quickviewset;

GraphicsHooks graphicshooks;

void resetgraphicsstate() {
  glwidth = glheight = 0;
  paletteinuse = rotating = lastkey = 0;
  lastmouse[0] = lastmouse[1] = 0;
  lastresize[0] = lastresize[1] = 0;
  pickboxsize = 8;
  bandkind = 0;
  bandanchor[0] = bandanchor[1] = bandend[0] = bandend[1] = 0;
  pickresults.clear();
  pickresultcount = pickwanted = picknodecount = pickminus = pickendkey = 0;
  pickcount = picklimit = 0;
  pickedpoints.clear();
  cursorshown = 0;
  cursorpos[0] = cursorpos[1] = 0;
  pickmarkers.clear();
  picklines.clear();
  pickrefreshing = 0;
  mainview = ViewRecord();
  arrayplotview = ViewRecord();
  currentview = nullptr;
  arrayviewshown = arrayplotkind = 0;
  axiscolourxy = 2;
  axiscolourz = 5;
  titlecount = titletype = -1;
  titlefile.clear();
  currentfile.clear();
  std::memset(glnames, 0, sizeof glnames);
  std::memset(layertab, 0, sizeof layertab);
  layernamecache = layeridcache = 0;
  keepcolourbar = 0;
  std::memset(colourtable, 0, sizeof colourtable);
  backgroundcolour = 0;
  drawcolour = 1;
  subdivcolours[0] = 4;
  subdivcolours[1] = 5;
  subdivcolours[2] = 2;
  legendposition[0] = 2;
  legendposition[1] = 10;
  legendposition[2] = 50;
  std::memset(listname, 0, sizeof listname);
  currentlistid = 0;
  currentfont = 0;
  std::memset(fontcolours, 0, sizeof fontcolours);
  std::memset(fontheights, 0, sizeof fontheights);
  std::memset(fontnames, 0, sizeof fontnames);
  std::memset(fontobjects, 0, sizeof fontobjects);
  std::memset(fontlists, 0, sizeof fontlists);
  screenresolution = 0;
  std::memset(quickviewmarks, 0, sizeof quickviewmarks);
  quickviewcount = 0;
  quickviewset.clear();
  // The face plots keep their own state beside this file's.
  resetfacesearch();
  resetskinclasses();
  resetsurfacehooks();
  resetshadingsettings();
  resetfaceplotstate();
}
