#pragma once
// Refreshes the user's mime and desktop-entry databases after a change.
#include "engine/core/CoreTypes.h"

namespace FileAssociationTools {
// Runs update-mime-database and update-desktop-database when they exist; results are ignored.
void RefreshDatabases(const FString& MimeDir, const FString& ApplicationsDir);
}  // namespace FileAssociationTools
