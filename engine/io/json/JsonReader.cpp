#include "engine/io/json/Json.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/StringUtil.h"

namespace FJsonReader {
namespace {
// Deepest nesting of arrays and objects, scanning outside strings only.
int32 NestingDepth(std::string_view Text) {
  int32 Depth = 0;
  int32 Deepest = 0;
  bool bInString = false;
  for (size_t I = 0; I < Text.size(); ++I) {
    const char C = Text[I];
    if (bInString) {
      // Skips the escaped character, so an escaped quote does not end the string and brackets
      // after it are not miscounted.
      if (C == '\\') ++I;
      else if (C == '"') bInString = false;
    } else if (C == '"') {
      bInString = true;
    } else if (C == '[' || C == '{') {
      if (++Depth > Deepest) Deepest = Depth;
      // One level beyond the limit settles the answer, so the rest of the text need not be
      // scanned.
      if (Deepest > MaxDepth) return Deepest;
    } else if (C == ']' || C == '}') {
      // Unmatched closers can take Depth below zero; the parser rejects such text later.
      --Depth;
    }
  }
  return Deepest;
}

template <class T>
bool SaturateToInt(double D, T& Out) {
  if (std::isnan(D)) return false;
  constexpr double Lo = double(std::numeric_limits<T>::min());
  constexpr double Hi = double(std::numeric_limits<T>::max());
  // The bounds use <= and >= because the largest int64 rounds up to 2^63 as a double, and casting
  // that back would overflow. So 1e19 gives the maximum, and -2.9 truncates to -2.
  if (D <= Lo) Out = std::numeric_limits<T>::min();
  else if (D >= Hi) Out = std::numeric_limits<T>::max();
  else Out = static_cast<T>(std::trunc(D));
  return true;
}

template <class T>
bool ToSaturated(const FJsonValue& Value, T& Out) {
  int64 Wide = 0;
  if (!ToInt64(Value, Wide)) return false;
  constexpr int64 Lo = int64(std::numeric_limits<T>::min());
  constexpr int64 Hi = int64(std::numeric_limits<T>::max());
  // Clamping happens in int64, before narrowing could wrap: for uint8, 300 gives 255 and -5 gives
  // 0.
  Out = static_cast<T>(Wide < Lo ? Lo : Wide > Hi ? Hi : Wide);
  return true;
}
}  // namespace

bool Parse(std::string_view Text, FJsonValue& Out, FString* OutError) {
  Out = nullptr;
  auto Fail = [&](const char* Why) {
    if (OutError) *OutError = Why;
    Out = nullptr;
    return false;
  };
  if (Text.size() > MaxTextBytes) return Fail("JSON text too large");
  // Runs before the tree is built, so recursive walks over a parsed value, such as the writer's,
  // go no deeper than MaxDepth containers.
  if (NestingDepth(Text) > MaxDepth) return Fail("JSON nested too deeply");
  // With exceptions off, a syntax error is reported as a discarded value, tested next.
  FJsonValue Parsed = FJsonValue::parse(Text.begin(), Text.end(), nullptr, /*allow_exceptions=*/false);
  if (Parsed.is_discarded()) return Fail("invalid JSON");
  Out = std::move(Parsed);
  return true;
}

const FJsonValue* FindMember(const FJsonValue& Object, std::string_view Key) {
  if (!Object.is_object()) return nullptr;
  const FJsonValue* Found = nullptr;
  const auto Exact = Object.find(std::string(Key));
  if (Exact != Object.end()) {
    Found = &*Exact;
  } else {
    // Among several members that differ only in case, the first in document order wins.
    for (const auto& [Name, Member] : Object.items()) {
      if (Str::EqualsIgnoreCase(Name, Key)) {
        Found = &Member;
        break;
      }
    }
  }
  // The pointer refers into Object and is valid only while Object lives and is not changed.
  return (Found && !Found->is_null()) ? Found : nullptr;
}

bool ToDouble(const FJsonValue& Value, double& Out) {
  if (Value.is_number()) {
    Out = Value.get<double>();
    return true;
  }
  if (Value.is_string()) {
    const std::string& Text = Value.get_ref<const std::string&>();
    const std::string Trimmed = Str::Trim(Text);
    // Needed because strtod stops at the start of an empty string, which the end check below would
    // accept as 0.
    if (Trimmed.empty()) return false;
    char* End = nullptr;
    const double Parsed = std::strtod(Trimmed.c_str(), &End);
    // The whole text must be used up: "12" converts, "12px" does not. Infinity passes and is
    // clamped by the integer and float conversions.
    if (End != Trimmed.c_str() + Trimmed.size() || std::isnan(Parsed)) return false;
    Out = Parsed;
    return true;
  }
  return false;
}

bool ToInt64(const FJsonValue& Value, int64& Out) {
  // Integers avoid the detour through double, which would lose exactness above 2^53. Unsigned
  // values beyond the int64 range are clamped to its maximum.
  if (Value.is_number_integer()) {  // signed and unsigned
    if (Value.is_number_unsigned()) {
      const uint64 U = Value.get<uint64>();
      Out = U > uint64(std::numeric_limits<int64>::max()) ? std::numeric_limits<int64>::max() : int64(U);
    } else {
      Out = Value.get<int64>();
    }
    return true;
  }
  double D = 0.0;
  return ToDouble(Value, D) && SaturateToInt(D, Out);
}

bool ToInt32(const FJsonValue& Value, int32& Out) { return ToSaturated(Value, Out); }
bool ToUInt8(const FJsonValue& Value, uint8& Out) { return ToSaturated(Value, Out); }

bool ToFloat(const FJsonValue& Value, float& Out) {
  double D = 0.0;
  if (!ToDouble(Value, D)) return false;
  // Clamped before the cast, because converting a double outside the float range is undefined;
  // infinities become plus or minus FLT_MAX.
  Out = D > double(FLT_MAX) ? FLT_MAX : D < -double(FLT_MAX) ? -FLT_MAX : static_cast<float>(D);
  return true;
}

bool ToBool(const FJsonValue& Value, bool& Out) {
  if (Value.is_boolean()) {
    Out = Value.get<bool>();
    return true;
  }
  if (Value.is_number()) {
    Out = Value.get<double>() != 0.0;
    return true;
  }
  // Strings are refused here, even "true" or "1", unlike in the numeric conversions.
  return false;
}

bool ToString(const FJsonValue& Value, FString& Out) {
  if (Value.is_string()) {
    Out = Value.get<std::string>();
    return true;
  }
  if (Value.is_number() || Value.is_boolean()) {
    // Uses the writer so the text matches what a JSON file would hold: true gives "true", and the
    // double 3.0 gives "3".
    Out = FJsonWriter::Write(Value, EJsonPrintForm::Condensed);
    return true;
  }
  return false;
}

int32 GetInt32(const FJsonValue& Object, std::string_view Key, int32 Default) {
  const FJsonValue* Member = FindMember(Object, Key);
  // Default doubles as the output. A failed conversion leaves it unchanged, so the result needs no
  // check; the getters below work the same way.
  if (Member) ToInt32(*Member, Default);
  return Default;
}

double GetDouble(const FJsonValue& Object, std::string_view Key, double Default) {
  const FJsonValue* Member = FindMember(Object, Key);
  if (Member) ToDouble(*Member, Default);
  return Default;
}

float GetFloat(const FJsonValue& Object, std::string_view Key, float Default) {
  const FJsonValue* Member = FindMember(Object, Key);
  if (Member) ToFloat(*Member, Default);
  return Default;
}

bool GetBool(const FJsonValue& Object, std::string_view Key, bool Default) {
  const FJsonValue* Member = FindMember(Object, Key);
  if (Member) ToBool(*Member, Default);
  return Default;
}

FString GetString(const FJsonValue& Object, std::string_view Key, const FString& Default) {
  FString Result = Default;
  const FJsonValue* Member = FindMember(Object, Key);
  if (Member) ToString(*Member, Result);
  return Result;
}
}  // namespace FJsonReader
