// The scalarfield command (code 36): prepares the scalar field of the result store and
// shows the modeless property sheet "Plot scalar field" with its nine pages; every
// replayed line goes to the page that wrote it. Its lines:
//   "#scalarfield <page id> <what the page writes>"
// The pages (scalarpage.h) are made through scalarfieldhooks.makescalarpage; a page that
// is not built is passed over.
#pragma once
#include <cstdint>
#include <memory>

#include "cpprout/framework/commandobject.h"
#include "cpprout/post/scalarpage.h"

namespace platform {
class PropertySheet;
class Window;
}  // namespace platform
class ScalarPageSelection;
class ScalarPageLoadCase;
class ScalarPagePalette;
class ScalarPageVisualize;
class ScalarPageValues;
class ScalarPageIndividuals;
class ScalarPageNodeElement;
class ScalarPageColorDef;
class ScalarPageArray;

// The sheet class of the scalar-field sheet (lib/mfcrout installs it).
inline constexpr int32_t kScalarFieldSheet = 63520;

class CmdScalarfield : public CommandObject {
 public:
  CmdScalarfield();
  ~CmdScalarfield() override;
  // An interactive start (line null), or a replayed line, which goes to the page whose
  // number it carries: the page reads it whole, then begins the run (begin).
  int32_t run(const char* line, int32_t show);
  // Makes the page logic objects on first use (scalarfieldhooks.makescalarpage).
  void makepages();
  // Makes the pages on first use, refreshes them, builds the FE faces and the field: 0, or
  // the message id that stopped it (63437 no FE faces, 63438 no data).
  int32_t prepare();
  // The run of the command up to the page's action: prepares the sheet, and shows the page
  // of pageid (the sheet with the show flag or without a line, else the page's activation);
  // false when the sheet cannot serve (said: a replayed line's picture refused).
  bool begin(const char* line, int32_t show, int32_t pageid);
  // Ends the array view, removes the colour bars ("m_palette..."), hides the sheet and
  // remembers its place.
  void close() override;
  // The page logic of a page id; null for another id or a page not built.
  ScalarPage* page(int32_t pageid) const;
  // The sheet's page became active (tab index); the page left before is deactivated.
  void pageactivated(int32_t index);
  // Ends the array view when the ArrayPlot page holds one (release of all data).
  void cancelarrayviewifopen();
  // The sheet as a window (null before it exists).
  platform::Window* sheetwindow() const;
  // The page logic of each page (null before the pages are made, or for a page made by
  // another maker); each is defined beside its page.
  ScalarPageSelection* selectionpage() const;
  ScalarPageLoadCase* loadcasepage() const;
  ScalarPagePalette* palettepage() const;
  ScalarPageVisualize* visualizepage() const;
  ScalarPageValues* valuespage() const;
  ScalarPageIndividuals* individualspage() const;
  ScalarPageNodeElement* nodeelementpage() const;
  ScalarPageColorDef* colordefpage() const;
  ScalarPageArray* arraypage() const;

  std::unique_ptr<platform::PropertySheet> sheet;
  std::unique_ptr<ScalarPage> pages[kScalarPages];  // by page id - 361
  bool pagesmade = false;
  int32_t runmode = 0;           // 0 interactive, 1 replay, 2 replay with the sheet shown
  int32_t currentpageid = 0;     // the page of the line being replayed; 0 none
  int32_t currentpageindex = 0;  // tab the sheet opens on
};

// Command 36: a journal line or null, and the show-dialog flag.
int32_t scalarfield(const char* line, int32_t show);
