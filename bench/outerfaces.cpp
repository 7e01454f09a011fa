// Outer faces and normals of a block of n linear hexahedra (1e4 .. 1e6): the face search by
// node-number sum should scale linearly; then the whole face list with edge classification
// and node normals as the shaded plot asks for it.
#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "benchsupport.h"

#include <cstdint>

#include "cpprout/graphics/facenormals.h"
#include "cpprout/graphics/outerfaces.h"
#include "cpprout/graphics/plotparams.h"
#include "cpprout/graphics/state.h"
#include "cpprout/graphics/surface.h"
#include "cpprout/model/state.h"
#include "cpprout/model/structure.h"
#include "support/meshfixtures.h"

namespace {

// A block of nx x ny x nz unit hexahedra in the FE structure, every element shown.
void makeblock(int32_t n) {
  int32_t nx = 10, ny = 10, nz = n / 100;
  if (n >= 100000) {
    ny = 100;
    nz = n / 1000;
  }
  if (n >= 1000000) {
    nx = 100;
    nz = n / 10000;
  }
  resetmodelstate();
  const int32_t nodes = (nx + 1) * (ny + 1) * (nz + 1);
  createstruct(nx * ny * nz, 12, nodes, 2);
  StructureContainer& s = festruct;
  const int32_t first = meshfixtures::addgridnodes(s, nx, ny, nz);
  meshfixtures::addgridhexas(s, nx, ny, nz, first, [&s](int32_t e) { s.elemselect[e] = 1; });
}

void BM_OuterFaces(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  makeblock(n);
  for (auto _ : state) {
    outerfaces(2);
    benchmark::DoNotOptimize(festruct.facecount);
  }
  state.counters["faces"] = festruct.facecount;
  state.SetItemsProcessed(state.iterations() * n);
  resetmodelstate();
}

void BM_FacesAndNormals(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  makeblock(n);
  plotparams.structtype = 2;
  normalsmode = 1;
  for (auto _ : state) {
    festruct.facekeycount = 0;  // forget the cached face list
    const int32_t faces = buildsurface(2);
    face_normals(30);
    benchmark::DoNotOptimize(faces);
  }
  state.counters["faces"] = festruct.facecount;
  state.SetItemsProcessed(state.iterations() * n);
  resetshadingsettings();
  resetmodelstate();
}

}  // namespace

BENCHMARK(BM_OuterFaces)->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FacesAndNormals)->Arg(10000)->Arg(100000)->Arg(1000000)->Apply(benchsupport::steady)->Unit(benchmark::kMillisecond);

VORNIKA_BENCHMARK_MAIN()
