/*
 * An example user library for VORNIKA (interface: include/vornika_userlib.h).
 *
 *   vk_mirror_x  (function)   a copy of every element mirrored at the plane x = 0
 *   vk_centroids (function)   one node at the centre of every element (the program gives
 *                             each a single-point element)
 *   vk_summary   (interface)  a text file listing the nodes and elements of the record
 *
 * Build it with the program (CMake target vk_exampleuserlib) or alone:
 *   cc -shared -fPIC -I include -o libvornika_example.so examples/userlib/example.c
 * and name it in voka_interface.ini, e.g.
 *   #DLL 0 vk_mirror_x /path/to/libvornika_example.so
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vornika_userlib.h"

#define EXPORT __attribute__((visibility("default")))

/* Releases what phase 0 allocated: one block of rows (rows[0] points at it), the row
 * pointers and the coordinates. */
static void release(vk_structure_block *out) {
  if (out->rows) free(out->rows[0]);
  free(out->rows);
  free(out->coords);
  out->rows = NULL;
  out->coords = NULL;
}

/* What every function does first: refuse a call of the other kind or version (-1), release
 * in phase 1 (0); 1 when the function goes on to compute. */
static int32_t begin(const vk_structure_block *in, vk_structure_block *out, int32_t phase, int32_t kind) {
  if (kind != 0 || in->version != VK_USERLIB_VERSION) return -1;
  if (phase == 1) {
    release(out);
    return 0;
  }
  return 1;
}

EXPORT int32_t vk_mirror_x(void *parent, void *in, void *out, int32_t phase, int32_t kind, int32_t reserved) {
  (void)parent;
  (void)reserved;
  vk_structure_block *s = in, *o = out;
  const int32_t go = begin(s, o, phase, kind);
  if (go != 1) return go;
  const int32_t n = s->elemcount, w = s->rowwidth, m = s->nodecount;
  if (n <= 0 || m <= 0) return 0;
  int32_t *block = calloc((size_t)(n + 1) * (size_t)w, sizeof *block);
  o->rows = calloc((size_t)n + 1, sizeof *o->rows);
  o->coords = calloc(3 * ((size_t)m + 1), sizeof *o->coords);
  if (!block || !o->rows || !o->coords) {
    free(block);
    release(o);
    return -1;
  }
  o->rows[0] = block;
  for (int32_t e = 1; e <= n; ++e) {
    o->rows[e] = block + (size_t)e * (size_t)w;
    memcpy(o->rows[e], s->rows[e], (size_t)w * sizeof(int32_t));
  }
  for (int32_t i = 1; i <= m; ++i) {
    o->coords[3 * i] = -s->coords[3 * i];
    o->coords[3 * i + 1] = s->coords[3 * i + 1];
    o->coords[3 * i + 2] = s->coords[3 * i + 2];
  }
  o->elemcount = n;
  o->rowwidth = w;
  o->nodecount = m;
  return 0;
}

EXPORT int32_t vk_centroids(void *parent, void *in, void *out, int32_t phase, int32_t kind, int32_t reserved) {
  (void)parent;
  (void)reserved;
  vk_structure_block *s = in, *o = out;
  const int32_t go = begin(s, o, phase, kind);
  if (go != 1) return go;
  const int32_t n = s->elemcount;
  if (n <= 0) return 0;
  o->coords = calloc(3 * ((size_t)n + 1), sizeof *o->coords);
  if (!o->coords) return -1;
  for (int32_t e = 1; e <= n; ++e) {
    const int32_t *row = s->rows[e];
    int32_t count = 0;
    for (int32_t q = 4; q < s->rowwidth && row[q] != 0; ++q) {
      const int32_t node = row[q] < 0 ? -row[q] : row[q];
      for (int k = 0; k < 3; ++k) o->coords[3 * e + k] += s->coords[3 * node + k];
      ++count;
    }
    for (int k = 0; k < 3 && count > 0; ++k) o->coords[3 * e + k] /= (float)count;
  }
  o->nodecount = n;
  return 0;
}

EXPORT int32_t vk_summary(void *parent, void *in, void *out, int32_t phase, int32_t kind, int32_t reserved) {
  (void)parent;
  (void)phase;
  (void)reserved;
  const vk_transfer_record *r = in;
  if (kind != 1 || r->version != VK_USERLIB_VERSION) return -1;
  FILE *f = fopen((const char *)out, "w");
  if (!f) return -1;
  fprintf(f, "elements %d nodes %d materials %d properties %d\n", r->elemcount, r->nodecount,
          r->materialcount, r->propertycount);
  for (int32_t i = 0; i < r->nodecount; ++i)
    fprintf(f, "node %d %g %g %g\n", r->nodes[i].id, r->nodes[i].xyz[0], r->nodes[i].xyz[1], r->nodes[i].xyz[2]);
  for (int32_t i = 0; i < r->elemcount; ++i) {
    const vk_transfer_element *e = &r->elements[i];
    fprintf(f, "element %d shape %d", e->id, e->shape);
    /* A slot without a node (0, as a beam's unused ones) is written as 0. */
    for (int32_t k = 0; k < e->nodecount && k < 50; ++k) {
      const int32_t node = e->nodes[k];
      fprintf(f, " %d", node >= 1 && node <= r->nodecount ? r->nodes[node - 1].id : 0);
    }
    fprintf(f, "\n");
  }
  return fclose(f) == 0 ? 0 : -1;
}
