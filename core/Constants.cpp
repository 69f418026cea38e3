// Constants are header-only; this unit keeps the header compiled on its own.
#include "core/Constants.h"
