/*
 * Checks the JSON layer from both ends: reflected structs go to text and back through
 * FJsonObjectConverter, while FJsonWriter and FJsonReader are also driven directly on plain
 * values. One record type gathers numbers, a bool, an enum, strings, a nested struct and an array
 * of structs, so a single conversion passes through each of those kinds. The writing tests pin
 * exact text, and the reading tests pin what happens to odd, missing or out-of-range input. The
 * tests share nothing but these types and need no files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/object/Reflection.h"
#include "engine/io/json/JsonObjectConverter.h"

namespace {
enum class EJsonTestPattern : uint8 { Straight, HorizontalStagger, Herringbone45 };
D2_ENUM(EJsonTestPattern, Straight, HorizontalStagger, Herringbone45)

struct FJsonTestVec {
  D2_STRUCT(FJsonTestVec)
  double X = 0, Y = 0, Z = 0;
};
D2_DEFINE_STRUCT(FJsonTestVec, D2_FIELD(X), D2_FIELD(Y), D2_FIELD(Z))

struct FJsonTestEntry {
  D2_STRUCT(FJsonTestEntry)
  FString TextureKey;
  int32 RowCount = 1;
};
D2_DEFINE_STRUCT(FJsonTestEntry, D2_FIELD(TextureKey), D2_FIELD(RowCount))

struct FJsonTestRecord {
  D2_STRUCT(FJsonTestRecord)
  int32 SchemaVersion = 0;
  // The expected key stays bHasSunSky because the name already starts in lower case, whereas
  // SchemaVersion becomes schemaVersion.
  bool bHasSunSky = false;
  // The default matters twice: it shows the digits a float gets when printed as a double, and it
  // is what a null must leave in place.
  float Roughness = 0.18f;
  // Eight bits wide so that an input of 999 has a limit to saturate at.
  uint8 TileBody = 0;
  FString DisplayName;
  // Covers the key rule for a run of capitals: ID turns into Id, giving materialIdName.
  FString MaterialIDName;
  EJsonTestPattern Pattern = EJsonTestPattern::Straight;
  FJsonTestVec Normal{0, 0, 1};
  std::vector<FJsonTestEntry> Entries;
};
D2_DEFINE_STRUCT(FJsonTestRecord, D2_FIELD(SchemaVersion), D2_FIELD(bHasSunSky), D2_FIELD(Roughness),
                 D2_FIELD(TileBody), D2_FIELD(DisplayName), D2_FIELD(MaterialIDName), D2_FIELD(Pattern),
                 D2_FIELD(Normal), D2_FIELD(Entries))
}  // namespace

TEST(Json, PrettyFormUsesCrLfTabsAndKeyRule) {
  FJsonTestRecord Record;
  Record.SchemaVersion = 3;
  Record.Pattern = EJsonTestPattern::HorizontalStagger;
  Record.Entries.push_back({"ABC", 2});
  FString Text;
  ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Record, Text));
  // Members appear in the order of D2_DEFINE_STRUCT, each nesting level adds one tab, and no line
  // break follows the last brace.
  const FString Expected =
      "{\r\n"
      "\t\"schemaVersion\": 3,\r\n"
      "\t\"bHasSunSky\": false,\r\n"
      "\t\"roughness\": 0.18000000715255737,\r\n"
      "\t\"tileBody\": 0,\r\n"
      "\t\"displayName\": \"\",\r\n"
      "\t\"materialIdName\": \"\",\r\n"
      "\t\"pattern\": \"HorizontalStagger\",\r\n"
      "\t\"normal\": {\r\n"
      "\t\t\"x\": 0,\r\n"
      "\t\t\"y\": 0,\r\n"
      "\t\t\"z\": 1\r\n"
      "\t},\r\n"
      "\t\"entries\": [\r\n"
      "\t\t{\r\n"
      "\t\t\t\"textureKey\": \"ABC\",\r\n"
      "\t\t\t\"rowCount\": 2\r\n"
      "\t\t}\r\n"
      "\t]\r\n"
      "}";
  EXPECT_EQ(Text, Expected);
  ASSERT_TRUE(FJsonObjectConverter::UStructToJsonObjectString(Record, Text, false));
  // Any whitespace counts here, even inside a string, so this holds only while the record's texts
  // contain none.
  EXPECT_EQ(Text.find_first_of(" \t\r\n"), FString::npos) << Text;
  EXPECT_NE(Text.find("\"roughness\":0.18000000715255737,"), FString::npos);
}

TEST(Json, NumbersAndStringsAreWrittenSafely) {
  // JSON has no form for NaN or infinity, so both come out as 0. The whole number 3.0 loses its
  // fraction, but -0.0 keeps it.
  FJsonValue V = FJsonValue::array({std::nan(""), std::numeric_limits<double>::infinity(), 3.0, -0.5, 1e300, -0.0});
  const FString Text = FJsonWriter::Write(V, EJsonPrintForm::Condensed);
  EXPECT_EQ(Text, "[0,0,3,-0.5,1.0000000000000001e+300,-0.0]");
  FJsonValue Back;
  ASSERT_TRUE(FJsonReader::Parse(Text, Back));
  EXPECT_TRUE(std::signbit(Back[5].get<double>()));  // negative zero keeps its sign
  FString Out;
  FJsonWriter::AppendString(Out, "a\"b\\c\n\x01 Ốp gạch");
  EXPECT_EQ(Out, "\"a\\\"b\\\\c\\n\\u0001 Ốp gạch\"");
}

TEST(Json, RoundTripKeepsEveryField) {
  FJsonTestRecord Record;
  Record.SchemaVersion = -7;
  Record.bHasSunSky = true;
  // Has no exact binary form, so the equality check below needs enough digits in the text to
  // restore the same float.
  Record.Roughness = 0.123456789f;
  Record.TileBody = 200;
  Record.DisplayName = "Phòng khách \"A\"";
  Record.Pattern = EJsonTestPattern::Herringbone45;
  Record.Normal = {1.5, -2.25, 1e-9};
  Record.Entries = {{"K1", 1}, {"K2", 5}};
  FString Text;
  FJsonObjectConverter::UStructToJsonObjectString(Record, Text);
  FJsonTestRecord Back;
  ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Back));
  EXPECT_EQ(Back.SchemaVersion, -7);
  EXPECT_TRUE(Back.bHasSunSky);
  EXPECT_EQ(Back.Roughness, Record.Roughness);
  EXPECT_EQ(Back.TileBody, 200);
  EXPECT_EQ(Back.DisplayName, Record.DisplayName);
  EXPECT_EQ(Back.Pattern, EJsonTestPattern::Herringbone45);
  EXPECT_EQ(Back.Normal.Z, 1e-9);
  ASSERT_EQ(Back.Entries.size(), 2u);
  EXPECT_EQ(Back.Entries[1].TextureKey, "K2");
  EXPECT_EQ(Back.Entries[1].RowCount, 5);
}

TEST(Json, ReadingIsLenientAboutCaseNullsAndMissingMembers) {
  FJsonTestRecord Back;
  // The text below leaves Entries out, so this element has to survive the read.
  Back.Entries.push_back({"keep", 1});
  const char* Text = R"({"SchemaVersion": 3.9, "ROUGHNESS": null, "tileBody": 999, "pattern": 1,
                         "displayName": 12, "unknown": [1,2], "normal": {"Z": 4}})";
  ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(Text, &Back));
  EXPECT_EQ(Back.SchemaVersion, 3);             // truncated
  EXPECT_EQ(Back.Roughness, 0.18f);             // null keeps the default
  EXPECT_EQ(Back.TileBody, 255);                // saturated
  // An enum may be given as a number as well as a name: 1 selects the enumerator with that value.
  EXPECT_EQ(Back.Pattern, EJsonTestPattern::HorizontalStagger);
  EXPECT_EQ(Back.Normal.Z, 4);
  EXPECT_EQ(Back.Entries.size(), 1u);           // missing keeps the value
  FJsonTestRecord Saturated;
  // Both numbers are valid JSON but too large for their members. They stop at the limit of the
  // type, and the float ends at its largest finite value, not at infinity.
  ASSERT_TRUE(FJsonObjectConverter::JsonObjectStringToUStruct(R"({"schemaVersion": -1e30, "roughness": 1e300})", &Saturated));
  EXPECT_EQ(Saturated.SchemaVersion, std::numeric_limits<int32>::min());
  EXPECT_EQ(Saturated.Roughness, std::numeric_limits<float>::max());
}

TEST(Json, ParserRefusesNonObjectsDeepNestingAndGarbage) {
  FJsonTestRecord Back;
  // The first two are well-formed JSON but not objects. The others are cut short, empty, or
  // followed by a stray brace after a complete object.
  for (const char* Bad : {"[1,2]", "\"text\"", "{\"a\":", "", "{\"a\":1}}"}) {
    EXPECT_FALSE(FJsonObjectConverter::JsonObjectStringToUStruct(Bad, &Back)) << Bad;
  }
  FJsonValue Value;
  // Nesting is accepted up to 64 levels, so 65 is the first depth that must fail.
  const std::string Deep = std::string(65, '[') + std::string(65, ']');
  EXPECT_FALSE(FJsonReader::Parse(Deep, Value));
  const std::string Ok = std::string(64, '[') + std::string(64, ']');
  EXPECT_TRUE(FJsonReader::Parse(Ok, Value));
  // Brackets inside a string are text and must not count as nesting.
  EXPECT_TRUE(FJsonReader::Parse(R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", Value));
}

TEST(Json, MemberHelpers) {
  FJsonValue Value;
  // Every lookup below spells the key in lower case. The string "42" reads as a number, 1e20
  // saturates, 1 reads as true, and a null or absent member gives the caller's fallback.
  ASSERT_TRUE(FJsonReader::Parse(R"({"FeedUrl":"x","N":"42","Big":1e20,"B":1,"Z":null})", Value));
  EXPECT_EQ(FJsonReader::GetString(Value, "feedurl"), "x");
  EXPECT_EQ(FJsonReader::GetInt32(Value, "n"), 42);
  EXPECT_EQ(FJsonReader::GetInt32(Value, "big"), std::numeric_limits<int32>::max());
  EXPECT_TRUE(FJsonReader::GetBool(Value, "b"));
  EXPECT_EQ(FJsonReader::GetInt32(Value, "z", 7), 7);
  EXPECT_EQ(FJsonReader::GetInt32(Value, "missing", 9), 9);
}
