#include "Dunivo2/render/Dunivo2RenderJobs.h"

#include "engine/world/Engine.h"
#include "engine/world/World.h"

D2_AUTO_REGISTER_CLASS(UDunivo2RenderJobs);

UDunivo2RenderJobs::UDunivo2RenderJobs() = default;
UDunivo2RenderJobs::~UDunivo2RenderJobs() = default;

void UDunivo2RenderJobs::Deinitialize() {
  Render.ReleaseCallbacks();
  Video.ReleaseCallbacks();
}

namespace Dunivo2Render {
UDunivo2RenderJobs* FindRenderJobs(const UObject* Context) {
  UWorld* World = Context ? Context->GetWorld() : nullptr;
  UGameInstance* GameInstance = World ? World->GetGameInstance() : GEngine ? GEngine->GetGameInstance() : nullptr;
  return UGameInstance::GetSubsystem<UDunivo2RenderJobs>(GameInstance);
}
}  // namespace Dunivo2Render
