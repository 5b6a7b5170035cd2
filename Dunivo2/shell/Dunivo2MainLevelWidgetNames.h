#pragma once
// The toolbar's child names, shared by its tree builder, its lookup and the tests.
namespace Dunivo2MainLevelNames {
inline constexpr const char HomeButton[] = "btn_home";
inline constexpr const char AnhSangButton[] = "btn_anhsang";
inline constexpr const char GachWorkspaceButton[] = "btn_Gach";
inline constexpr const char MauSonButton[] = "btn_MauSon";
inline constexpr const char RenderButton[] = "btn_render";
inline constexpr const char VideoButton[] = "btn_video";
inline constexpr const char LuuButton[] = "btn_Luu";
inline constexpr const char LuuMoiButton[] = "btn_LuuMoi";
inline constexpr const char MoFileButton[] = "btn_MoDunivo";
inline constexpr const char LichSuButton[] = "btn_LichSu";
inline constexpr const char SettingButton[] = "btn_Setting";
inline constexpr const char CameraButton[] = "btn_Camera";
inline constexpr const char DesignModeButton[] = "chk_ThietKe";
inline constexpr const char ViewModeButton[] = "chk_View";
inline constexpr const char ScrollHeightBox[] = "ScrollHeightBox";
inline constexpr const char MainMenuScroll[] = "MainMenuScroll";
inline constexpr const char MainMenuRow[] = "MainMenuRow";
// The workspace button's name in older designer trees; the code-built tree has none.
inline constexpr const char LegacyWorkspaceButton[] = "btn_Kichthuoc";

// Every looked-up child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    HomeButton,       AnhSangButton,  GachWorkspaceButton, MauSonButton,   RenderButton,  VideoButton,
    LuuButton,        LuuMoiButton,   MoFileButton,        LichSuButton,   SettingButton, CameraButton,
    DesignModeButton, ViewModeButton, ScrollHeightBox,     MainMenuScroll, MainMenuRow};
}  // namespace Dunivo2MainLevelNames
