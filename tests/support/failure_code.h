// The code of the RuntimeFailure an action raises, 0 when it raises none.
#pragma once

#include <functional>

#include "console/failure.h"

namespace tesselor::testing {

inline int failureCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const RuntimeFailure& failure) {
    return failure.code();
  }
  return 0;
}

}  // namespace tesselor::testing
