// Whole numbers from file values.
#include "rules/game_state.h"

#include <climits>
#include <cmath>

namespace tesselor {

int wholeNumber(float value) {
  if (std::isnan(value)) return INT_MIN;  // shows as a bad colour or position, never as a good one
  double rounded = std::nearbyint(static_cast<double>(value));
  if (rounded >= INT_MAX) return INT_MAX;
  if (rounded <= INT_MIN) return INT_MIN;
  return static_cast<int>(rounded);
}

}  // namespace tesselor
