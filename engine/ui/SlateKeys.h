#pragma once
// Key names as the widget events carry them (the engine's key names).
#include "engine/core/object/Object.h"

namespace EKeys {
inline const FName LeftMouseButton = "LeftMouseButton";
inline const FName RightMouseButton = "RightMouseButton";
inline const FName MiddleMouseButton = "MiddleMouseButton";
inline const FName Enter = "Enter";
inline const FName Escape = "Escape";
inline const FName Tab = "Tab";
inline const FName BackSpace = "BackSpace";
inline const FName Delete = "Delete";
inline const FName Left = "Left";
inline const FName Right = "Right";
inline const FName Up = "Up";
inline const FName Down = "Down";
inline const FName Home = "Home";
inline const FName End = "End";
inline const FName LeftShift = "LeftShift";
inline const FName RightShift = "RightShift";
inline const FName LeftControl = "LeftControl";
inline const FName RightControl = "RightControl";
inline const FName LeftAlt = "LeftAlt";
inline const FName RightAlt = "RightAlt";
inline const FName A = "A";
inline const FName C = "C";
inline const FName V = "V";
inline const FName X = "X";
inline const FName Z = "Z";
inline const FName Y = "Y";
}  // namespace EKeys
