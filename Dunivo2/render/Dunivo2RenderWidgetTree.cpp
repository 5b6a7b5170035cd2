// The render panel's code-built widget tree and the lookup of its members.
#include <type_traits>

#include "Dunivo2/render/Dunivo2RenderPanelFrame.h"
#include "Dunivo2/render/Dunivo2RenderWidget.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
using Dunivo2RenderPanel::AddMutedLabel;

// The row is attached to Column before it is returned, so the caller only has to fill it.
UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FMargin& Padding) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), Name);
  Column->AddChildToVerticalBox(Row)->SetPadding(Padding);
  return Row;
}
}  // namespace

// Builds the panel from top to bottom; the order of the calls is the order on screen. The widget
// names given here are the keys that LookUpMembers searches for, so a name changed on one side
// only leaves the matching member unset.
void UDunivo2RenderWidget::BuildDefaultTree() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  // The frame supplies two columns: the settings go into Content, while the render buttons go into
  // the outer Column.
  const FFloatingPanelFrame Frame = BuildFloatingPanelFrame(Tree, "XUẤT ẢNH / RENDER", Dunivo2RenderPanel::FrameStyle);
  UVerticalBox* RootBox = Frame.Column;
  UVerticalBox* Content = Frame.Content;

  AddMutedLabel(Tree, Content, "Do phan giai:", FMargin(0, 0, 0, 4));
  UHorizontalBox* ResRow = AddRow(Tree, Content, "ResolutionRow", FMargin(0, 0, 0, 10));
  AddSizedButtonToRow(Tree, ResRow, "ResFhdButton", "FHD", 52, 40, false);
  // The true flag falls on 2K to match the initial Resolution of 1. A change to that default in
  // the header needs the same change here.
  AddSizedButtonToRow(Tree, ResRow, "Res2kButton", "2K", 52, 40, true);
  AddSizedButtonToRow(Tree, ResRow, "Res4kButton", "4K", 52, 40, false);
  AddSizedButtonToRow(Tree, ResRow, "Res8kButton", "8K", 52, 40, false);

  AddLabeledTextInputToColumn(Tree, Content, "FileNameInput", "Ten file:", "Dunivo2_Render");
  auto* SaveDirBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "SaveDirBox");
  // The folder text wraps, so a long path could grow the panel; the box caps it at 40 units high.
  SaveDirBox->SetMaxDesiredHeight(40);
  Content->AddChildToVerticalBox(SaveDirBox)->SetPadding(FMargin(0, 0, 0, 4));
  UTextBlock* SaveDir = MakeText(Tree, "Luu tai: ...", BodyFontSize, "Regular", MutedTextColor, "SaveDirText");
  ApplyMutedTextStyle(SaveDir);
  SaveDir->SetAutoWrapText(true);
  SaveDirBox->SetContent(SaveDir);
  AddLabeledButtonToColumn(Tree, Content, "PickFolderButton", "Chon thu muc", false);
  // Starts as "BAT" (on) with the flag set, in line with bExportSurfaceMask being true.
  AddLabeledButtonToColumn(Tree, Content, "MaterialIdButton", "Mat ID PNG: BAT", true);

  UHorizontalBox* TabRow = AddRow(Tree, Content, "TabRow", FMargin(0, 6, 0, 10));
  AddSizedButtonToRow(Tree, TabRow, "TabBasicButton", "Co ban", 80, 40, true);
  AddSizedButtonToRow(Tree, TabRow, "TabAdvancedButton", "Nang cao", 80, 40, false);

  auto* Basic = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "TabBasicBox");
  Content->AddChildToVerticalBox(Basic);
  AddMutedLabel(Tree, Basic, "Chat luong:", FMargin(0, 0, 0, 4));
  UHorizontalBox* PresetRow = AddRow(Tree, Basic, "PresetRow", FMargin(0, 0, 0, 10));
  AddSizedButtonToRow(Tree, PresetRow, "PresetFastButton", "Nhanh", 60, 44, false);
  // The medium button carries the flag because QualityPreset starts at 1.
  AddSizedButtonToRow(Tree, PresetRow, "PresetMediumButton", "Vua", 60, 44, true);
  AddSizedButtonToRow(Tree, PresetRow, "PresetHighButton", "Cao", 60, 44, false);

  auto* Advanced = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), "TabAdvancedBox");
  // Both tab boxes sit in the same column, one after the other. Collapsed takes up no layout
  // space, so at first only the basic box shows and the advanced one leaves no gap.
  Advanced->SetVisibility(ESlateVisibility::Collapsed);
  Content->AddChildToVerticalBox(Advanced);
  AddMutedLabel(Tree, Advanced, "Tham so nang cao:", FMargin(0, 0, 0, 6));
  UHorizontalBox* SampleRow = AddRow(Tree, Advanced, "SampleRow", FMargin(0, 0, 0, 10));
  // The starting texts of this row, 4, 4, 16 and 0, equal the defaults in FInputs, so the numbers
  // shown agree with the fallback values.
  AddLabeledTextInputToRow(Tree, SampleRow, "SpatialInput", "Spatial", "4");
  AddLabeledTextInputToRow(Tree, SampleRow, "TemporalInput", "Temporal", "4");
  AddLabeledTextInputToRow(Tree, SampleRow, "WarmUpInput", "WarmUp", "16");
  AddLabeledTextInputToRow(Tree, SampleRow, "ExposureBiasInput", "EV +/-", "0");
  // The wording of this and the next three buttons mirrors the initial flags: automatic exposure
  // on, glossy look off, path tracer off.
  AddLabeledButtonToColumn(Tree, Advanced, "ExposureModeButton", "Phoi sang: TU DONG (giong viewport)", false);
  // The flag and the word run opposite ways: "TAT" says fog is off during the render, which is
  // bDisableFogDuringRender being true.
  AddLabeledButtonToColumn(Tree, Advanced, "FogButton", "Suong mu khi render: TAT", true);
  AddLabeledButtonToColumn(Tree, Advanced, "LookButton", "Look: TRUNG THUC (nhu that)", false);
  AddLabeledButtonToColumn(Tree, Advanced, "PathTracerButton", "Path: TAT", false);

  // The label needs an explicit name because LookUpMembers has to find it again for status
  // messages; the other muted labels are never looked up.
  UTextBlock* Status = AddMutedLabel(Tree, Content, "...", FMargin(0, 12, 0, 6), "StatusText");
  Status->SetAutoWrapText(true);
  auto* Progress = Tree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), "RenderProgressBar");
  Progress->SetPercent(0.f);
  Content->AddChildToVerticalBox(Progress)->SetPadding(FMargin(0, 0, 0, 4));

  // Buttons.
  auto* ButtonRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "ButtonRow");
  // Added to RootBox rather than Content, so the render buttons stay outside the column of
  // settings.
  RootBox->AddChildToVerticalBox(ButtonRow)->SetPadding(FMargin(12, 6, 12, 12));
  AddSizedButtonToRow(Tree, ButtonRow, "RenderImageButton", "Render anh", 200, 48, true);
  AddSizedButtonToRow(Tree, ButtonRow, "Render360Button", "Render 360°", 150, 48, false);
}

void UDunivo2RenderWidget::LookUpMembers() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  // The generic lambda takes each member by reference with its own type, so one helper serves
  // buttons, boxes, inputs and text alike.
  const auto Find = [Tree](auto& Member, const char* Name) { Dunivo2Ui::FindChildInto(Tree, Member, Name); };
  Dunivo2Ui::FindFrameMembers(Tree, *this);
  // The one lookup here whose widget name differs from its member name.
  Find(PanelSizeBox, "PanelSize");
  Find(ResFhdButton, "ResFhdButton");
  Find(Res2kButton, "Res2kButton");
  Find(Res4kButton, "Res4kButton");
  Find(Res8kButton, "Res8kButton");
  Find(FileNameInput, "FileNameInput");
  Find(SaveDirText, "SaveDirText");
  Find(PickFolderButton, "PickFolderButton");
  Find(MaterialIdButton, "MaterialIdButton");
  Find(TabBasicButton, "TabBasicButton");
  Find(TabAdvancedButton, "TabAdvancedButton");
  Find(TabBasicBox, "TabBasicBox");
  Find(TabAdvancedBox, "TabAdvancedBox");
  Find(PresetFastButton, "PresetFastButton");
  Find(PresetMediumButton, "PresetMediumButton");
  Find(PresetHighButton, "PresetHighButton");
  Find(SpatialInput, "SpatialInput");
  Find(TemporalInput, "TemporalInput");
  Find(WarmUpInput, "WarmUpInput");
  Find(ExposureBiasInput, "ExposureBiasInput");
  Find(ExposureModeButton, "ExposureModeButton");
  Find(FogButton, "FogButton");
  Find(LookButton, "LookButton");
  Find(PathTracerButton, "PathTracerButton");
  Find(RenderImageButton, "RenderImageButton");
  Find(Render360Button, "Render360Button");
  // None of the rows in BuildDefaultTree creates this button, so in a code-built panel it has to
  // come with the frame.
  Find(CloseButton, "CloseButton");
  Find(RenderProgressBar, "RenderProgressBar");
  Find(StatusText, "StatusText");
}
