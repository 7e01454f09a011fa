// The structure checks offered before the hidden-surface computation (the "Check and
// correct surfaces" group of the testKVL dialog): the FE structure must be current and
// hold only triangles (30) and quadrilaterals (40) (else 63754 / 63756 and nothing
// changes). Each check flags quadrilaterals, splits the flagged ones into two triangles
// (new IDs above the largest, attributes of the parent) and keeps the IDs of the flagged
// elements, then of the new triangles, as an element set of the FE structure, reporting
// the count and the set with 63755. Nothing flagged: 63755 with 0, sets unchanged.
#pragma once
#include <cstdint>

// Element set of each check.
inline constexpr int32_t kKvlCheckSet = 1;
inline constexpr int32_t kKvlAngleCheckSet = 2;

// Twisted quadrilaterals: every element becomes selected, and a quadrilateral whose two
// corner triangles make an angle above minangle degrees is split. The number split, -1
// when refused.
int32_t kvl_check(float minangle);
// Corner angles: a quadrilateral with a corner whose sine is below 0.173 (about 10 or 170
// degrees) or a reflex corner is split. The number split, -1 when refused.
int32_t kvl_anglecheck();
