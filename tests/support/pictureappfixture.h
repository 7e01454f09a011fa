// An application run that draws pictures and PostScript pages: the output, view and text
// state live for a run and a graphics window left by an earlier run would keep its size,
// so every test starts with fresh ones and no window, and puts them back afterwards.
#pragma once
#include "cpprout/graphics/graphictexts.h"
#include "cpprout/graphics/postscript.h"
#include "cpprout/graphics/services.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/viewcmd.h"
#include "mfcrout/glwindow.h"
#include "platform/boxes.h"
#include "support/appfixture.h"

class PictureAppFixture : public AppFixture {
 protected:
  void SetUp() override {
    resetpostscript();
    resetviewcommand();
    resetgraphictexts();
    destroygraphicswindow();
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    installgraphicshooks();
  }
  void TearDown() override {
    resetpostscript();
    postscriptmode = 0;
    AppFixture::TearDown();
    destroygraphicswindow();
    resetviewcommand();
    resetgraphictexts();
    platform::clearqueueddialoganswers();
  }
};
