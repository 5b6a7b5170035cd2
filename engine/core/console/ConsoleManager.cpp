/*
 * Keeps the registry of console variables and commands and runs the lines typed by the user
 * against it. Registration inserts an object under its name or counts one more use of an existing
 * one, and unregistering reverses that. An input line is split into words and the first word
 * looked up; a command is executed, a variable is printed or set, and an unknown name goes to the
 * fallback. The manager's mutex guards the registry and the fallback, while each variable guards
 * its value with a mutex of its own.
 */
#include "engine/core/console/ConsoleManager.h"

#include <map>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/console/ConsoleParse.h"

// A line goes both to the log and into Lines, so a caller that passed its own output can fetch the
// text afterwards. Lines does not record whether an entry was a warning.
void FConsoleOutput::Log(const FString& Line) {
  D2_LOG(LogConsole, Display, "%s", Line.c_str());
  Lines.push_back(Line);
}

void FConsoleOutput::Warn(const FString& Line) {
  D2_LOG(LogConsole, Warning, "%s", Line.c_str());
  Lines.push_back(Line);
}

FString FConsoleOutput::GetText() const { return Str::Join(Lines, "\n"); }

// Going through text applies the same parsing and read-only check as typed input. %g keeps six
// significant digits, so 0.1234567 arrives as 0.123457.
bool IConsoleVariable::Set(float Value, uint32 SetBy) { return Set(Printf("%g", static_cast<double>(Value)), SetBy); }

// False means only that there is no body to run; a body reports its own failures through Out.
bool IConsoleCommand::Execute(const std::vector<FString>& Args, UWorld* World, FConsoleOutput& Out) {
  if (!Body) return false;
  Body(Args, World, Out);
  return true;
}

namespace {
template <class T>
class TConsoleVariable final : public IConsoleVariable {
 public:
  // Without a Ref the value lives in Own. With one, Storage points at the outside variable, which
  // must outlive this object, and Own is just an unused copy of the starting value.
  TConsoleVariable(const FString& Name, const FString& Help, uint32 Flags, T Default, T* Ref)
      : IConsoleVariable(Name, Help, Flags), Own(Default), Storage(Ref ? Ref : &Own) {}

  EConsoleVariableType GetType() const override {
    if constexpr (std::is_same_v<T, int32>) return EConsoleVariableType::Int;
    if constexpr (std::is_same_v<T, float>) return EConsoleVariableType::Float;
    return EConsoleVariableType::String;
  }

  bool Set(const FString& Text, uint32 SetBy) override {
    // Read-only blocks writes flagged as coming from the console; code that sets the variable with
    // other flags still gets through.
    if ((GetFlags() & ECVF_ReadOnly) && (SetBy & ECVF_SetByConsole)) return false;
    // Parsing fills a local first, so text that fails to parse leaves the stored value alone and
    // sends no notification.
    T Parsed{};
    if constexpr (std::is_same_v<T, int32>) {
      if (!ConsoleParse::ParseInt(Text, Parsed)) return false;
    } else if constexpr (std::is_same_v<T, float>) {
      if (!ConsoleParse::ParseFloat(Text, Parsed)) return false;
    } else {
      Parsed = Text;
    }
    {
      std::lock_guard<std::mutex> Lock(Mutex);
      *Storage = std::move(Parsed);
    }
    // This comes after the lock is released, because Mutex is not recursive and whatever reacts to
    // the change may read the variable again.
    NotifyChanged();
    return true;
  }

  int32 GetInt() const override {
    std::lock_guard<std::mutex> Lock(Mutex);
    if constexpr (std::is_same_v<T, FString>) {
      int32 V = 0;
      // A string that is not a number reads as 0, which a caller cannot tell from a stored "0".
      return ConsoleParse::ParseInt(*Storage, V) ? V : 0;
    } else {
      // Converting a float drops the fraction, so 2.9 reads as 2.
      return static_cast<int32>(*Storage);
    }
  }
  float GetFloat() const override {
    std::lock_guard<std::mutex> Lock(Mutex);
    if constexpr (std::is_same_v<T, FString>) {
      float V = 0.f;
      return ConsoleParse::ParseFloat(*Storage, V) ? V : 0.f;
    } else {
      return static_cast<float>(*Storage);
    }
  }
  FString GetString() const override {
    std::lock_guard<std::mutex> Lock(Mutex);
    if constexpr (std::is_same_v<T, int32>) return std::to_string(*Storage);
    else if constexpr (std::is_same_v<T, float>) return Printf("%g", static_cast<double>(*Storage));
    else return *Storage;
  }

 private:
  mutable std::mutex Mutex;
  T Own;
  T* Storage;
};

class FConsoleManager final : public IConsoleManager {
 public:
  IConsoleVariable* RegisterConsoleVariable(const FString& Name, int32 Default, const FString& Help,
                                            uint32 Flags) override {
    return AddVariable<int32>(Name, Help, Flags, Default, nullptr);
  }
  IConsoleVariable* RegisterConsoleVariable(const FString& Name, float Default, const FString& Help,
                                            uint32 Flags) override {
    return AddVariable<float>(Name, Help, Flags, Default, nullptr);
  }
  IConsoleVariable* RegisterConsoleVariable(const FString& Name, const FString& Default, const FString& Help,
                                            uint32 Flags) override {
    return AddVariable<FString>(Name, Help, Flags, Default, nullptr);
  }
  IConsoleVariable* RegisterConsoleVariableRef(const FString& Name, int32& Ref, const FString& Help,
                                               uint32 Flags) override {
    // Ref is passed twice: by value as the starting value and by address as the storage, so
    // registering does not change the variable.
    return AddVariable<int32>(Name, Help, Flags, Ref, &Ref);
  }
  IConsoleVariable* RegisterConsoleVariableRef(const FString& Name, float& Ref, const FString& Help,
                                               uint32 Flags) override {
    return AddVariable<float>(Name, Help, Flags, Ref, &Ref);
  }

  IConsoleCommand* RegisterConsoleCommand(const FString& Name, const FString& Help,
                                          FConsoleCommandWithWorldArgsAndOutputDelegate Body, uint32 Flags) override {
    std::lock_guard<std::mutex> Lock(Mutex);
    // A taken name never replaces the registered object. If it belongs to a command, that command
    // is returned and the new Body is dropped; if it belongs to a variable, the result is null.
    if (IConsoleObject* Existing = nullptr; FindExisting(Name, true, Existing)) {
      return Existing ? Existing->AsCommand() : nullptr;
    }
    auto Command = std::make_unique<IConsoleCommand>(Name, Help, Flags, std::move(Body));
    return static_cast<IConsoleCommand*>(Insert(Name, std::move(Command)));
  }

  void UnregisterConsoleObject(IConsoleObject* Object) override {
    // Null arrives here when the registration was refused because the name belonged to the other
    // kind.
    if (!Object) return;
    std::lock_guard<std::mutex> Lock(Mutex);
    for (auto It = Objects.begin(); It != Objects.end(); ++It) {
      if (It->second.Object.get() != Object) continue;
      // Two registrations of one name share one object, so the first call lowers the count from 2
      // to 1 and the second destroys the object.
      if (--It->second.Registrations <= 0) Objects.erase(It);
      return;
    }
  }

  IConsoleObject* FindConsoleObject(const FString& Name) const override {
    // The lock covers only the lookup. The returned pointer stays valid until the last
    // registration of the name is removed.
    std::lock_guard<std::mutex> Lock(Mutex);
    auto It = Objects.find(Name);
    return It == Objects.end() ? nullptr : It->second.Object.get();
  }

  bool ProcessUserConsoleInput(const FString& Line, UWorld* World, FConsoleOutput* Out) override;

  FConsoleExecFallback SetExecFallback(FConsoleExecFallback Fallback) override {
    std::lock_guard<std::mutex> Lock(Mutex);
    // The old fallback is handed back so that the caller can restore it later.
    FConsoleExecFallback Old = std::move(ExecFallback);
    ExecFallback = std::move(Fallback);
    return Old;
  }

 private:
  struct FEntry {
    std::unique_ptr<IConsoleObject> Object;
    int32 Registrations = 1;
  };

  // Under Mutex. A taken name of the same kind counts one more registration.
  bool FindExisting(const FString& Name, bool bCommand, IConsoleObject*& OutObject) {
    auto It = Objects.find(Name);
    if (It == Objects.end()) return false;
    IConsoleObject* Object = It->second.Object.get();
    // Kind separates only commands from variables. A float registration of a name already held by
    // an int32 variable gets that int32 variable, with its first default, help and flags.
    const bool bSameKind = bCommand ? Object->AsCommand() != nullptr : Object->AsVariable() != nullptr;
    // This logs while Mutex is held, so a log sink must not call back into the console manager.
    D2_LOG(LogConsole, Warning, "Console object named '%s' already exists but is being registered again%s",
           Name.c_str(), bSameKind ? "" : " as another kind");
    if (bSameKind) ++It->second.Registrations;
    OutObject = bSameKind ? Object : nullptr;
    return true;
  }
  IConsoleObject* Insert(const FString& Name, std::unique_ptr<IConsoleObject> Object) {
    // The raw pointer is taken before ownership moves into the map. Both callers have checked
    // under the same lock that the name is free, as emplace would otherwise drop the new object.
    IConsoleObject* Raw = Object.get();
    Objects.emplace(Name, FEntry{std::move(Object), 1});
    return Raw;
  }
  template <class T>
  IConsoleVariable* AddVariable(const FString& Name, const FString& Help, uint32 Flags, T Default, T* Ref) {
    std::lock_guard<std::mutex> Lock(Mutex);
    if (IConsoleObject* Existing = nullptr; FindExisting(Name, false, Existing)) {
      return Existing ? Existing->AsVariable() : nullptr;
    }
    return static_cast<IConsoleVariable*>(
        Insert(Name, std::make_unique<TConsoleVariable<T>>(Name, Help, Flags, std::move(Default), Ref)));
  }

  mutable std::mutex Mutex;
  // The comparison ignores case, so "r.fog" finds "r.Fog".
  std::map<FString, FEntry, FCaseInsensitiveLess> Objects;
  FConsoleExecFallback ExecFallback;
};

bool FConsoleManager::ProcessUserConsoleInput(const FString& Line, UWorld* World, FConsoleOutput* Out) {
  FConsoleOutput LocalOut;
  FConsoleOutput& Ar = Out ? *Out : LocalOut;
  const FString Trimmed = Str::Trim(Line);
  std::vector<FString> Words = ConsoleParse::SplitWords(Trimmed);
  // A blank line returns false without a message.
  if (Words.empty()) return false;
  const FString Name = Words.front();
  Words.erase(Words.begin());

  // Objects are not removed while the game thread runs commands, so the
  // pointer stays good after the lookup.
  if (IConsoleObject* Object = FindConsoleObject(Name)) {
    if (IConsoleCommand* Command = Object->AsCommand()) return Command->Execute(Words, World, Ar);
    IConsoleVariable* Variable = Object->AsVariable();
    // A name alone is a query: "r.fog" prints the registered spelling and the current value, such
    // as r.Fog = "1".
    if (Words.empty()) {
      Ar.Log(Printf("%s = \"%s\"", Object->GetName().c_str(), Variable->GetString().c_str()));
      return true;
    }
    // The value is taken from the line and not from Words, so it is handled as one text and not
    // word by word.
    const FString Value = ConsoleParse::RestAfterFirstWord(Trimmed);
    // Set would refuse this too, but with the same false as for a bad value; testing first allows
    // a fitting message.
    if ((Object->GetFlags() & ECVF_ReadOnly) != 0) {
      Ar.Warn(Printf("Setting the console variable '%s' was ignored: it is read only.", Object->GetName().c_str()));
      return false;
    }
    if (!Variable->Set(Value, ECVF_SetByConsole)) {
      Ar.Warn(Printf("Setting the console variable '%s' was ignored: \"%s\" is not a valid value.",
                     Object->GetName().c_str(), Value.c_str()));
      return false;
    }
    // The value is read back from the variable, so the reply shows what was stored: a float set to
    // 0.50 prints as "0.5".
    Ar.Log(Printf("%s = \"%s\"", Object->GetName().c_str(), Variable->GetString().c_str()));
    return true;
  }

  FConsoleExecFallback Fallback;
  {
    std::lock_guard<std::mutex> Lock(Mutex);
    // The fallback is copied under the lock and called without it, so it can look up or register
    // console objects itself.
    Fallback = ExecFallback;
  }
  if (Fallback && Fallback(Name, Words, World, Ar)) return true;
  Ar.Warn(Printf("Command not recognized: %s", Trimmed.c_str()));
  return false;
}
}  // namespace

IConsoleManager& IConsoleManager::Get() {
  // The manager is built on first use, so static console objects can register in whatever order
  // their files are initialized. It is complete before the first of them is, and is therefore
  // destroyed after them, when their destructors have unregistered.
  static FConsoleManager Manager;
  return Manager;
}

IConsoleCommand* IConsoleManager::RegisterConsoleCommand(const FString& Name, const FString& Help,
                                                         FConsoleCommandDelegate Body, uint32 Flags) {
  // Naming the full delegate type selects the virtual overload that does the registering. The
  // wrapper is never empty, so Execute reports success even for an empty Body, which the lambda
  // has to test itself.
  return RegisterConsoleCommand(
      Name, Help,
      FConsoleCommandWithWorldArgsAndOutputDelegate(
          [Body = std::move(Body)](const std::vector<FString>&, UWorld*, FConsoleOutput&) {
            if (Body) Body();
          }),
      Flags);
}

IConsoleCommand* IConsoleManager::RegisterConsoleCommand(const FString& Name, const FString& Help,
                                                         FConsoleCommandWithArgsDelegate Body, uint32 Flags) {
  return RegisterConsoleCommand(
      Name, Help,
      FConsoleCommandWithWorldArgsAndOutputDelegate(
          [Body = std::move(Body)](const std::vector<FString>& Args, UWorld*, FConsoleOutput&) {
            if (Body) Body(Args);
          }),
      Flags);
}

IConsoleCommand* IConsoleManager::RegisterConsoleCommand(const FString& Name, const FString& Help,
                                                         FConsoleCommandWithWorldAndArgsDelegate Body, uint32 Flags) {
  return RegisterConsoleCommand(
      Name, Help,
      FConsoleCommandWithWorldArgsAndOutputDelegate(
          [Body = std::move(Body)](const std::vector<FString>& Args, UWorld* World, FConsoleOutput&) {
            if (Body) Body(Args, World);
          }),
      Flags);
}

IConsoleVariable* IConsoleManager::FindConsoleVariable(const FString& Name) const {
  IConsoleObject* Object = FindConsoleObject(Name);
  // Null covers both an unknown name and one that belongs to a command.
  return Object ? Object->AsVariable() : nullptr;
}

IConsoleCommand* IConsoleManager::FindConsoleCommand(const FString& Name) const {
  IConsoleObject* Object = FindConsoleObject(Name);
  return Object ? Object->AsCommand() : nullptr;
}

bool SetConsoleVariableByName(const FString& Name, const FString& Value, uint32 SetBy) {
  IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
  // False can mean an unknown name, a command's name or a refused value. SetBy matters for
  // read-only variables, which reject only writes carrying the console flag.
  return Variable && Variable->Set(Value, SetBy);
}
