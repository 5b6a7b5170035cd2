// The outline of the selected regions: their mesh components render custom depth,
// from which the view camera's post-process material draws the outline. Shown in
// design mode only.
#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/shell/Dunivo2ViewPawn.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/Actor.h"
#include "engine/world/PrimitiveComponent.h"

namespace {
constexpr const char* SelectionOutlineMaterialPath = "/Game/Dunivo2/Materials/M_SelectionOutlinePP.M_SelectionOutlinePP";
}

// Puts the outline material on the view camera once. The flag is set only after both material and
// camera were found, so a call made before the pawn exists does not block a later one.
void ADunivo2PlayerController::EnsureSelectionOutlinePostProcess() {
  if (bSelectionOutlineInstalled) return;
  UMaterialInterface* Outline = LoadObject<UMaterialInterface>(nullptr, SelectionOutlineMaterialPath);
  const ADunivo2ViewPawn* ViewPawn = GetPawn<ADunivo2ViewPawn>();
  UCameraComponent* Camera = ViewPawn ? ViewPawn->CameraComponent.Get() : nullptr;
  if (!Outline || !Camera) return;  // the next refresh tries again
  std::vector<FWeightedBlendable>& Blendables = Camera->PostProcessSettings.WeightedBlendables.Array;
  auto It = std::find_if(Blendables.begin(), Blendables.end(),
                         [Outline](const FWeightedBlendable& B) { return B.Object.Get() == Outline; });
  // An entry that already holds this material is set to full weight instead of adding a second
  // one, which would apply the effect twice.
  if (It != Blendables.end()) {
    It->Weight = 1.f;
  } else {
    Blendables.push_back(FWeightedBlendable{1.f, Outline});
  }
  bSelectionOutlineInstalled = true;
}

// Works from the recorded components, not from the current selection, so regions that have just
// been deselected lose their outline too. Components destroyed in the meantime read as null and
// are skipped.
void ADunivo2PlayerController::ClearSelectionOverlay() {
  for (const TWeakObjectPtr<UPrimitiveComponent>& Target : SurfaceSelectionOverlayTargets) {
    if (UPrimitiveComponent* Component = Target.Get(); Component && Component->IsA<UMeshComponent>()) {
      Component->SetOverlayMaterial(nullptr);
      Component->SetRenderCustomDepth(false);
    }
  }
  SurfaceSelectionOverlayTargets.clear();
}

// Clears everything and rebuilds from SelectedRegionActors, so it has to run after that list or
// InteractionMode changes. Outside design mode it stops after the clearing, which hides the
// outline but keeps the selection.
void ADunivo2PlayerController::RefreshSelectionOutline() {
  ClearSelectionOverlay();
  if (!GetWorld() || SelectedRegionActors.empty() || InteractionMode != EDunivo2InteractionMode::Design) return;
  EnsureSelectionOutlinePostProcess();
  for (const TWeakObjectPtr<AActor>& Region : SelectedRegionActors) {
    const AActor* Actor = Region.Get();
    if (!Actor) continue;
    std::vector<UMeshComponent*> Meshes;
    Actor->GetComponents(Meshes);
    for (UMeshComponent* Mesh : Meshes) {
      Mesh->SetRenderCustomDepth(true);
      // Recorded so that ClearSelectionOverlay can switch this component off again.
      SurfaceSelectionOverlayTargets.emplace_back(Mesh);
    }
  }
}
