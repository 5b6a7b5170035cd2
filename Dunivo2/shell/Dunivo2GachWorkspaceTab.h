#pragma once
// The tabs of the tile workspace.
#include "engine/core/object/Reflection.h"

enum class EDunivo2GachWorkspaceTab : uint8 { Vung = 0, KichThuoc = 1, Mau = 2, Men = 3 };
D2_ENUM(EDunivo2GachWorkspaceTab, Vung, KichThuoc, Mau, Men)
