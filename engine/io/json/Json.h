#pragma once
// JSON values (nlohmann, members kept in insertion order), our writer and a
// defensive reader.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/CoreTypes.h"

using FJsonValue = nlohmann::ordered_json;

enum class EJsonPrintForm {
  // One member or element per line, CR LF line ends, one tab per level, "key": value.
  Pretty,
  // No white space at all.
  Condensed,
};

namespace FJsonWriter {
// Numbers: integers as they are; floating point as "%.17g"; NaN and infinities as 0.
FString Write(const FJsonValue& Value, EJsonPrintForm Form = EJsonPrintForm::Pretty);
void AppendNumber(FString& Out, double Value);
void AppendString(FString& Out, std::string_view Text);
}  // namespace FJsonWriter

namespace FJsonReader {
constexpr int32 MaxDepth = 64;
constexpr size_t MaxTextBytes = size_t(256) * 1024 * 1024;

// False (and Out null) for text that is not JSON, nests deeper than MaxDepth or exceeds MaxTextBytes.
bool Parse(std::string_view Text, FJsonValue& Out, FString* OutError = nullptr);

// The member named Key (exact spelling first, then ignoring ASCII case); null
// when Object is no object, the member is missing, or its value is null.
const FJsonValue* FindMember(const FJsonValue& Object, std::string_view Key);

// Conversions of one value; false leaves Out unchanged. Numbers become
// integers by truncation, saturated to the target range; numeric strings count as numbers.
bool ToInt64(const FJsonValue& Value, int64& Out);
bool ToInt32(const FJsonValue& Value, int32& Out);
bool ToUInt8(const FJsonValue& Value, uint8& Out);
bool ToDouble(const FJsonValue& Value, double& Out);
bool ToFloat(const FJsonValue& Value, float& Out);  // saturated to the float range
bool ToBool(const FJsonValue& Value, bool& Out);    // true/false, or a number (non-zero is true)
bool ToString(const FJsonValue& Value, FString& Out);

// Member reads: missing, null or unconvertible gives the default.
int32 GetInt32(const FJsonValue& Object, std::string_view Key, int32 Default = 0);
double GetDouble(const FJsonValue& Object, std::string_view Key, double Default = 0.0);
float GetFloat(const FJsonValue& Object, std::string_view Key, float Default = 0.f);
bool GetBool(const FJsonValue& Object, std::string_view Key, bool Default = false);
FString GetString(const FJsonValue& Object, std::string_view Key, const FString& Default = FString());
}  // namespace FJsonReader
