#pragma once
// The tile workspace's child names, shared by its tree builder, its binding and the tests.
namespace Dunivo2GachWorkspaceNames {
inline constexpr const char RootCanvas[] = "RootCanvas";
inline constexpr const char PanelSizeBox[] = "PanelSize";
inline constexpr const char ContextSummaryText[] = "ContextSummaryText";
inline constexpr const char StatusText[] = "StatusText";
inline constexpr const char TabVungButton[] = "TabVungButton";
inline constexpr const char TabKichThuocButton[] = "TabKichThuocButton";
inline constexpr const char TabMauButton[] = "TabMauButton";
inline constexpr const char TabMenButton[] = "TabMenButton";
inline constexpr const char VungTabBox[] = "VungTabBox";
inline constexpr const char KichThuocHostBox[] = "KichThuocHostBox";
inline constexpr const char MauHostBox[] = "MauHostBox";
inline constexpr const char MenHostBox[] = "MenHostBox";
inline constexpr const char CollapseButton[] = "CollapseButton";
inline constexpr const char CloseButton[] = "CloseButton";
inline constexpr const char PrimaryActionButton[] = "PrimaryActionButton";
inline constexpr const char VungWallButton[] = "VungWallButton";
inline constexpr const char VungFloorButton[] = "VungFloorButton";
inline constexpr const char VungBothButton[] = "VungBothButton";
inline constexpr const char VungSelectionText[] = "VungSelectionText";
inline constexpr const char VungClearButton[] = "VungClearButton";
inline constexpr const char CollapseHandleButton[] = "CollapseHandleButton";

// Every bound child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    RootCanvas, PanelSizeBox, ContextSummaryText, StatusText, TabVungButton, TabKichThuocButton, TabMauButton,
    TabMenButton, VungTabBox, KichThuocHostBox, MauHostBox, MenHostBox, CollapseButton, CloseButton,
    PrimaryActionButton, VungWallButton, VungFloorButton, VungBothButton, VungSelectionText, VungClearButton,
    CollapseHandleButton};
}  // namespace Dunivo2GachWorkspaceNames
