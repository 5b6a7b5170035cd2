#pragma once
// Console exec functions: member functions called by name from a console line.
//   D2_REGISTER_EXEC(AMyController, SetQuality);   (at namespace scope in a .cpp)
// Each parameter takes the next word: integers and floats as the console parses
// them, bool as 1/0/true/false/on/off, strings as they are, enumerations by
// name (ignoring case) or number. A missing word leaves the parameter at its
// zero value; a word that does not parse makes the call fail (returns false).
// Extra words are ignored.
//
// An enumeration takes names once it has a lookup found by argument-dependent
// lookup, names listed in value order from 0:
//   inline const std::vector<std::string>& D2ExecEnumNames(EMyEnum) {
//     static const std::vector<std::string> Names = {"Low", "High"}; return Names; }
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/console/ConsoleParse.h"
#include "engine/core/object/Object.h"

namespace D2Exec {
template <class E>
concept HasEnumNames = requires(E Value) {
  { D2ExecEnumNames(Value) } -> std::convertible_to<const std::vector<std::string>&>;
};

template <class T>
bool ParseWord(const std::string& Word, T& Out) {
  if constexpr (std::is_same_v<T, bool>) {
    return ConsoleParse::ParseBool(Word, Out);
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (HasEnumNames<T>) {
      const std::vector<std::string>& Names = D2ExecEnumNames(T{});
      for (size_t I = 0; I < Names.size(); ++I) {
        if (Str::EqualsIgnoreCase(Names[I], Word)) {
          Out = static_cast<T>(I);
          return true;
        }
      }
      int32 Index = 0;
      if (!ConsoleParse::ParseInt(Word, Index) || Index < 0 || static_cast<size_t>(Index) >= Names.size()) return false;
      Out = static_cast<T>(Index);
      return true;
    } else {
      int32 Value = 0;
      if (!ConsoleParse::ParseInt(Word, Value)) return false;
      Out = static_cast<T>(Value);
      return true;
    }
  } else if constexpr (std::is_integral_v<T>) {
    int32 Value = 0;
    if (!ConsoleParse::ParseInt(Word, Value)) return false;
    Out = static_cast<T>(Value);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    float Value = 0.f;
    if (!ConsoleParse::ParseFloat(Word, Value)) return false;
    Out = static_cast<T>(Value);
    return true;
  } else {
    static_assert(std::is_same_v<T, std::string>, "exec parameters are numbers, bool, enums or strings");
    Out = Word;
    return true;
  }
}

template <class Tuple, size_t... I>
bool ParseWords(const std::vector<std::string>& Words, Tuple& Values, std::index_sequence<I...>) {
  return ((I >= Words.size() || ParseWord(Words[I], std::get<I>(Values))) && ...);
}

template <class T, class Method, class... Args>
UClass::FExecInvoker MakeInvoker(Method Func) {
  return [Func](UObject* Object, const std::vector<std::string>& Words) -> bool {
    if (!IsValid(Object)) return false;
    std::tuple<std::decay_t<Args>...> Values{};
    if (!ParseWords(Words, Values, std::index_sequence_for<Args...>{})) return false;
    std::apply([&](auto&... V) { (static_cast<T*>(Object)->*Func)(V...); }, Values);
    return true;
  };
}

template <class T, class R, class... Args>
UClass::FExecInvoker MakeExecInvoker(R (T::*Func)(Args...)) {
  return MakeInvoker<T, decltype(Func), Args...>(Func);
}
template <class T, class R, class... Args>
UClass::FExecInvoker MakeExecInvoker(R (T::*Func)(Args...) const) {
  return MakeInvoker<T, decltype(Func), Args...>(Func);
}

struct FExecRegistrar {
  FExecRegistrar(UClass* Class, const char* Name, UClass::FExecInvoker Invoker) {
    Class->AddExecFunction(Name, std::move(Invoker));
  }
};
}  // namespace D2Exec

#define D2_REGISTER_EXEC(Class, Func)                                         \
  static const ::D2Exec::FExecRegistrar D2ExecRegistrar_##Class##_##Func{     \
      Class::StaticClass(), #Func, ::D2Exec::MakeExecInvoker(&Class::Func)}
