/*
 * Writes a JSON value as text, either indented or without white space. Write starts WriteValue at
 * depth 0, which appends to one shared string and calls itself for members and elements, leaving
 * strings to AppendString and floating point to AppendNumber. Both layouts take the same path and
 * differ only in line breaks, tabs and the space after a colon.
 */
#include "engine/io/json/Json.h"

#include <cmath>
#include <cstdio>

#include "engine/io/text/TextEncoding.h"

namespace FJsonWriter {
namespace {
constexpr const char* NewLine = "\r\n";

void Indent(FString& Out, int32 Depth) { Out.append(size_t(Depth), '\t'); }

void WriteValue(FString& Out, const FJsonValue& Value, EJsonPrintForm Form, int32 Depth) {
  const bool bPretty = Form == EJsonPrintForm::Pretty;
  switch (Value.type()) {
    case FJsonValue::value_t::object: {
      // Empty containers stay on one line in both forms; the general path would put a line break
      // between the brackets.
      if (Value.empty()) {
        Out += "{}";
        return;
      }
      Out += '{';
      bool bFirst = true;
      for (const auto& [Key, Member] : Value.items()) {
        // The comma goes before each member but the first, so none trails the last one, which JSON
        // forbids.
        if (!bFirst) Out += ',';
        bFirst = false;
        if (bPretty) {
          Out += NewLine;
          Indent(Out, Depth + 1);
        }
        AppendString(Out, Key);
        Out += bPretty ? ": " : ":";
        WriteValue(Out, Member, Form, Depth + 1);
      }
      if (bPretty) {
        // The closing bracket sits one level left of the members, in line with the line that
        // opened the object.
        Out += NewLine;
        Indent(Out, Depth);
      }
      Out += '}';
      return;
    }
    case FJsonValue::value_t::array: {
      if (Value.empty()) {
        Out += "[]";
        return;
      }
      Out += '[';
      bool bFirst = true;
      for (const FJsonValue& Element : Value) {
        if (!bFirst) Out += ',';
        bFirst = false;
        if (bPretty) {
          Out += NewLine;
          Indent(Out, Depth + 1);
        }
        WriteValue(Out, Element, Form, Depth + 1);
      }
      if (bPretty) {
        Out += NewLine;
        Indent(Out, Depth);
      }
      Out += ']';
      return;
    }
    case FJsonValue::value_t::string:
      AppendString(Out, Value.get_ref<const std::string&>());
      return;
    case FJsonValue::value_t::boolean:
      Out += Value.get<bool>() ? "true" : "false";
      return;
    case FJsonValue::value_t::number_integer:
      Out += std::to_string(Value.get<int64>());
      return;
    // Kept apart from signed integers because values above the int64 maximum would print as
    // negative.
    case FJsonValue::value_t::number_unsigned:
      Out += std::to_string(Value.get<uint64>());
      return;
    case FJsonValue::value_t::number_float:
      AppendNumber(Out, Value.get<double>());
      return;
    default:
      Out += "null";
      return;
  }
}
}  // namespace

void AppendNumber(FString& Out, double Value) {
  // JSON has no spelling for NaN or infinity.
  if (!std::isfinite(Value)) Value = 0.0;
  if (Value == 0.0 && std::signbit(Value)) {
    Out += "-0.0";  // "-0" would read back as the integer 0
    return;
  }
  char Buffer[40];
  // Seventeen significant digits bring back the same double when read: 0.1 is written as
  // 0.10000000000000001. The longest result, such as -1.7976931348623157e+308, has 24 characters
  // and fits the buffer.
  const int Length = std::snprintf(Buffer, sizeof(Buffer), "%.17g", Value);
  Out.append(Buffer, size_t(Length));
}

void AppendString(FString& Out, std::string_view Text) {
  FString Clean;
  if (!TextEncoding::IsAscii(Text)) {
    Clean = TextEncoding::SanitizeUtf8(Text);
    // Text now views Clean, which is why Clean is declared outside the block and lives until the
    // loop ends.
    Text = Clean;
  }
  Out += '"';
  for (const char C : Text) {
    switch (C) {
      case '"': Out += "\\\""; break;
      case '\\': Out += "\\\\"; break;
      case '\b': Out += "\\b"; break;
      case '\f': Out += "\\f"; break;
      case '\n': Out += "\\n"; break;
      case '\r': Out += "\\r"; break;
      case '\t': Out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(C) < 0x20) {
          char Escape[8];
          std::snprintf(Escape, sizeof(Escape), "\\u%04x", static_cast<unsigned>(C));
          Out += Escape;
        } else {
          Out += C;
        }
    }
  }
  Out += '"';
}

FString Write(const FJsonValue& Value, EJsonPrintForm Form) {
  FString Out;
  WriteValue(Out, Value, Form, 0);
  return Out;
}
}  // namespace FJsonWriter
