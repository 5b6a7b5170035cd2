#pragma once
// The confirm dialog: a question with "Hủy" and "Đồng ý" (or given labels),
// or a one-button notice. Its answer callback runs after the dialog has left
// its parent, so the callback may open a new dialog.
#include <functional>

#include "engine/ui/UserWidget.h"
#include "engine/ui/Widgets.h"

class UButton;
class UTextBlock;

class UDunivo2XacNhanWidget : public UUserWidget {
  D2_CLASS(UDunivo2XacNhanWidget, UUserWidget)
 public:
  UDunivo2XacNhanWidget();

  TObjectPtr<UTextBlock> TitleText;
  TObjectPtr<UTextBlock> MessageText;
  TObjectPtr<UTextBlock> ConfirmLabelText;
  TObjectPtr<UTextBlock> CancelLabelText;
  TObjectPtr<UButton> ConfirmButton;
  TObjectPtr<UButton> CancelButton;

  FText Title;
  FText Message;
  FText ConfirmLabel;
  FText CancelLabel;
  std::function<void()> OnConfirm;
  std::function<void()> OnCancel;
  bool bHasTexts = false;
  bool bSingleButton = false;
  bool bUiReady = false;

  // A question; empty labels show the defaults.
  void ShowConfirm(const FText& InTitle, const FText& InMessage, const FText& InConfirmLabel,
                   const FText& InCancelLabel);
  // A notice with the one button "Đóng".
  void ShowInfo(const FText& InTitle, const FText& InMessage);
  void SetCallbacks(std::function<void()> InOnConfirm, std::function<void()> InOnCancel);

  void EnsureUi();
  void ApplyTexts();

  void HandleConfirmClicked();
  void HandleCancelClicked();

 protected:
  void NativeOnInitialized() override;
  void NativeConstruct() override;

 private:
  void LookUpWidgets();
  void BuildDefaultTree();
  void BindButtons();
  // Takes the callback out, clears both, leaves the parent, then runs it.
  void Answer(std::function<void()>& Chosen);
};
