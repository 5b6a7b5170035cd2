#pragma once
#include "Dunivo2/shell/Thing.h"
// #include "engine/ui/Widget.h" in a comment is not an include
