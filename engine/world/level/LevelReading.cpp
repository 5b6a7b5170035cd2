/*
 * Reads level JSON into an FLevelDesc, resolving classes, meshes and materials on the way but
 * spawning nothing. ParseLevel checks the top-level object, then gives each entry of "Actors" to
 * an FReader, which works down through components, transforms and instances. An absent optional
 * key counts as success and keeps the default, while a wrong type ends the whole parse. The reader
 * carries the label of the current actor and the error message, which ParseLevel copies out. A
 * mesh or material that cannot be loaded is only logged.
 */
#include "engine/world/level/LevelReading.h"

#include "engine/core/Log.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/world/Actor.h"
#include "engine/world/SceneComponent.h"
#include "engine/world/framework/GameModeBase.h"

using nlohmann::json;

namespace LevelReading {
namespace {
// One reader serves the whole level. Its methods return false right after recording an error, and
// callers must pass that false up at once, since a later Fail would overwrite the message.
struct FReader {
  FString Error;
  // Label of the actor being read, such as "actor 2 (Lamp)". Errors inside a component carry the
  // label of its actor.
  FString Where;

  // Returns false so that callers can record and leave in one statement.
  bool Fail(const FString& What) {
    Error = Where.empty() ? What : Where + ": " + What;
    return false;
  }

  // Out is written only once all three entries are known to be numbers, so a missing or bad key
  // leaves its default, for example a scale of one.
  bool Vector(const json& J, const char* Key, FVector& Out) {
    const auto It = J.find(Key);
    if (It == J.end()) return true;
    if (!It->is_array() || It->size() != 3) return Fail(Printf("\"%s\" must be [x, y, z]", Key));
    for (const auto& V : *It) {
      if (!V.is_number()) return Fail(Printf("\"%s\" must hold numbers", Key));
    }
    Out = FVector((*It)[0].get<double>(), (*It)[1].get<double>(), (*It)[2].get<double>());
    return true;
  }

  // bOutHas tells a transform written as identity from one not written at all. The loader needs
  // this to avoid resetting the placement of a component that the actor class built itself.
  bool Transform(const json& J, FTransformDesc& Out, bool* bOutHas = nullptr) {
    FVector Rot;
    if (!Vector(J, "Location", Out.Location) || !Vector(J, "Rotation", Rot) || !Vector(J, "Scale", Out.Scale)) return false;
    Out.Rotation = FRotator(Rot.X, Rot.Y, Rot.Z);
    if (bOutHas) *bOutHas = J.contains("Location") || J.contains("Rotation") || J.contains("Scale");
    return true;
  }

  // Names are appended while checking, so Out can be partly filled when a later entry fails; the
  // caller drops the description then.
  bool Names(const json& J, const char* Key, std::vector<FName>& Out) {
    const auto It = J.find(Key);
    if (It == J.end()) return true;
    if (!It->is_array()) return Fail(Printf("\"%s\" must be a list of names", Key));
    for (const auto& V : *It) {
      if (!V.is_string()) return Fail(Printf("\"%s\" must be a list of names", Key));
      Out.push_back(V.get<std::string>());
    }
    return true;
  }

  bool Typed(const json& J, const char* Key, json::value_t Type, const char* What) {
    const auto It = J.find(Key);
    if (It == J.end()) return true;
    // number_float stands for any number here. The parser stores 5 as an integer and 5.0 as a
    // float, so comparing exact types would reject whole numbers.
    const bool bOk = Type == json::value_t::number_float ? It->is_number() : It->type() == Type;
    return bOk || Fail(Printf("\"%s\" must be %s", Key, What));
  }

  // "LightColor" wins when both keys are present. Three entries get an alpha of 1, so [1, 0.5, 0]
  // becomes (1, 0.5, 0, 1).
  bool Color(const json& J, FComponentDesc& Out) {
    const char* Key = J.contains("LightColor") ? "LightColor" : (J.contains("Color") ? "Color" : nullptr);
    if (!Key) return true;
    const json& C = J[Key];
    if (!C.is_array() || C.size() < 3 || C.size() > 4) return Fail(Printf("\"%s\" must be [r, g, b(, a)]", Key));
    for (const auto& V : C) {
      if (!V.is_number()) return Fail(Printf("\"%s\" must hold numbers", Key));
    }
    Out.Color = FLinearColor(C[0].get<float>(), C[1].get<float>(), C[2].get<float>(), C.size() == 4 ? C[3].get<float>() : 1.f);
    Out.bHasColor = true;
    return true;
  }

  // Base limits what the name may refer to: actors for actor entries, scene components for
  // component entries. Abstract classes are refused because they cannot be instantiated. The comma
  // expressions record the error and still return null.
  UClass* ClassOf(const json& J, const UClass* Base) {
    const auto It = J.find("Class");
    if (It == J.end() || !It->is_string()) return Fail("\"Class\" missing"), nullptr;
    UClass* Class = UClass::FindClass(It->get<std::string>());
    if (!Class || !Class->IsChildOf(Base) || Class->IsAbstract()) {
      return Fail(Printf("unknown %s class \"%s\"", Base->GetName().c_str(), It->get<std::string>().c_str())), nullptr;
    }
    return Class;
  }

  bool Component(const json& J, FComponentDesc& Out) {
    if (!J.is_object()) return Fail("a component must be an object");
    Out.Class = ClassOf(J, USceneComponent::StaticClass());
    if (!Out.Class) return false;
    if (!Typed(J, "Name", json::value_t::string, "a name") || !Typed(J, "Attach", json::value_t::string, "a name")) return false;
    // value() throws when the key exists with another type, so the Typed checks must come first.
    Out.Name = J.value("Name", "");
    Out.AttachTo = J.value("Attach", "");
    // These lists must cover each key that ApplyComponent reads from the stored JSON. The check
    // goes by key and not by class, so a text "FogDensity" is refused even on a mesh component.
    for (const char* Key : {"Visible", "HiddenInGame", "CastShadow", "CastShadows", "UseTemperature"}) {
      if (!Typed(J, Key, json::value_t::boolean, "true or false")) return false;
    }
    for (const char* Key : {"Intensity", "Temperature", "AttenuationRadius", "InnerConeAngle", "OuterConeAngle", "SourceWidth",
                            "SourceHeight", "FogDensity", "FogHeightFalloff", "FogMaxOpacity", "StartDistance", "FieldOfView",
                            "OrthoWidth"}) {
      if (!Typed(J, Key, json::value_t::number_float, "a number")) return false;
    }
    for (const char* Key : {"Collision", "Mobility", "Mesh"}) {
      if (!Typed(J, Key, json::value_t::string, "text")) return false;
    }
    if (!Names(J, "Tags", Out.Tags) || !Transform(J, Out.Transform, &Out.bHasTransform) || !Color(J, Out)) return false;
    // The description defaults to Movable, but the loader looks for the key itself, so an omitted
    // "Mobility" does not change the component.
    if (J.contains("Mobility")) {
      const FString M = J["Mobility"].get<std::string>();
      if (Str::EqualsIgnoreCase(M, "Static")) Out.Mobility = EComponentMobility::Static;
      else if (Str::EqualsIgnoreCase(M, "Stationary")) Out.Mobility = EComponentMobility::Stationary;
      else if (Str::EqualsIgnoreCase(M, "Movable")) Out.Mobility = EComponentMobility::Movable;
      else return Fail("\"Mobility\" must be Static, Stationary or Movable");
    }
    if (J.contains("Mesh")) {
      const FString Path = J["Mesh"].get<std::string>();
      Out.Mesh = LoadObject<UStaticMesh>(nullptr, Path);
      // Out.Mesh stays null and the level still loads; the component then keeps the mesh it
      // already has.
      if (!Out.Mesh) D2_LOG(LogWorld, Warning, "%s: mesh %s not found", Where.c_str(), Path.c_str());
    }
    if (const auto It = J.find("Materials"); It != J.end()) {
      if (!It->is_array()) return Fail("\"Materials\" must be a list of material paths");
      for (const auto& M : *It) {
        if (!M.is_string()) return Fail("\"Materials\" must be a list of material paths");
        const FString Path = M.get<std::string>();
        UMaterialInterface* Material = Path.empty() ? nullptr : LoadObject<UMaterialInterface>(nullptr, Path);
        if (!Path.empty() && !Material) D2_LOG(LogWorld, Warning, "%s: material %s not found", Where.c_str(), Path.c_str());
        // Null is pushed for an empty path and for a failed load alike, so that positions in the
        // list keep matching material slots.
        Out.Materials.push_back(Material);
      }
    }
    if (const auto It = J.find("Instances"); It != J.end()) {
      if (!It->is_array()) return Fail("\"Instances\" must be a list of transforms");
      for (const auto& I : *It) {
        if (!I.is_object()) return Fail("an instance must be an object");
        FTransformDesc T;
        // No presence flag is needed here: an instance without keys is still an instance, placed
        // at identity.
        if (!Transform(I, T)) return false;
        Out.Instances.push_back(T);
      }
    }
    // The object is kept so that the loader can tell an omitted key from one that holds the
    // default value.
    Out.Json = J;
    return true;
  }

  bool Actor(const json& J, FActorDesc& Out) {
    if (!J.is_object()) return Fail("an actor must be an object");
    Out.Class = ClassOf(J, AActor::StaticClass());
    if (!Out.Class) return false;
    if (!Typed(J, "Name", json::value_t::string, "a name") || !Typed(J, "Hidden", json::value_t::boolean, "true or false") ||
        !Typed(J, "Properties", json::value_t::object, "an object")) {
      return false;
    }
    Out.Name = J.value("Name", "");
    Out.bHidden = J.value("Hidden", false);
    // Left as JSON null when absent, which SpawnActor tests for. Only the outer object is checked
    // here, not the properties inside it.
    if (J.contains("Properties")) Out.Properties = J["Properties"];
    if (!Names(J, "Tags", Out.Tags) || !Transform(J, Out.Transform)) return false;
    if (const auto It = J.find("Components"); It != J.end()) {
      if (!It->is_array()) return Fail("\"Components\" must be a list");
      for (const auto& C : *It) {
        FComponentDesc D;
        if (!Component(C, D)) return false;
        Out.Components.push_back(std::move(D));
      }
    }
    return true;
  }
};
}  // namespace

bool ParseLevel(const FString& Text, FLevelDesc& OutLevel, FString& OutError) {
  // Starts from an empty level, so a reused description does not collect actors from an earlier
  // call. After a failure it may hold the actors read so far and should not be used.
  OutLevel = FLevelDesc();
  // With exceptions off, malformed text yields a discarded value instead of a throw.
  const json Root = json::parse(Text, nullptr, /*allow_exceptions=*/false);
  if (Root.is_discarded()) {
    OutError = "not valid JSON (truncated or malformed)";
    return false;
  }
  FReader R;
  // The order matters: operator[] on a const object requires the key to exist, and get<> requires
  // the right type.
  if (!Root.is_object() || !Root.contains("Class") || !Root["Class"].is_string() ||
      !Str::EqualsIgnoreCase(Root["Class"].get<std::string>(), "World")) {
    OutError = "not a level (\"Class\" must be \"World\")";
    return false;
  }
  if (const auto It = Root.find("GameMode"); It != Root.end()) {
    if (!It->is_string()) return (OutError = "\"GameMode\" must be a class name"), false;
    OutLevel.GameModeClass = UClass::FindClass(It->get<std::string>());
    if (!OutLevel.GameModeClass || !OutLevel.GameModeClass->IsChildOf(AGameModeBase::StaticClass())) {
      OutError = "unknown game mode class \"" + It->get<std::string>() + "\"";
      return false;
    }
  }
  const auto Actors = Root.find("Actors");
  // An empty list is a valid level; a missing one is not.
  if (Actors == Root.end() || !Actors->is_array()) {
    OutError = "\"Actors\" list missing";
    return false;
  }
  for (size_t I = 0; I < Actors->size(); ++I) {
    R.Where = Printf("actor %zu", I);
    // The name is tested here because Actor has not validated it yet, and the label must be ready
    // before Actor can fail. Indices count from zero.
    if ((*Actors)[I].is_object() && (*Actors)[I].contains("Name") && (*Actors)[I]["Name"].is_string()) {
      R.Where += " (" + (*Actors)[I]["Name"].get<std::string>() + ")";
    }
    FActorDesc D;
    if (!R.Actor((*Actors)[I], D)) {
      OutError = R.Error;
      return false;
    }
    OutLevel.Actors.push_back(std::move(D));
  }
  return true;
}
}  // namespace LevelReading
