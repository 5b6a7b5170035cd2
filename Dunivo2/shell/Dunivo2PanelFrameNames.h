#pragma once
// The frame's widgets that every panel binds.
namespace Dunivo2FrameNames {
inline constexpr const char MenuBorder[] = "MenuBorder";
inline constexpr const char TitleDragBarBorder[] = "TitleDragBarBorder";
inline constexpr const char TitleDragBar[] = "TitleDragBar";
}  // namespace Dunivo2FrameNames
