#pragma once
// All maths types.
#include "engine/core/math/MathUtility.h"
#include "engine/core/math/Vector.h"
#include "engine/core/math/Rotator.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Transform.h"
#include "engine/core/math/Box.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/RandomStream.h"
