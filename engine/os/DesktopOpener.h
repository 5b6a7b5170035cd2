#pragma once
// Hands paths and addresses to the desktop: the opener (xdg-open) and the file manager
// (org.freedesktop.FileManager1 over D-Bus, through gdbus). Programs are started
// detached with an argument vector; the caller never waits for them.
#include "engine/core/CoreTypes.h"

namespace FDesktopOpener {
// "file://" and the absolute path, every byte but unreserved ones and '/' percent-encoded.
FString FileUri(const FString& AbsolutePath);
// The gdbus arguments that ask the file manager to show the file selected.
std::vector<FString> ShowItemsArguments(const FString& AbsoluteFilePath);

// A folder, file or web address in the desktop's default program. False when no opener
// could be started.
bool Open(const FString& PathOrAddress);
// The file's folder with the file selected; where no file manager answers over D-Bus,
// the folder opened. Returns at once: the request runs on the thread pool.
void ShowFileInFolder(const FString& AbsoluteFilePath);
}  // namespace FDesktopOpener
