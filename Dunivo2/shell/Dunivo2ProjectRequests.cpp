// The user's save and open requests (toolbar, start menu): an open asks about
// unsaved changes first; each request ends with the project status notice.
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2ProjectSaveSubsystem.h"

namespace {
// After an open: clean on success; a project travelling to its level shows its notice there.
void FinishOpen(ADunivo2PlayerController& Controller, UDunivo2ProjectSaveSubsystem& Service, bool bOpened) {
  if (bOpened) Controller.bDesignDirty = false;
  if (Service.bHasPendingProject) return;
  Controller.ShowProjectStatusNotice();
}
}  // namespace

void ADunivo2PlayerController::RequestSaveProject() {
  UDunivo2ProjectSaveSubsystem* Service = FindProjectSaveSubsystem(this);
  if (!Service) return;
  const FString Path = Service->GetActiveFilePath();
  const bool bSaved = Path.empty() ? Service->ShowSaveProjectDialog(this) : Service->SaveProjectToFile(this, Path);
  if (bSaved) bDesignDirty = false;
  ShowProjectStatusNotice();
}

// Saving keeps the design, so nothing is discarded and there is nothing to ask
// (asking would clear the unsaved flag even when the dialog is then cancelled).
void ADunivo2PlayerController::RequestSaveProjectAsNew() {
  UDunivo2ProjectSaveSubsystem* Service = FindProjectSaveSubsystem(this);
  if (!Service) return;
  if (Service->ShowSaveProjectDialog(this)) bDesignDirty = false;
  ShowProjectStatusNotice();
}

void ADunivo2PlayerController::RequestOpenProjectFile() {
  TWeakObjectPtr<ADunivo2PlayerController> Weak(this);
  ConfirmDiscardUnsavedChanges([Weak]() {
    ADunivo2PlayerController* C = Weak.Get();
    UDunivo2ProjectSaveSubsystem* Service = FindProjectSaveSubsystem(C);
    if (!Service) return;
    FinishOpen(*C, *Service, Service->ShowOpenProjectDialog(C));
  });
}

void ADunivo2PlayerController::RequestOpenProjectPath(const FString& Path) {
  TWeakObjectPtr<ADunivo2PlayerController> Weak(this);
  ConfirmDiscardUnsavedChanges([Weak, Path]() {
    ADunivo2PlayerController* C = Weak.Get();
    UDunivo2ProjectSaveSubsystem* Service = FindProjectSaveSubsystem(C);
    if (!Service) return;
    FinishOpen(*C, *Service, Service->OpenProjectFile(C, Path));
  });
}
