#include "engine/core/CoreTypes.h"
