// The records as `tesselor --records` prints them: a line for each quilt that has
// been finished and a line for the whole series.
#pragma once

#include <string>

#include "files/records_file.h"

namespace tesselor {

// Seconds as m:ss, or h:mm:ss from an hour on.
std::string clockTime(std::int64_t seconds);

std::string recordsTable(const Records& records);

}  // namespace tesselor
