#pragma once
// The start menu's child names, shared by its tree builder, its lookup and the tests.
namespace Dunivo2MenuLevelNames {
inline constexpr const char TitleText[] = "TitleText";
inline constexpr const char UpdateButtonText[] = "UpdateButtonText";
inline constexpr const char QuitButton[] = "QuitButton";
inline constexpr const char UpdateButton[] = "UpdateButton";
inline constexpr const char LevelsTabButton[] = "LevelsTabButton";
inline constexpr const char RecentTabButton[] = "RecentTabButton";
inline constexpr const char OpenFileButton[] = "OpenFileButton";
inline constexpr const char LevelScrollBox[] = "LevelScrollBox";
inline constexpr const char GroupsContainer[] = "GroupsContainer";
inline constexpr const char RecentContainer[] = "RecentContainer";
// The rows a designer tree lacking the update or open-file button gets it added to.
inline constexpr const char HeaderRow[] = "HeaderRow";
inline constexpr const char TabRow[] = "TabRow";

// Every looked-up child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {
    TitleText,      UpdateButtonText, QuitButton,      UpdateButton,    LevelsTabButton, RecentTabButton,
    OpenFileButton, LevelScrollBox,   GroupsContainer, RecentContainer, HeaderRow,       TabRow};
}  // namespace Dunivo2MenuLevelNames
