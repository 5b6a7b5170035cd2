#pragma once
// Builders of the controls the panels make in code: labelled buttons in rows
// and columns, labelled text inputs, and small geometry helpers. Each builder
// creates its widgets in the panel's widget tree; an empty name lets the tree
// pick one.
#include "engine/ui/SlateEvents.h"

class UButton;
class UEditableTextBox;
class UHorizontalBox;
class UTextBlock;
class UVerticalBox;
class UWidget;
class UWidgetTree;

namespace Dunivo2Ui {
// A centred, wrapping label in the button-label colour, Regular 12.
UTextBlock* MakeButtonLabel(UWidgetTree* Tree, const FString& Label, const FName& Name = NAME_None);
// A text block with a Roboto font, colour and the given text.
UTextBlock* MakeText(UWidgetTree* Tree, const FString& Text, float Size, const FString& Typeface,
                     const FLinearColor& Color, const FName& Name = NAME_None);

// Button in a size box of minimum height Height; the box fills the row by weight 1, centred vertically.
UButton* AddLabeledButtonToRow(UWidgetTree* Tree, UHorizontalBox* Row, const FName& ButtonName, const FString& Label,
                               bool bActive, float Height);
// Button in a size box of minimum Width x Height, automatic size in the row; none without tree or row.
UButton* AddSizedButtonToRow(UWidgetTree* Tree, UHorizontalBox* Row, const FName& ButtonName, const FString& Label,
                             float Width, float Height, bool bActive);
// Button of minimum height 44 added to the column with padding (0, 0, 0, 10).
UButton* AddLabeledButtonToColumn(UWidgetTree* Tree, UVerticalBox* Column, const FName& ButtonName,
                                  const FString& Label, bool bActive);
// A muted label above a text input of height 36; the pair fills the row by weight 1.
UEditableTextBox* AddLabeledTextInputToRow(UWidgetTree* Tree, UHorizontalBox* Row, const FName& InputName,
                                           const FString& Label, const FString& InitialText);
// The muted label and the text input of height 36, both added to the column.
UEditableTextBox* AddLabeledTextInputToColumn(UWidgetTree* Tree, UVerticalBox* Column, const FName& InputName,
                                              const FString& Label, const FString& InitialText);

// True when ScreenPoint lies inside the geometry's absolute rectangle.
bool IsScreenPointInsideGeometry(const FGeometry& Geometry, const FVector2D& ScreenPoint);
}  // namespace Dunivo2Ui
