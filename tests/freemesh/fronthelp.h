// Small fronts for the tests of the single operations.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "cpprout/freemesh/dnetz.h"

struct TestFront {
  std::vector<float> coords;
  std::vector<int32_t> tris;
  MeshArrays m;
  FrontNode* front = nullptr;
  // Points (x, y) become nodes 1 .. n and, in this order, a counter-clockwise front.
  explicit TestFront(std::initializer_list<std::pair<double, double>> pts, float S = 1.0f) {
    coords.assign(3, 0.0f);
    std::vector<int32_t> nodes;
    for (auto [x, y] : pts) {
      coords.insert(coords.end(), {(float)x, (float)y, 0.0f});
      nodes.push_back((int32_t)nodes.size() + 1);
    }
    m.coords = &coords;
    m.tris = &tris;
    m.nodecount = (int32_t)nodes.size();
    m.nodecap = 1000;
    m.tricap = 1000;
    front = buildfront(coords, nodes.data(), (int32_t)nodes.size());
    if (front) preparefront(coords, front, S);
  }
  ~TestFront() {
    if (front) deletefront(front);
  }
  FrontNode* at(int32_t node) { return findfrontnode(front, node); }
  // Node numbers of the ring from r on.
  static std::vector<int32_t> ring(FrontNode* r) {
    std::vector<int32_t> v;
    FrontNode* p = r;
    do {
      v.push_back(p->node);
      p = p->next;
    } while (p != r && v.size() < 10000);
    return v;
  }
  std::vector<int32_t> tri(int32_t k) const { return {tris[3 * k], tris[3 * k + 1], tris[3 * k + 2]}; }
};
