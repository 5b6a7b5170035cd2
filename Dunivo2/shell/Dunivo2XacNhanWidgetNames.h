#pragma once
// The confirm dialog's child names, shared by its tree builder, its lookup and the tests.
namespace Dunivo2XacNhanNames {
inline constexpr const char TitleText[] = "TitleText";
inline constexpr const char MessageText[] = "MessageText";
inline constexpr const char ConfirmLabelText[] = "ConfirmLabelText";
inline constexpr const char CancelLabelText[] = "CancelLabelText";
inline constexpr const char ConfirmButton[] = "ConfirmButton";
inline constexpr const char CancelButton[] = "CancelButton";

// Every looked-up child the code-built tree holds.
inline constexpr const char* const CodeBuilt[] = {TitleText,       MessageText,   ConfirmLabelText,
                                                  CancelLabelText, ConfirmButton, CancelButton};
}  // namespace Dunivo2XacNhanNames
