#pragma once
// The history panel's child names, shared by its tree builder, its lookup and the tests.
namespace Dunivo2HistoryNames {
inline constexpr const char HistoryRoot[] = "HistoryRoot";

// Every looked-up child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {HistoryRoot};
}  // namespace Dunivo2HistoryNames
