// Registers the world's classes at start-up, so levels can name them.
#include "engine/world/GameInstance.h"
#include "engine/world/StaticMeshComponent.h"
#include "engine/world/World.h"
#include "engine/world/components/CameraComponent.h"
#include "engine/world/components/ChildActorComponent.h"
#include "engine/world/components/LightComponents.h"
#include "engine/world/components/ShapeComponents.h"
#include "engine/world/components/SplineComponent.h"
#include "engine/world/framework/GameModeBase.h"
#include "engine/world/framework/InputComponent.h"
#include "engine/world/framework/LevelActors.h"
#include "engine/world/framework/Pawn.h"
#include "engine/world/framework/PlayerController.h"

// Each line defines a file-local static pointer whose initialiser calls the class's StaticClass(),
// so registration happens during static initialisation, from top to bottom within this file. The
// class name is pasted into the variable name, so listing a class twice here fails to compile. The
// class must be complete, so a new entry also needs its header included above. Nothing refers to
// these pointers by name: if this object file sits in a static library, a linker may leave it out
// unless something else pulls it in.
D2_AUTO_REGISTER_CLASS(AActor);
D2_AUTO_REGISTER_CLASS(UWorld);
D2_AUTO_REGISTER_CLASS(USceneComponent);
D2_AUTO_REGISTER_CLASS(UPrimitiveComponent);
D2_AUTO_REGISTER_CLASS(UMeshComponent);
D2_AUTO_REGISTER_CLASS(UStaticMeshComponent);
D2_AUTO_REGISTER_CLASS(UInstancedStaticMeshComponent);
D2_AUTO_REGISTER_CLASS(UCameraComponent);
D2_AUTO_REGISTER_CLASS(UChildActorComponent);
D2_AUTO_REGISTER_CLASS(USplineComponent);
D2_AUTO_REGISTER_CLASS(UCapsuleComponent);
D2_AUTO_REGISTER_CLASS(UDirectionalLightComponent);
D2_AUTO_REGISTER_CLASS(UPointLightComponent);
D2_AUTO_REGISTER_CLASS(USpotLightComponent);
D2_AUTO_REGISTER_CLASS(URectLightComponent);
D2_AUTO_REGISTER_CLASS(USkyLightComponent);
D2_AUTO_REGISTER_CLASS(UExponentialHeightFogComponent);
D2_AUTO_REGISTER_CLASS(UInputComponent);
D2_AUTO_REGISTER_CLASS(AStaticMeshActor);
D2_AUTO_REGISTER_CLASS(ADirectionalLight);
D2_AUTO_REGISTER_CLASS(APointLight);
D2_AUTO_REGISTER_CLASS(ASpotLight);
D2_AUTO_REGISTER_CLASS(ARectLight);
D2_AUTO_REGISTER_CLASS(ASkyLight);
D2_AUTO_REGISTER_CLASS(AExponentialHeightFog);
D2_AUTO_REGISTER_CLASS(APlayerStart);
D2_AUTO_REGISTER_CLASS(APawn);
D2_AUTO_REGISTER_CLASS(ACharacter);
D2_AUTO_REGISTER_CLASS(AGameModeBase);
D2_AUTO_REGISTER_CLASS(APlayerController);
D2_AUTO_REGISTER_CLASS(APlayerCameraManager);
