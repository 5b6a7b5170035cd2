// The render panel's code-built widget tree and the lookup of its members.
#include <type_traits>

#include "Dunivo2/render/Dunivo2RenderPanelFrame.h"
#include "Dunivo2/render/Dunivo2RenderWidget.h"
#include "Dunivo2/render/Dunivo2RenderWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
using Dunivo2RenderPanel::AddMutedLabel;
namespace N = Dunivo2RenderNames;

// The row is attached to Column before it is returned, so the caller only has to fill it.
UHorizontalBox* AddRow(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FMargin& Padding) {
  auto* Row = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), Name);
  Column->AddChildToVerticalBox(Row)->SetPadding(Padding);
  return Row;
}
}  // namespace

void UDunivo2RenderWidget::BuildDefaultTree(UWidgetTree* Tree) {
  const FFloatingPanelFrame Frame = BuildFloatingPanelFrame(Tree, "XUẤT ẢNH / RENDER", Dunivo2RenderPanel::FrameStyle);
  UVerticalBox* RootBox = Frame.Column;
  UVerticalBox* Content = Frame.Content;

  AddMutedLabel(Tree, Content, "Do phan giai:", FMargin(0, 0, 0, 4));
  UHorizontalBox* ResRow = AddRow(Tree, Content, "ResolutionRow", FMargin(0, 0, 0, 10));
  AddSizedButtonToRow(Tree, ResRow, N::ResFhdButton, "FHD", 52, 40, false);
  AddSizedButtonToRow(Tree, ResRow, N::Res2kButton, "2K", 52, 40, true);
  AddSizedButtonToRow(Tree, ResRow, N::Res4kButton, "4K", 52, 40, false);
  AddSizedButtonToRow(Tree, ResRow, N::Res8kButton, "8K", 52, 40, false);

  AddLabeledTextInputToColumn(Tree, Content, N::FileNameInput, "Ten file:", "Dunivo2_Render");
  auto* SaveDirBox = Tree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), "SaveDirBox");
  SaveDirBox->SetMaxDesiredHeight(40);
  Content->AddChildToVerticalBox(SaveDirBox)->SetPadding(FMargin(0, 0, 0, 4));
  UTextBlock* SaveDir = MakeText(Tree, "Luu tai: ...", BodyFontSize, "Regular", MutedTextColor, N::SaveDirText);
  ApplyMutedTextStyle(SaveDir);
  SaveDir->SetAutoWrapText(true);
  SaveDirBox->SetContent(SaveDir);
  AddLabeledButtonToColumn(Tree, Content, N::PickFolderButton, "Chon thu muc", false);
  AddLabeledButtonToColumn(Tree, Content, N::MaterialIdButton, "Mat ID PNG: BAT", true);

  UHorizontalBox* TabRow = AddRow(Tree, Content, "TabRow", FMargin(0, 6, 0, 10));
  AddSizedButtonToRow(Tree, TabRow, N::TabBasicButton, "Co ban", 80, 40, true);
  AddSizedButtonToRow(Tree, TabRow, N::TabAdvancedButton, "Nang cao", 80, 40, false);

  auto* Basic = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::TabBasicBox);
  Content->AddChildToVerticalBox(Basic);
  AddMutedLabel(Tree, Basic, "Chat luong:", FMargin(0, 0, 0, 4));
  UHorizontalBox* PresetRow = AddRow(Tree, Basic, "PresetRow", FMargin(0, 0, 0, 10));
  AddSizedButtonToRow(Tree, PresetRow, N::PresetFastButton, "Nhanh", 60, 44, false);
  AddSizedButtonToRow(Tree, PresetRow, N::PresetMediumButton, "Vua", 60, 44, true);
  AddSizedButtonToRow(Tree, PresetRow, N::PresetHighButton, "Cao", 60, 44, false);

  auto* Advanced = Tree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), N::TabAdvancedBox);
  Advanced->SetVisibility(ESlateVisibility::Collapsed);
  Content->AddChildToVerticalBox(Advanced);
  AddMutedLabel(Tree, Advanced, "Tham so nang cao:", FMargin(0, 0, 0, 6));
  UHorizontalBox* SampleRow = AddRow(Tree, Advanced, "SampleRow", FMargin(0, 0, 0, 10));
  AddLabeledTextInputToRow(Tree, SampleRow, N::SpatialInput, "Spatial", "4");
  AddLabeledTextInputToRow(Tree, SampleRow, N::TemporalInput, "Temporal", "4");
  AddLabeledTextInputToRow(Tree, SampleRow, N::WarmUpInput, "WarmUp", "16");
  AddLabeledTextInputToRow(Tree, SampleRow, N::ExposureBiasInput, "EV +/-", "0");
  AddLabeledButtonToColumn(Tree, Advanced, N::ExposureModeButton, "Phoi sang: TU DONG (giong viewport)", false);
  AddLabeledButtonToColumn(Tree, Advanced, N::FogButton, "Suong mu khi render: TAT", true);
  AddLabeledButtonToColumn(Tree, Advanced, N::LookButton, "Look: TRUNG THUC (nhu that)", false);
  AddLabeledButtonToColumn(Tree, Advanced, N::PathTracerButton, "Path: TAT", false);

  UTextBlock* Status = AddMutedLabel(Tree, Content, "...", FMargin(0, 12, 0, 6), N::StatusText);
  Status->SetAutoWrapText(true);
  auto* Progress = Tree->ConstructWidget<UProgressBar>(UProgressBar::StaticClass(), N::RenderProgressBar);
  Progress->SetPercent(0.f);
  Content->AddChildToVerticalBox(Progress)->SetPadding(FMargin(0, 0, 0, 4));

  // Buttons.
  auto* ButtonRow = Tree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "ButtonRow");
  RootBox->AddChildToVerticalBox(ButtonRow)->SetPadding(FMargin(12, 6, 12, 12));
  AddSizedButtonToRow(Tree, ButtonRow, N::RenderImageButton, "Render anh", 200, 48, true);
  AddSizedButtonToRow(Tree, ButtonRow, N::Render360Button, "Render 360°", 150, 48, false);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2RenderWidget::LookUpMembers() {
  Find(PanelSizeBox, N::PanelSizeBox);
  Find(ResFhdButton, N::ResFhdButton);
  Find(Res2kButton, N::Res2kButton);
  Find(Res4kButton, N::Res4kButton);
  Find(Res8kButton, N::Res8kButton);
  Find(FileNameInput, N::FileNameInput);
  Find(SaveDirText, N::SaveDirText);
  Find(PickFolderButton, N::PickFolderButton);
  Find(MaterialIdButton, N::MaterialIdButton);
  Find(TabBasicButton, N::TabBasicButton);
  Find(TabAdvancedButton, N::TabAdvancedButton);
  Find(TabBasicBox, N::TabBasicBox);
  Find(TabAdvancedBox, N::TabAdvancedBox);
  Find(PresetFastButton, N::PresetFastButton);
  Find(PresetMediumButton, N::PresetMediumButton);
  Find(PresetHighButton, N::PresetHighButton);
  Find(SpatialInput, N::SpatialInput);
  Find(TemporalInput, N::TemporalInput);
  Find(WarmUpInput, N::WarmUpInput);
  Find(ExposureBiasInput, N::ExposureBiasInput);
  Find(ExposureModeButton, N::ExposureModeButton);
  Find(FogButton, N::FogButton);
  Find(LookButton, N::LookButton);
  Find(PathTracerButton, N::PathTracerButton);
  Find(RenderImageButton, N::RenderImageButton);
  Find(Render360Button, N::Render360Button);
  Find(CloseButton, N::CloseButton);
  Find(RenderProgressBar, N::RenderProgressBar);
  Find(StatusText, N::StatusText);
}
