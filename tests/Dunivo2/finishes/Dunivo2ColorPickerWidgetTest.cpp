// The colour picker: hex entry, HSV round trips, presets, and presses and drags on the square and bar.
#include "Dunivo2/finishes/Dunivo2ColorPickerWidget.h"
#include "Dunivo2/finishes/Dunivo2ColorPickerWidgetNames.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2ScenePanelsTestSupport.h"

namespace {
// Listens to the picker's colour event. Colours are kept in the order they arrive, so the size of
// the list counts the broadcasts and its last entry is the newest colour.
class UColorRecorder : public UObject {
  D2_CLASS(UColorRecorder, UObject)
 public:
  std::vector<FLinearColor> Colors;
  void HandleColorChanged(FLinearColor NewColor) { Colors.push_back(NewColor); }
};

// Three digits are doubled one by one, so f80 becomes FF 88 00. Six digits give an opaque colour,
// and eight carry alpha in the last pair, as 80 does in 11223380. One leading # is optional and
// blanks are dropped wherever they stand; other lengths, a second # or a letter outside A to F are
// refused.
TEST(Dunivo2ColorPickerHex, ParsesGoodTextAndRefusesBadText) {
  struct FCase {
    const char* Text;
    bool bValid;
    FColor Expected;
  } Cases[] = {
      {"#f80", true, FColor(0xFF, 0x88, 0x00, 0xFF)},      {"F80", true, FColor(0xFF, 0x88, 0x00, 0xFF)},
      {"  # 1E 1E 1E ", true, FColor(0x1E, 0x1E, 0x1E)},  {"#a9c1d1", true, FColor(0xA9, 0xC1, 0xD1)},
      {"11223380", true, FColor(0x11, 0x22, 0x33, 0x80)}, {"#\t12\t3456", true, FColor(0x12, 0x34, 0x56)},
      {"12345", false, {}},                                {"", false, {}},
      {"#", false, {}},                                    {"##123", false, {}},
      {"#12G", false, {}},                                 {"1234", false, {}},
      {"#1234567", false, {}},                             {"#123456789", false, {}},
      {"0x123", false, {}},
  };
  for (const FCase& C : Cases) {
    // Starts from a colour that no valid case expects, so a parser that returned true without
    // writing its result would be caught.
    FColor Parsed(1, 2, 3, 4);
    EXPECT_EQ(Dunivo2ColorPicker::ParseHexText(C.Text, Parsed), C.bValid) << C.Text;
    if (C.bValid) {
      EXPECT_EQ(Parsed, C.Expected) << C.Text;
    }
  }
  EXPECT_EQ(Dunivo2ColorPicker::FormatHexText(FLinearColor(FColor(0xFF, 0x88, 0x00))), "#FF8800");
  // Channels are clamped before they are written: 2 becomes FF and -1 becomes 00.
  EXPECT_EQ(Dunivo2ColorPicker::FormatHexText(FLinearColor(2.f, -1.f, 0.f)), "#FF0000");
}

// Holds one picker on screen with a recorder on its event. Both pointers are null until MakePicker
// has run, so each test calls it first.
struct FColorPickerTest : FDunivo2ScenePanelsTest {
  UDunivo2ColorPickerWidget* Picker = nullptr;
  UColorRecorder* Recorder = nullptr;

  // The level is started first because the picker is created for its player controller. The picker
  // must also be in the viewport, since the tests press on real screen positions.
  void MakePicker() {
    Start("LV_TestBox");
    Picker = CreateWidget<UDunivo2ColorPickerWidget>(PC());
    ASSERT_NE(Picker, nullptr);
    Picker->AddToViewport(60);
    Recorder = NewObject<UColorRecorder>();
    Picker->OnColorChanged.AddDynamic(Recorder, &UColorRecorder::HandleColorChanged);
  }
  FString HexText() const { return Picker->HexInput->GetText(); }
  // The screen point at fractions (U, V) of a widget's area.
  static FVector2D PointIn(const UWidget* Widget, double U, double V) {
    // Layout runs first so that the cached geometry matches what is on screen. Fractions are not
    // limited to 0..1: with U = 1.6, a widget 100 wide gives a point 60 past its right edge, which
    // the drag tests use.
    Slate().LayoutIfNeeded();
    const FGeometry& G = Widget->GetCachedGeometry();
    return G.GetAbsolutePosition() + FVector2D(G.GetAbsoluteSize().X * U, G.GetAbsoluteSize().Y * V);
  }
  // The pointer is moved to the spot before the button goes down, as a real mouse would do.
  static void Press(const FVector2D& At, const FKey& Button = EKeys::LeftMouseButton) {
    Slate().ProcessMouseMove(At);
    Slate().ProcessMouseButtonDown(Button.GetFName(), At);
  }
  // Lets go of the left button only; a test that presses another button has to send its own
  // release.
  static void Release(const FVector2D& At) { Slate().ProcessMouseButtonUp(EKeys::LeftMouseButton.GetFName(), At); }
};

TEST_F(FColorPickerTest, BuildsItsTreeAndShowsTheInitialColourWithoutBroadcasting) {
  MakePicker();
  ASSERT_NE(Picker->SvImage, nullptr);
  ASSERT_NE(Picker->HueImage, nullptr);
  ASSERT_NE(Picker->SwatchBorder, nullptr);
  ASSERT_NE(Picker->HexInput, nullptr);
  EXPECT_EQ(Picker->GetRootWidget(), Picker->WidgetTree->FindWidget(Dunivo2ColorPickerNames::Root));
  EXPECT_TRUE(Dunivo2Ui::MissingChildren(Picker->WidgetTree.Get(), Dunivo2ColorPickerNames::CodeBuilt).empty());
  ASSERT_EQ(Picker->PresetBorders.size(), 8u);
  EXPECT_TRUE(Picker->PresetBorders[3]->GetBrushColor().Equals(FLinearColor(FColor(0x1E, 0x1E, 0x1E))));
  ASSERT_NE(Picker->SvMid, nullptr);
  ASSERT_NE(Picker->HueMid, nullptr);
  EXPECT_EQ(Picker->SvImage->GetBrush().GetResourceObject(), Picker->SvMid.Get());

  const FLinearColor Initial = Picker->GetColor();
  EXPECT_TRUE(Initial.Equals(FLinearColor(0.1f * 360.f, 0.05f, 0.92f).HSVToLinearRGB().CopyWithNewOpacity(1.f)));
  EXPECT_EQ(HexText(), Dunivo2ColorPicker::FormatHexText(Initial));
  EXPECT_TRUE(Picker->SwatchBorder->GetBrushColor().Equals(Initial));
  EXPECT_NEAR(Picker->SvMid->K2_GetScalarParameterValue("Hue"), 0.1f, 1e-6);
  EXPECT_NEAR(Picker->SvMid->K2_GetScalarParameterValue("CursorU"), 0.05f, 1e-6);
  EXPECT_NEAR(Picker->SvMid->K2_GetScalarParameterValue("CursorV"), 0.08f, 1e-6);
  EXPECT_NEAR(Picker->HueMid->K2_GetScalarParameterValue("CursorV"), 0.9f, 1e-6);
  EXPECT_TRUE(Recorder->Colors.empty());
}

TEST_F(FColorPickerTest, SetColorRoundTripsThroughHsvAndBroadcastsOnlyWhenAsked) {
  MakePicker();
  // Black and white have no hue of their own, and black has no saturation either, which makes them
  // the hard cases for a trip through HSV. The fourth colour has alpha 0.3 and must come back
  // opaque.
  const FLinearColor Cases[] = {{0.8f, 0.2f, 0.1f, 1.f}, {0.f, 0.f, 0.f, 1.f}, {1.f, 1.f, 1.f, 1.f},
                                {0.2f, 0.5f, 0.9f, 0.3f}, {0.05f, 0.6f, 0.05f, 1.f}};
  for (const FLinearColor& C : Cases) {
    Picker->SetColor(C, false);
    // The tolerance allows for rounding on the way to HSV and back.
    EXPECT_TRUE(Picker->GetColor().Equals(C.CopyWithNewOpacity(1.f), 1e-4f)) << C.ToString();
    EXPECT_EQ(HexText(), Dunivo2ColorPicker::FormatHexText(C));
  }
  EXPECT_TRUE(Recorder->Colors.empty());
  // Out-of-range colours clamp to value 1.
  Picker->SetColor(FLinearColor(3.f, 0.f, 0.f, 1.f), true);
  // One broadcast is expected, from the only call that asked for it. Red 3 has been brought down
  // to 1.
  ASSERT_EQ(Recorder->Colors.size(), 1u);
  EXPECT_TRUE(Recorder->Colors[0].Equals(FLinearColor(1.f, 0.f, 0.f, 1.f)));
}

TEST_F(FColorPickerTest, TypedHexCommitsValidTextAndRestoresInvalidText) {
  MakePicker();
  // Typing goes through the hex field itself, unlike the direct HandleHexCommitted calls further
  // down.
  Type(Picker->HexInput.Get(), "#f80");
  ASSERT_EQ(Recorder->Colors.size(), 1u);
  EXPECT_EQ(Dunivo2ColorPicker::FormatHexText(Recorder->Colors[0]), "#FF8800");
  EXPECT_EQ(Recorder->Colors[0].A, 1.f);

  // Taken before the bad entry, because a refused text has to be replaced by the text of the
  // colour still in force, without a broadcast.
  const FString Before = Dunivo2ColorPicker::FormatHexText(Picker->GetColor());
  Type(Picker->HexInput.Get(), "12345");
  EXPECT_EQ(Recorder->Colors.size(), 1u);
  EXPECT_EQ(HexText(), Before);

  Type(Picker->HexInput.Get(), "# 1E 1E 1E");
  ASSERT_EQ(Recorder->Colors.size(), 2u);
  EXPECT_EQ(Dunivo2ColorPicker::FormatHexText(Recorder->Colors[1]), "#1E1E1E");

  // Alpha of an 8-digit entry is dropped.
  Picker->HandleHexCommitted("A9C1D140", ETextCommit::OnEnter);
  // The last pair, 40, would be an alpha of about 0.25; the recorded colour stays at 1.
  ASSERT_EQ(Recorder->Colors.size(), 3u);
  EXPECT_EQ(Recorder->Colors[2].A, 1.f);
  EXPECT_EQ(Dunivo2ColorPicker::FormatHexText(Recorder->Colors[2]), "#A9C1D1");

  // Escape and other commits change nothing.
  Picker->HandleHexCommitted("#000000", ETextCommit::Default);
  Picker->HandleHexCommitted("#000000", ETextCommit::OnCleared);
  // Still three: neither commit kind was taken, although #000000 is a valid text.
  EXPECT_EQ(Recorder->Colors.size(), 3u);
}

TEST_F(FColorPickerTest, PresetPressesSetThePresetWithAnyButton) {
  MakePicker();
  Press(PointIn(Picker->PresetBorders[5].Get(), 0.5, 0.5), EKeys::RightMouseButton);
  // Sent by hand because Release lets go of the left button, not the right one pressed here.
  Slate().ProcessMouseButtonUp(EKeys::RightMouseButton.GetFName(), PointIn(Picker->PresetBorders[5].Get(), 0.5, 0.5));
  ASSERT_EQ(Recorder->Colors.size(), 1u);
  EXPECT_EQ(Dunivo2ColorPicker::FormatHexText(Recorder->Colors[0]), "#8A6A4F");
  EXPECT_EQ(HexText(), "#8A6A4F");
  // The capture was let go: the next press on another preset lands there.
  Press(PointIn(Picker->PresetBorders[0].Get(), 0.5, 0.5));
  Release(PointIn(Picker->PresetBorders[0].Get(), 0.5, 0.5));
  ASSERT_EQ(Recorder->Colors.size(), 2u);
  EXPECT_EQ(Dunivo2ColorPicker::FormatHexText(Recorder->Colors[1]), "#EAE6DF");
  EXPECT_FALSE(Picker->HasMouseCapture());
}

// The square maps left to right onto saturation and bottom to top onto value. A press a quarter
// across and three quarters down therefore gives 0.25 for both, since 1 - 0.75 = 0.25.
TEST_F(FColorPickerTest, SquarePressAndDragSetSaturationAndValueClampingOutside) {
  MakePicker();
  const UImage* Square = Picker->SvImage.Get();
  Press(PointIn(Square, 0.25, 0.75));
  EXPECT_TRUE(Picker->bDraggingSV);
  EXPECT_NEAR(Picker->Saturation, 0.25f, 0.01f);
  EXPECT_NEAR(Picker->Value, 0.25f, 0.01f);
  ASSERT_EQ(Recorder->Colors.size(), 1u);

  // Far right of the square and above it: saturation 1.6 and value 1 - (-0.5) = 1.5 are both held
  // at 1. The drag goes on outside the widget, and this one move adds one broadcast.
  Slate().ProcessMouseMove(PointIn(Square, 1.6, -0.5));
  EXPECT_EQ(Picker->Saturation, 1.f);
  EXPECT_EQ(Picker->Value, 1.f);
  EXPECT_EQ(Recorder->Colors.size(), 2u);
  EXPECT_NEAR(Picker->SvMid->K2_GetScalarParameterValue("CursorU"), 1.f, 1e-6);
  EXPECT_NEAR(Picker->SvMid->K2_GetScalarParameterValue("CursorV"), 0.f, 1e-6);
  EXPECT_TRUE(Picker->SwatchBorder->GetBrushColor().Equals(Recorder->Colors.back()));

  // The release also falls outside the square and must still end the drag and give the mouse back.
  Release(PointIn(Square, 1.6, -0.5));
  EXPECT_FALSE(Picker->bDraggingSV);
  EXPECT_FALSE(Picker->HasMouseCapture());
  // With the button up, a move across the square is only a hover and must not add a third colour.
  Slate().ProcessMouseMove(PointIn(Square, 0.1, 0.1));
  EXPECT_EQ(Recorder->Colors.size(), 2u);
}

// Only the height on the bar counts, measured from the bottom: a quarter down gives 1 - 0.25 =
// 0.75. The later move to 1.5 gives -0.5, held at 0, and its sideways offset of -3 has no effect.
TEST_F(FColorPickerTest, HueBarPressAndDragSetHue) {
  MakePicker();
  const UImage* Bar = Picker->HueImage.Get();
  Press(PointIn(Bar, 0.5, 0.25));
  EXPECT_TRUE(Picker->bDraggingHue);
  EXPECT_FALSE(Picker->bDraggingSV);
  EXPECT_NEAR(Picker->Hue, 0.75f, 0.01f);
  EXPECT_NEAR(Picker->HueMid->K2_GetScalarParameterValue("CursorV"), 0.25f, 0.01f);
  Slate().ProcessMouseMove(PointIn(Bar, -3.0, 1.5));
  EXPECT_EQ(Picker->Hue, 0.f);
  Release(PointIn(Bar, -3.0, 1.5));
  EXPECT_FALSE(Picker->bDraggingHue);
  // One colour came from the press and one from the move; the release adds none.
  EXPECT_EQ(Recorder->Colors.size(), 2u);
}

TEST_F(FColorPickerTest, SquareChangesLeaveTextBeingTypedAlone) {
  MakePicker();
  Click(Picker->HexInput.Get());
  ASSERT_TRUE(Picker->HexInput->HasKeyboardFocus());
  Picker->HexInput->SetText("#12");
  Picker->Saturation = 0.5f;
  Picker->UpdateFromHsv(true);
  EXPECT_EQ(HexText(), "#12");
  EXPECT_EQ(Recorder->Colors.size(), 1u);
}
}  // namespace

#include "engine/io/content/ContentLoader.h"
#include "engine/render/MaterialShaders.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Widgets.h"

namespace {
TEST(Dunivo2ColorPickerMaterials, BothPickerMaterialsCompileForTheOverlay) {
  FString ContextError;
  // A machine that cannot open an OpenGL context skips the test instead of failing it, since the
  // shaders cannot be compiled there.
  if (!GetSharedHeadlessContext(&ContextError)) GTEST_SKIP() << "No headless OpenGL context: " << ContextError;
  FMaterialShaderCache Shaders;
  for (const char* Path : {Dunivo2ColorPicker::SvMaterialPath, Dunivo2ColorPicker::HueMaterialPath}) {
    const UMaterial* Material = LoadObject<UMaterial>(nullptr, Path);
    ASSERT_NE(Material, nullptr) << Path;
    FString Error;
    // The compiler's message is printed with the path, so a failure shows which of the two
    // materials broke and why.
    EXPECT_NE(Shaders.GetProgram(Material, EMaterialPass::Ui, &Error), nullptr) << Path << ": " << Error;
  }
}
}  // namespace
