#include "cpprout/loads/roundoff.h"

double scaletototal(std::vector<double>& values, std::size_t first, const LoadTotal& total) {
  if (first >= values.size()) return 0;
  const LoadScale scale(values.begin() + static_cast<std::ptrdiff_t>(first), values.end());
  double kept = 0;
  for (std::size_t i = first; i < values.size(); ++i) {
    if (scale.roundoff(values[i])) values[i] = 0;
    kept += values[i];
  }
  if (kept == 0 || !std::isfinite(kept)) return kept;
  const double f = total.factor(kept);
  for (std::size_t i = first; i < values.size(); ++i) values[i] *= f;
  return kept;
}
