/*
 * Creates, names, finds and frees objects around one registry of live objects.
 * StaticConstructObject pushes the name, outer and flags on a stack, the UObject constructor pops
 * them and enters the object in the registry, and PostInitProperties runs once construction is
 * complete. Lookups go from name to id to pointer and hide garbage. CollectGarbage deletes
 * unreferenced objects, whose destructor takes them out of the registry and ends the life of their
 * inners.
 */
#include "engine/core/object/Object.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

// Global bookkeeping of live objects: id -> object, names per outer, inners per outer.
class FObjectRegistry {
 public:
  static FObjectRegistry& Get() {
    static FObjectRegistry* Instance = new FObjectRegistry();  // never destroyed: outlives static objects
    return *Instance;
  }

  // Starts at 1 because id 0 stands for "no object" in weak pointers and for "no outer" in name
  // keys.
  uint64 NextId = 1;
  std::unordered_map<uint64, UObject*> Live;
  // (outer id, lower-case name) -> object id
  std::unordered_map<std::string, uint64> Names;
  std::unordered_map<uint64, std::unordered_set<uint64>> Inners;
  std::unordered_map<const UClass*, uint64> NameCounters;

  // An inner "Panel" of the outer with id 7 gets the key "7/panel", and an object without outer
  // gets "0/...". Lower case makes names unique regardless of case.
  static std::string NameKey(const UObject* Outer, const std::string& Name) {
    return std::to_string(Outer ? Outer->GetUniqueID() : 0) + "/" + Str::ToLower(Name);
  }

  bool IsNameTaken(const UObject* Outer, const std::string& Name) const {
    return Names.count(NameKey(Outer, Name)) != 0;
  }

  // If "Panel" is taken and the class counter is at 3, "Panel_3" is tried, then "Panel_4". The
  // counter belongs to the class and is shared by all outers, so the suffixes within one outer may
  // have gaps.
  std::string MakeUniqueName(const UClass* Class, const UObject* Outer, const std::string& Wanted) {
    if (!Wanted.empty() && !IsNameTaken(Outer, Wanted)) return Wanted;
    const std::string Base = Wanted.empty() ? Class->GetName() : Wanted;
    while (true) {
      const std::string Candidate = Base + "_" + std::to_string(NameCounters[Class]++);
      if (!IsNameTaken(Outer, Candidate)) return Candidate;
    }
  }

  void Link(UObject* Obj) {
    Live[Obj->UniqueId] = Obj;
    Names[NameKey(Obj->Outer, Obj->Name)] = Obj->UniqueId;
    if (Obj->Outer) Inners[Obj->Outer->UniqueId].insert(Obj->UniqueId);
  }

  void UnlinkName(UObject* Obj) {
    auto It = Names.find(NameKey(Obj->Outer, Obj->Name));
    // The id check matters for an inner that lost its outer: its key then begins with "0/" and
    // could match the entry of a package with the same name.
    if (It != Names.end() && It->second == Obj->UniqueId) Names.erase(It);
  }

  void Unlink(UObject* Obj) {
    UnlinkName(Obj);
    if (Obj->Outer) {
      auto It = Inners.find(Obj->Outer->UniqueId);
      if (It != Inners.end()) It->second.erase(Obj->UniqueId);
    }
    Live.erase(Obj->UniqueId);
    // Inners lose their outer and end their life.
    auto InnerIt = Inners.find(Obj->UniqueId);
    if (InnerIt != Inners.end()) {
      // The ids are moved out and the map entry erased before the loop, because MarkAsGarbage()
      // runs BeginDestroy(), which may create or free objects and so change these maps. For the
      // same reason each id is looked up afresh.
      const std::unordered_set<uint64> Ids = std::move(InnerIt->second);
      Inners.erase(InnerIt);
      for (uint64 Id : Ids) {
        auto L = Live.find(Id);
        if (L == Live.end()) continue;
        UObject* Inner = L->second;
        // Must come before Outer is cleared, since the name key is built from the outer.
        UnlinkName(Inner);
        Inner->MarkAsGarbage();
        Inner->Outer = nullptr;
      }
    }
  }
};

// Name, outer and flags of the objects being constructed, innermost last, so that
// a constructor already knows its name and outer (and can create subobjects).
struct FPendingInit {
  const UClass* Class;
  UObject* Outer;
  FName Name;
  uint32 Flags;
};
static thread_local std::vector<FPendingInit> GPendingInits;

struct FObjectConstruction {
  static void Init(UObject* Obj) {
    FObjectRegistry& R = FObjectRegistry::Get();
    Obj->UniqueId = R.NextId++;
    if (GPendingInits.empty()) {
      // Constructed outside NewObject (a plain member or stack object): nameless, transient.
      Obj->Name = "Object_" + std::to_string(Obj->UniqueId);
      Obj->Flags = RF_Transient | RF_Unmanaged;
      R.Live[Obj->UniqueId] = Obj;
      return;
    }
    FPendingInit Pending = GPendingInits.back();
    // Popped before the derived constructor bodies run, so a UObject held as a plain member finds
    // no record of its owner, and a nested NewObject pushes and pops its own.
    GPendingInits.pop_back();
    Obj->Outer = Pending.Outer;
    // The class comes from the record because a virtual GetClass() call inside the base
    // constructor would still answer UObject.
    Obj->Name = R.MakeUniqueName(Pending.Class, Pending.Outer, Pending.Name);
    Obj->Flags = Pending.Flags & ~(RF_Garbage | RF_Rooted);
    R.Link(Obj);
    if (Pending.Flags & RF_Rooted) Obj->AddToRoot();
  }
};

UObject::UObject() { FObjectConstruction::Init(this); }

UObject::~UObject() {
  FObjectRegistry& R = FObjectRegistry::Get();
  if (R.Live.count(UniqueId)) R.Unlink(this);
}

UClass* UObject::StaticClass() {
  static UClass* const Class = D2ClassRegistration::RegisterClass("UObject", nullptr, []() -> UObject* { return new UObject(); });
  return Class;
}

bool UObject::IsA(const UClass* Class) const { return Class && GetClass()->IsChildOf(Class); }

UWorld* UObject::GetWorld() const { return Outer ? Outer->GetWorld() : nullptr; }

void UObject::MarkAsGarbage() {
  if (IsGarbage()) return;
  // Set before BeginDestroy(), so that weak and strong references already answer null there and a
  // nested call returns at once. Dropping the root flag lets the collector take the object.
  Flags |= RF_Garbage;
  Flags &= ~RF_Rooted;
  if (!bBeginDestroyCalled) {
    bBeginDestroyCalled = true;
    BeginDestroy();
  }
}

void UObject::AddToRoot() { Flags |= RF_Rooted; }
void UObject::RemoveFromRoot() { Flags &= ~RF_Rooted; }

void UObject::Rename(const FName& NewName) {
  FObjectRegistry& R = FObjectRegistry::Get();
  // A change of case alone keeps the same key: "Panel" to "PANEL" stays in its slot and needs no
  // suffix.
  if (Str::EqualsIgnoreCase(NewName, Name)) {
    Name = NewName;
    R.Names[FObjectRegistry::NameKey(Outer, Name)] = UniqueId;
    return;
  }
  R.UnlinkName(this);
  Name = R.MakeUniqueName(GetClass(), Outer, NewName);
  R.Names[FObjectRegistry::NameKey(Outer, Name)] = UniqueId;
}

FString UObject::GetPathName() const {
  if (!Outer) return Name;  // packages carry their full path as their name
  const FString OuterPath = Outer->GetPathName();
  // In package "/Game/A/B", object B has the path "/Game/A/B.B" and its inner C has
  // "/Game/A/B.B:C".
  const bool bOuterIsPackage = Outer->GetOuter() == nullptr;
  return OuterPath + (bOuterIsPackage ? "." : ":") + Name;
}

FString UObject::GetFullName() const { return GetClass()->GetName() + " " + GetPathName(); }

namespace {
class UPackage : public UObject {
  D2_CLASS(UPackage, UObject)
};
}  // namespace

UObject* CreatePackage(const FString& PackagePath) {
  if (UObject* Existing = StaticFindObject(nullptr, nullptr, PackagePath)) return Existing;
  // Rooted, because the inners' plain outer pointers do not keep a package from being collected.
  return StaticConstructObject(UPackage::StaticClass(), nullptr, PackagePath, RF_Public | RF_Rooted);
}

UObject* GetTransientPackage() {
  static UObject* Package = CreatePackage("/Engine/Transient");
  return Package;
}

UObject* StaticConstructObject(const UClass* Class, UObject* Outer, const FName& Name, uint32 Flags) {
  if (!Class || Class->IsAbstract()) {
    D2_LOG(LogObject, Error, "cannot construct an object of abstract or missing class %s", Class ? Class->GetName().c_str() : "null");
    return nullptr;
  }
  // Packages are exempt: they have no outer by design, and the transient package is itself built
  // through this function.
  if (!Outer && !Class->IsChildOf(UPackage::StaticClass())) Outer = GetTransientPackage();
  GPendingInits.push_back({Class, Outer, Name, Flags});
  UObject* Obj = Class->CreateInstance();
  Obj->PostInitProperties();
  return Obj;
}

UObject* FindObjectById(uint64 Id) {
  FObjectRegistry& R = FObjectRegistry::Get();
  auto It = R.Live.find(Id);
  if (It == R.Live.end() || It->second->IsGarbage()) return nullptr;
  return It->second;
}

UObject* StaticFindObject(const UClass* Class, UObject* Outer, const FString& Name) {
  FObjectRegistry& R = FObjectRegistry::Get();
  auto It = R.Names.find(FObjectRegistry::NameKey(Outer, Name));
  if (It == R.Names.end()) return nullptr;
  UObject* Obj = FindObjectById(It->second);
  if (Obj && Class && !Obj->IsA(Class)) return nullptr;
  return Obj;
}

std::vector<UObject*> GetObjectsOfClass(const UClass* Class) {
  std::vector<UObject*> Out;
  for (auto& [Id, Obj] : FObjectRegistry::Get().Live) {
    if (!Obj->IsGarbage() && (!Class || Obj->IsA(Class))) Out.push_back(Obj);
  }
  return Out;
}

int32 CollectGarbage() {
  FObjectRegistry& R = FObjectRegistry::Get();
  int32 Freed = 0;
  // Deleting an object can release its strong references to others, so passes repeat until one
  // finds nothing. If A holds B, the first pass frees A, the second B, and the result is 2.
  while (true) {
    std::vector<UObject*> Doomed;
    for (auto& [Id, Obj] : R.Live) {
      // Being an inner does not count as a reference: an object that nobody holds strongly goes
      // even while its outer lives.
      if (Obj->GetStrongRefCount() <= 0 && !Obj->IsRooted() && !Obj->HasAnyFlags(RF_ClassDefaultObject | RF_Unmanaged)) {
        Doomed.push_back(Obj);
      }
    }
    if (Doomed.empty()) break;
    for (UObject* Obj : Doomed) {
      if (!R.Live.count(Obj->GetUniqueID())) continue;
      // Marked before the delete so that BeginDestroy() still reaches the derived override, which
      // a call from ~UObject could not.
      Obj->MarkAsGarbage();
      delete Obj;
      ++Freed;
    }
  }
  return Freed;
}
