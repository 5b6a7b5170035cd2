#pragma once
// View mode looks around with the left mouse button; design mode selects walls,
// floors and tiles with a left click that did not look.
#include "engine/core/object/Reflection.h"

enum class EDunivo2InteractionMode : uint8 { View = 0, Design = 1 };
D2_ENUM(EDunivo2InteractionMode, View, Design)
