#include "UiTestFixture.h"

namespace {
struct FTextBoxRig {
  UUiTestPanel* Panel = nullptr;
  UEditableTextBox* Box = nullptr;
  UButton* Elsewhere = nullptr;
};
}  // namespace

class FTextBoxTest : public FUiTest {
 protected:
  // Builds a panel with a text box and, well apart from it, a button that can take the focus. The
  // initial text is set before the handlers are bound, so the recorder starts empty.
  // Select-all-on-focus is switched on, which means the first character typed after a click
  // replaces the whole text.
  FTextBoxRig MakeRig(const FString& Initial) {
    FTextBoxRig Rig;
    UCanvasPanel* Canvas = nullptr;
    Rig.Panel = MakePanel(0, &Canvas);
    Rig.Box = Rig.Panel->Make<UEditableTextBox>("SpacingTextBox");
    Rig.Box->SetText(Initial);
    Rig.Box->SetSelectAllTextWhenFocused(true);
    Rig.Box->OnTextChanged.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleTextChanged);
    Rig.Box->OnTextCommitted.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleTextCommitted);
    Place(Canvas, Rig.Box, {10, 10}, {112, 36});
    Rig.Elsewhere = Rig.Panel->Make<UButton>();
    Place(Canvas, Rig.Elsewhere, {300, 10}, {80, 40});
    App().LayoutIfNeeded();
    return Rig;
  }
};

TEST_F(FTextBoxTest, CommitKindsOfEnterFocusLossAndEscape) {
  FTextBoxRig Rig = MakeRig("1");
  EXPECT_TRUE(Click(Center(Rig.Box)));
  EXPECT_TRUE(Rig.Box->HasKeyboardFocus());
  EXPECT_EQ(Rig.Box->GetSelectedText(), "1");  // everything selected on focus
  // The old "1" is still selected, so "2" replaces it and the next two characters are appended,
  // which gives "2,5".
  Type("2");
  Type(",");
  Type("5");
  EXPECT_EQ(Rig.Box->GetText(), "2,5");
  EXPECT_TRUE(Press(EKeys::Enter));
  EXPECT_FALSE(Rig.Box->HasKeyboardFocus());
  ASSERT_EQ(Recorder->Commits.size(), 1u);  // Enter commits once, the focus loss after it adds nothing
  EXPECT_EQ(Recorder->Commits[0], ETextCommit::OnEnter);
  EXPECT_EQ(Recorder->Texts.back(), "2,5");

  // Focusing again selects "2,5", so "7" replaces it instead of joining it.
  Click(Center(Rig.Box));
  Type("7");
  Click(Center(Rig.Elsewhere));  // focus moves to the button
  // The commit must already be recorded when the click returns, with the text typed so far and
  // without Enter having been pressed.
  ASSERT_EQ(Recorder->Commits.size(), 2u);
  EXPECT_EQ(Recorder->Commits[1], ETextCommit::OnUserMovedFocus);
  EXPECT_EQ(Rig.Box->GetText(), "7");

  Click(Center(Rig.Box));
  Type("9");
  // The text to restore is the last committed one, "7", and not the initial "1". Escape still
  // reports a commit, of its own kind, and gives up the focus.
  EXPECT_TRUE(Press(EKeys::Escape));  // puts back the text from before this edit
  ASSERT_EQ(Recorder->Commits.size(), 3u);
  EXPECT_EQ(Recorder->Commits[2], ETextCommit::OnCleared);
  EXPECT_EQ(Rig.Box->GetText(), "7");
  EXPECT_FALSE(Rig.Box->HasKeyboardFocus());

  // A click on the world also takes the focus away.
  Click(Center(Rig.Box));
  // The point lies outside both widgets. The click is reported as unhandled so that the world can
  // use it, yet the box still loses focus and commits.
  EXPECT_FALSE(Click({700, 500}));
  EXPECT_EQ(Recorder->Commits.back(), ETextCommit::OnUserMovedFocus);
}

TEST_F(FTextBoxTest, TypingUtf8AndEditingKeysWorkOnWholeCharacters) {
  FTextBoxRig Rig = MakeRig("");
  Click(Center(Rig.Box));
  // The characters differ in UTF-8 length: "ư" has two bytes and "ờ" has three. Editing by bytes
  // would leave broken sequences behind.
  for (const char* C : {"T", "ư", "ờ", "n", "g"}) Type(C);
  EXPECT_EQ(Rig.Box->GetText(), "Tường");
  Press(EKeys::BackSpace);
  EXPECT_EQ(Rig.Box->GetText(), "Tườn");
  Press(EKeys::Home);
  Press(EKeys::Delete);
  EXPECT_EQ(Rig.Box->GetText(), "ườn");
  // Home and Delete left the caret at 0, in front of "ư"; one step to the right must cross both of
  // its bytes before the next insertion.
  Press(EKeys::Right);
  Type("a\xCC\x81");  // a base with a combining acute accent: one character
  EXPECT_EQ(Rig.Box->GetText(), "ưa\xCC\x81ờn");
  Press(EKeys::Left);
  // The caret counts bytes, not characters. Moving left crossed the "a" together with its
  // combining accent, three bytes in all, and stopped at 2, right after "ư".
  EXPECT_EQ(Rig.Box->GetCaretPosition(), int32(FString("ư").size()));
  Press(EKeys::End);
  // Shift goes down and up in separate calls so that it is held while the arrow key arrives; that
  // extends the selection instead of just moving the caret.
  App().ProcessKeyDown(EKeys::LeftShift);
  Press(EKeys::Left);
  App().ProcessKeyUp(EKeys::LeftShift);
  EXPECT_EQ(Rig.Box->GetSelectedText(), "n");
  // Typing replaces the selection, so "x" takes the place of "n".
  Type("x");
  EXPECT_EQ(Rig.Box->GetText(), "ưa\xCC\x81ờx");
  Type("\x08");  // control characters are not text
  EXPECT_EQ(Rig.Box->GetText(), "ưa\xCC\x81ờx");
}

TEST_F(FTextBoxTest, AFocusedBoxTakesTheKeysCtrlZIncluded) {
  FTextBoxRig Rig = MakeRig("30");
  EXPECT_FALSE(Press(EKeys::Z));  // nothing focused: the player's key
  Click(Center(Rig.Box));
  App().ProcessKeyDown(EKeys::LeftControl);
  EXPECT_TRUE(App().ProcessKeyDown(EKeys::Z));
  // Releases are consumed like presses, so the game does not see half of a key stroke.
  EXPECT_TRUE(App().ProcessKeyUp(EKeys::Z));
  EXPECT_TRUE(App().ProcessKeyUp(EKeys::LeftControl));
  // A key press alone enters no text. The box takes W, but characters arrive only through Type, so
  // the text remains "30".
  EXPECT_TRUE(Press(FName("W")));
  EXPECT_EQ(Rig.Box->GetText(), "30");
  App().ProcessKeyDown(EKeys::LeftControl);
  Press(EKeys::A);
  App().ProcessKeyUp(EKeys::LeftControl);
  EXPECT_EQ(Rig.Box->GetSelectedText(), "30");
}

TEST_F(FUiTest, ComboListOpensAboveOtherWidgetsAndReportsTheChoice) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(60, &Canvas);
  auto* Combo = P->Make<UComboBoxString>("RoleCombo");
  for (const char* Role : {"Den_Tran", "Den_Ban", "Den_San"}) Combo->AddOption(Role);
  Combo->SetSelectedOption("Den_Tran");
  Combo->OnSelectionChanged.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleSelection);
  Place(Canvas, Combo, {10, 10}, {200, 30});
  // A button right below the combo, in a layer in front of it.
  UCanvasPanel* FrontCanvas = nullptr;
  UUiTestPanel* Front = MakePanel(200, &FrontCanvas);
  UButton* Under = Front->Make<UButton>();
  Under->OnClicked.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleClicked);
  // The button covers y from 40 to 160 and the combo ends at 40, so the open list falls right on
  // top of it.
  Place(FrontCanvas, Under, {10, 40}, {200, 120});
  App().LayoutIfNeeded();

  EXPECT_TRUE(Click(Center(Combo)));
  ASSERT_TRUE(Combo->IsOpen());
  const FDrawRect List = Combo->GetListRect();
  // The list starts at the combo's lower edge, 10 + 30 = 40, with one row per option.
  EXPECT_EQ(List.Y, 40);
  EXPECT_EQ(List.H, 3 * Combo->ItemHeight);
  // One and a half rows down is the middle of the second row, index 1, well away from the row
  // borders.
  const FVector2D SecondRow(List.X + 20, List.Y + Combo->ItemHeight * 1.5f);
  EXPECT_TRUE(Click(SecondRow));
  EXPECT_FALSE(Combo->IsOpen());
  EXPECT_EQ(Recorder->Clicks, 0);  // the list took the click, not the button beneath
  ASSERT_EQ(Recorder->Selections.size(), 1u);
  EXPECT_EQ(Recorder->Selections[0].first, "Den_Ban");
  EXPECT_EQ(Recorder->Selections[0].second, ESelectInfo::OnMouseClick);
  EXPECT_EQ(Combo->GetSelectedIndex(), 1);

  // The list is painted after every layer.
  Click(Center(Combo));
  const FDrawList& Drawn = App().Paint();
  ASSERT_FALSE(Drawn.Commands.empty());
  // Commands are listed in paint order. When the button's box turns up, the list's box must not
  // have been seen yet. The two share the same Y and are told apart by height alone, so three rows
  // must not add up to 120.
  bool bListBoxFound = false;
  for (const FDrawCommand& C : Drawn.Commands) {
    if (C.Kind == EDrawCommandKind::Box && C.Rect.Y == List.Y && C.Rect.H == List.H) bListBoxFound = true;
    if (C.Kind == EDrawCommandKind::Box && C.Rect.Y == 40.f && C.Rect.H == 120.f) {
      EXPECT_FALSE(bListBoxFound);
    }
  }
  EXPECT_TRUE(bListBoxFound);
  EXPECT_TRUE(Click({700, 500}));  // outside: closes, and the click is the UI's
  EXPECT_FALSE(Combo->IsOpen());
  // Closing without a choice reports no selection; the count is still the one from the earlier
  // pick.
  EXPECT_EQ(Recorder->Selections.size(), 1u);
}

TEST_F(FUiTest, SettingValuesFromCodeFiresNoChangeEvent) {
  UCanvasPanel* Canvas = nullptr;
  UUiTestPanel* P = MakePanel(0, &Canvas);
  auto* Slider = P->Make<USlider>();
  Slider->OnValueChanged.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleValueChanged);
  auto* Box = P->Make<UEditableTextBox>();
  Box->OnTextChanged.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleTextChanged);
  Box->OnTextCommitted.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleTextCommitted);
  auto* Check = P->Make<UCheckBox>();
  Check->OnCheckStateChanged.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleCheck);
  auto* Combo = P->Make<UComboBoxString>();
  Combo->OnSelectionChanged.AddDynamic(Recorder.Get(), &UUiEventRecorder::HandleSelection);
  // The element type is spelled out because the four pointers have different types, from which no
  // common list type can be deduced.
  for (UWidget* W : std::initializer_list<UWidget*>{Slider, Box, Check, Combo}) Canvas->AddChildToCanvas(W);

  Slider->SetValue(0.7f);
  // Raising the maximum must leave the value as it is; 0.7 is read back unchanged below.
  Slider->SetMaxValue(3);
  Box->SetText("6500");
  Check->SetIsChecked(true);
  Combo->AddOption("A");
  Combo->AddOption("B");
  Combo->SetSelectedOption("B");
  Combo->SetSelectedIndex(0);
  // Clearing the options also takes away the selected one, which is one more way to change the
  // selection from code without an event.
  Combo->ClearOptions();
  EXPECT_TRUE(Recorder->Values.empty());
  EXPECT_TRUE(Recorder->Texts.empty());
  EXPECT_TRUE(Recorder->Checks.empty());
  EXPECT_TRUE(Recorder->Selections.empty());
  EXPECT_FLOAT_EQ(Slider->GetValue(), 0.7f);
  EXPECT_TRUE(Check->IsChecked());

  // The user's changes do fire.
  Place(Canvas, Check, {10, 300}, {100, 20});
  App().LayoutIfNeeded();
  Click({15, 310});
  // The box was checked from code, so the user's click unchecks it. Exactly one entry, false,
  // shows that the earlier SetIsChecked left no trace.
  EXPECT_EQ(Recorder->Checks, std::vector<bool>{false});
}

TEST_F(FTextBoxTest, AnInputMethodsCompositionShowsInPlaceUntilItCommitsOrEnds) {
  FTextBoxRig Rig = MakeRig("Phong");
  FDrawRect Caret;
  EXPECT_FALSE(App().GetTextInputCaret(Caret)) << "nothing takes text before a box has the focus";
  ASSERT_TRUE(Click(Center(Rig.Box)));
  ASSERT_TRUE(Press(EKeys::End));
  ASSERT_TRUE(App().GetTextInputCaret(Caret));
  const FDrawRect Box = Rig.Box->GetCachedGeometry().ToPixelRect();
  EXPECT_GT(Caret.X, Box.X + 12);  // after the text
  EXPECT_GE(Caret.Y, Box.Y);
  EXPECT_LE(Caret.Y + Caret.H, Box.Y + Box.H);
  Type(" ");

  // Telex: "k", "kh", "kha", "khas" -> "khá"; then committed.
  const std::pair<FString, int32> Steps[] = {{"k", 1}, {"kh", 2}, {"kha", 3}, {"khá", 3}};
  float LastCaretX = Caret.X;
  for (const auto& [Composed, Cursor] : Steps) {
    EXPECT_TRUE(App().ProcessTextComposition(Composed, Cursor));
    EXPECT_EQ(Rig.Box->GetComposition(), Composed);
    EXPECT_EQ(Rig.Box->GetText(), "Phong ") << "the text changes only at the commit";
    ASSERT_TRUE(App().GetTextInputCaret(Caret));
    EXPECT_GE(Caret.X, LastCaretX + (Composed == "khá" ? 0 : 1)) << Composed;  // the candidates follow the caret
    LastCaretX = Caret.X;
  }
  const size_t ChangesBefore = Recorder->Texts.size();
  Type("khá");
  App().ProcessTextComposition("", 0);
  EXPECT_EQ(Rig.Box->GetComposition(), "");
  EXPECT_EQ(Rig.Box->GetText(), "Phong khá");
  EXPECT_EQ(Recorder->Texts.size(), ChangesBefore + 1);

  // A composition shows in place of the selection; ended without a commit, the text stays.
  Rig.Box->SelectAllText();
  App().ProcessTextComposition("Bế", 2);
  const FDrawList& List = App().Paint();
  int32 Underlines = 0;
  for (const FDrawCommand& C : List.Commands) {
    if (C.Kind == EDrawCommandKind::Box && C.Rect.H <= 1.5f && C.Rect.W > 4) ++Underlines;
  }
  EXPECT_EQ(Underlines, 1);
  App().ProcessTextComposition("", 0);
  EXPECT_EQ(Rig.Box->GetText(), "Phong khá");
  EXPECT_EQ(Rig.Box->GetSelectedText(), "Phong khá");
  App().ProcessTextComposition("Bế", 2);
  Type("Bếp");
  EXPECT_EQ(Rig.Box->GetText(), "Bếp");

  // Leaving the box drops a composition; read-only boxes take none.
  App().ProcessTextComposition("x", 1);
  ASSERT_TRUE(Click(Center(Rig.Elsewhere)));
  EXPECT_EQ(Rig.Box->GetComposition(), "");
  EXPECT_FALSE(App().GetTextInputCaret(Caret));
  Rig.Box->SetIsReadOnly(true);
  ASSERT_TRUE(Click(Center(Rig.Box)));
  EXPECT_FALSE(App().GetTextInputCaret(Caret));
  App().ProcessTextComposition("x", 1);
  EXPECT_EQ(Rig.Box->GetComposition(), "");
}
