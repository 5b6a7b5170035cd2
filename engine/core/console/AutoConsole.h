#pragma once
// Console objects that register themselves when constructed (usually as
// statics) and unregister when destroyed (at normal process exit).
#include <type_traits>

#include "engine/core/console/ConsoleManager.h"

class FAutoConsoleObject {
 public:
  FAutoConsoleObject(const FAutoConsoleObject&) = delete;
  FAutoConsoleObject& operator=(const FAutoConsoleObject&) = delete;
  IConsoleObject* AsConsoleObject() const { return Target; }

 protected:
  explicit FAutoConsoleObject(IConsoleObject* InTarget) : Target(InTarget) {}
  ~FAutoConsoleObject() { IConsoleManager::Get().UnregisterConsoleObject(Target); }

 private:
  IConsoleObject* Target;
};

// A variable of type int32, float or FString with its own storage.
template <class T>
class TAutoConsoleVariable : public FAutoConsoleObject {
  static_assert(std::is_same_v<T, int32> || std::is_same_v<T, float> || std::is_same_v<T, FString>,
                "console variables are int32, float or FString");

 public:
  TAutoConsoleVariable(const FString& Name, const T& Default, const FString& Help, uint32 Flags = ECVF_Default)
      : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariable(Name, Default, Help, Flags)) {}

  IConsoleVariable* AsVariable() const { return static_cast<IConsoleVariable*>(AsConsoleObject()); }
  IConsoleVariable* operator->() const { return AsVariable(); }

  T GetValueOnGameThread() const { return Read(); }
  T GetValueOnAnyThread() const { return Read(); }

 private:
  T Read() const {
    const IConsoleVariable* V = AsVariable();
    if (!V) return T{};
    if constexpr (std::is_same_v<T, int32>) return V->GetInt();
    else if constexpr (std::is_same_v<T, float>) return V->GetFloat();
    else return V->GetString();
  }
};

// A variable whose storage is a process-wide variable: console writes change it directly.
class FAutoConsoleVariableRef : public FAutoConsoleObject {
 public:
  FAutoConsoleVariableRef(const FString& Name, int32& Ref, const FString& Help, uint32 Flags = ECVF_Default)
      : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, Ref, Help, Flags)) {}
  FAutoConsoleVariableRef(const FString& Name, float& Ref, const FString& Help, uint32 Flags = ECVF_Default)
      : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleVariableRef(Name, Ref, Help, Flags)) {}

  IConsoleVariable* AsVariable() const { return static_cast<IConsoleVariable*>(AsConsoleObject()); }
  IConsoleVariable* operator->() const { return AsVariable(); }
};

// A command that takes no arguments, or the words after its name.
class FAutoConsoleCommand : public FAutoConsoleObject {
 public:
  FAutoConsoleCommand(const FString& Name, const FString& Help, FConsoleCommandDelegate Body,
                      uint32 Flags = ECVF_Default)
      : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, std::move(Body), Flags)) {}
  FAutoConsoleCommand(const FString& Name, const FString& Help, FConsoleCommandWithArgsDelegate Body,
                      uint32 Flags = ECVF_Default)
      : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, std::move(Body), Flags)) {}
};

// A command that takes the words after its name and the world it runs in.
class FAutoConsoleCommandWithWorldAndArgs : public FAutoConsoleObject {
 public:
  FAutoConsoleCommandWithWorldAndArgs(const FString& Name, const FString& Help,
                                      FConsoleCommandWithWorldAndArgsDelegate Body, uint32 Flags = ECVF_Default)
      : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, std::move(Body), Flags)) {}
};

// A command that also answers through the console output (engine commands).
class FAutoConsoleCommandWithOutput : public FAutoConsoleObject {
 public:
  FAutoConsoleCommandWithOutput(const FString& Name, const FString& Help,
                                FConsoleCommandWithWorldArgsAndOutputDelegate Body, uint32 Flags = ECVF_Default)
      : FAutoConsoleObject(IConsoleManager::Get().RegisterConsoleCommand(Name, Help, std::move(Body), Flags)) {}
};
