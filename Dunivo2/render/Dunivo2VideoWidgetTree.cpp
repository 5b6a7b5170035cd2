// The video panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/render/Dunivo2RenderPanelFrame.h"
#include "Dunivo2/render/Dunivo2VideoWidget.h"
#include "Dunivo2/render/Dunivo2VideoWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
using Dunivo2RenderPanel::AddMutedLabel;
namespace N = Dunivo2VideoNames;

// The padding is set on the slot that the column returns, not on the box itself, so it can be
// applied only after the box is added. Name is what LookUpMembers later searches for, and the
// typed pointer lets the caller go on filling the box.
template <class T>
T* AddBox(UWidgetTree* Tree, UVerticalBox* Column, const FName& Name, const FMargin& Padding = FMargin()) {
  auto* Box = Tree->ConstructWidget<T>(T::StaticClass(), Name);
  Column->AddChildToVerticalBox(Box)->SetPadding(Padding);
  return Box;
}

// The fourth margin value is the bottom one: 4 keeps a caption close to the row it describes, 10
// separates finished groups.
const FMargin Below4(0, 0, 0, 4);
const FMargin Below10(0, 0, 0, 10);
}  // namespace

void UDunivo2VideoWidget::BuildDefaultTree(UWidgetTree* Tree) {
  UVerticalBox* Content = BuildFloatingPanelFrame(Tree, "VIDEO / ẢNH ĐỘNG", Dunivo2RenderPanel::FrameStyle).Content;

  // Camera path.
  AddMutedLabel(Tree, Content, "Cach tao duong camera:", Below4);
  auto* ModeRow = AddBox<UHorizontalBox>(Tree, Content, "ModeRow", Below10);
  AddSizedButtonToRow(Tree, ModeRow, N::ModeFreeButton, "Ghi tay", 120, 42, true);
  AddSizedButtonToRow(Tree, ModeRow, N::ModeWaypointButton, "Duong camera (muot)", 200, 42, false);

  auto* Free = AddBox<UVerticalBox>(Tree, Content, N::FreeModeBox);
  AddLabeledButtonToColumn(Tree, Free, N::RecordButton, "GHI", true);
  AddMutedLabel(Tree, Free, "Da ghi: 0.0s (0 frame)", Below10, N::RecordInfoText);

  auto* Waypoints = AddBox<UVerticalBox>(Tree, Content, N::WaypointBox);
  AddLabeledButtonToColumn(Tree, Waypoints, N::AddWaypointButton, "+ Dat diem tai camera", true);
  auto* EditRow = AddBox<UHorizontalBox>(Tree, Waypoints, "WaypointEditRow", Below10);
  AddSizedButtonToRow(Tree, EditRow, N::RemoveWaypointButton, "Xoa diem cuoi", 150, 42, false);
  AddSizedButtonToRow(Tree, EditRow, N::ClearWaypointsButton, "Xoa het", 110, 42, false);
  AddMutedLabel(Tree, Waypoints, "So diem: 0", Below10, N::WaypointInfoText);
  auto* DurationRow = AddBox<UHorizontalBox>(Tree, Waypoints, "DurationRow", Below10);
  AddLabeledTextInputToRow(Tree, DurationRow, N::DurationInput, "Thoi luong (giay)", "8");
  AddLabeledButtonToColumn(Tree, Waypoints, N::LookModeButton, "Huong nhin: Theo duong di", false);
  AddLabeledButtonToColumn(Tree, Waypoints, N::PreviewButton, "Xem truoc", false);

  // Output.
  AddMutedLabel(Tree, Content, "Loai dau ra:", Below4);
  auto* KindRow = AddBox<UHorizontalBox>(Tree, Content, "KindRow", Below10);
  AddSizedButtonToRow(Tree, KindRow, N::KindVideoButton, "Video MP4", 120, 42, true);
  AddSizedButtonToRow(Tree, KindRow, N::KindAnimatedButton, "Anh dong", 120, 42, false);
  auto* Formats = AddBox<UHorizontalBox>(Tree, Content, N::FormatRow, Below10);
  AddSizedButtonToRow(Tree, Formats, N::FormatWebpButton, "WebP", 110, 40, true);
  AddSizedButtonToRow(Tree, Formats, N::FormatGifButton, "GIF", 110, 40, false);
  AddLabeledButtonToColumn(Tree, Content, N::PingPongButton, "Loop ping-pong: BAT", false);

  AddMutedLabel(Tree, Content, "Do phan giai:", Below4);
  auto* ResRow = AddBox<UHorizontalBox>(Tree, Content, "ResolutionRow", Below10);
  AddSizedButtonToRow(Tree, ResRow, N::ResFhdButton, "FHD", 64, 40, true);
  AddSizedButtonToRow(Tree, ResRow, N::Res2kButton, "2K", 64, 40, false);
  AddSizedButtonToRow(Tree, ResRow, N::Res4kButton, "4K", 64, 40, false);

  auto* FpsRow = AddBox<UHorizontalBox>(Tree, Content, "FpsRow", Below10);
  AddLabeledTextInputToRow(Tree, FpsRow, N::FpsInput, "FPS", "30");
  AddLabeledTextInputToRow(Tree, FpsRow, N::FileNameInput, "Ten file", DefaultVideoFileName);

  AddMutedLabel(Tree, Content, "Khu rang cua (AA):", Below4);
  auto* AaRow = AddBox<UHorizontalBox>(Tree, Content, "AaRow", Below10);
  AddSizedButtonToRow(Tree, AaRow, N::AaNoneButton, "Khong", 90, 40, false);
  AddSizedButtonToRow(Tree, AaRow, N::AaTsrButton, "TSR", 90, 40, true);
  AddSizedButtonToRow(Tree, AaRow, N::AaTaaButton, "TAA", 90, 40, false);
  AddLabeledButtonToColumn(Tree, Content, N::PathTracerButton, "Path Tracer: TAT", false);

  auto* SampleRow = AddBox<UHorizontalBox>(Tree, Content, "SampleRow", Below10);
  AddLabeledTextInputToRow(Tree, SampleRow, N::SpatialInput, "Spatial samples", "2");
  AddLabeledTextInputToRow(Tree, SampleRow, N::TemporalInput, "Temporal samples", "2");

  // Folder, status and create.
  auto* SaveDirBox = AddBox<USizeBox>(Tree, Content, "SaveDirBox", Below4);
  SaveDirBox->SetMaxDesiredHeight(40);
  UTextBlock* SaveDir = MakeText(Tree, "Luu tai: ...", BodyFontSize, "Regular", MutedTextColor, N::SaveDirText);
  ApplyMutedTextStyle(SaveDir);
  SaveDir->SetAutoWrapText(true);
  SaveDirBox->SetContent(SaveDir);
  AddLabeledButtonToColumn(Tree, Content, N::PickFolderButton, "Chon thu muc", false);
  AddMutedLabel(Tree, Content, "...", FMargin(0, 8, 0, 6), N::StatusText)->SetAutoWrapText(true);
  auto* Progress = AddBox<UProgressBar>(Tree, Content, N::RenderProgressBar, FMargin(0, 0, 0, 8));
  Progress->SetPercent(0.f);
  AddLabeledButtonToColumn(Tree, Content, N::CreateButton, "Tao video / anh dong", true);

  AddMutedLabel(Tree, Content, "Chia se:", Below4);
  auto* ShareRow = AddBox<UHorizontalBox>(Tree, Content, "ShareRow", Below10);
  AddSizedButtonToRow(Tree, ShareRow, N::OpenFolderButton, "Mo thu muc", 110, 40, false);
  AddSizedButtonToRow(Tree, ShareRow, N::TikTokButton, "TikTok", 90, 40, false);
  AddSizedButtonToRow(Tree, ShareRow, N::YouTubeButton, "YouTube", 100, 40, false);
  CheckCodeBuiltChildren(Tree, N::CodeBuilt);
}

void UDunivo2VideoWidget::LookUpMembers() {
  Find(PanelSizeBox, N::PanelSizeBox);
  Find(ModeFreeButton, N::ModeFreeButton);
  Find(ModeWaypointButton, N::ModeWaypointButton);
  Find(FreeModeBox, N::FreeModeBox);
  Find(RecordButton, N::RecordButton);
  Find(RecordInfoText, N::RecordInfoText);
  Find(WaypointBox, N::WaypointBox);
  Find(AddWaypointButton, N::AddWaypointButton);
  Find(RemoveWaypointButton, N::RemoveWaypointButton);
  Find(ClearWaypointsButton, N::ClearWaypointsButton);
  Find(WaypointInfoText, N::WaypointInfoText);
  Find(DurationInput, N::DurationInput);
  Find(LookModeButton, N::LookModeButton);
  Find(PreviewButton, N::PreviewButton);
  Find(KindVideoButton, N::KindVideoButton);
  Find(KindAnimatedButton, N::KindAnimatedButton);
  Find(FormatWebpButton, N::FormatWebpButton);
  Find(FormatGifButton, N::FormatGifButton);
  Find(FormatRow, N::FormatRow);
  Find(PingPongButton, N::PingPongButton);
  Find(ResFhdButton, N::ResFhdButton);
  Find(Res2kButton, N::Res2kButton);
  Find(Res4kButton, N::Res4kButton);
  Find(AaNoneButton, N::AaNoneButton);
  Find(AaTsrButton, N::AaTsrButton);
  Find(AaTaaButton, N::AaTaaButton);
  Find(PathTracerButton, N::PathTracerButton);
  Find(SpatialInput, N::SpatialInput);
  Find(TemporalInput, N::TemporalInput);
  Find(FpsInput, N::FpsInput);
  Find(FileNameInput, N::FileNameInput);
  Find(SaveDirText, N::SaveDirText);
  Find(PickFolderButton, N::PickFolderButton);
  Find(CreateButton, N::CreateButton);
  Find(OpenFolderButton, N::OpenFolderButton);
  Find(TikTokButton, N::TikTokButton);
  Find(YouTubeButton, N::YouTubeButton);
  Find(CloseButton, N::CloseButton);
  Find(RenderProgressBar, N::RenderProgressBar);
  Find(StatusText, N::StatusText);
}
