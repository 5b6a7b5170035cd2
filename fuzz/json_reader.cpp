// Parses arbitrary text as JSON and as a described structure; whatever parses
// must write in both forms and parse back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/object/Reflection.h"
#include "engine/io/json/JsonObjectConverter.h"

namespace {
// Used both as a single member and as a list element, so nested objects are covered in both
// positions.
struct FFuzzInner {
  D2_STRUCT(FFuzzInner)
  double X = 0;
  FString Key;
};
D2_DEFINE_STRUCT(FFuzzInner, D2_FIELD(X), D2_FIELD(Key))

enum class EFuzzMode : uint8 { A, B };
D2_ENUM(EFuzzMode, A, B)

struct FFuzzRecord {
  D2_STRUCT(FFuzzRecord)
  int32 SchemaVersion = 0;
  uint8 Tab = 0;
  float Scale = 1;
  bool bFlag = false;
  int64 Big = 0;
  EFuzzMode Mode = EFuzzMode::A;
  FFuzzInner Inner;
  std::vector<FFuzzInner> Entries;
  std::vector<float> Values;
  std::map<FString, int32> Counts;
};
// A member takes part in the round trip only if it is listed here as well as declared above.
D2_DEFINE_STRUCT(FFuzzRecord, D2_FIELD(SchemaVersion), D2_FIELD(Tab), D2_FIELD(Scale), D2_FIELD(bFlag), D2_FIELD(Big),
                 D2_FIELD(Mode), D2_FIELD(Inner), D2_FIELD(Entries), D2_FIELD(Values), D2_FIELD(Counts))
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // The input has no terminating zero, so the text is bounded by Size.
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  FJsonValue Value;
  if (FJsonReader::Parse(Text, Value)) {
    for (const EJsonPrintForm Form : {EJsonPrintForm::Pretty, EJsonPrintForm::Condensed}) {
      FJsonValue Again;
      // Checks only that written text is accepted again; the two values are not compared.
      if (!FJsonReader::Parse(FJsonWriter::Write(Value, Form), Again)) std::abort();
    }
    // The lookups run on whatever value was parsed, object or not. Their results are dropped,
    // since only a crash matters here.
    FJsonReader::GetInt32(Value, "schemaversion");
    FJsonReader::GetFloat(Value, "scale");
  }
  FFuzzRecord Record;
  if (FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Record)) {
    FString Json;
    FJsonObjectConverter::UStructToJsonObjectString(Record, Json);
    FFuzzRecord Back;
    if (!FJsonObjectConverter::JsonObjectStringToUStruct(Json, &Back)) std::abort();
    FString Json2;
    FJsonObjectConverter::UStructToJsonObjectString(Back, Json2);
    // Compares the written texts, so the structures need no equality operator. The first text
    // comes from Record, not from the input, whose layout and spelling may differ.
    if (Json != Json2) std::abort();
  }
  return 0;
}
