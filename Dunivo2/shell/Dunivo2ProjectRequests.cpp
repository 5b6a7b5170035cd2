// The user's save and open requests. Project files are not written or read
// yet: each request answers with a notice.
#include "Dunivo2/shell/Dunivo2PlayerController.h"

namespace {
const FText SaveNotAvailable = "Chua ho tro luu du an.";
const FText OpenNotAvailable = "Chua ho tro mo du an.";
}  // namespace

void ADunivo2PlayerController::RequestSaveProject() { ShowNotice(SaveNotAvailable); }

// Saving keeps the design, so nothing is discarded and there is nothing to ask.
void ADunivo2PlayerController::RequestSaveProjectAsNew() { ShowNotice(SaveNotAvailable); }

void ADunivo2PlayerController::RequestOpenProjectFile() {
  TWeakObjectPtr<ADunivo2PlayerController> Weak(this);
  ConfirmDiscardUnsavedChanges([Weak]() {
    if (ADunivo2PlayerController* C = Weak.Get()) C->ShowNotice(OpenNotAvailable);
  });
}

void ADunivo2PlayerController::RequestOpenProjectPath(const FString& Path) {
  TWeakObjectPtr<ADunivo2PlayerController> Weak(this);
  ConfirmDiscardUnsavedChanges([Weak, Path]() {
    if (ADunivo2PlayerController* C = Weak.Get()) C->ShowNotice(OpenNotAvailable);
  });
}
