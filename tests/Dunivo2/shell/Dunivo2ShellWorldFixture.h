#pragma once
// A running engine on one level with the application's game mode, a fresh
// viewport and input, and helpers that click widgets and run frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Dunivo2/shell/Dunivo2PanelStyle.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Widgets.h"
#include "engine/world/Engine.h"
#include "engine/world/World.h"
#include "tests/support/AppFrame.h"
#include "tests/support/TestTempDir.h"

class FDunivo2ShellWorldTest : public testing::Test {
 protected:
  static std::filesystem::path SavedDir() { return TestTempDir("dunivo2-shell-panels-test"); }
  void StartOn(const FString& Level) {
    setenv("DUNIVO2_SAVED_DIR", SavedDir().string().c_str(), 1);
    FSlateApplication::Get().Reset();
    FSlateApplication::Get().SetViewportSize(FIntPoint(1920, 1080));
    FInputSystem::Get().Reset();
    UEngine::Init(Level);
    Frame();
  }
  void TearDown() override {
    UEngine::Shutdown();
    FSlateApplication::Get().Reset();
    FInputSystem::Get().Reset();
    CollectGarbage();
    std::filesystem::remove_all(SavedDir());
  }

  static void Frame() { RunAppFrame(1.f / 60.f); }
  static void Frames(int32 N) {
    for (int32 I = 0; I < N; ++I) Frame();
  }
  static UWorld* World() { return GEngine ? GEngine->GetCurrentWorld() : nullptr; }
  static ADunivo2PlayerController* Controller() {
    return World() ? Cast<ADunivo2PlayerController>(World()->GetFirstPlayerController()) : nullptr;
  }
  static FVector2D CentreOf(const UWidget* Widget) {
    FSlateApplication::Get().LayoutIfNeeded();
    const FGeometry& G = Widget->GetCachedGeometry();
    return G.GetAbsolutePosition() + G.GetAbsoluteSize() * 0.5;
  }
  // A left click straight into the widget layer.
  static void Click(const UWidget* Widget) {
    ASSERT_NE(Widget, nullptr);
    const FVector2D At = CentreOf(Widget);
    FSlateApplication::Get().ProcessMouseMove(At);
    FSlateApplication::Get().ProcessMouseButtonDown(EKeys::LeftMouseButton.GetFName(), At);
    FSlateApplication::Get().ProcessMouseButtonUp(EKeys::LeftMouseButton.GetFName(), At);
  }
  // A left click through the input layer, one frame for the press and one for the release.
  static void ClickThroughInput(const FVector2D& At) {
    FInputSystem::Get().MoveMouse(At);
    FInputSystem::Get().PressMouseButton(EKeys::LeftMouseButton);
    Frame();
  }
  static void ReleaseThroughInput() {
    FInputSystem::Get().ReleaseMouseButton(EKeys::LeftMouseButton);
    Frame();
  }
};
