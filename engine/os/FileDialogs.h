#pragma once
// Open, save and folder dialogs. Answers come from a scripted provider when a
// test queued some or $DUNIVO2_DIALOG_ANSWERS is set (one answer per line; an
// empty line cancels), otherwise from the desktop's dialog through zenity.
// Without either, every dialog counts as cancelled.
#include <vector>

#include "engine/core/CoreTypes.h"

enum class EFileDialogKind : uint8 { OpenFile, SaveFile, PickFolder };

struct FFileDialogFilter {
  FString Description;  // "Dunivo2 Project (*.dunivo2)"
  FString Pattern;      // "*.dunivo2"
};

struct FFileDialogRequest {
  EFileDialogKind Kind = EFileDialogKind::OpenFile;
  FString Title;
  FString InitialFolder;
  std::vector<FFileDialogFilter> Filters;
  FString DefaultExtension;  // without the dot; added to a saved name that has none
  bool bOverwritePrompt = false;
  bool bFileMustExist = false;
  bool bAllowMultiple = false;  // open dialogs only; see ShowMultiple
};

namespace FFileDialogs {
// True with the chosen path, false when the user cancelled.
bool Show(const FFileDialogRequest& Request, FString& OutPath);
// An open dialog that lets the user choose several files: true with the chosen paths in
// the dialog's order. A scripted answer holds them separated by MultipleAnswerSeparator.
bool ShowMultiple(FFileDialogRequest Request, std::vector<FString>& OutPaths);
inline constexpr char MultipleAnswerSeparator = '|';

// Scripted answers, taken before the environment and the desktop.
void QueueAnswer(const FString& Path);
void QueueCancel();
void ClearScriptedAnswers();
// Every request shown since the last clear, for tests.
const std::vector<FFileDialogRequest>& GetShownRequests();

// The zenity argument vector of a request (without the program name).
std::vector<FString> MakeZenityArguments(const FFileDialogRequest& Request);
// The chosen path with the default extension added when the name has none.
FString ApplyDefaultExtension(const FFileDialogRequest& Request, const FString& Path);
}  // namespace FFileDialogs
