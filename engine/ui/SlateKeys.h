#pragma once
// Widget events name keys and buttons with the input layer's keys.
#include "engine/input/InputCoreTypes.h"
