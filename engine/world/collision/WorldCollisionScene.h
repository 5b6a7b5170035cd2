#pragma once
// The world's search tree over collision bodies (a primitive component, or one
// instance of an instanced mesh), rebuilt lazily when bodies are added, removed
// or changed. Components that move after a build are tested one by one until
// the next build, so a moving pawn does not force rebuilds.
#include <functional>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/world/collision/CollisionGeometry.h"
#include "engine/world/collision/FlatBVH.h"

class UPrimitiveComponent;

class FWorldCollisionScene {
 public:
  void AddComponent(UPrimitiveComponent* Component);
  void RemoveComponent(UPrimitiveComponent* Component);
  // Geometry or instance list changed: rebuild before the next query.
  void MarkDirty() { bDirty = true; }
  // The component moved.
  void ComponentMoved(UPrimitiveComponent* Component);

  // Visits every body whose box the ray reaches before the current limit; the visitor
  // returns the new limit (fraction along the ray), so the search narrows as hits are found.
  // A non-owning reference to the caller's visitor (no allocation per trace).
  class FBodyVisitor {
   public:
    template <class F>
      requires(!std::is_same_v<std::decay_t<F>, FBodyVisitor>)
    FBodyVisitor(F&& Visitor)  // NOLINT: implicit from any callable
        : Object(const_cast<void*>(static_cast<const void*>(&Visitor))),
          Call([](void* O, UPrimitiveComponent* C, int32 Body, double MaxT) -> double {
            return (*static_cast<std::remove_reference_t<F>*>(O))(C, Body, MaxT);
          }) {}
    double operator()(UPrimitiveComponent* C, int32 Body, double MaxT) const { return Call(Object, C, Body, MaxT); }

   private:
    void* Object;
    double (*Call)(void*, UPrimitiveComponent*, int32, double);
  };
  void RaycastBodies(const FCollisionRay& Ray, double MaxT, const FBodyVisitor& Visit);
  // Visits every body whose box overlaps Box.
  void OverlapBodies(const FBox& Box, const std::function<void(UPrimitiveComponent*, int32 Body)>& Visit);

  int32 GetNumBodies();
  int32 GetNumComponents() const { return int32(Components.size()); }

 private:
  struct FEntry {
    UPrimitiveComponent* Component;
    int32 Body;
    FBox Box;
  };
  // A body in tree order.
  struct FSlot {
    UPrimitiveComponent* Component;
    int32 Body;
  };
  void RebuildIfNeeded();

  std::vector<UPrimitiveComponent*> Components;  // registration order
  std::unordered_set<UPrimitiveComponent*> InTree;
  std::vector<UPrimitiveComponent*> Loose;
  std::unordered_set<UPrimitiveComponent*> LooseSet;
  std::vector<FSlot> Slots;
  FFlatBVH Tree;
  bool bDirty = true;
};
