/*
 * Checks the console from registration to typed line. File-scope objects register variables and a
 * command with the single manager at startup, and the tests reach them by name, through Set or
 * through ProcessUserConsoleInput. A line is split into words and goes to the registered object of
 * that name, then to the exec fallback, and ends as an error line in the output if neither takes
 * it. The registered objects live for the whole process, so a value set in one test is still there
 * in the next.
 */
#include <gtest/gtest.h>

#include "engine/core/console/AutoConsole.h"

namespace {
int32 GTestBoundValue = 3;
TAutoConsoleVariable<int32> CVarTestInt("Test.Console.Int", 5, "An int.");
TAutoConsoleVariable<float> CVarTestFloat("Test.Console.Float", 0.5f, "A float.");
TAutoConsoleVariable<FString> CVarTestString("Test.Console.String", "abc", "A string.");
TAutoConsoleVariable<int32> CVarTestReadOnly("Test.Console.ReadOnly", 1, "Read only.", ECVF_ReadOnly);
// Binds to the int itself and not to a copy of its value, so the int has to outlive this
// registration.
FAutoConsoleVariableRef CVarTestBound("Test.Console.Bound", GTestBoundValue, "Bound.");

// Written by the command below, so a test can look at what its last run received.
std::vector<FString> GLastArgs;
UWorld* GLastWorld = nullptr;
FAutoConsoleCommandWithWorldAndArgs GTestCommand("Test.Console.Command", "Records its words.",
                                                 [](const std::vector<FString>& Args, UWorld* World) {
                                                   GLastArgs = Args;
                                                   GLastWorld = World;
                                                 });

// A made-up non-null address that serves only as an identity to compare. Nothing on the path from
// the console to the handler may dereference it.
UWorld* FakeWorld() { return reinterpret_cast<UWorld*>(static_cast<uintptr_t>(0x1000)); }

TEST(ConsoleManager, VariablesSetByNameFromText) {
  IConsoleManager& Console = IConsoleManager::Get();
  // Reads the registered default, so this has to run before the tests that change the variable.
  EXPECT_EQ(CVarTestInt.GetValueOnGameThread(), 5);
  EXPECT_TRUE(SetConsoleVariableByName("test.console.int", "7"));  // names ignore case
  EXPECT_EQ(CVarTestInt.GetValueOnGameThread(), 7);
  // Text that is not a number is refused and the earlier 7 stays.
  EXPECT_FALSE(SetConsoleVariableByName("Test.Console.Int", "seven"));
  EXPECT_EQ(CVarTestInt.GetValueOnGameThread(), 7);
  EXPECT_FALSE(SetConsoleVariableByName("Test.Console.Missing", "1"));

  EXPECT_TRUE(Console.FindConsoleVariable("Test.Console.Float")->Set("0.75"));
  EXPECT_FLOAT_EQ(CVarTestFloat.GetValueOnGameThread(), 0.75f);
  EXPECT_TRUE(CVarTestString->Set("hello world"));
  EXPECT_EQ(CVarTestString.GetValueOnGameThread(), "hello world");
  EXPECT_EQ(Console.FindConsoleVariable("Test.Console.Int")->GetHelp(), "An int.");
  // The name exists, but as a command, so a lookup for variables answers null.
  EXPECT_EQ(Console.FindConsoleVariable("Test.Console.Command"), nullptr);
}

TEST(ConsoleManager, BoundVariableIsTheProcessVariable) {
  EXPECT_EQ(CVarTestBound->GetInt(), 3);
  // Goes through the full line parser, and the write lands in the int that the next check reads
  // directly.
  ASSERT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput("Test.Console.Bound 4", nullptr));
  EXPECT_EQ(GTestBoundValue, 4);
  GTestBoundValue = 9;  // code writes are what the console reads
  EXPECT_EQ(CVarTestBound->GetInt(), 9);
}

TEST(ConsoleManager, ExecSetsPrintsAndRunsCommands) {
  IConsoleManager& Console = IConsoleManager::Get();
  FConsoleOutput Out;
  EXPECT_TRUE(Console.ProcessUserConsoleInput("  Test.Console.Int   12 ", nullptr, &Out));
  EXPECT_EQ(CVarTestInt.GetValueOnGameThread(), 12);
  // A variable's name with no value prints it instead of setting it.
  EXPECT_TRUE(Console.ProcessUserConsoleInput("Test.Console.Int", nullptr, &Out));
  EXPECT_EQ(Out.GetLines().back(), "Test.Console.Int = \"12\"");
  EXPECT_TRUE(Console.ProcessUserConsoleInput("Test.Console.String \"two words\"", nullptr, &Out));
  EXPECT_EQ(CVarTestString.GetValueOnGameThread(), "two words");

  // The command's own name is not part of its arguments, and the quoted stretch arrives as one
  // word without its quotes.
  EXPECT_TRUE(Console.ProcessUserConsoleInput("test.console.command \"Wall A\" 120 x", FakeWorld(), &Out));
  EXPECT_EQ(GLastArgs, (std::vector<FString>{"Wall A", "120", "x"}));
  EXPECT_EQ(GLastWorld, FakeWorld());
  // The handler must run again with an empty list; otherwise the three words of the previous call
  // would still be there.
  EXPECT_TRUE(Console.ProcessUserConsoleInput("Test.Console.Command", nullptr, &Out));
  EXPECT_TRUE(GLastArgs.empty());
}

TEST(ConsoleManager, RejectedLinesSayWhyAndChangeNothing) {
  IConsoleManager& Console = IConsoleManager::Get();
  FConsoleOutput Out;
  // The read only flag stops typed lines, with the reason as the last output line. A Set from code
  // passes, as shown below.
  EXPECT_FALSE(Console.ProcessUserConsoleInput("Test.Console.ReadOnly 0", nullptr, &Out));
  EXPECT_EQ(CVarTestReadOnly.GetValueOnGameThread(), 1);
  EXPECT_NE(Out.GetLines().back().find("read only"), FString::npos);
  EXPECT_TRUE(CVarTestReadOnly->Set("2"));  // code may still set it
  EXPECT_EQ(CVarTestReadOnly.GetValueOnGameThread(), 2);

  EXPECT_FALSE(Console.ProcessUserConsoleInput("Test.Console.Int abc", nullptr, &Out));
  EXPECT_NE(Out.GetLines().back().find("not a valid value"), FString::npos);

  EXPECT_FALSE(Console.ProcessUserConsoleInput("NoSuch.Command 1 2", nullptr, &Out));
  EXPECT_EQ(Out.GetLines().back(), "Command not recognized: NoSuch.Command 1 2");
  // A blank line names nothing to run and counts as a failure.
  EXPECT_FALSE(Console.ProcessUserConsoleInput("   ", nullptr, &Out));
}

TEST(ConsoleManager, UnknownLinesGoToTheExecFallbackFirst) {
  IConsoleManager& Console = IConsoleManager::Get();
  FString SeenCommand;
  std::vector<FString> SeenArgs;
  // The manager is shared by the whole process and this handler captures locals by reference, so
  // the previous fallback is kept and put back before the test ends.
  FConsoleExecFallback Previous = Console.SetExecFallback(
      [&](const FString& Command, const std::vector<FString>& Args, UWorld*, FConsoleOutput&) {
        SeenCommand = Command;
        SeenArgs = Args;
        // True means the line was handled. For any other command the manager goes on to write its
        // own "not recognized" line.
        return Command == "SetQuality";
      });
  EXPECT_TRUE(Console.ProcessUserConsoleInput("SetQuality Cao", nullptr));
  EXPECT_EQ(SeenArgs, (std::vector<FString>{"Cao"}));
  FConsoleOutput Out;
  EXPECT_FALSE(Console.ProcessUserConsoleInput("Other", nullptr, &Out));
  EXPECT_EQ(SeenCommand, "Other");
  EXPECT_EQ(Out.GetLines().back(), "Command not recognized: Other");
  // Registered objects win over the fallback.
  SeenCommand.clear();
  EXPECT_TRUE(Console.ProcessUserConsoleInput("Test.Console.Int", nullptr));
  EXPECT_TRUE(SeenCommand.empty());
  Console.SetExecFallback(Previous);
}

TEST(ConsoleManager, AutoObjectsUnregisterWhenDestroyedAndDuplicatesShareOneObject) {
  IConsoleManager& Console = IConsoleManager::Get();
  {
    TAutoConsoleVariable<int32> First("Test.Console.Scoped", 1, "First.");
    {
      // The name is taken, so this shares the first object and its initial value of 2 is ignored;
      // both report 1.
      TAutoConsoleVariable<int32> Second("Test.Console.Scoped", 2, "Second.");
      EXPECT_EQ(First.AsVariable(), Second.AsVariable());
      EXPECT_EQ(Second.GetValueOnGameThread(), 1);
    }
    // The end of the second owner must not remove the shared object while the first still uses it.
    ASSERT_NE(Console.FindConsoleVariable("Test.Console.Scoped"), nullptr);
    // The same name as another kind is refused.
    EXPECT_EQ(Console.RegisterConsoleCommand("Test.Console.Scoped", "x", FConsoleCommandDelegate([]() {})), nullptr);
    // The refused command registration leaves the variable in place.
    EXPECT_NE(Console.FindConsoleVariable("Test.Console.Scoped"), nullptr);
  }
  // With the last owner gone the name is free again.
  EXPECT_EQ(Console.FindConsoleObject("Test.Console.Scoped"), nullptr);
  {
    FAutoConsoleCommand Cmd("Test.Console.ScopedCmd", "Scoped.", FConsoleCommandDelegate([]() {}));
    EXPECT_NE(Console.FindConsoleCommand("Test.Console.ScopedCmd"), nullptr);
  }
  EXPECT_EQ(Console.FindConsoleObject("Test.Console.ScopedCmd"), nullptr);
}

TEST(ConsoleManager, ChangeCallbackSeesEverySuccessfulSet) {
  std::vector<FString> Seen;
  // The callback holds a reference to a local while the variable lives on, so it has to be cleared
  // before the test returns.
  CVarTestInt->SetOnChangedCallback([&](IConsoleVariable* V) { Seen.push_back(V->GetString()); });
  CVarTestInt->Set(3);
  // A failed Set does not fire the callback, so "bad" leaves no entry between 3 and 8.
  CVarTestInt->Set("bad");
  IConsoleManager::Get().ProcessUserConsoleInput("Test.Console.Int 8", nullptr);
  CVarTestInt->SetOnChangedCallback(nullptr);
  EXPECT_EQ(Seen, (std::vector<FString>{"3", "8"}));
}
}  // namespace
