#pragma once
// Action and axis mappings: names the game binds to, keys the settings assign.
// The shell chooses the defaults (for example "ViewMode" and "DesignMode").
#include <vector>

#include "engine/core/object/Object.h"
#include "engine/input/InputCoreTypes.h"

struct FInputActionKeyMapping {
  FName ActionName;
  FKey Key;
  bool bShift = false;
  bool bCtrl = false;
  bool bAlt = false;
  bool bCmd = false;

  FInputActionKeyMapping() = default;
  FInputActionKeyMapping(FName InName, FKey InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false,
                         bool bInCmd = false)
      : ActionName(std::move(InName)), Key(std::move(InKey)), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt),
        bCmd(bInCmd) {}
  FInputChord GetChord() const { return FInputChord(Key, bShift, bCtrl, bAlt, bCmd); }
};

struct FInputAxisKeyMapping {
  FName AxisName;
  FKey Key;
  float Scale = 1.f;
};

class UInputSettings : public UObject {
  D2_CLASS(UInputSettings, UObject)
 public:
  // The process-wide settings object.
  static UInputSettings* GetInputSettings();

  // Adding a mapping that exists already (same name, key and modifiers) does nothing.
  void AddActionMapping(const FInputActionKeyMapping& Mapping);
  void RemoveActionMapping(const FInputActionKeyMapping& Mapping);
  void AddAxisMapping(const FInputAxisKeyMapping& Mapping);
  void RemoveAxisMapping(const FInputAxisKeyMapping& Mapping);
  void ClearMappings();

  const std::vector<FInputActionKeyMapping>& GetActionMappings() const { return ActionMappings; }
  const std::vector<FInputAxisKeyMapping>& GetAxisMappings() const { return AxisMappings; }
  // Mappings of one name (ignoring case).
  void GetActionMappingByName(const FName& Name, std::vector<FInputActionKeyMapping>& Out) const;
  void GetAxisMappingByName(const FName& Name, std::vector<FInputAxisKeyMapping>& Out) const;

 private:
  std::vector<FInputActionKeyMapping> ActionMappings;
  std::vector<FInputAxisKeyMapping> AxisMappings;
};
