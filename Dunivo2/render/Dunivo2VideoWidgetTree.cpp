// The video panel's code-built widget tree and the lookup of its members.
#include "Dunivo2/render/Dunivo2RenderPanelFrame.h"
#include "Dunivo2/render/Dunivo2VideoWidget.h"
#include "Dunivo2/shell/Dunivo2PanelBuilders.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "engine/ui/Widgets.h"

namespace {
using namespace Dunivo2Ui;
using Dunivo2RenderPanel::AddMutedLabel;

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

// Widgets are appended as they are made, so the order of statements is the order from top to
// bottom on the panel. The names given here are matched as text in LookUpMembers; renaming a
// widget in one place alone breaks the link without a compile error.
void UDunivo2VideoWidget::BuildDefaultTree() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  UVerticalBox* Content = BuildFloatingPanelFrame(Tree, "VIDEO / ẢNH ĐỘNG", Dunivo2RenderPanel::FrameStyle).Content;

  // Camera path.
  AddMutedLabel(Tree, Content, "Cach tao duong camera:", Below4);
  auto* ModeRow = AddBox<UHorizontalBox>(Tree, Content, "ModeRow", Below10);
  // The closing flag is true for one button of the pair. The other choice rows below follow the
  // same pattern, and the flagged button should agree with the widget's initial state, which is
  // not read here.
  AddSizedButtonToRow(Tree, ModeRow, "ModeFreeButton", "Ghi tay", 120, 42, true);
  AddSizedButtonToRow(Tree, ModeRow, "ModeWaypointButton", "Duong camera (muot)", 200, 42, false);

  // The boxes of both path modes are built at once, whatever PathMode holds. Each has its own
  // parent under Content, so a whole mode can be reached through FreeModeBox or WaypointBox
  // instead of widget by widget.
  auto* Free = AddBox<UVerticalBox>(Tree, Content, "FreeModeBox");
  AddLabeledButtonToColumn(Tree, Free, "RecordButton", "GHI", true);
  AddMutedLabel(Tree, Free, "Da ghi: 0.0s (0 frame)", Below10, "RecordInfoText");

  auto* Waypoints = AddBox<UVerticalBox>(Tree, Content, "WaypointBox");
  AddLabeledButtonToColumn(Tree, Waypoints, "AddWaypointButton", "+ Dat diem tai camera", true);
  // This row and DurationRow exist for layout; LookUpMembers fetches the widgets inside them, not
  // the rows.
  auto* EditRow = AddBox<UHorizontalBox>(Tree, Waypoints, "WaypointEditRow", Below10);
  AddSizedButtonToRow(Tree, EditRow, "RemoveWaypointButton", "Xoa diem cuoi", 150, 42, false);
  AddSizedButtonToRow(Tree, EditRow, "ClearWaypointsButton", "Xoa het", 110, 42, false);
  AddMutedLabel(Tree, Waypoints, "So diem: 0", Below10, "WaypointInfoText");
  auto* DurationRow = AddBox<UHorizontalBox>(Tree, Waypoints, "DurationRow", Below10);
  // The input starts with the text 8, in seconds as its label says.
  AddLabeledTextInputToRow(Tree, DurationRow, "DurationInput", "Thoi luong (giay)", "8");
  AddLabeledButtonToColumn(Tree, Waypoints, "LookModeButton", "Huong nhin: Theo duong di", false);
  AddLabeledButtonToColumn(Tree, Waypoints, "PreviewButton", "Xem truoc", false);

  // Output.
  AddMutedLabel(Tree, Content, "Loai dau ra:", Below4);
  auto* KindRow = AddBox<UHorizontalBox>(Tree, Content, "KindRow", Below10);
  AddSizedButtonToRow(Tree, KindRow, "KindVideoButton", "Video MP4", 120, 42, true);
  AddSizedButtonToRow(Tree, KindRow, "KindAnimatedButton", "Anh dong", 120, 42, false);
  // Unlike KindRow, this row is itself looked up as a member, so the two format buttons can be
  // handled together.
  auto* Formats = AddBox<UHorizontalBox>(Tree, Content, "FormatRow", Below10);
  AddSizedButtonToRow(Tree, Formats, "FormatWebpButton", "WebP", 110, 40, true);
  AddSizedButtonToRow(Tree, Formats, "FormatGifButton", "GIF", 110, 40, false);
  // The label spells out a state (BAT means on) as fixed text, so it has to match the initial
  // value of bPingPong. The same holds for the path tracer button below, whose TAT means off.
  AddLabeledButtonToColumn(Tree, Content, "PingPongButton", "Loop ping-pong: BAT", false);

  AddMutedLabel(Tree, Content, "Do phan giai:", Below4);
  auto* ResRow = AddBox<UHorizontalBox>(Tree, Content, "ResolutionRow", Below10);
  AddSizedButtonToRow(Tree, ResRow, "ResFhdButton", "FHD", 64, 40, true);
  AddSizedButtonToRow(Tree, ResRow, "Res2kButton", "2K", 64, 40, false);
  AddSizedButtonToRow(Tree, ResRow, "Res4kButton", "4K", 64, 40, false);

  auto* FpsRow = AddBox<UHorizontalBox>(Tree, Content, "FpsRow", Below10);
  AddLabeledTextInputToRow(Tree, FpsRow, "FpsInput", "FPS", "30");
  // Starts with the constant that HandleCreateClicked falls back to, so clearing the field gives
  // the same file name as leaving it untouched.
  AddLabeledTextInputToRow(Tree, FpsRow, "FileNameInput", "Ten file", DefaultVideoFileName);

  AddMutedLabel(Tree, Content, "Khu rang cua (AA):", Below4);
  auto* AaRow = AddBox<UHorizontalBox>(Tree, Content, "AaRow", Below10);
  AddSizedButtonToRow(Tree, AaRow, "AaNoneButton", "Khong", 90, 40, false);
  AddSizedButtonToRow(Tree, AaRow, "AaTsrButton", "TSR", 90, 40, true);
  AddSizedButtonToRow(Tree, AaRow, "AaTaaButton", "TAA", 90, 40, false);
  AddLabeledButtonToColumn(Tree, Content, "PathTracerButton", "Path Tracer: TAT", false);

  auto* SampleRow = AddBox<UHorizontalBox>(Tree, Content, "SampleRow", Below10);
  // Both sample inputs start at 2, the same number HandleCreateClicked passes last to
  // ReadClampedInt for them. Change the two places together.
  AddLabeledTextInputToRow(Tree, SampleRow, "SpatialInput", "Spatial samples", "2");
  AddLabeledTextInputToRow(Tree, SampleRow, "TemporalInput", "Temporal samples", "2");

  // Folder, status and create.
  auto* SaveDirBox = AddBox<USizeBox>(Tree, Content, "SaveDirBox", Below4);
  // The folder path wraps and may be long; the cap on the box's desired height keeps extra lines
  // from pushing the buttons below further down.
  SaveDirBox->SetMaxDesiredHeight(40);
  UTextBlock* SaveDir = MakeText(Tree, "Luu tai: ...", BodyFontSize, "Regular", MutedTextColor, "SaveDirText");
  ApplyMutedTextStyle(SaveDir);
  SaveDir->SetAutoWrapText(true);
  // The text becomes the content of the size box, not another child of the column; otherwise the
  // height cap would not apply to it.
  SaveDirBox->SetContent(SaveDir);
  AddLabeledButtonToColumn(Tree, Content, "PickFolderButton", "Chon thu muc", false);
  // Wrapping matters here because SetVideoPanelStatus receives whole sentences, such as the
  // low-spec refusal, that can be wider than the panel.
  AddMutedLabel(Tree, Content, "...", FMargin(0, 8, 0, 6), "StatusText")->SetAutoWrapText(true);
  auto* Progress = AddBox<UProgressBar>(Tree, Content, "RenderProgressBar", FMargin(0, 0, 0, 8));
  // Starts empty; from then on NativeTick sets the bar from the job's progress, clamped to 0 to 1.
  Progress->SetPercent(0.f);
  AddLabeledButtonToColumn(Tree, Content, "CreateButton", "Tao video / anh dong", true);

  AddMutedLabel(Tree, Content, "Chia se:", Below4);
  auto* ShareRow = AddBox<UHorizontalBox>(Tree, Content, "ShareRow", Below10);
  AddSizedButtonToRow(Tree, ShareRow, "OpenFolderButton", "Mo thu muc", 110, 40, false);
  AddSizedButtonToRow(Tree, ShareRow, "TikTokButton", "TikTok", 90, 40, false);
  AddSizedButtonToRow(Tree, ShareRow, "YouTubeButton", "YouTube", 100, 40, false);
}

// Connects the member pointers to the tree by widget name, so it has to run after the tree exists.
// Without a tree it returns early and leaves the members as they are. NativeTick and
// HandleCreateClicked test the widgets they use for null.
void UDunivo2VideoWidget::LookUpMembers() {
  UWidgetTree* Tree = WidgetTree.Get();
  if (!Tree) return;
  // Member is an auto reference, so one lambda serves buttons, texts, inputs and boxes, and writes
  // straight into the member.
  const auto Find = [Tree](auto& Member, const char* Name) { Dunivo2Ui::FindChildInto(Tree, Member, Name); };
  Dunivo2Ui::FindFrameMembers(Tree, *this);
  // The one entry in this list whose widget name differs from its member name. Neither it nor
  // CloseButton is among the rows that BuildDefaultTree adds to Content itself.
  Find(PanelSizeBox, "PanelSize");
  Find(ModeFreeButton, "ModeFreeButton");
  Find(ModeWaypointButton, "ModeWaypointButton");
  Find(FreeModeBox, "FreeModeBox");
  Find(RecordButton, "RecordButton");
  Find(RecordInfoText, "RecordInfoText");
  Find(WaypointBox, "WaypointBox");
  Find(AddWaypointButton, "AddWaypointButton");
  Find(RemoveWaypointButton, "RemoveWaypointButton");
  Find(ClearWaypointsButton, "ClearWaypointsButton");
  Find(WaypointInfoText, "WaypointInfoText");
  Find(DurationInput, "DurationInput");
  Find(LookModeButton, "LookModeButton");
  Find(PreviewButton, "PreviewButton");
  Find(KindVideoButton, "KindVideoButton");
  Find(KindAnimatedButton, "KindAnimatedButton");
  Find(FormatWebpButton, "FormatWebpButton");
  Find(FormatGifButton, "FormatGifButton");
  Find(FormatRow, "FormatRow");
  Find(PingPongButton, "PingPongButton");
  Find(ResFhdButton, "ResFhdButton");
  Find(Res2kButton, "Res2kButton");
  Find(Res4kButton, "Res4kButton");
  Find(AaNoneButton, "AaNoneButton");
  Find(AaTsrButton, "AaTsrButton");
  Find(AaTaaButton, "AaTaaButton");
  Find(PathTracerButton, "PathTracerButton");
  Find(SpatialInput, "SpatialInput");
  Find(TemporalInput, "TemporalInput");
  Find(FpsInput, "FpsInput");
  Find(FileNameInput, "FileNameInput");
  Find(SaveDirText, "SaveDirText");
  Find(PickFolderButton, "PickFolderButton");
  Find(CreateButton, "CreateButton");
  Find(OpenFolderButton, "OpenFolderButton");
  Find(TikTokButton, "TikTokButton");
  Find(YouTubeButton, "YouTubeButton");
  Find(CloseButton, "CloseButton");
  Find(RenderProgressBar, "RenderProgressBar");
  Find(StatusText, "StatusText");
}
