/*
 * Answers file dialog requests from one of three sources, tried in order: the queued answers, the
 * lines of an environment variable, then the desktop's dialog. Both Show functions go through
 * TakeAnswer, which records the request, picks the source and treats an empty answer as a cancel;
 * they then shape the raw text into one path or several. The queue, the record and the read
 * position in the variable sit in one process-wide object, whose mutex is held while an answer is
 * picked but not while a desktop dialog is open.
 */
#include "engine/os/FileDialogs.h"

#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/FileDialogsDesktop.h"

namespace {
struct FScriptedDialogs {
  std::mutex Mutex;
  std::deque<std::optional<FString>> Queued;  // nullopt: cancel
  std::vector<FFileDialogRequest> Shown;
  FString EnvironmentText;  // the variable as last read
  size_t EnvironmentNext = 0;
};

FScriptedDialogs& Scripted() {
  static FScriptedDialogs Instance;
  return Instance;
}

// The next line of $DUNIVO2_DIALOG_ANSWERS; none when it is unset or used up.
bool TakeEnvironmentAnswer(FScriptedDialogs& S, std::optional<FString>& OutAnswer) {
  const char* Value = std::getenv("DUNIVO2_DIALOG_ANSWERS");
  if (!Value) return false;
  // A changed variable starts again at its first line; an unchanged one goes on from the last
  // position.
  if (S.EnvironmentText != Value) {
    S.EnvironmentText = Value;
    S.EnvironmentNext = 0;
  }
  // The position passes the size only once the last line is taken, so an empty last line still
  // counts. The text "a", empty line, "b" gives a, a cancel, b, and then no scripted answer.
  if (S.EnvironmentNext > S.EnvironmentText.size()) return false;
  size_t End = S.EnvironmentText.find('\n', S.EnvironmentNext);
  if (End == FString::npos) End = S.EnvironmentText.size();
  FString Line = S.EnvironmentText.substr(S.EnvironmentNext, End - S.EnvironmentNext);
  S.EnvironmentNext = End + 1;
  if (!Line.empty() && Line.back() == '\r') Line.pop_back();
  OutAnswer = Line.empty() ? std::nullopt : std::optional<FString>(Line);
  return true;
}

// The answer to Request, scripted or from the desktop; false when cancelled.
bool TakeAnswer(const FFileDialogRequest& Request, FString& OutAnswer, bool& bOutScripted) {
  FScriptedDialogs& S = Scripted();
  std::optional<FString> Answer;
  bool bScripted = false;
  {
    std::lock_guard Lock(S.Mutex);
    // Recorded before an answer is sought, so cancelled requests are listed too.
    S.Shown.push_back(Request);
    if (!S.Queued.empty()) {
      Answer = S.Queued.front();
      S.Queued.pop_front();
      bScripted = true;
    } else {
      bScripted = TakeEnvironmentAnswer(S, Answer);
    }
  }
  bOutScripted = bScripted;
  // Outside the lock, because the desktop dialog blocks until the user is done and would hold up
  // other threads that queue answers.
  if (!bScripted) {
    FString Chosen;
    if (!FileDialogsDesktop::Show(Request, Chosen)) return false;
    Answer = Chosen;
  }
  if (!Answer || Answer->empty()) return false;
  OutAnswer = *Answer;
  return true;
}
}  // namespace

namespace FFileDialogs {
bool Show(const FFileDialogRequest& Request, FString& OutPath) {
  FString Answer;
  bool bScripted = false;
  if (!TakeAnswer(Request, Answer, bScripted)) return false;
  // Only a save gets the default extension; OutPath is left untouched on a cancel.
  OutPath = Request.Kind == EFileDialogKind::SaveFile ? ApplyDefaultExtension(Request, Answer) : Answer;
  return true;
}

bool ShowMultiple(FFileDialogRequest Request, std::vector<FString>& OutPaths) {
  OutPaths.clear();
  // Set on the local copy, so the recorded request and the zenity arguments both ask for several
  // files whatever the caller passed.
  Request.Kind = EFileDialogKind::OpenFile;
  Request.bAllowMultiple = true;
  FString Answer;
  bool bScripted = false;
  if (!TakeAnswer(Request, Answer, bScripted)) return false;
  // zenity puts one path per line (names never hold a line break in practice).
  for (FString& Path : Str::Split(Answer, bScripted ? MultipleAnswerSeparator : '\n')) {
    if (!Path.empty() && Path.back() == '\r') Path.pop_back();
    if (!Path.empty()) OutPaths.push_back(std::move(Path));
  }
  return !OutPaths.empty();
}

// An empty path acts like QueueCancel, since TakeAnswer rejects empty answers.
void QueueAnswer(const FString& Path) {
  std::lock_guard Lock(Scripted().Mutex);
  Scripted().Queued.emplace_back(Path);
}

void QueueCancel() {
  std::lock_guard Lock(Scripted().Mutex);
  Scripted().Queued.emplace_back(std::nullopt);
}

void ClearScriptedAnswers() {
  std::lock_guard Lock(Scripted().Mutex);
  Scripted().Queued.clear();
  Scripted().Shown.clear();
}

const std::vector<FFileDialogRequest>& GetShownRequests() { return Scripted().Shown; }

FString ApplyDefaultExtension(const FFileDialogRequest& Request, const FString& Path) {
  // With the default extension "txt", /a/b becomes /a/b.txt while /a/b.md stays as it is. A path
  // ending in a slash names a folder and is not extended.
  if (Request.DefaultExtension.empty() || !FPaths::GetExtension(Path).empty()) return Path;
  if (!Path.empty() && Path.back() == '/') return Path;
  return Path + "." + Request.DefaultExtension;
}

std::vector<FString> MakeZenityArguments(const FFileDialogRequest& Request) {
  std::vector<FString> Args{"--file-selection"};
  if (!Request.Title.empty()) Args.push_back("--title=" + Request.Title);
  if (Request.Kind == EFileDialogKind::SaveFile) {
    Args.push_back("--save");
    if (Request.bOverwritePrompt) Args.push_back("--confirm-overwrite");
  }
  if (Request.Kind == EFileDialogKind::PickFolder) Args.push_back("--directory");
  if (Request.Kind == EFileDialogKind::OpenFile && Request.bAllowMultiple) {
    Args.push_back("--multiple");
    // The separator is a real line break, matching the split in ShowMultiple.
    Args.push_back("--separator=\n");
  }
  if (!Request.InitialFolder.empty()) {
    FString Folder = Request.InitialFolder;
    // The trailing slash makes zenity open the folder itself instead of selecting it by name in
    // its parent.
    if (Folder.back() != '/') Folder += '/';
    Args.push_back("--filename=" + Folder);
  }
  for (const FFileDialogFilter& Filter : Request.Filters) {
    Args.push_back("--file-filter=" + Filter.Description + " | " + Filter.Pattern);
  }
  return Args;
}
}  // namespace FFileDialogs
