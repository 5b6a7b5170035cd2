#pragma once
// A headless viewport of a chosen size for tests that look at frames: the world and
// the widgets drawn as the application draws them, written to PNG and read back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/Viewport.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageCodecs.h"
#include "engine/render/RenderContext.h"

class FHeadlessShots {
 public:
  // False (with the reason) when no headless OpenGL context can be made.
  bool Start(int32 Width, int32 Height, FString& OutError) {
    Viewport = std::make_unique<FAppViewport>();
    if (!GetSharedHeadlessContext(&OutError) || !Viewport->Init(true, Width, Height, OutError)) {
      Viewport.reset();
      return false;
    }
    Viewport->PumpEvents();  // the widgets take the viewport's size
    return true;
  }
  void Stop() { Viewport.reset(); }
  bool IsRunning() const { return Viewport != nullptr; }

  // Draws the frame into File (a .png) and decodes it into OutImage.
  bool Shot(const FString& File, FImage* OutImage = nullptr) {
    FString Message;
    if (!Viewport || !Viewport->Screenshot(File, Message)) {
      ADD_FAILURE() << Message;
      return false;
    }
    if (!OutImage) return true;
    std::vector<uint8> Bytes;
    return FFileHelper::LoadFileToArray(Bytes, File) && FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), *OutImage);
  }

 private:
  std::unique_ptr<FAppViewport> Viewport;
};
