/*
 * Builds level actors in their constructors: one component is created as a default subobject and
 * made the root, so the actor has a transform from the start. The light, sky and fog classes share
 * one template helper for this.
 */
#include "engine/world/framework/LevelActors.h"

#include "engine/world/StaticMeshComponent.h"
#include "engine/world/components/LightComponents.h"

AStaticMeshActor::AStaticMeshActor() {
  StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>("StaticMeshComponent0");
  SetRootComponent(StaticMeshComponent);
}

// Searches the actor's components by base class, so one getter serves the light types derived from
// ALight.
ULightComponent* ALight::GetLightComponent() const { return FindComponentByClass<ULightComponent>(); }

namespace {
template <class TComponent>
void MakeRoot(AActor* Actor, const char* Name) {
  Actor->SetRootComponent(Actor->CreateDefaultSubobject<TComponent>(Name));
}
}  // namespace

ADirectionalLight::ADirectionalLight() { MakeRoot<UDirectionalLightComponent>(this, "LightComponent0"); }
APointLight::APointLight() { MakeRoot<UPointLightComponent>(this, "LightComponent0"); }
ASpotLight::ASpotLight() { MakeRoot<USpotLightComponent>(this, "LightComponent0"); }
ARectLight::ARectLight() { MakeRoot<URectLightComponent>(this, "LightComponent0"); }
ASkyLight::ASkyLight() { MakeRoot<USkyLightComponent>(this, "SkyLightComponent0"); }
AExponentialHeightFog::AExponentialHeightFog() { MakeRoot<UExponentialHeightFogComponent>(this, "HeightFogComponent0"); }
