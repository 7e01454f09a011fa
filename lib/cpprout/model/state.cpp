#include "cpprout/model/state.h"

StructureContainer macrostruct;
StructureContainer festruct;
StructureContainer scratchstruct;
StructureContainer auxstruct;
StructureContainer* currentstruct = &macrostruct;
int32_t currentstructtype = 1;

int32_t notedstructtype = 0;
int32_t notedelemcount = 0;
int32_t coornodecount = 0;

NodeGrid nodegrid;

// Numeric kernels
int32_t numerr = 0;
WorkMemory workmemory;
float workframe[12] = {};

ModelHooks modelhooks;

// --- Coordinate systems and project files
CoordSystemTable coorsystab;
CurrentCoordSys currentcoordsys;
float parrows[10][20] = {};

void resetcoorsysstate() {
  coorsystab = CoordSystemTable();
  currentcoordsys = CurrentCoordSys();
  for (auto& row : parrows)
    for (float& w : row) w = 0.0f;
}
// --- end coordinate systems and project files

void resetmodelstate() {
  macrostruct = StructureContainer();
  festruct = StructureContainer();
  scratchstruct = StructureContainer();
  auxstruct = StructureContainer();
  currentstruct = &macrostruct;
  currentstructtype = 1;
  notedstructtype = 0;
  notedelemcount = 0;
  coornodecount = 0;
  nodegridfree();
  numerr = 0;  // Numeric kernels
  resetworkmemory();
  for (float& w : workframe) w = 0.0f;
  resetcoorsysstate();  // coordinate systems
}
