/*
 * Checks calling a member function by name with a list of words. Registration gives the class an
 * invoker for the function; CallExec finds it and the invoker converts the words to the parameter
 * types before making the call. The target's fields record what arrived.
 */
#include <gtest/gtest.h>

#include "engine/core/console/ExecFunction.h"

namespace {
enum class ETestTier : uint8 { Thap, Cao, Epic };
// Supplies the names for one enum; the unnamed parameter only selects the overload. A name's
// position is its value, so the list must follow the enumerators: "Cao" is 1.
inline const std::vector<std::string>& D2ExecEnumNames(ETestTier) {
  static const std::vector<std::string> Names = {"Thap", "Cao", "Epic"};
  return Names;
}
}  // namespace

class UExecTestTarget : public UObject {
  D2_CLASS(UExecTestTarget, UObject)
 public:
  int32 Count = -1;
  float Scale = -1.f;
  bool bFlag = false;
  FString Label = "unset";
  ETestTier Tier = ETestTier::Thap;
  void Configure(int32 InCount, float InScale, bool bInFlag, const FString& InLabel) {
    Count = InCount;
    Scale = InScale;
    bFlag = bInFlag;
    Label = InLabel;
  }
  void SetTier(ETestTier InTier) { Tier = InTier; }
};
D2_REGISTER_EXEC(UExecTestTarget, Configure);
D2_REGISTER_EXEC(UExecTestTarget, SetTier);

namespace {
// Looks the function up on the target's runtime class. False means either that no such function is
// registered or that the invoker refused the words.
bool CallExec(UObject* Target, const char* Name, std::vector<std::string> Words) {
  const UClass::FExecInvoker* Invoker = Target->GetClass()->FindExecFunction(Name);
  return Invoker && (*Invoker)(Target, Words);
}

TEST(ExecFunction, WordsBecomeTypedParameters) {
  UExecTestTarget* Target = NewObject<UExecTestTarget>();
  // A raw pointer keeps nothing alive, so the object is rooted until the test is done.
  Target->AddToRoot();
  // The function name ignores case, and the fifth word has no parameter and is ignored.
  ASSERT_TRUE(CallExec(Target, "configure", {"3", "1.5", "on", "Tuong 1", "extra"}));
  EXPECT_EQ(Target->Count, 3);
  EXPECT_FLOAT_EQ(Target->Scale, 1.5f);
  EXPECT_TRUE(Target->bFlag);
  EXPECT_EQ(Target->Label, "Tuong 1");

  // Missing words leave the zero value.
  ASSERT_TRUE(CallExec(Target, "Configure", {"8"}));
  EXPECT_EQ(Target->Count, 8);
  EXPECT_FLOAT_EQ(Target->Scale, 0.f);
  EXPECT_FALSE(Target->bFlag);
  EXPECT_EQ(Target->Label, "");

  // A word that does not parse refuses the call.
  EXPECT_FALSE(CallExec(Target, "Configure", {"many"}));
  // Conversion fails before the method runs, so the earlier 8 is untouched.
  EXPECT_EQ(Target->Count, 8);
  Target->RemoveFromRoot();
}

TEST(ExecFunction, EnumerationsTakeNamesOrNumbers) {
  UExecTestTarget* Target = NewObject<UExecTestTarget>();
  Target->AddToRoot();
  EXPECT_TRUE(CallExec(Target, "SetTier", {"epic"}));
  EXPECT_EQ(Target->Tier, ETestTier::Epic);
  EXPECT_TRUE(CallExec(Target, "SetTier", {"1"}));
  EXPECT_EQ(Target->Tier, ETestTier::Cao);
  EXPECT_FALSE(CallExec(Target, "SetTier", {"Cinematic"}));
  // Numbers are checked against the names: 0 to 2 are valid, 3 is refused.
  EXPECT_FALSE(CallExec(Target, "SetTier", {"3"}));
  EXPECT_EQ(Target->Tier, ETestTier::Cao);
  Target->RemoveFromRoot();
}
}  // namespace
