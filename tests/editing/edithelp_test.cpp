// The Help buttons of the coordinate-system, beam, smoothing, extension and mirroring
// dialogs open their own pages, and each page is there.
#include <gtest/gtest.h>

#include <string>

#include "cpprout/commands/dispatcher.h"
#include "cpprout/editing/defbeam.h"
#include "cpprout/editing/defcoor.h"
#include "cpprout/editing/mirroing.h"
#include "cpprout/editing/smooth.h"
#include "cpprout/editing/tranlate.h"
#include "cpprout/editing/state.h"
#include "editing/editfixture.h"
#include "platform/helpviewer.h"

namespace {

class EditHelp : public EditFixture {};

TEST_F(EditHelp, EveryDialogOpensItsPage) {
  plate(2, 2);
  struct Page {
    int32_t code;
    int32_t button;
    const char* page;
    // Called only after runcommand, because the command pointer is read at that moment; a command
    // that was not created yields nullptr, which the ASSERT_NE below catches before any click.
    platform::Dialog* (*dialog)();
  };
  // Control IDs count per dialog: Help is 1239 in the first row and 1274 in the other four, so
  // each row carries its own.
  const Page pages[] = {
      {8, 1239, "Coordinate_System.htm", [] { return defcoorcmd ? defcoorcmd->dialogwindow() : nullptr; }},
      {15, 1274, "Beam_element.htm", [] { return defbeamcmd ? defbeamcmd->dialogwindow() : nullptr; }},
      {35, 1274, "Smoothing.htm", [] { return smoothcmd ? smoothcmd->dialogwindow() : nullptr; }},
      {9, 1274, "3D.htm", [] { return tranlatecmd ? tranlatecmd->dialogwindow() : nullptr; }},
      {27, 1274, "Mirroring.htm", [] { return mirroingcmd ? mirroingcmd->dialogwindow() : nullptr; }},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.page);
    runcommand(p.code, 0, nullptr);
    platform::Dialog* d = p.dialog();
    ASSERT_NE(d, nullptr);
    // Counted afresh for each row, so that only a message raised by this click fails the
    // comparison.
    const int32_t before = countmessages("No help available");
    click(d, p.button);
    // The five page names differ, so a page left over from the previous row cannot pass here.
    EXPECT_EQ(platform::lasthelpviewerpage(), std::string(":/help/en/") + p.page);
    EXPECT_EQ(countmessages("No help available"), before);
    click(d, 2);
  }
}

}  // namespace
