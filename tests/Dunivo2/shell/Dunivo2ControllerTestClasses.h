/*
 * Lets tests see which requests reach the controller without running their real effects: the game
 * mode names the recording controller as its class, and the overrides only store or count, never
 * calling the base class.
 */
#pragma once
// A controller that records design clicks and undo/redo requests, and its game mode.
#include <vector>

#include "Dunivo2/shell/Dunivo2GameMode.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"

class ATestRecordingController : public ADunivo2PlayerController {
  D2_CLASS(ATestRecordingController, ADunivo2PlayerController)
 public:
  std::vector<FVector2D> Clicks;
  int32 Undos = 0;
  int32 Redos = 0;
  int32 HistoryToggles = 0;
  // Reports the click as handled; positions are kept in call order.
  bool HandleDesignClick(const FVector2D& ScreenPosition) override {
    Clicks.push_back(ScreenPosition);
    return true;
  }
  void UndoLastAction() override { ++Undos; }
  void RedoLastAction() override { ++Redos; }
  void ToggleHistoryWidget() override { ++HistoryToggles; }
};

class ATestRecordingGameMode : public ADunivo2GameMode {
  D2_CLASS(ATestRecordingGameMode, ADunivo2GameMode)
 public:
  ATestRecordingGameMode() { PlayerControllerClass = ATestRecordingController::StaticClass(); }
};
