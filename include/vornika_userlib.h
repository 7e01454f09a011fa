/*
 * VORNIKA user libraries: the call interface, version 1.
 *
 * A user library is a shared library (".so") that VORNIKA opens at run time from the
 * "DLL function" or "Interface (DLL)" dialog, or from a "#DLL" line of voka_interface.ini:
 *
 *   #DLL <kind> <function name> <library path>
 *
 * kind 0 is a function, kind 1 an interface function; a relative path is taken relative to
 * the folder of the program, never to the working folder. Every exported function has the
 * form vk_userfunction. The program calls it with
 *
 *   function (kind 0):  f(NULL, &input, &output, phase, 0, 0)
 *       phase 0: compute. input describes the current structure (a copy: changing it has no
 *       effect); output is zero but for its version, and the function fills it with new
 *       elements and nodes. The program checks the output (counts, row width, element types,
 *       node references 1..nodecount, finite coordinates) and appends it to the current
 *       structure, merging coincident nodes; a node no output element refers to gets a
 *       single-point element. Nothing is appended from an output that fails the check.
 *       phase 1: release. Called once after phase 0 when the output holds a row or
 *       coordinate pointer: the function frees what it allocated.
 *   interface (kind 1): f(NULL, &record, file_name, 0, 1, 0)
 *       record describes the FE model as last saved (structure and load files); file_name is
 *       the zero-ended name of the output file the user chose (it exists and is empty). The
 *       function writes whatever format it serves. The record is released afterwards.
 *
 * The first argument (the parent window) is reserved and always NULL. The fifth argument
 * tells the two kinds apart, so that a function can refuse to run as the wrong kind. The
 * result is not used. Integers are 32-bit, reals 32-bit IEEE (64-bit for material values),
 * pointers 64-bit; every layout below is fixed and checked by the program at build time.
 */
#ifndef VORNIKA_USERLIB_H
#define VORNIKA_USERLIB_H

#include <stdint.h>

#define VK_USERLIB_VERSION 1

#ifdef __cplusplus
extern "C" {
#endif

/* --- Function libraries ------------------------------------------------------------- */

/* A structure: element rows and node coordinates, both counted from 1. Row i (1..elemcount)
 * holds rowwidth words: element ID, element type code, mechanical type ID, group ID, then the
 * node references (1..nodecount; negative: the same node flagged; 0: no node). Node i
 * (1..nodecount) is at coords[3i], coords[3i + 1], coords[3i + 2]. rows[0] is not used. */
typedef struct vk_structure_block {
  int32_t elemcount;
  int32_t rowwidth; /* at least 5 */
  int32_t nodecount;
  int32_t version;  /* VK_USERLIB_VERSION */
  int32_t **rows;   /* elemcount + 1 row pointers */
  float *coords;    /* 3 x (nodecount + 1) floats */
} vk_structure_block;

/* --- Interface libraries: the transfer record ----------------------------------------- */
/* Arrays are counted from 0 (entry k describes node or element k + 1); node references in
 * them are 1-based positions in the node array, 0 in a slot that holds no node (the unused
 * slots of a beam, for example). */

typedef struct vk_transfer_node { /* 36 bytes */
  float xyz[3];
  int32_t id;
  int32_t freed;   /* freed degrees of freedom of its restriction, else 6 */
  int32_t zero;
  int32_t system;  /* coordinate system of its restriction, 0 without one */
  int32_t dofs;    /* restricted degrees of freedom as digits (e.g. 123), 0 none */
  char type;       /* 'G', or the type character of its restriction */
  char pad[3];
} vk_transfer_node;

typedef struct vk_transfer_element { /* 236 bytes; all zero for a type the record lacks */
  int32_t id;
  int32_t shape;   /* 1 point, 2 line, 3 triangle, 4 quadrilateral, 5 tetrahedron, 7 wedge, 8 hexahedron */
  int32_t zero0;
  int32_t group;
  int32_t mech;    /* mechanical type ID */
  int32_t nodecount;
  int32_t property;
  int32_t section;
  int32_t zero1;
  int32_t nodes[50];
} vk_transfer_element;

typedef struct vk_transfer_coorsys { /* 44 bytes */
  int32_t number;
  int32_t kind;    /* 1 cartesian, 2 cylindrical, 3 spherical */
  float origin[3];
  float axis[3];   /* origin + third axis vector */
  float plane[3];  /* origin + third axis + first axis vector */
} vk_transfer_coorsys;

typedef struct vk_transfer_material { /* 976 bytes */
  int32_t number;
  int32_t type;
  int32_t zero[2];
  double values[120];
} vk_transfer_material;

typedef struct vk_transfer_property { /* 224 bytes */
  int32_t id;
  int32_t material;
  int32_t type;
  int32_t valuecount;
  int32_t family;
  int32_t nodesper;
  float values[50];
} vk_transfer_property;

typedef struct vk_transfer_nodeload { /* 32 bytes */
  int32_t node;    /* node ID */
  int32_t loadset;
  int32_t system;
  int32_t type;
  float scale;
  float comp[3];
} vk_transfer_nodeload;

typedef struct vk_transfer_elemload { /* 168 bytes */
  int32_t element;
  int32_t loadset;
  int32_t choice;
  int32_t kind;
  int32_t word4;
  int32_t word8;
  int32_t icomp;
  int32_t node;
  int32_t face;
  int32_t valuecount;
  float values[32];
} vk_transfer_elemload;

typedef struct vk_transfer_record { /* 88 bytes */
  int32_t elemcount;
  int32_t nodecount;
  int32_t materialcount;
  int32_t propertycount;
  int32_t nodeloadcount;
  int32_t elemloadcount;
  int32_t coorsyscount;
  int32_t version;  /* VK_USERLIB_VERSION */
  vk_transfer_node *nodes;
  vk_transfer_element *elements;
  vk_transfer_material *materials;     /* NULL when there are none */
  vk_transfer_property *properties;
  vk_transfer_coorsys *coorsystems;
  vk_transfer_elemload *elemloads;
  vk_transfer_nodeload *nodeloads;
} vk_transfer_record;

/* --- The exported functions ------------------------------------------------------------ */
typedef int32_t vk_userfunction(void *parent, void *in, void *out, int32_t phase, int32_t kind,
                                int32_t reserved);

#ifdef __cplusplus
}
#endif

#endif /* VORNIKA_USERLIB_H */
