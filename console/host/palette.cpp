// (The palette tables are constants in palette.h.)
#include "console/host/palette.h"
