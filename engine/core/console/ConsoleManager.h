#pragma once
// The console: variables and commands registered by name (names match
// ignoring case), and the execution of a command line in a world.
//   "name value"  sets a variable      "name"  prints it
//   "name words"  runs a command with its words (double quotes group words)
// When nothing matches, the exec fallback (set by the world layer) gets a try,
// then "Command not recognized: <line>" is logged.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"

class UWorld;

enum EConsoleVariableFlags : uint32 {
  ECVF_Default = 0,
  ECVF_Cheat = 1u << 0,
  ECVF_ReadOnly = 1u << 2,  // the console cannot change it; code can
  ECVF_RenderThreadSafe = 1u << 5,
  ECVF_Scalability = 1u << 6,
  // Who sets a value (passed to Set, not stored as a flag of the variable).
  ECVF_SetByConstructor = 0,
  ECVF_SetByCode = 1u << 24,
  ECVF_SetByConsole = 1u << 25,
  ECVF_SetByCommandline = 1u << 26,
};

enum class EConsoleVariableType { Int, Float, String };

// Collects what a console line answers; every line also goes to the log.
class FConsoleOutput {
 public:
  void Log(const FString& Line);
  void Warn(const FString& Line);
  const std::vector<FString>& GetLines() const { return Lines; }
  FString GetText() const;

 private:
  std::vector<FString> Lines;
};

class IConsoleVariable;
class IConsoleCommand;

class IConsoleObject {
 public:
  virtual ~IConsoleObject() = default;
  const FString& GetName() const { return Name; }
  const FString& GetHelp() const { return Help; }
  uint32 GetFlags() const { return Flags; }
  virtual IConsoleVariable* AsVariable() { return nullptr; }
  virtual IConsoleCommand* AsCommand() { return nullptr; }

 protected:
  IConsoleObject(FString InName, FString InHelp, uint32 InFlags)
      : Name(std::move(InName)), Help(std::move(InHelp)), Flags(InFlags) {}

 private:
  FString Name;
  FString Help;
  uint32 Flags;
};

class IConsoleVariable : public IConsoleObject {
 public:
  using FOnChanged = std::function<void(IConsoleVariable*)>;

  IConsoleVariable* AsVariable() override { return this; }
  virtual EConsoleVariableType GetType() const = 0;
  // Sets from text with the console's parsing. Fails (value unchanged) when the
  // text is not a value of this type, or for a read-only variable set by the console.
  virtual bool Set(const FString& Value, uint32 SetBy = ECVF_SetByCode) = 0;
  bool Set(const char* Value, uint32 SetBy = ECVF_SetByCode) { return Set(FString(Value ? Value : ""), SetBy); }
  bool Set(int32 Value, uint32 SetBy = ECVF_SetByCode) { return Set(std::to_string(Value), SetBy); }
  bool Set(float Value, uint32 SetBy = ECVF_SetByCode);
  virtual int32 GetInt() const = 0;
  virtual float GetFloat() const = 0;
  virtual FString GetString() const = 0;
  bool GetBool() const { return GetInt() != 0; }
  // Called on the setting thread after every successful Set.
  void SetOnChangedCallback(FOnChanged Callback) { OnChanged = std::move(Callback); }

 protected:
  using IConsoleObject::IConsoleObject;
  void NotifyChanged() {
    if (OnChanged) OnChanged(this);
  }

 private:
  FOnChanged OnChanged;
};

using FConsoleCommandDelegate = std::function<void()>;
using FConsoleCommandWithArgsDelegate = std::function<void(const std::vector<FString>& Args)>;
using FConsoleCommandWithWorldAndArgsDelegate = std::function<void(const std::vector<FString>& Args, UWorld* World)>;
using FConsoleCommandWithWorldArgsAndOutputDelegate =
    std::function<void(const std::vector<FString>& Args, UWorld* World, FConsoleOutput& Out)>;

class IConsoleCommand : public IConsoleObject {
 public:
  IConsoleCommand(FString InName, FString InHelp, uint32 InFlags, FConsoleCommandWithWorldArgsAndOutputDelegate InBody)
      : IConsoleObject(std::move(InName), std::move(InHelp), InFlags), Body(std::move(InBody)) {}
  IConsoleCommand* AsCommand() override { return this; }
  bool Execute(const std::vector<FString>& Args, UWorld* World, FConsoleOutput& Out);

 private:
  FConsoleCommandWithWorldArgsAndOutputDelegate Body;
};

// Tries a line nobody registered (the player controller's exec functions);
// returns true when it handled it.
using FConsoleExecFallback = std::function<bool(const FString& Command, const std::vector<FString>& Args,
                                                UWorld* World, FConsoleOutput& Out)>;

class IConsoleManager {
 public:
  static IConsoleManager& Get();
  virtual ~IConsoleManager() = default;

  // A name that is taken returns the existing object of the same kind (with a
  // warning), or null when the kinds differ.
  virtual IConsoleVariable* RegisterConsoleVariable(const FString& Name, int32 Default, const FString& Help,
                                                    uint32 Flags = ECVF_Default) = 0;
  virtual IConsoleVariable* RegisterConsoleVariable(const FString& Name, float Default, const FString& Help,
                                                    uint32 Flags = ECVF_Default) = 0;
  virtual IConsoleVariable* RegisterConsoleVariable(const FString& Name, const FString& Default, const FString& Help,
                                                    uint32 Flags = ECVF_Default) = 0;
  // The variable is the given storage: console writes change it at once.
  virtual IConsoleVariable* RegisterConsoleVariableRef(const FString& Name, int32& Ref, const FString& Help,
                                                       uint32 Flags = ECVF_Default) = 0;
  virtual IConsoleVariable* RegisterConsoleVariableRef(const FString& Name, float& Ref, const FString& Help,
                                                       uint32 Flags = ECVF_Default) = 0;

  virtual IConsoleCommand* RegisterConsoleCommand(const FString& Name, const FString& Help,
                                                  FConsoleCommandWithWorldArgsAndOutputDelegate Body,
                                                  uint32 Flags = ECVF_Default) = 0;
  IConsoleCommand* RegisterConsoleCommand(const FString& Name, const FString& Help, FConsoleCommandDelegate Body,
                                          uint32 Flags = ECVF_Default);
  IConsoleCommand* RegisterConsoleCommand(const FString& Name, const FString& Help,
                                          FConsoleCommandWithArgsDelegate Body, uint32 Flags = ECVF_Default);
  IConsoleCommand* RegisterConsoleCommand(const FString& Name, const FString& Help,
                                          FConsoleCommandWithWorldAndArgsDelegate Body, uint32 Flags = ECVF_Default);

  // Each registration is counted; the object goes with the last unregister.
  virtual void UnregisterConsoleObject(IConsoleObject* Object) = 0;
  virtual IConsoleObject* FindConsoleObject(const FString& Name) const = 0;
  IConsoleVariable* FindConsoleVariable(const FString& Name) const;
  IConsoleCommand* FindConsoleCommand(const FString& Name) const;

  // Runs one console line; false when it was empty, unknown or did not apply.
  virtual bool ProcessUserConsoleInput(const FString& Line, UWorld* World, FConsoleOutput* Out = nullptr) = 0;

  // Returns the previous fallback so callers can chain.
  virtual FConsoleExecFallback SetExecFallback(FConsoleExecFallback Fallback) = 0;
};

// Finds the variable and sets it from text as the console would.
bool SetConsoleVariableByName(const FString& Name, const FString& Value, uint32 SetBy = ECVF_SetByConsole);
