#pragma once
// Structures <-> JSON through their descriptions (engine/core/object/Reflection.h).
// Writing: every field in declared order; the key is the field name with its
// first ASCII capital lowered, then "ID" replaced by "Id". Floats are widened to
// double; enumerations are written by entry name; vectors/colours are their
// described sub-structures. Reading: members matched ignoring case; a missing
// or null member (or one of the wrong type) keeps the field's value.
#include "engine/core/object/Reflection.h"
#include "engine/io/json/Json.h"

namespace FJsonObjectConverter {
FString StandardizeCase(std::string_view FieldName);

FJsonValue StructToJson(const FStructInfo& Info, const void* Struct);
// False when Json is not an object.
bool JsonToStruct(const FJsonValue& Json, const FStructInfo& Info, void* Struct);

// The struct's JSON text (pretty or condensed form).
bool StructToJsonString(const FStructInfo& Info, const void* Struct, FString& OutJson, bool bPrettyPrint = true);
// False when the text is not a JSON object.
bool JsonStringToStruct(std::string_view Json, const FStructInfo& Info, void* Struct);

template <class T>
bool UStructToJsonObjectString(const T& Struct, FString& OutJson, bool bPrettyPrint = true) {
  return StructToJsonString(D2Reflection::StructOf<T>(), &Struct, OutJson, bPrettyPrint);
}
template <class T>
bool JsonObjectStringToUStruct(std::string_view Json, T* OutStruct) {
  return OutStruct && JsonStringToStruct(Json, D2Reflection::StructOf<T>(), OutStruct);
}
}  // namespace FJsonObjectConverter
