/*
 * Checks the object system through small local types: two classes, an enum and two structs are
 * described with the reflection macros, then the tests create instances, destroy or release them
 * and read the result back. Registered classes can be found and created by type or name, the
 * registered function lets a delegate bind by text, and the struct descriptions reach fields
 * through raw memory. The lifetime tests set up their references first, then call CollectGarbage
 * or MarkAsGarbage and compare what the weak, strong and raw views answer afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/object/Delegates.h"
#include "engine/core/object/Object.h"
#include "engine/core/object/Reflection.h"

namespace {
class UTestThing : public UObject {
  D2_CLASS(UTestThing, UObject)
 public:
  int32 Calls = 0;
  float LastValue = 0;
  // Counts calls and keeps the last argument, so a test can tell both whether a delegate reached
  // this object and what it passed.
  void HandleValue(float V) {
    ++Calls;
    LastValue = V;
  }
  UObject* Child = nullptr;
  // Runs inside NewObject, so a new instance already has an inner object named "Child" when the
  // caller gets it. The path and duplicate name checks rely on that.
  void PostInitProperties() override { Child = NewObject<UObject>(this, "Child"); }
};
D2_REGISTER_FUNCTION(UTestThing, HandleValue);

class UTestDerived : public UTestThing {
  D2_CLASS(UTestDerived, UTestThing)
};

enum class ETestMode : uint8 { View, Design };
// The listed order gives the positions used by NameOf: 0 is View and 1 is Design.
D2_ENUM(ETestMode, View, Design)

struct FTestInner {
  D2_STRUCT(FTestInner)
  int32 Count = 3;
};
struct FTestRecord {
  D2_STRUCT(FTestRecord)
  float Speed = 1;
  ETestMode Mode = ETestMode::Design;
  std::vector<FTestInner> Items;
  std::map<std::string, float> Values;
};
}  // namespace
// Without this entry Count would have no description, and the array field of the outer struct
// refers to this struct's description for its elements.
D2_DEFINE_STRUCT(FTestInner, D2_FIELD(Count))
D2_DEFINE_STRUCT(FTestRecord, D2_FIELD(Speed), D2_FIELD(Mode), D2_FIELD(Items), D2_FIELD(Values))

TEST(Object, ClassesNamesAndPaths) {
  TObjectPtr<UTestDerived> A = NewObject<UTestDerived>();
  TObjectPtr<UTestDerived> B = NewObject<UTestDerived>();
  EXPECT_TRUE(A->IsA<UTestThing>());
  EXPECT_FALSE(NewObject<UTestThing>()->IsA<UTestDerived>());
  EXPECT_EQ(UTestDerived::StaticClass()->GetName(), "TestDerived");
  EXPECT_EQ(UClass::FindClass("TestDerived"), UTestDerived::StaticClass());
  EXPECT_NE(A->GetName(), B->GetName());
  // rfind with start position 0 can match only at the very beginning, which makes it a prefix
  // test.
  EXPECT_TRUE(A->GetName().rfind("TestDerived_", 0) == 0);
  EXPECT_EQ(A->GetOuter(), GetTransientPackage());
  EXPECT_EQ(A->GetPathName(), "/Engine/Transient." + A->GetName());
  // The constructor already knows its outer: the child created there sits below it.
  EXPECT_EQ(A->Child->GetOuter(), A.Get());
  EXPECT_EQ(A->Child->GetPathName(), A->GetPathName() + ":Child");
  // A name taken in the outer gets a suffix.
  UObject* Dup = NewObject<UObject>(A.Get(), "Child");
  EXPECT_NE(Dup->GetName(), "Child");
  // The lookup ignores case and still finds the first child, not the suffixed duplicate.
  EXPECT_EQ(FindObject<UObject>(A.Get(), "child"), A->Child);
}

TEST(Object, WeakReferencesAnswerNullAfterDestroyAndIdsAreNotReused) {
  TObjectPtr<UTestThing> Strong = NewObject<UTestThing>();
  TWeakObjectPtr<UTestThing> Weak(Strong.Get());
  // Copied out now, because the object is gone by the time the ids are compared.
  const uint64 Id = Strong->GetUniqueID();
  EXPECT_EQ(Weak.Get(), Strong.Get());
  Strong->MarkAsGarbage();
  EXPECT_EQ(Weak.Get(), nullptr);
  EXPECT_TRUE(Weak.IsStale());
  EXPECT_EQ(Strong.Get(), nullptr);  // strong references see the destroy too
  // Dropping the last strong reference lets the collection free the storage. A later object could
  // then land at the same address, so the weak reference must not mistake it for the old one.
  Strong = nullptr;
  CollectGarbage();
  TObjectPtr<UTestThing> Next = NewObject<UTestThing>();
  EXPECT_NE(Next->GetUniqueID(), Id);
  EXPECT_EQ(Weak.Get(), nullptr);
}

TEST(Object, GarbageCollectionKeepsReferencedAndRootedObjects) {
  // A weak reference does not keep its object alive, so this one falls to the first collection.
  TWeakObjectPtr<UObject> Unreferenced = NewObject<UObject>();
  TObjectPtr<UObject> Kept = NewObject<UObject>();
  UObject* Rooted = NewObject<UObject>();
  Rooted->AddToRoot();
  TWeakObjectPtr<UObject> Inner = NewObject<UObject>(Kept.Get());
  // Holds the inner object's storage past the end of its outer, which is what makes the raw read
  // at the end of the test possible.
  TObjectPtr<UObject> InnerStrong = Inner.Get();
  CollectGarbage();
  EXPECT_FALSE(Unreferenced.IsValid());
  EXPECT_TRUE(Kept.Get() != nullptr);
  EXPECT_TRUE(IsValid(Rooted));
  Rooted->RemoveFromRoot();
  // Freeing the outer ends its inners.
  EXPECT_TRUE(Inner.IsValid());
  Kept = nullptr;
  CollectGarbage();
  EXPECT_FALSE(Inner.IsValid());
  // Get() would answer null for an ended object, so GetRaw() is used. The outer link has been
  // cleared and does not dangle.
  EXPECT_EQ(InnerStrong.GetRaw()->GetOuter(), nullptr);
}

TEST(Delegates, DynamicMulticastAddUniqueAndWeakBinding) {
  TDynamicMulticastDelegate<void(float)> OnValue;
  TObjectPtr<UTestThing> A = NewObject<UTestThing>();
  TObjectPtr<UTestThing> B = NewObject<UTestThing>();
  EXPECT_TRUE(OnValue.AddUnique(A.Get(), "HandleValue"));
  // Binding the same object and function again still returns true but adds nothing. Text and
  // member pointer count as the same binding, so three calls leave one entry.
  EXPECT_TRUE(OnValue.AddUnique(A.Get(), "HandleValue"));
  OnValue.AddUniqueDynamic(A.Get(), &UTestThing::HandleValue);
  EXPECT_EQ(OnValue.Num(), 1);
  OnValue.AddDynamic(B.Get(), &UTestThing::HandleValue);
  EXPECT_FALSE(OnValue.AddUnique(A.Get(), "NoSuchFunction"));
  OnValue.Broadcast(2.5f);
  EXPECT_EQ(A->Calls, 1);
  EXPECT_EQ(B->LastValue, 2.5f);
  B->MarkAsGarbage();
  OnValue.Broadcast(1.f);  // a gone object is skipped
  EXPECT_EQ(A->Calls, 2);
  // B is already destroyed, so its count is read through the raw pointer that Strong keeps; it
  // stays at 1 from the first broadcast.
  EXPECT_EQ(B.GetRaw()->Calls, 1);
}

TEST(Delegates, BroadcastToleratesRemovalDuringTheCall) {
  TMulticastDelegate<void()> OnEvent;
  int Second = 0;
  FDelegateHandle SecondHandle;
  // Captures the handle by reference because it is only assigned on the next statement. This
  // handler runs first and removes the second, which must then be skipped within the same
  // broadcast.
  OnEvent.Add([&] { OnEvent.Remove(SecondHandle); });
  SecondHandle = OnEvent.Add([&] { ++Second; });
  OnEvent.Broadcast();
  EXPECT_EQ(Second, 0);
  TDynamicDelegate<void(float)> Single;
  TObjectPtr<UTestThing> A = NewObject<UTestThing>();
  EXPECT_TRUE(Single.BindUFunction(A.Get(), "HandleValue"));
  EXPECT_TRUE(Single.ExecuteIfBound(4.f));
  EXPECT_EQ(A->LastValue, 4.f);
}

TEST(Reflection, StructDescriptionsListFieldsInOrder) {
  const FStructInfo& Info = FTestRecord::StaticStruct();
  ASSERT_EQ(Info.Fields.size(), 4u);
  EXPECT_EQ(Info.Fields[0].Name, "Speed");
  EXPECT_EQ(Info.Fields[1].Kind, EPropertyKind::Enum);
  EXPECT_EQ(Info.Fields[1].Enum->NameOf(1), "Design");
  // Starts at -1 so that a result of 0 proves the lookup wrote it. The text may carry the enum's
  // name in front and differ in case.
  int64 V = -1;
  EXPECT_TRUE(Info.Fields[1].Enum->ValueOf("ETestMode::view", V));
  EXPECT_EQ(V, 0);
  EXPECT_EQ(Info.Fields[2].Kind, EPropertyKind::Array);
  EXPECT_EQ(Info.Fields[2].Inner->Struct, &FTestInner::StaticStruct());
  FTestRecord R;
  // Resizes the vector knowing only its field description: ValuePtr finds the field inside R and
  // Ops does the typed work. New elements are default constructed, hence the Count of 3 below.
  Info.Fields[2].Ops->Resize(Info.Fields[2].ValuePtr(&R), 2);
  EXPECT_EQ(R.Items.size(), 2u);
  EXPECT_EQ(R.Items[1].Count, 3);
  EXPECT_EQ(Info.FindField("speed"), &Info.Fields[0]);
  EXPECT_EQ(Info.Fields[3].Kind, EPropertyKind::Map);
}
