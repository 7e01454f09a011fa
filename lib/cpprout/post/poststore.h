// Services of postprocessing that the structure model calls: releases of data derived from
// the structures. The full result store arrives with the postprocessing subsystem.
#pragma once

// Drops the stored animation frames (nothing while none are stored or a demo steps).
void freeanimation();
// Releases the shading arrays and outer faces of the macro and FE structures (compacting a
// container with much node slack) and the auxiliary structure.
void freesurfacedata();
// Clears all postprocessing data.
void clearpostdata();
// Leaves the array view when the scalar-field sheet has its array-plot page.
void cancelarrayviewifopen();
