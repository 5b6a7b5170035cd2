/*
 * Copies what can be drawn in a world into an FRenderScene. CaptureWorld resets the scene, takes
 * the view and post-process settings from the viewer's camera, then walks actors and their
 * components once, handing meshes and lights to their own functions and filling sky light and fog
 * in place. Small helpers convert engine vectors, rotators and transforms into render types.
 * Fields that have no source in the world keep the defaults of a fresh scene.
 */
#include "engine/world/render/SceneCapture.h"

#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"
#include "engine/world/components/CameraComponent.h"
#include "engine/world/components/LightComponents.h"
#include "engine/world/framework/PlayerController.h"

namespace {
FRenderVec3 Vec(const FVector& V) { return {V.X, V.Y, V.Z}; }
FRenderRotator Rot(const FRotator& R) { return {R.Pitch, R.Yaw, R.Roll}; }
FRenderMatrix Matrix(const FTransform& T) { return FRenderMatrix::FromTransform(Vec(T.GetLocation()), Rot(T.Rotator()), Vec(T.GetScale3D())); }

// Fills as much as is available and stops early. Without a player only the time is set; without a
// camera the view has a location and rotation, but field of view, projection and post-process stay
// at their defaults.
void CaptureView(const UWorld& World, const APlayerController* Viewer, FRenderScene& Out) {
  if (!Viewer) Viewer = World.GetFirstPlayerController();
  FRenderView& View = Out.View;
  View.Time = float(World.GetTimeSeconds());
  if (!Viewer) return;
  FVector Location;
  FRotator Rotation;
  Viewer->GetPlayerViewPoint(Location, Rotation);
  View.Location = Vec(Location);
  View.Rotation = Rot(Rotation);
  const UCameraComponent* Camera = Viewer->PlayerCameraManager ? Viewer->PlayerCameraManager->GetViewCamera() : nullptr;
  if (!Camera) return;
  View.FieldOfView = Camera->FieldOfView;
  View.bOrthographic = Camera->ProjectionMode == ECameraProjectionMode::Orthographic;
  View.OrthoWidth = Camera->OrthoWidth;
  // Camera clip planes are taken for orthographic views only; a perspective view keeps the
  // FRenderView defaults.
  if (View.bOrthographic) {
    View.NearClip = Camera->OrthoNearClipPlane;
    View.FarClip = Camera->OrthoFarClipPlane;
  }
  const FPostProcessSettings& PP = Camera->PostProcessSettings;
  for (const FWeightedBlendable& B : PP.WeightedBlendables.Array) {
    // Entries that are not materials, or whose weight is zero or less, are dropped.
    if (const auto* M = Cast<UMaterialInterface>(B.Object.Get()); M && B.Weight > 0.f) Out.PostProcess.Blendables.push_back({M, B.Weight});
  }
  // A setting is copied only when its override flag is set, so the scene's default holds
  // otherwise.
  if (PP.bOverride_AutoExposureMethod) Out.PostProcess.AutoExposureMethod = static_cast<EAutoExposureMethod>(PP.AutoExposureMethod);
  if (PP.bOverride_AutoExposureBias) Out.PostProcess.AutoExposureBias = PP.AutoExposureBias;
  if (PP.bOverride_BloomIntensity) Out.PostProcess.BloomIntensity = PP.BloomIntensity;
  if (PP.bOverride_VignetteIntensity) Out.PostProcess.VignetteIntensity = PP.VignetteIntensity;
}

// Adds at most one primitive per component, however many instances it has. Nothing is added
// without a mesh.
void CaptureMesh(const UStaticMeshComponent& C, FRenderScene& Out) {
  FRenderPrimitive P;
  P.Mesh = C.GetStaticMesh();
  if (!P.Mesh) return;
  if (const auto* Ism = Cast<UInstancedStaticMeshComponent>(&C)) {
    // Leaving here avoids a primitive that has no transforms.
    if (Ism->GetInstanceCount() == 0) return;
    P.Transforms.reserve(Ism->GetInstanceCount());
    // Instance transforms are relative to the component, so the instance goes on the left: an
    // instance at (10,0,0) in a component at (100,0,0), both unrotated and unscaled, ends at
    // (110,0,0).
    for (const FTransform& I : Ism->GetInstanceTransforms()) P.Transforms.push_back(Matrix(I * C.GetComponentTransform()));
  } else {
    P.Transforms.push_back(Matrix(C.GetComponentTransform()));
  }
  // Pushed in slot order, so the position in the list is the slot index.
  for (int32 I = 0; I < C.GetNumMaterials(); ++I) P.Materials.push_back(C.GetMaterial(I));
  P.OverlayMaterial = C.GetOverlayMaterial();
  P.bCastShadow = C.CastShadow;
  P.bRenderCustomDepth = C.bRenderCustomDepth;
  Out.Primitives.push_back(std::move(P));
}

void CaptureLight(const ULightComponent& L, FRenderScene& Out) {
  FRenderLight R;
  // The type follows from the component's class, with Point as the fallback for a light that is
  // none of the other three.
  if (Cast<UDirectionalLightComponent>(&L)) R.Type = ERenderLightType::Directional;
  else if (Cast<USpotLightComponent>(&L)) R.Type = ERenderLightType::Spot;
  else if (Cast<URectLightComponent>(&L)) R.Type = ERenderLightType::Rect;
  else R.Type = ERenderLightType::Point;
  R.Location = Vec(L.GetComponentLocation());
  R.Rotation = Rot(L.GetComponentRotation());
  R.Intensity = L.Intensity;
  R.LightColor = L.LightColor;
  R.bUseTemperature = L.bUseTemperature;
  R.Temperature = L.Temperature;
  R.bCastShadows = L.CastShadows;
  // Values that belong to one kind of light are copied only for that kind; a directional light
  // keeps the default radius.
  if (const auto* Local = Cast<ULocalLightComponent>(&L)) R.AttenuationRadius = Local->AttenuationRadius;
  if (const auto* Spot = Cast<USpotLightComponent>(&L)) {
    R.InnerConeAngle = Spot->InnerConeAngle;
    R.OuterConeAngle = Spot->OuterConeAngle;
  }
  if (const auto* Rect = Cast<URectLightComponent>(&L)) {
    R.SourceWidth = Rect->SourceWidth;
    R.SourceHeight = Rect->SourceHeight;
  }
  Out.Lights.push_back(R);
}
}  // namespace

namespace SceneCapture {
void CaptureWorld(const UWorld& World, const APlayerController* Viewer, FRenderScene& Out) {
  // Lets the caller reuse one scene across frames, and gives the first-one-wins tests for sky
  // light and fog a fresh start.
  Out = FRenderScene();
  CaptureView(World, Viewer, Out);
  for (TActorIterator<AActor> It(&World); It; ++It) {
    const AActor* Actor = *It;
    // A hidden actor drops out with all its components, whatever their own visibility.
    if (Actor->IsHidden()) continue;
    for (const auto& Owned : Actor->GetOwnedComponents()) {
      const auto* Scene = Cast<USceneComponent>(Owned.Get());
      if (!Scene || !Scene->IsRegistered() || !Scene->IsVisible()) continue;
      // Instanced meshes take this branch too; CaptureMesh tells them apart.
      if (const auto* Mesh = Cast<UStaticMeshComponent>(Scene)) {
        CaptureMesh(*Mesh, Out);
      } else if (const auto* Light = Cast<ULightComponent>(Scene)) {
        if (Light->bAffectsWorld) CaptureLight(*Light, Out);
      } else if (const auto* Sky = Cast<USkyLightComponent>(Scene)) {
        // The first sky light met in iteration order wins, and later ones are ignored.
        if (!Out.SkyLight.bEnabled) Out.SkyLight = {true, Sky->Intensity, Sky->LightColor, true};
      } else if (const auto* Fog = Cast<UExponentialHeightFogComponent>(Scene)) {
        if (!Out.Fog.bEnabled) {
          // The fog's base height is the world Z of its component.
          Out.Fog = {true, Fog->FogDensity, Fog->FogHeightFalloff, float(Fog->GetComponentLocation().Z),
                     Fog->FogInscatteringLuminance, Fog->FogMaxOpacity, Fog->StartDistance};
        }
      }
    }
  }
}
}  // namespace SceneCapture
