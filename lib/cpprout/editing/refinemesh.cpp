/*
 * Splits the selected triangles and quadrilaterals of a structure into smaller ones. The edges of
 * the selection go into hashed records, the boundary rule turns their use counts into split flags,
 * and under one rule border quadrilaterals are then paired to avoid triangles. Each element takes
 * a pattern by its number of split edges. New nodes and children are collected apart and written
 * to the structure after the last element, followed by the renumbering that keeps loads on their
 * nodes.
 */
#include "cpprout/editing/refinemesh.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "cpprout/editing/nodeids.h"
#include "cpprout/model/structure.h"

namespace {

// An edge in the direction its creating element runs it; a neighbour with the same sense of
// rotation runs it backwards and shares the record. Record 0 is a dummy, so 0 means none in next,
// succ and pred.
struct DirEdge {
  int32_t start, end;
  int32_t mark;    // selected elements using the edge, then > 0 when it is split
  int32_t next;    // hash chain
  int32_t elem;    // element that created the record
  int32_t succ, pred;  // border chains of the pairing (rule 0)
  int32_t mid;     // midpoint node once made
};

// Made for one run: children_ is not emptied at the start, so a second run would add the first
// run's children again.
class Refiner {
 public:
  Refiner(StructureContainer& s, int32_t rule) : s_(s), rule_(rule) {}

  int32_t run(int32_t type, int32_t* parentmap) {
    const int32_t ne = s_.elemcount;
    if (!s_.hasrows() || ne <= 0 || s_.nodecount <= 0) return 0;
    // Taken before refineelement turns the IDs of split parents negative, so these still count:
    // with 12 as the largest, the children get 13, 14 and so on.
    int32_t largest = s_.row(ne)[0];
    for (int32_t e = 1; e <= ne; ++e) largest = std::max(largest, s_.row(e)[0]);
    sel_.assign(static_cast<size_t>(ne) + 1, 0);
    for (int32_t e = 1; e <= ne; ++e) {
      if (s_.elemselect[e] <= 0) continue;
      // Other types, and elements with a corner outside 1..nodecount, lose their selection here.
      if (corners(e) > 0) sel_[e] = 1;
      else s_.elemselect[e] = 0;
    }
    // Edges hash by the sum of their node numbers, which is the same in both directions and at
    // most 2 * nodecount.
    heads_.assign(2 * static_cast<size_t>(s_.nodecount) + 2, 0);
    recs_.assign(1, DirEdge{});
    for (int32_t e = 1; e <= ne; ++e) {
      if (!sel_[e]) continue;
      const int32_t n = corners(e);
      for (int32_t i = 0; i < n; ++i) {
        const int32_t a = node(e, i), b = node(e, (i + 1) % n);
        // Walked by index: the push_back below may move recs_.
        int32_t prev = 0;  // record whose next takes a new one, 0 for the chain head
        bool found = false;
        for (int32_t k = heads_[a + b]; k != 0; prev = k, k = recs_[k].next) {
          // Only the reverse direction matches, so an edge between two selected elements of like
          // rotation ends with mark 2, a border edge with 1.
          if (recs_[k].start == b && recs_[k].end == a) {
            ++recs_[k].mark;
            found = true;
            break;
          }
        }
        if (!found) {
          recs_.push_back({a, b, 1, 0, e, 0, 0, 0});
          const int32_t added = static_cast<int32_t>(recs_.size()) - 1;
          (prev != 0 ? recs_[prev].next : heads_[a + b]) = added;
        }
      }
    }
    applyrule();
    if (rule_ == kRefineNoInner) pairborder();

    // Midpoints and patterns.
    newcoords_.assign(s_.coords.begin(), s_.coords.begin() + 3 * (s_.nodecount + 1));
    nodes_ = s_.nodecount;
    for (int32_t e = 1; e <= ne; ++e)
      if (sel_[e]) refineelement(e);

    const int32_t added = static_cast<int32_t>(children_.size());
    // Children need IDs above the largest: none are made where those would not fit.
    if (added > 0 && firstnewelementid(s_, added) == 0) return 0;
    const int32_t oldnodes = s_.nodecount;
    // Copied before the node count changes, because resetnodeids needs the old IDs to map the
    // loads.
    const std::vector<int32_t> oldids = copynodeids(s_);
    reservestruct(type, std::max(0, s_.elemcount + added - s_.elemcapacity),
                  std::max(0, nodes_ - s_.nodecapacity), 0);
    std::copy(newcoords_.begin() + 3, newcoords_.end(), s_.coords.edit().begin() + 3);
    s_.nodecount = nodes_;
    std::vector<int32_t> from(static_cast<size_t>(nodes_) + 1, 0);
    for (int32_t k = 1; k <= oldnodes; ++k) from[k] = k;
    resetnodeids(s_, oldids, oldnodes, from.data());
    for (int32_t k = 0; k < added; ++k) {
      const Child& c = children_[k];
      const int32_t e = ++s_.elemcount;
      int32_t* r = s_.editrow(e);
      const int32_t* p = s_.row(c.parent);
      std::fill(r, r + s_.rowwidth, 0);
      r[0] = ++largest;
      // Nodes count from 1, so a zero fourth corner stands for a triangle.
      r[1] = c.n[3] == 0 ? 30 : 40;
      r[2] = p[2];
      r[3] = p[3];
      for (int32_t q = 0; q < 4; ++q) r[4 + q] = c.n[q];
      s_.elemcolor[e] = s_.elemcolor[c.parent];
      s_.elemlayer[e] = s_.elemlayer[c.parent];
      s_.elemselect[e] = 1;
      if (parentmap) parentmap[k] = c.parent;
    }
    if (added > 0) {
      s_.elemwork.clear();
    }
    return added;
  }

 private:
  struct Child {
    int32_t parent;
    int32_t n[4];
  };

  int32_t corners(int32_t e) const {
    const int32_t* r = s_.row(e);
    const int32_t n = r[1] == 30 ? 3 : r[1] == 40 ? 4 : 0;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t v = std::abs(r[4 + i]);
      if (v < 1 || v > s_.nodecount) return 0;
    }
    return n;
  }
  int32_t node(int32_t e, int32_t i) const { return std::abs(s_.row(e)[4 + i]); }

  // First record of the edge a-b in either direction, 0 when none.
  int32_t findedge(int32_t a, int32_t b) const {
    if (a + b >= static_cast<int32_t>(heads_.size())) return 0;
    for (int32_t k = heads_[a + b]; k != 0; k = recs_[k].next) {
      const DirEdge& r = recs_[k];
      if ((r.start == a && r.end == b) || (r.start == b && r.end == a)) return k;
    }
    return 0;
  }
  // Record running from b to a, 0 when none.
  int32_t findopposite(int32_t a, int32_t b) const {
    if (a + b >= static_cast<int32_t>(heads_.size())) return 0;
    for (int32_t k = heads_[a + b]; k != 0; k = recs_[k].next)
      if (recs_[k].start == b && recs_[k].end == a) return k;
    return 0;
  }

  // Turns use counts into split flags. kRefineAll leaves all edges split, kRefineNone clears the
  // border edges. Otherwise a border edge first drops from 1 to 0 and returns to 1 if an
  // unselected face runs along it.
  void applyrule() {
    if (rule_ == kRefineAll) return;
    for (size_t k = 1; k < recs_.size(); ++k)
      if (recs_[k].mark == 1) recs_[k].mark = 0;
    if (rule_ == kRefineNone) return;
    // An unselected face on the other side of a border edge counts one more use. Only
    // faces (types 30 to 49) have edges that can border the selection.
    for (int32_t e = 1; e <= s_.elemcount; ++e) {
      if (sel_[e]) continue;
      const int32_t* r = s_.row(e);
      if (r[1] < 30 || r[1] >= 50) continue;
      const int32_t n = r[1] < 40 ? 3 : 4;
      for (int32_t i = 0; i < n; ++i) {
        const int32_t a = std::abs(r[4 + i]), b = std::abs(r[4 + (i + 1) % n]);
        if (a < 1 || b < 1 || a > s_.nodecount || b > s_.nodecount) continue;
        if (const int32_t k = findopposite(a, b)) ++recs_[k].mark;
      }
    }
    if (rule_ == kRefineNoInner)
      for (size_t k = 1; k < recs_.size(); ++k) {
        // Swaps the two kinds of border edge: a free one goes from 0 to 1 and is split, one beside
        // an unselected face goes from 1 to 0 and stays whole. Inner edges with mark 2 stay split.
        if (recs_[k].mark == 0) recs_[k].mark = 1;
        else if (recs_[k].mark == 1) recs_[k].mark = 0;
      }
  }

  // --- Pairing of the border quadrilaterals (rule 0) ----------------------------------
  int32_t elemof(int32_t k) const { return k ? recs_[k].elem : 0; }
  // A link is stored at both ends, so both are cleared together; otherwise the walks would follow
  // a link that is gone.
  void cutsucc(int32_t k) {
    if (k == 0) return;
    const int32_t n = recs_[k].succ;
    if (n) recs_[n].pred = 0;
    recs_[k].succ = 0;
  }
  void cutpred(int32_t k) {
    if (k == 0) return;
    const int32_t p = recs_[k].pred;
    if (p) recs_[p].succ = 0;
    recs_[k].pred = 0;
  }
  // True when k and its successor are edges of the same quadrilateral, which then has two adjacent
  // whole edges without a partner.
  bool corner(int32_t k) const {
    return k && recs_[k].succ && elemof(recs_[k].succ) == recs_[k].elem;
  }
  // Keeps whole the edge of element e from corner a to corner b (in either direction).
  void keepwhole(int32_t a, int32_t b) {
    if (const int32_t k = findedge(a, b)) recs_[k].mark = 0;
  }
  // Position of node v among the corners of e, -1 when missing.
  int32_t cornerindex(int32_t e, int32_t v) const {
    const int32_t n = corners(e);
    for (int32_t i = 0; i < n; ++i)
      if (node(e, i) == v) return i;
    return -1;
  }
  // The edge of j's element that leaves j's end node stays whole.
  void keepnextedge(int32_t j) {
    const int32_t e = recs_[j].elem;
    const int32_t i = cornerindex(e, recs_[j].end);
    if (i >= 0) keepwhole(node(e, i), node(e, (i + 1) % 4));
  }
  // The edge of p's element that enters p's start node stays whole.
  void keeppreviousedge(int32_t p) {
    const int32_t e = recs_[p].elem;
    const int32_t i = cornerindex(e, recs_[p].start);
    if (i >= 0) keepwhole(node(e, (i + 3) % 4), node(e, i));
  }

  // Takes the chain two edges at a time: j's element keeps the edge towards its successor p whole,
  // so both elements get two adjacent whole edges. A chain a, b, c, d pairs a with b and c with d.
  // The walk stops before a corner, leaving j alone; a last edge without p still keeps its
  // element's next edge whole.
  void walkforward(int32_t j) {
    while (j) {
      const int32_t p = recs_[j].succ;
      if (p && elemof(p) == recs_[j].elem) {
        cutpred(j);
        return;
      }
      if (p && corner(p)) {
        cutpred(p);
        cutsucc(j);
        return;
      }
      keepnextedge(j);
      cutsucc(j);
      if (!p) return;
      const int32_t q = recs_[p].succ;
      cutsucc(p);
      j = q;
    }
  }

  // Mirror of walkforward, going from y towards the start of the chain. It pairs p with its
  // predecessor q through the edge entering p's start node, then continues from q. It stops when
  // the element of p or q is itself a corner.
  void walkbackward(int32_t y) {
    while (y) {
      const int32_t p = recs_[y].pred;
      if (!p) return;
      const int32_t q = recs_[p].pred;
      if (q && elemof(q) == recs_[p].elem) {
        cutsucc(p);
        return;
      }
      if (q && recs_[q].pred && elemof(recs_[q].pred) == recs_[q].elem) {
        cutsucc(q);
        cutsucc(p);
        return;
      }
      cutsucc(y);
      keeppreviousedge(p);
      cutsucc(p);
      y = recs_[p].pred;
    }
  }

  // A quadrilateral with one whole edge gets a triangle among its children; with two adjacent
  // whole edges it gives three quadrilaterals. Neighbours along the unsplit border are therefore
  // paired and give up the edge between them.
  void pairborder() {
    std::vector<int32_t> list;
    for (size_t k = 1; k < recs_.size(); ++k)
      if (recs_[k].mark == 0 && corners(recs_[k].elem) == 4)
        list.push_back(static_cast<int32_t>(k));
    // The chain linking compares every unsplit border edge with every later one.
    for (size_t x = 0; x < list.size(); ++x) {
      DirEdge& j = recs_[list[x]];
      for (size_t y = x + 1; y < list.size(); ++y) {
        DirEdge& o = recs_[list[y]];
        // Each end takes one link, so where several edges meet at a node the first match wins.
        if (j.end == o.start && j.succ == 0 && o.pred == 0) {
          j.succ = list[y];
          o.pred = list[x];
        }
        if (j.start == o.end && j.pred == 0 && o.succ == 0) {
          j.pred = list[y];
          o.succ = list[x];
        }
      }
    }
    for (;;) {
      int32_t k = 0;
      for (int32_t c : list)
        if (corner(c)) {
          k = c;
          break;
        }
      if (!k) break;
      // Takes the corner's edges k and n out of the chain and pairs outward from both sides.
      // Without its succ, k is not found again, but it keeps its pred for walkbackward.
      const int32_t n = recs_[k].succ;
      cutsucc(k);
      const int32_t m = recs_[n].succ;
      cutsucc(n);
      walkforward(m);
      walkbackward(k);
    }
    // Pairs what remains from each chain's first edge. This must follow the corner loop: at a
    // corner walkforward would return with k's succ intact, and the same k would be found forever.
    for (;;) {
      int32_t k = 0;
      for (int32_t c : list)
        if (recs_[c].succ && !recs_[c].pred) {
          k = c;
          break;
        }
      if (!k) break;
      walkforward(k);
    }
  }

  // --- Patterns ---------------------------------------------------------------------
  int32_t addnode(const float* p) {
    // p must not point into newcoords_, since the insert may move that storage; the callers pass
    // local arrays.
    ++nodes_;
    newcoords_.insert(newcoords_.end(), p, p + 3);
    return nodes_;
  }
  const float* at(int32_t v) const { return newcoords_.data() + 3 * static_cast<size_t>(v); }
  double dist2(int32_t a, int32_t b) const {
    double d = 0;
    for (int q = 0; q < 3; ++q) {
      const double t = double(at(a)[q]) - at(b)[q];
      d += t * t;
    }
    return d;
  }
  int32_t centre(const int32_t* p, int32_t n) {
    float c[3] = {0, 0, 0};
    for (int q = 0; q < 3; ++q) {
      double sum = 0;
      for (int32_t i = 0; i < n; ++i) sum += at(p[i])[q];
      c[q] = static_cast<float>(sum / n);
    }
    return addnode(c);
  }
  void child(int32_t parent, int32_t a, int32_t b, int32_t c, int32_t d = 0) {
    children_.push_back({parent, {a, b, c, d}});
  }

  void refineelement(int32_t e) {
    const int32_t n = corners(e);
    int32_t P[4], M[4] = {0, 0, 0, 0};
    int32_t split = 0;
    for (int32_t i = 0; i < n; ++i) P[i] = node(e, i);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t k = findedge(P[i], P[(i + 1) % n]);
      if (!k || recs_[k].mark <= 0) continue;
      DirEdge& r = recs_[k];
      // The first element to reach the edge makes the midpoint and a neighbour reuses it, which
      // keeps the two sides joined.
      if (r.mid == 0) {
        const float* a = at(r.start);
        const float* b = at(r.end);
        const float m[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
        r.mid = addnode(m);
      }
      M[i] = r.mid;
      ++split;
    }
    if (split == 0) return;
    // The negative ID marks the parent as replaced; its row stays, as run still copies words,
    // color and layer from it.
    s_.editrow(e)[0] = -s_.editrow(e)[0];
    // Rotation: corner r of the element becomes P1 of the pattern.
    int32_t r = 0;
    auto splitat = [&](int32_t i) { return M[i % n] != 0; };
    if (n == 3) {
      // One split edge is turned to P1-P2; with two split, the whole edge goes there.
      if (split == 1) while (!splitat(r)) ++r;
      if (split == 2) while (splitat(r)) ++r;
    } else if (split == 1) {
      while (!splitat(r)) ++r;
    } else if (split == 3) {
      while (splitat(r)) ++r;
    } else if (split == 2) {
      // u is the first whole edge. Adjacent whole edges must land on P1-P2 and P2-P3: with edges 1
      // and 2 split, u is 0, the whole edges are 3 and 0, and r becomes 3.
      int32_t u = 0;
      while (splitat(u)) ++u;
      if (splitat(u + 1) && !splitat(u + 2)) r = u;             // opposite
      else r = splitat(u + 1) ? (u + 3) % 4 : u;                // adjacent
    }
    int32_t p[4], m[4];
    for (int32_t i = 0; i < n; ++i) {
      p[i] = P[(i + r) % n];
      m[i] = M[(i + r) % n];
    }
    const int32_t P1 = p[0], P2 = p[1], P3 = p[2], P4 = n == 4 ? p[3] : 0;
    if (n == 3) {
      const int32_t M12 = m[0], M23 = m[1], M31 = m[2];
      if (split == 1) {
        child(e, P1, M12, P3);
        child(e, M12, P2, P3);
      } else if (split == 2) {
        child(e, M31, M23, P3);  // the corner at P3, counter-clockwise like its parent
        // Cuts the remaining quadrilateral P1, P2, M23, M31 along its shorter diagonal.
        if (dist2(P2, M31) > dist2(P1, M23)) {
          child(e, P1, P2, M23);
          child(e, P1, M23, M31);
        } else {
          child(e, P1, P2, M31);
          child(e, P2, M23, M31);
        }
      } else {
        const int32_t Z = centre(p, 3);
        child(e, P1, M12, Z, M31);
        child(e, P2, M23, Z, M12);
        child(e, P3, M31, Z, M23);
      }
      return;
    }
    const int32_t M12 = m[0], M23 = m[1], M34 = m[2], M41 = m[3];
    // Opposite split edges need no centre; returning before centre is called avoids adding an
    // unused node.
    if (split == 2 && M23 && M41) {
      child(e, P1, P2, M23, M41);
      child(e, P3, P4, M41, M23);
      return;
    }
    const int32_t Z = centre(p, 4);
    if (split == 1) {
      child(e, P1, M12, Z, P4);
      child(e, M12, P2, P3, Z);
      child(e, P3, P4, Z);
    } else if (split == 2) {
      child(e, P1, P2, Z, M41);
      child(e, P2, P3, M34, Z);
      child(e, P4, M41, Z, M34);
    } else if (split == 3) {
      child(e, P3, M34, Z, M23);
      child(e, P4, M41, Z, M34);
      // The remaining pentagon P1, P2, M23, Z, M41 is cut from Z to the nearer of P1 and P2.
      if (dist2(Z, P2) > dist2(Z, P1)) {
        child(e, P1, P2, M23, Z);
        child(e, P1, Z, M41);
      } else {
        child(e, P1, P2, Z, M41);
        child(e, P2, M23, Z);
      }
    } else {
      child(e, P1, M12, Z, M41);
      child(e, P2, M23, Z, M12);
      child(e, P3, M34, Z, M23);
      child(e, P4, M41, Z, M34);
    }
  }

  StructureContainer& s_;
  int32_t rule_;
  std::vector<int32_t> sel_, heads_;
  std::vector<DirEdge> recs_;
  std::vector<float> newcoords_;
  int32_t nodes_ = 0;
  std::vector<Child> children_;
};

}  // namespace

// run passes type on to reservestruct, so type and the container given to Refiner must name the
// same structure.
int32_t refinemesh(int32_t type, int32_t rule, int32_t* parentmap) {
  StructureContainer& s = structbytype(type);
  return Refiner(s, rule).run(type, parentmap);
}
