#pragma once
// A current OpenGL 4.5 core context: headless (EGL, no window) or a window's.
#include <memory>
#include <string>

#include "engine/core/CoreTypes.h"

class FRenderContext {
 public:
  virtual ~FRenderContext() = default;
  virtual bool MakeCurrent() = 0;
  // Shows the back buffer (windows only; headless does nothing).
  virtual void Present() {}
  virtual bool IsHeadless() const = 0;
  // "llvmpipe (LLVM 15.0.6, 256 bits) | 4.5 (Core Profile) Mesa ..."
  FString GetDescription() const;
};

class FHeadlessRenderContext final : public FRenderContext {
 public:
  // Null with a message in OutError when no context can be made.
  static std::unique_ptr<FHeadlessRenderContext> Create(FString& OutError);
  ~FHeadlessRenderContext() override;
  bool MakeCurrent() override;
  bool IsHeadless() const override { return true; }

 private:
  FHeadlessRenderContext() = default;
  void* Display = nullptr;
  void* Context = nullptr;
  void* Surface = nullptr;  // pbuffer when the display needs one
};

// The process-wide headless context, created on first use (tests, offline renders).
// Null with OutError set when it cannot be created.
FHeadlessRenderContext* GetSharedHeadlessContext(FString* OutError = nullptr);
