// The lighting panel: relative sliders, typed values, the guard, light groups and restore.
#include "Dunivo2/finishes/Dunivo2AnhSangWidget.h"
#include "Dunivo2/finishes/Dunivo2AnhSangWidgetNames.h"
#include "Dunivo2/finishes/Dunivo2LightingPanelValues.h"
#include "Dunivo2/finishes/Dunivo2SunSkyLighting.h"
#include "Dunivo2/shell/Dunivo2PanelLookup.h"
#include "Dunivo2/shell/Dunivo2UndoSubsystem.h"
#include "Dunivo2ScenePanelsTestSupport.h"
#include "tests/support/UserDriver.h"
#include "tests/support/LabelLines.h"

namespace {
using namespace Dunivo2LightingValues;

struct FAnhSangPanelTest : FDunivo2ScenePanelsTest {
  UDunivo2AnhSangWidget* Open() {
    PC()->OpenAnhSangWidget();
    return PC()->AnhSangWidget.Get();
  }
  UDirectionalLightComponent* Sun() const { return FindSunLightComponent(PC()); }
  // Clicks the box, types Text and presses Enter, through the window events.
  static void TypeAsAPerson(FUserDriver& User, UWidget* Box, const FString& Text) {
    User.Click(Box);
    User.Type(Text);
    User.Key("Return");
  }
  // The test room with a sun recorded at 10 lux.
  void StartRoom() {
    Start("LV_TestBox");
    if (!Sun()) World()->SpawnActor<ADirectionalLight>();
    ASSERT_NE(Sun(), nullptr);
    Sun()->Intensity = 10.f;
    CaptureDefaultLighting(PC());
  }
};

TEST(Dunivo2LightingValues, TypedNumbersClockAndAdaptiveTexts) {
  struct FParse {
    const char* Text;
    bool bOk;
    float Value;
  } Parses[] = {
      {"13:30", true, 13.5f}, {"7,5", true, 7.5f},   {" 6500K ", true, 6500.f}, {"12:", true, 12.f},
      {"-3", true, -3.f},     {"abc", false, 0.f},    {"", false, 0.f},          {":30", false, 0.f},
      {"12:x", false, 0.f},   {"12:-", false, 0.f},  {"2,5 lux", true, 2.5f},  {"1e3", true, 1.f},
      // The longest number the text starts with; nothing after it is stitched on.
      {"1a2", true, 1.f},     {"12:3a0", true, 12.05f}, {"-1-2", true, -1.f},   {"1.2.3", true, 1.2f},
      {".5", true, 0.5f},     {"5.", true, 5.f},        {"+2", true, 2.f},      {"K6500", false, 0.f},
      {"--5", false, 0.f},    {"-.", false, 0.f},       {"1 000", true, 1.f},
  };
  for (const FParse& P : Parses) {
    float Value = -99.f;
    EXPECT_EQ(ParsePanelNumber(P.Text, Value), P.bOk) << P.Text;
    if (P.bOk) {
      EXPECT_FLOAT_EQ(Value, P.Value) << P.Text;
    }
  }
  EXPECT_FALSE([] { float V; return ParsePanelNumber(FString(400, '9'), V); }());

  EXPECT_EQ(FormatClock(13.f), "13:00");
  EXPECT_EQ(FormatClock(12.25f), "12:15");
  EXPECT_EQ(FormatClock(24.f), "24:00");
  EXPECT_EQ(FormatClock(13.999f), "14:00");
  EXPECT_EQ(FormatAdaptive(150.f), "150");
  EXPECT_EQ(FormatAdaptive(15.f), "15.00");
  EXPECT_EQ(FormatAdaptive(0.02f), "0.020");

  struct FRange {
    float Reference, Max, Step;
  } Ranges[] = {{1.f, 3.f, 0.05f}, {10.f, 30.f, 0.5f}, {0.f, 255.f, 5.f}, {0.02f, 0.06f, 0.001f}, {100000.f, 300000.f, 5000.f}};
  for (const FRange& R : Ranges) {
    const FRelativeRange Got = RelativeSliderRange(R.Reference);
    EXPECT_FLOAT_EQ(Got.Max, R.Max) << R.Reference;
    EXPECT_FLOAT_EQ(Got.Step, R.Step) << R.Reference;
  }
}

TEST_F(FAnhSangPanelTest, OpensOnTheSunTabWithTheCapturedReferences) {
  StartRoom();
  UDunivo2AnhSangWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Dunivo2Ui::MissingChildren(Panel->WidgetTree.Get(), Dunivo2AnhSangNames::CodeBuilt),
            std::vector<std::string>{});
  EXPECT_EQ(Panel->GetViewportZOrder(), 60);
  const std::vector<FString> Texts = TextsOf(Panel);
  for (const char* Expected : {"ÁNH SÁNG", "X", "Mặt trời / Trời", "Đèn", "Giờ trong ngày", "North Offset",
                               "Cường độ nắng (lux)", "Nhiệt độ nắng (K)", "Sky Light", "Sương mù",
                               "Nhóm đèn (theo tag Den_*):", "Cường độ", "Nhiệt độ (K)", "Bán kính chiếu",
                               "Khôi phục mặc định"}) {
    EXPECT_NE(std::find(Texts.begin(), Texts.end(), Expected), Texts.end()) << Expected;
  }
  EXPECT_EQ(Panel->TabSunBox->GetVisibility(), ESlateVisibility::Visible);
  EXPECT_EQ(Panel->TabLightBox->GetVisibility(), ESlateVisibility::Collapsed);
  EXPECT_TRUE(IsActive(Panel->TabSunButton.Get()));
  EXPECT_FLOAT_EQ(Panel->DefaultSunIntensity, 10.f);
  EXPECT_FLOAT_EQ(Panel->SunIntensitySlider->GetMaxValue(), 30.f);
  EXPECT_FLOAT_EQ(Panel->SunIntensitySlider->GetStepSize(), 0.5f);
  EXPECT_EQ(Panel->SunIntensityValue->GetText(), "10.00");
  EXPECT_EQ(Panel->SolarTimeValue->GetText(), FormatClock(Panel->EditSunSky.SolarTime));
  EXPECT_EQ(Panel->StatusText->GetText(), "Keo de chinh anh sang. Khoi phuc ve mac dinh bat ky luc nao.");
  EXPECT_FALSE(PC()->bDesignDirty);  // building and syncing fired no handler

  Click(Panel->TabLightButton.Get());
  EXPECT_EQ(Panel->TabSunBox->GetVisibility(), ESlateVisibility::Collapsed);
  EXPECT_EQ(Panel->TabLightBox->GetVisibility(), ESlateVisibility::Visible);
  EXPECT_TRUE(IsActive(Panel->TabLightButton.Get()));
  EXPECT_FALSE(IsActive(Panel->TabSunButton.Get()));

  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(PC()->AnhSangWidget.IsValid());
  EXPECT_FALSE(Panel->IsInViewport());
}

TEST_F(FAnhSangPanelTest, TypedAndDraggedValuesReachTheWorldAndTheController) {
  StartRoom();
  UDunivo2AnhSangWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  // 15 lux over the reference of 10 gives a scale of 1.5. The edit state stores that scale, while
  // text, slider and light show the absolute value.
  Type(Panel->SunIntensityValue.Get(), "15");
  EXPECT_FLOAT_EQ(Panel->EditSunSky.SunIntensityScale, 1.5f);
  EXPECT_EQ(Panel->SunIntensityValue->GetText(), "15.00");
  EXPECT_FLOAT_EQ(Panel->SunIntensitySlider->GetValue(), 15.f);
  EXPECT_FLOAT_EQ(Sun()->Intensity, 15.f);
  EXPECT_TRUE(PC()->bHasActiveSunSky);
  EXPECT_FLOAT_EQ(PC()->ActiveSunSky.SunIntensityScale, 1.5f);
  EXPECT_TRUE(PC()->bDesignDirty);

  // Rows run in order on the same panel and depend on each other: "abc" expects "07:30" because
  // the row before left it there. "40" is clamped to 24 hours and "20000" to 10000 K.
  struct FTyped {
    UEditableTextBox* Box;
    const char* Text;
    const char* Shown;
  } Cases[] = {
      {Panel->SolarTimeValue.Get(), "40", "24:00"},   {Panel->SolarTimeValue.Get(), "13:30", "13:30"},
      {Panel->SolarTimeValue.Get(), "7,5", "07:30"},  {Panel->SolarTimeValue.Get(), "abc", "07:30"},
      {Panel->SunTempValue.Get(), "6500K", "6500K"},  {Panel->SunTempValue.Get(), "20000", "10000K"},
      {Panel->NorthOffsetValue.Get(), "90", "90°"},
  };
  for (const FTyped& C : Cases) {
    Type(C.Box, C.Text);
    EXPECT_EQ(C.Box->GetText(), C.Shown) << C.Text;
  }
  // An emptied box is refilled from the slider, which still holds the current value.
  Type(Panel->FogValue.Get(), "");
  EXPECT_EQ(Panel->FogValue->GetText(), FormatAdaptive(Panel->FogSlider->GetValue()));
  // These are the last accepted entries of the table; the rejected "abc" must not have changed the
  // stored time.
  EXPECT_FLOAT_EQ(PC()->ActiveSunSky.SolarTime, 7.5f);
  EXPECT_FLOAT_EQ(PC()->ActiveSunSky.SunTemperature, 10000.f);
  EXPECT_TRUE(PC()->ActiveSunSky.bSunUseTemperature);
  EXPECT_FLOAT_EQ(PC()->ActiveSunSky.NorthOffset, 90.f);
  // Escape (neither Enter nor focus loss) puts the current value back.
  Type(Panel->NorthOffsetValue.Get(), "180", EKeys::Escape);
  EXPECT_EQ(Panel->NorthOffsetValue->GetText(), "90°");
  EXPECT_FLOAT_EQ(PC()->ActiveSunSky.NorthOffset, 90.f);

  PressSlider(Panel->SkyLightSlider.Get(), 2.f);
  ReleaseSlider(Panel->SkyLightSlider.Get(), 2.f);
  // The slider may settle on a step near 2, so the scale is checked against the value it really
  // holds.
  const float Sky = Panel->SkyLightSlider->GetValue();
  EXPECT_NEAR(Sky, 2.f, 0.05f);
  EXPECT_FLOAT_EQ(PC()->ActiveSunSky.SkyLightIntensityScale, Sky / Panel->DefaultSkyIntensity);

  // The panel writing its own controls fires no handler.
  PC()->bDesignDirty = false;
  // Changes the panel's copy behind its back. Syncing must update the text to 09:00 while the
  // controller keeps 7.5 and the design stays clean.
  Panel->EditSunSky.SolarTime = 9.f;
  Panel->SyncSunControls();
  EXPECT_EQ(Panel->SolarTimeValue->GetText(), "09:00");
  EXPECT_FALSE(PC()->bDesignDirty);
  EXPECT_FLOAT_EQ(PC()->ActiveSunSky.SolarTime, 7.5f);
}

TEST_F(FAnhSangPanelTest, LightGroupsAreChosenChangedAndStored) {
  StartRoom();  // holds a lamp tagged Den_Tran
  ULocalLightComponent* Bep = SpawnLight<APointLight>("Den_Bep", "", 8.f);
  SpawnLight<APointLight>("", "", 3.f, EComponentMobility::Static);
  SpawnLight<ASpotLight>("", "", 3.f, EComponentMobility::Static);
  CaptureDefaultLighting(PC());
  UDunivo2AnhSangWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->StatusText->GetText(), "Co 2 den Static — doi Movable trong editor de chinh.");
  EXPECT_EQ(Panel->RoleCombo->GetOptions(), (std::vector<FString>{"Bep", "Tran"}));
  EXPECT_EQ(Panel->CurrentRole, "Bep");
  EXPECT_EQ(Panel->RoleCombo->GetSelectedOption(), "Bep");
  EXPECT_FLOAT_EQ(Panel->GroupIntensitySlider->GetMaxValue(), 24.f);
  EXPECT_EQ(Panel->GroupIntensityValue->GetText(), "8.00");
  EXPECT_FALSE(PC()->bDesignDirty);

  Click(Panel->TabLightButton.Get());
  Type(Panel->GroupIntensityValue.Get(), "4");
  EXPECT_FLOAT_EQ(Bep->Intensity, 4.f);
  Type(Panel->GroupRadiusValue.Get(), "300");
  EXPECT_FLOAT_EQ(Bep->AttenuationRadius, 300.f);
  Click(Panel->GroupEnabledButton.Get());
  EXPECT_FALSE(Bep->IsVisible());
  EXPECT_EQ(TextOf(Panel->GroupEnabledButton->GetContent()), "Den: TAT");
  EXPECT_EQ(LabelLineCount(Panel->GroupEnabledButton.Get()), 1u);
  EXPECT_FALSE(IsActive(Panel->GroupEnabledButton.Get()));
  Click(Panel->GroupShadowButton.Get());
  EXPECT_FALSE(Bep->CastShadows);
  EXPECT_EQ(TextOf(Panel->GroupShadowButton->GetContent()), "Do bong: TAT");
  ASSERT_EQ(PC()->ActiveLightGroups.count("bep"), 1u);
  const FDunivo2LightGroupState& Stored = PC()->ActiveLightGroups.at("Bep");
  EXPECT_FLOAT_EQ(Stored.IntensityScale, 0.5f);
  EXPECT_FLOAT_EQ(Stored.AttenuationRadius, 300.f);
  EXPECT_FALSE(Stored.bEnabled);
  EXPECT_FALSE(Stored.bCastShadows);

  // A user's choice in the list reads that group back from the world.
  Panel->RoleCombo->OnSelectionChanged.Broadcast("Tran", ESelectInfo::OnMouseClick);
  EXPECT_EQ(Panel->CurrentRole, "Tran");
  EXPECT_TRUE(Panel->EditGroup.bEnabled);
  EXPECT_EQ(TextOf(Panel->GroupEnabledButton->GetContent()), "Den: BAT");
  EXPECT_EQ(LabelLineCount(Panel->GroupEnabledButton.Get()), 1u) << "a changed label re-wraps at the button's width";
  // An empty choice and choices while syncing are ignored.
  Panel->RoleCombo->OnSelectionChanged.Broadcast("", ESelectInfo::OnMouseClick);
  EXPECT_EQ(Panel->CurrentRole, "Tran");
}

// The restore makes the level's own lighting the design's lighting: stored, dirty, one
// undo step; before, the stored setting stayed and the next save or undo brought it back.
TEST_F(FAnhSangPanelTest, RestorePutsTheLevelLightingBackIntoTheWorldAndTheDesign) {
  StartRoom();
  ULocalLightComponent* Bep = SpawnLight<APointLight>("Den_Bep", "", 8.f);
  CaptureDefaultLighting(PC());
  Frames(2);  // the first undo entry
  UDunivo2UndoSubsystem* Undo = GEngine->GetGameInstance()->GetSubsystem<UDunivo2UndoSubsystem>();
  FUserDriver User;
  UDunivo2AnhSangWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  TypeAsAPerson(User, Panel->SunIntensityValue.Get(), "25");
  User.Click("Đèn");
  TypeAsAPerson(User, Panel->GroupIntensityValue.Get(), "2");
  User.Click(Panel->CloseButton.Get());
  EXPECT_FLOAT_EQ(Sun()->Intensity, 25.f);
  EXPECT_FLOAT_EQ(Bep->Intensity, 2.f);
  const size_t Changed = Undo->GetEntries().size();

  Panel = Open();
  PC()->bDesignDirty = false;
  User.Click("Khôi phục mặc định");
  EXPECT_FLOAT_EQ(Sun()->Intensity, 10.f);
  EXPECT_FLOAT_EQ(Bep->Intensity, 8.f);
  EXPECT_EQ(Panel->SunIntensityValue->GetText(), "10.00");
  EXPECT_EQ(Panel->GroupIntensityValue->GetText(), "8.00");
  EXPECT_FLOAT_EQ(Panel->EditSunSky.SunIntensityScale, 1.f);
  EXPECT_EQ(Panel->StatusText->GetText(), "Da khoi phuc anh sang ve mac dinh.");
  EXPECT_TRUE(PC()->bDesignDirty);
  EXPECT_FALSE(PC()->bHasActiveSunSky);  // the level's own
  EXPECT_TRUE(PC()->ActiveLightGroups.empty());

  User.Click(Panel->CloseButton.Get());
  ASSERT_EQ(Undo->GetEntries().size(), Changed + 1);
  const FDunivo2UndoEntry& Restored = Undo->GetEntries().back();
  EXPECT_EQ(Restored.Label, "Đổi ánh sáng");
  EXPECT_FALSE(Restored.State.bHasSunSky);
  EXPECT_TRUE(Restored.State.LightGroups.empty());
  // Reopened, the panel shows the level's lighting.
  Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->SunIntensityValue->GetText(), "10.00");
  PC()->CloseAnhSangWidget();

  // One undo gives the changed lighting back, a redo the level's again.
  ASSERT_TRUE(Undo->Undo(PC()));
  EXPECT_FLOAT_EQ(Sun()->Intensity, 25.f);
  EXPECT_FLOAT_EQ(Bep->Intensity, 2.f);
  ASSERT_TRUE(Undo->Redo(PC()));
  EXPECT_FLOAT_EQ(Sun()->Intensity, 10.f);
  EXPECT_FLOAT_EQ(Bep->Intensity, 8.f);
}

// A group of glowing fixtures without lights: its strength cannot be read back from a
// dark glow, so the panel takes the group's stored state and switches it on again.
TEST_F(FAnhSangPanelTest, AGroupOfFixturesOnlyComesBackOnAtItsStrength) {
  StartRoom();
  const FLinearColor Warm(2, 1, 1, 1);
  UStaticMeshComponent* Lamp = SpawnFixture("Den_Ban", {MakeMaterial("Lamp", {"EmissiveColor"}, Warm)});
  CaptureDefaultLighting(PC());
  FUserDriver User;
  UDunivo2AnhSangWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  ASSERT_EQ(Panel->CurrentRole, "Ban");
  User.Click("Đèn");
  TypeAsAPerson(User, Panel->GroupIntensityValue.Get(), "0.5");
  User.Click("Den: BAT");
  EXPECT_EQ(GlowOf(Lamp, 0), FLinearColor(0, 0, 0, 0));

  User.Click(Panel->CloseButton.Get());
  Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(TextOf(Panel->GroupEnabledButton->GetContent()), "Den: TAT");
  EXPECT_EQ(Panel->GroupIntensityValue->GetText(), "0.500");
  User.Click("Đèn");
  User.Click("Den: TAT");
  EXPECT_EQ(TextOf(Panel->GroupEnabledButton->GetContent()), "Den: BAT");
  EXPECT_EQ(GlowOf(Lamp, 0), FLinearColor(1, 0.5f, 0.5f, 0.5f));
  ASSERT_EQ(PC()->ActiveLightGroups.count("Ban"), 1u);
  EXPECT_TRUE(PC()->ActiveLightGroups.at("Ban").bEnabled);
  EXPECT_FLOAT_EQ(PC()->ActiveLightGroups.at("Ban").IntensityScale, 0.5f);
}

TEST_F(FAnhSangPanelTest, ALevelWithoutGroupsLeavesTheGroupControlsAlone) {
  StartRoom();
  // Removes the lamps that came with the room, so that the capture below finds no group.
  for (TActorIterator<AActor> It(World()); It; ++It) {
    if (It->ActorHasTag("Den_Tran")) It->Destroy();
  }
  CaptureDefaultLighting(PC());
  UDunivo2AnhSangWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  EXPECT_EQ(Panel->RoleCombo->GetOptionCount(), 0);
  EXPECT_TRUE(Panel->CurrentRole.empty());
  EXPECT_EQ(Panel->GroupIntensityValue->GetText(), "-");
  Click(Panel->TabLightButton.Get());
  // With no group selected, typing and clicking must have no effect: nothing stored, nothing
  // marked as changed.
  Type(Panel->GroupIntensityValue.Get(), "2");
  Click(Panel->GroupEnabledButton.Get());
  EXPECT_TRUE(PC()->ActiveLightGroups.empty());
  EXPECT_FALSE(PC()->bDesignDirty);
}

// The panel keeps an undo batch open for as long as it is shown, and closing it turns the changes
// into one entry.
TEST_F(FAnhSangPanelTest, EveryChangeWhileOpenLandsInOneUndoStepWhenClosed) {
  StartRoom();
  Frames(2);  // the first undo entry
  UDunivo2UndoSubsystem* Undo = GEngine->GetGameInstance()->GetSubsystem<UDunivo2UndoSubsystem>();
  ASSERT_NE(Undo, nullptr);
  // Taken after the first entry exists, so that only the panel's own step is counted.
  const size_t Before = Undo->GetEntries().size();
  UDunivo2AnhSangWidget* Panel = Open();
  ASSERT_NE(Panel, nullptr);
  Type(Panel->SolarTimeValue.Get(), "9");
  // Enough frames pass for an entry to appear if the open batch did not hold it back.
  Frames(40);
  Type(Panel->NorthOffsetValue.Get(), "45");
  Frames(40);
  EXPECT_EQ(Undo->GetEntries().size(), Before);
  EXPECT_TRUE(Undo->IsBatchOpen());
  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(Undo->IsBatchOpen());
  ASSERT_EQ(Undo->GetEntries().size(), Before + 1);
  EXPECT_EQ(Undo->GetEntries().back().Label, "Đổi ánh sáng");
  // Both edits must be in the one entry, not just the latest.
  EXPECT_FLOAT_EQ(Undo->GetEntries().back().State.SunSky.SolarTime, 9.f);
  EXPECT_FLOAT_EQ(Undo->GetEntries().back().State.SunSky.NorthOffset, 45.f);
}

TEST_F(FAnhSangPanelTest, WithoutAControllerChangesReachTheWorldOnly) {
  StartRoom();
  // Created directly instead of through OpenAnhSangWidget, so the controller does not take part.
  // The sun still changes, but no active state is stored and the design is not marked dirty.
  auto* Panel = CreateWidget<UDunivo2AnhSangWidget>(PC());
  Panel->AddToViewport(60);
  Type(Panel->SunIntensityValue.Get(), "5");
  EXPECT_FLOAT_EQ(Sun()->Intensity, 5.f);
  EXPECT_FALSE(PC()->bHasActiveSunSky);
  EXPECT_FALSE(PC()->bDesignDirty);
  Click(Panel->CloseButton.Get());
  EXPECT_FALSE(Panel->IsInViewport());
}
}  // namespace
