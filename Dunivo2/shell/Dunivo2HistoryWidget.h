#pragma once
// The history panel: the undo history newest first, the current entry in
// blue, redo entries greyed, the saved entry marked "● "; a click on a row
// jumps there. It builds its whole tree in code; its title row drags it.
#include <vector>

#include "Dunivo2/shell/Dunivo2DraggablePanelWidget.h"
#include "engine/ui/Widgets.h"

class ADunivo2PlayerController;
class UDunivo2HistoryWidget;

// One row's click target: a button's click carries no argument.
class UDunivo2HistoryRowForwarder : public UObject {
  D2_CLASS(UDunivo2HistoryRowForwarder, UObject)
 public:
  TWeakObjectPtr<UDunivo2HistoryWidget> Owner;
  int32 EntryIndex = -1;
  void HandleClicked();
};

class UDunivo2HistoryWidget : public UDunivo2DraggablePanelWidget {
  D2_CLASS(UDunivo2HistoryWidget, UDunivo2DraggablePanelWidget)
 public:
  static constexpr int32 ViewportZOrder = 1000;
  static const FVector2D ViewportPosition;  // (60, 120)
  static const FLinearColor CurrentRowColor;
  static const FLinearColor RedoRowColor;
  static const FLinearColor UndoRowColor;

  std::vector<TObjectPtr<UDunivo2HistoryRowForwarder>> RowForwarders;
  TObjectPtr<UTextBlock> TitleText;
  TObjectPtr<UButton> CloseButton;
  TObjectPtr<UScrollBox> RowsScrollBox;
  TObjectPtr<UHorizontalBox> TitleRow;  // the drag handle

  // Builds the tree once; the panel sits at ViewportPosition.
  void BuildHistoryTree();
  // Title and rows from the undo history.
  void RefreshHistoryRows();
  void HandleCloseClicked();

  // A text block in the default font at Size and in Color.
  static UTextBlock* MakeHistoryText(UWidgetTree* Tree, const FString& Text, float Size, const FLinearColor& Color);

 protected:
  UWidget* GetDragTitleBar() const override;
  UWidget* GetDragTarget() const override;
  void NativeConstruct() override;

 private:
  UWidget* Movable() const;
  bool bHistoryBuilt = false;
};
