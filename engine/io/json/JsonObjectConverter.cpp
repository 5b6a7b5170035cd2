/*
 * Copies reflected structures to JSON and back by walking their field descriptions. StructToJson
 * and JsonToStruct loop over the fields, and ValueToJson and JsonToValue switch on the kind of one
 * value, calling back into the struct or container functions for nested data. Values are reached
 * through untyped pointers cast by Prop.Kind, so a description must match the memory it is used
 * on. Reading is lenient: a field that cannot be converted keeps what it held, and the rest are
 * still read.
 */
#include "engine/io/json/JsonObjectConverter.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"

namespace FJsonObjectConverter {
namespace {
// Declared ahead because containers and values call each other for nested types.
FJsonValue ValueToJson(const FPropertyInfo& Prop, const void* Ptr);
bool JsonToValue(const FJsonValue& Json, const FPropertyInfo& Prop, void* Ptr);

FJsonValue ContainerToJson(const FPropertyInfo& Prop, const void* Ptr) {
  const FContainerOps& Ops = *Prop.Ops;
  if (Prop.Kind == EPropertyKind::Array) {
    FJsonValue Array = FJsonValue::array();
    const size_t Num = Ops.Num(Ptr);
    for (size_t I = 0; I < Num; ++I) Array.push_back(ValueToJson(*Prop.Inner, Ops.AtConst(Ptr, I)));
    return Array;
  }
  if (Prop.Kind == EPropertyKind::Set) {
    FJsonValue Array = FJsonValue::array();
    // A set is written as a plain array in the order ForEach visits it; the callback's second
    // pointer has no use here.
    Ops.ForEach(Ptr, [&](const void* Key, const void*) { Array.push_back(ValueToJson(*Prop.Inner, Key)); });
    return Array;
  }
  FJsonValue Object = FJsonValue::object();
  Ops.ForEach(Ptr, [&](const void* Key, const void* Value) {
    FString KeyText;
    // JSON keys must be text, so the key is first converted like any value and then turned into a
    // string: an int32 key 7 becomes "7". Reading relies on numeric strings being accepted as
    // numbers to get 7 back.
    FJsonReader::ToString(ValueToJson(*Prop.Key, Key), KeyText);
    Object[KeyText] = ValueToJson(*Prop.Inner, Value);
  });
  return Object;
}

FJsonValue ValueToJson(const FPropertyInfo& Prop, const void* Ptr) {
  switch (Prop.Kind) {
    case EPropertyKind::Bool: return *static_cast<const bool*>(Ptr);
    case EPropertyKind::UInt8: return *static_cast<const uint8*>(Ptr);
    case EPropertyKind::Int32: return *static_cast<const int32*>(Ptr);
    case EPropertyKind::Int64: return *static_cast<const int64*>(Ptr);
    // Widening keeps the exact float value, which shows more digits in the text: 0.1f is written
    // as 0.10000000149011612.
    case EPropertyKind::Float: return double(*static_cast<const float*>(Ptr));
    case EPropertyKind::Double: return *static_cast<const double*>(Ptr);
    case EPropertyKind::String: return *static_cast<const std::string*>(Ptr);
    case EPropertyKind::Enum: {
      const int64 Value = ReadEnumValue(Ptr, Prop.EnumSize);
      const std::string Name = Prop.Enum ? Prop.Enum->NameOf(Value) : std::string();
      // A value without an entry name is written as its number, so it is not lost; JsonToValue
      // accepts both forms.
      return Name.empty() ? FJsonValue(Value) : FJsonValue(Name);
    }
    case EPropertyKind::Struct: return StructToJson(*Prop.Struct, Ptr);
    case EPropertyKind::Array:
    case EPropertyKind::Set:
    case EPropertyKind::Map: return ContainerToJson(Prop, Ptr);
    case EPropertyKind::Object: {
      // The slot is read as a pointer to the base UObject whatever class the field declares. Just
      // the path name is written, and null becomes JSON null.
      const UObject* Object = static_cast<const TObjectPtr<UObject>*>(Ptr)->Get();
      return Object ? FJsonValue(Object->GetPathName()) : FJsonValue(nullptr);
    }
    default: return nullptr;
  }
}

bool JsonToContainer(const FJsonValue& Json, const FPropertyInfo& Prop, void* Ptr) {
  const FContainerOps& Ops = *Prop.Ops;
  if (Prop.Kind == EPropertyKind::Array) {
    // The type is checked before Clear, so JSON of the wrong kind leaves the existing contents
    // alone.
    if (!Json.is_array()) return false;
    Ops.Clear(Ptr);
    Ops.Resize(Ptr, Json.size());
    // The result is ignored on purpose of position: an element that fails to convert still
    // occupies its index, and later elements do not shift.
    for (size_t I = 0; I < Json.size(); ++I) JsonToValue(Json[I], *Prop.Inner, Ops.At(Ptr, I));
    return true;
  }
  if (Prop.Kind == EPropertyKind::Set) {
    if (!Json.is_array()) return false;
    Ops.Clear(Ptr);
    for (const FJsonValue& Element : Json) {
      Ops.Add(Ptr, [&](void* Key, void*) { JsonToValue(Element, *Prop.Inner, Key); });
    }
    return true;
  }
  if (!Json.is_object()) return false;
  Ops.Clear(Ptr);
  for (auto It = Json.begin(); It != Json.end(); ++It) {
    Ops.Add(Ptr, [&](void* Key, void* Mapped) {
      // Object keys arrive as text, so the key is wrapped as a JSON string and converted by the
      // key's own description.
      JsonToValue(FJsonValue(It.key()), *Prop.Key, Key);
      JsonToValue(It.value(), *Prop.Inner, Mapped);
    });
  }
  return true;
}

bool JsonToValue(const FJsonValue& Json, const FPropertyInfo& Prop, void* Ptr) {
  // Null counts as success without touching the value, so it keeps its current contents and
  // JsonToStruct logs nothing.
  if (Json.is_null()) return true;
  switch (Prop.Kind) {
    case EPropertyKind::Bool: return FJsonReader::ToBool(Json, *static_cast<bool*>(Ptr));
    case EPropertyKind::UInt8: return FJsonReader::ToUInt8(Json, *static_cast<uint8*>(Ptr));
    case EPropertyKind::Int32: return FJsonReader::ToInt32(Json, *static_cast<int32*>(Ptr));
    case EPropertyKind::Int64: return FJsonReader::ToInt64(Json, *static_cast<int64*>(Ptr));
    case EPropertyKind::Float: return FJsonReader::ToFloat(Json, *static_cast<float*>(Ptr));
    case EPropertyKind::Double: return FJsonReader::ToDouble(Json, *static_cast<double*>(Ptr));
    case EPropertyKind::String: return FJsonReader::ToString(Json, *static_cast<std::string*>(Ptr));
    case EPropertyKind::Enum: {
      int64 Value = 0;
      // A known entry name is tried first. Otherwise the JSON must be a real number; a numeric
      // string such as "3" is not taken as a value unless an entry has that name.
      const bool bByName = Json.is_string() && Prop.Enum &&
                           Prop.Enum->ValueOf(Json.get_ref<const std::string&>(), Value);
      if (!bByName && !(Json.is_number() && FJsonReader::ToInt64(Json, Value))) return false;
      WriteEnumValue(Ptr, Prop.EnumSize, Value);
      return true;
    }
    case EPropertyKind::Struct: return JsonToStruct(Json, *Prop.Struct, Ptr);
    case EPropertyKind::Array:
    case EPropertyKind::Set:
    case EPropertyKind::Map: return JsonToContainer(Json, Prop, Ptr);
    default: return false;  // object references are not read back from text
  }
}
}  // namespace

FString StandardizeCase(std::string_view FieldName) {
  FString Key(FieldName);
  // For example "PlayerID" becomes "playerID" here and "playerId" after the replacement below.
  if (!Key.empty() && Key[0] >= 'A' && Key[0] <= 'Z') Key[0] = static_cast<char>(Key[0] - 'A' + 'a');
  return Str::ReplaceAll(Key, "ID", "Id");
}

FJsonValue StructToJson(const FStructInfo& Info, const void* Struct) {
  FJsonValue Object = FJsonValue::object();
  for (const FPropertyInfo& Field : Info.Fields) {
    // Two field names that give the same key share one member, and the later field's value stays.
    Object[StandardizeCase(Field.Name)] = ValueToJson(Field, Field.ValuePtr(Struct));
  }
  return Object;
}

bool JsonToStruct(const FJsonValue& Json, const FStructInfo& Info, void* Struct) {
  if (!Json.is_object()) return false;
  for (const FPropertyInfo& Field : Info.Fields) {
    const FJsonValue* Member = FJsonReader::FindMember(Json, Field.Name);
    if (!Member) Member = FJsonReader::FindMember(Json, StandardizeCase(Field.Name));
    // A failed conversion is logged and skipped, so the function still returns true. Callers that
    // need defaults must have them in Struct beforehand.
    if (Member && !JsonToValue(*Member, Field, Field.ValuePtr(Struct))) {
      D2_LOG(LogJson, Verbose, "%s.%s: value of the wrong type kept its default", Info.Name.c_str(), Field.Name.c_str());
    }
  }
  return true;
}

bool StructToJsonString(const FStructInfo& Info, const void* Struct, FString& OutJson, bool bPrettyPrint) {
  OutJson = FJsonWriter::Write(StructToJson(Info, Struct), bPrettyPrint ? EJsonPrintForm::Pretty : EJsonPrintForm::Condensed);
  return true;
}

bool JsonStringToStruct(std::string_view Json, const FStructInfo& Info, void* Struct) {
  FJsonValue Parsed;
  // Struct is not touched when parsing fails, since JsonToStruct runs only after a successful
  // Parse.
  return FJsonReader::Parse(Json, Parsed) && JsonToStruct(Parsed, Info, Struct);
}
}  // namespace FJsonObjectConverter
