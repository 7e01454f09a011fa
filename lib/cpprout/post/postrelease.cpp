#include "cpprout/post/postrelease.h"

#include "cpprout/framework/state.h"
#include "cpprout/graphics/framelists.h"
#include "cpprout/post/scalarfieldcmd.h"
#include "cpprout/post/services.h"
#include "cpprout/post/state.h"

void freepoststore() {
  if (!poststore.exists()) return;
  poststore = PostStore();
  clearscalarfield();
  clearvectorfield();
}

void clearscalarfield() {
  freescalarfields();
  casefactors.clear();
  casefactorcount = 0;
  scalarselection.clear();
  scalarselectioncount = 0;
  fieldkind = 0;
  fieldpoints = 0;
  fieldrange = FieldRange();
  classbounds[0] = classbounds[1] = 0;
  lastselectedcount = 0;
  scalarstate = ScalarFieldState();
}

void clearvectorfield() { vectorstate = VectorFieldState(); }

void freescalarvalues() { freescalarfields(); }

void freevectorvalues() {
  vectorstate.nodevectors.clear();
  vectorstate.elemvectors.clear();
  vectorstate.nodevectorcount = 0;
  vectorstate.elemvectorcount = 0;
}

void freeanimation() {
  // Step playback keeps the frames across the page switches between two replayed lines.
  if (animationframes.framecount == 0 || journalstate == JournalState::stepping) return;
  deleteframelists(animationframes.framecount);
  animationframes.frames.clear();
  animationframes.framecount = 0;
}

void clearpostdata() {
  freepoststore();
  clearscalarfield();
  clearvectorfield();
  freesurfacedata();
  freeanimation();
}

void cancelarrayviewifopen() {
  if (scalarfieldcmd) scalarfieldcmd->cancelarrayviewifopen();
}
