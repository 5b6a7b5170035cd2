#pragma once
// Descriptions of the maths value types, so that structures holding them can
// go to JSON and saved games: FVector "x","y","z"; FVector2D "x","y";
// FLinearColor "r","g","b","a". Include before describing such a structure.
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/Reflection.h"

D2_DECLARE_EXTERNAL_STRUCT(FVector)
D2_DECLARE_EXTERNAL_STRUCT(FVector2D)
D2_DECLARE_EXTERNAL_STRUCT(FLinearColor)
