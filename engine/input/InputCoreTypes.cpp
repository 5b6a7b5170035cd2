/*
 * Defines the shared key constants, sorts keys into groups, and turns SDL key names and mouse
 * button numbers into keys. Keys are compared by name ignoring case, so the group tests and both
 * converters depend on the spellings given here. Input that matches nothing becomes
 * EKeys::Invalid, whose empty name makes IsValid return false.
 */
#include "engine/input/InputCoreTypes.h"

#include <unordered_map>

namespace EKeys {
// The extern declarations in the header give these constants external linkage; a const defined at
// namespace scope without one would be private to this file. They are built during static
// initialization, so static initializers in other source files must not count on them being ready.
const FKey Invalid;
const FKey A("A"), B("B"), C("C"), D("D"), E("E"), F("F"), G("G"), H("H"), I("I"), J("J"), K("K"), L("L"),
    M("M"), N("N"), O("O"), P("P"), Q("Q"), R("R"), S("S"), T("T"), U("U"), V("V"), W("W"), X("X"), Y("Y"),
    Z("Z");
const FKey Zero("Zero"), One("One"), Two("Two"), Three("Three"), Four("Four"), Five("Five"), Six("Six"),
    Seven("Seven"), Eight("Eight"), Nine("Nine");
const FKey F1("F1"), F2("F2"), F3("F3"), F4("F4"), F5("F5"), F6("F6"), F7("F7"), F8("F8"), F9("F9"),
    F10("F10"), F11("F11"), F12("F12");
const FKey LeftShift("LeftShift"), RightShift("RightShift"), LeftControl("LeftControl"),
    RightControl("RightControl"), LeftAlt("LeftAlt"), RightAlt("RightAlt"), LeftCommand("LeftCommand"),
    RightCommand("RightCommand");
const FKey SpaceBar("SpaceBar"), Enter("Enter"), Escape("Escape"), Tab("Tab"), BackSpace("BackSpace"),
    Delete("Delete"), Insert("Insert"), Home("Home"), End("End"), PageUp("PageUp"), PageDown("PageDown");
const FKey Up("Up"), Down("Down"), Left("Left"), Right("Right");
const FKey LeftMouseButton("LeftMouseButton"), RightMouseButton("RightMouseButton"),
    MiddleMouseButton("MiddleMouseButton"), ThumbMouseButton("ThumbMouseButton"),
    ThumbMouseButton2("ThumbMouseButton2");
const FKey MouseX("MouseX"), MouseY("MouseY"), MouseWheelAxis("MouseWheelAxis"), MouseScrollUp("MouseScrollUp"),
    MouseScrollDown("MouseScrollDown");
const FKey Touch1("Touch1"), Touch2("Touch2");
}  // namespace EKeys

// FInputSystem::PressKey and ReleaseKey use this to choose between mouse button events and key
// events.
bool FKey::IsMouseButton() const {
  return *this == EKeys::LeftMouseButton || *this == EKeys::RightMouseButton || *this == EKeys::MiddleMouseButton ||
         *this == EKeys::ThumbMouseButton || *this == EKeys::ThumbMouseButton2;
}

// These are the same eight keys that FInputState::GetModifiers folds into four flags, so the two
// lists need to change together.
bool FKey::IsModifierKey() const {
  return *this == EKeys::LeftShift || *this == EKeys::RightShift || *this == EKeys::LeftControl ||
         *this == EKeys::RightControl || *this == EKeys::LeftAlt || *this == EKeys::RightAlt ||
         *this == EKeys::LeftCommand || *this == EKeys::RightCommand;
}

// MouseScrollUp and MouseScrollDown are not counted as axes.
bool FKey::IsAxis1D() const { return *this == EKeys::MouseX || *this == EKeys::MouseY || *this == EKeys::MouseWheelAxis; }

bool FKey::IsTouch() const { return *this == EKeys::Touch1 || *this == EKeys::Touch2; }

FKey KeyFromSdlKeyName(const FString& SdlName) {
  // Lookup ignores case, and several SDL names may share one key, as Return and Keypad Enter do.
  static const std::unordered_map<FString, FString, FCaseInsensitiveHash, FCaseInsensitiveEqual> Named = {
      {"Left Shift", "LeftShift"},   {"Right Shift", "RightShift"}, {"Left Ctrl", "LeftControl"},
      {"Right Ctrl", "RightControl"}, {"Left Alt", "LeftAlt"},       {"Right Alt", "RightAlt"},
      {"Left GUI", "LeftCommand"},   {"Right GUI", "RightCommand"}, {"Space", "SpaceBar"},
      {"Return", "Enter"},           {"Keypad Enter", "Enter"},     {"Escape", "Escape"},
      {"Tab", "Tab"},                {"Backspace", "BackSpace"},    {"Delete", "Delete"},
      {"Insert", "Insert"},          {"Home", "Home"},              {"End", "End"},
      {"PageUp", "PageUp"},          {"PageDown", "PageDown"},      {"Up", "Up"},
      {"Down", "Down"},              {"Left", "Left"},              {"Right", "Right"},
      {"0", "Zero"}, {"1", "One"}, {"2", "Two"}, {"3", "Three"}, {"4", "Four"},
      {"5", "Five"}, {"6", "Six"}, {"7", "Seven"}, {"8", "Eight"}, {"9", "Nine"},
  };
  // Must come before the blanks are removed: "Left Ctrl" maps to LeftControl here, while the
  // joined "LeftCtrl" has no entry.
  if (auto It = Named.find(SdlName); It != Named.end()) return FKey(It->second);
  if (SdlName.find(' ') != FString::npos) {
    // "Page Down" and the like: the same key without the blanks.
    FString Joined;
    for (char C : SdlName) {
      if (C != ' ') Joined += C;
    }
    // Recurses at most once, because Joined has no blanks left. "Page Down" becomes "PageDown" and
    // is found in the table; a name of blanks alone becomes empty and ends as Invalid.
    return KeyFromSdlKeyName(Joined);
  }
  // Digits were already answered by the table, so only letters matter here; 'w' is raised to "W".
  if (SdlName.size() == 1) {
    const char C = SdlName[0];
    if (C >= 'a' && C <= 'z') return FKey(FString(1, char(C - 'a' + 'A')));
    if (C >= 'A' && C <= 'Z') return FKey(SdlName);
  }
  if ((SdlName.size() == 2 || SdlName.size() == 3) && (SdlName[0] == 'F' || SdlName[0] == 'f')) {
    // atoi yields 0 when no digits follow, so "Fn" fails the range test, as does "F13". The name
    // is rebuilt from the number, so "f5" gives "F5".
    const int Number = std::atoi(SdlName.c_str() + 1);
    if (Number >= 1 && Number <= 12) return FKey("F" + std::to_string(Number));
  }
  return EKeys::Invalid;
}

FKey KeyFromMouseButton(int32 Button) {
  switch (Button) {
    case 1: return EKeys::LeftMouseButton;
    case 2: return EKeys::MiddleMouseButton;
    case 3: return EKeys::RightMouseButton;
    case 4: return EKeys::ThumbMouseButton;
    case 5: return EKeys::ThumbMouseButton2;
    // Other numbers give an invalid key, which FInputState::Apply ignores on a press.
    default: return EKeys::Invalid;
  }
}
