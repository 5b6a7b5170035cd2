/*
 * Holds the lists that tie action and axis names to keys, in one settings object shared by all
 * callers. Adding and removing use the same equality helpers, so a mapping is removed by passing
 * an equal one. Lookups by name scan the lists and return copies in the order the mappings were
 * added.
 */
#include "engine/input/InputSettings.h"

#include <algorithm>

namespace {
// Modifiers are part of the identity: one action may be bound to S with Ctrl and also to S with
// Ctrl and Shift.
bool SameAction(const FInputActionKeyMapping& A, const FInputActionKeyMapping& B) {
  return Str::EqualsIgnoreCase(A.ActionName, B.ActionName) && A.Key == B.Key && A.bShift == B.bShift &&
         A.bCtrl == B.bCtrl && A.bAlt == B.bAlt && A.bCmd == B.bCmd;
}
bool SameAxis(const FInputAxisKeyMapping& A, const FInputAxisKeyMapping& B) {
  // Scale is compared exactly, so the same axis and key with scales 1 and -1 are two mappings, and
  // removal needs the scale that was added.
  return Str::EqualsIgnoreCase(A.AxisName, B.AxisName) && A.Key == B.Key && A.Scale == B.Scale;
}
}  // namespace

UInputSettings* UInputSettings::GetInputSettings() {
  static UInputSettings* Settings = NewObject<UInputSettings>(nullptr, "InputSettings", RF_Rooted);
  return Settings;
}

void UInputSettings::AddActionMapping(const FInputActionKeyMapping& Mapping) {
  for (const auto& M : ActionMappings) {
    if (SameAction(M, Mapping)) return;
  }
  ActionMappings.push_back(Mapping);
}

void UInputSettings::RemoveActionMapping(const FInputActionKeyMapping& Mapping) {
  std::erase_if(ActionMappings, [&](const FInputActionKeyMapping& M) { return SameAction(M, Mapping); });
}

void UInputSettings::AddAxisMapping(const FInputAxisKeyMapping& Mapping) {
  for (const auto& M : AxisMappings) {
    if (SameAxis(M, Mapping)) return;
  }
  AxisMappings.push_back(Mapping);
}

void UInputSettings::RemoveAxisMapping(const FInputAxisKeyMapping& Mapping) {
  std::erase_if(AxisMappings, [&](const FInputAxisKeyMapping& M) { return SameAxis(M, Mapping); });
}

void UInputSettings::ClearMappings() {
  ActionMappings.clear();
  AxisMappings.clear();
}

void UInputSettings::GetActionMappingByName(const FName& Name, std::vector<FInputActionKeyMapping>& Out) const {
  // Earlier contents of Out are dropped, so an unknown name leaves it empty.
  Out.clear();
  for (const auto& M : ActionMappings) {
    if (Str::EqualsIgnoreCase(M.ActionName, Name)) Out.push_back(M);
  }
}

void UInputSettings::GetAxisMappingByName(const FName& Name, std::vector<FInputAxisKeyMapping>& Out) const {
  Out.clear();
  for (const auto& M : AxisMappings) {
    if (Str::EqualsIgnoreCase(M.AxisName, Name)) Out.push_back(M);
  }
}
