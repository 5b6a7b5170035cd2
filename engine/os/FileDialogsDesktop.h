#pragma once
// The desktop's own file dialog (zenity), used when no scripted answer waits.
#include "engine/os/FileDialogs.h"

namespace FileDialogsDesktop {
// False when the user cancelled or no desktop dialog could be shown.
bool Show(const FFileDialogRequest& Request, FString& OutPath);
}  // namespace FileDialogsDesktop
