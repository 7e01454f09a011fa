// What a typed field of a dialog holds, as its template marks it.
#pragma once

namespace platform {

// "number": "int", "ints", "real", "reals" in a dialog template: one integer, a list of
// integers, one real, a list of reals; none for a text.
enum class NumberField { none, integer, integers, real, reals };

}  // namespace platform
