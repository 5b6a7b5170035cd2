/*
 * Declares actors whose constructors supply the component they are about, so code that spawns one
 * need not add it. The mesh actor keeps a pointer to its component, while ALight looks its
 * component up by type. Component classes are forward declared here, so using a returned component
 * takes its own header too.
 */
#pragma once
// Placeable actors with a ready root component: meshes, lights, sky light and fog.
#include "engine/world/Actor.h"

class UStaticMeshComponent;
class UDirectionalLightComponent;
class UPointLightComponent;
class USpotLightComponent;
class URectLightComponent;
class USkyLightComponent;
class UExponentialHeightFogComponent;
class ULightComponent;

class AStaticMeshActor : public AActor {
  D2_CLASS(AStaticMeshActor, AActor)
 public:
  AStaticMeshActor();
  UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

 private:
  UStaticMeshComponent* StaticMeshComponent = nullptr;
};

class ALight : public AActor {
  D2_CLASS(ALight, AActor)
 public:
  ULightComponent* GetLightComponent() const;
};

class ADirectionalLight : public ALight {
  D2_CLASS(ADirectionalLight, ALight)
 public:
  ADirectionalLight();
};
class APointLight : public ALight {
  D2_CLASS(APointLight, ALight)
 public:
  APointLight();
};
class ASpotLight : public ALight {
  D2_CLASS(ASpotLight, ALight)
 public:
  ASpotLight();
};
class ARectLight : public ALight {
  D2_CLASS(ARectLight, ALight)
 public:
  ARectLight();
};
// Derives from AActor, not ALight, so code that looks for ALight does not find the sky light.
class ASkyLight : public AActor {
  D2_CLASS(ASkyLight, AActor)
 public:
  ASkyLight();
};
class AExponentialHeightFog : public AActor {
  D2_CLASS(AExponentialHeightFog, AActor)
 public:
  AExponentialHeightFog();
};
