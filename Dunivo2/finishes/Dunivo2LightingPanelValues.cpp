#include "Dunivo2/finishes/Dunivo2LightingPanelValues.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/StringUtil.h"

namespace Dunivo2LightingValues {
namespace {
constexpr float MinReference = 0.0001f;

FString Trimmed(const FString& Text) {
  const size_t First = Text.find_first_not_of(" \t\r\n");
  if (First == FString::npos) return {};
  const size_t Last = Text.find_last_not_of(" \t\r\n");
  return Text.substr(First, Last - First + 1);
}

// The longest decimal at the start of Part ([+-]digits[.digits], a digit on either side of
// the point); false when Part does not start with one or it is not finite.
bool ReadLeadingDecimal(const FString& Part, double& Out) {
  size_t End = 0;
  if (End < Part.size() && (Part[End] == '-' || Part[End] == '+')) ++End;
  const auto SkipDigits = [&] {
    const size_t From = End;
    while (End < Part.size() && Part[End] >= '0' && Part[End] <= '9') ++End;
    return End > From;
  };
  bool bDigits = SkipDigits();
  if (End < Part.size() && Part[End] == '.') {
    const size_t Point = End++;
    if (SkipDigits()) bDigits = true;
    else if (!bDigits) End = Point;
  }
  if (!bDigits) return false;
  Out = std::strtod(Part.substr(0, End).c_str(), nullptr);
  return std::isfinite(Out);
}
}  // namespace

bool ParsePanelNumber(const FString& Text, float& OutValue) {
  FString Clean = Trimmed(Text);
  for (char& C : Clean) {
    if (C == ',') C = '.';
  }
  const size_t Colon = Clean.find(':');
  double Whole = 0;
  if (!ReadLeadingDecimal(Trimmed(Clean.substr(0, Colon)), Whole)) return false;
  double Value = Whole;
  if (Colon != FString::npos) {
    const FString Minutes = Trimmed(Clean.substr(Colon + 1));
    double M = 0;
    if (!Minutes.empty() && !ReadLeadingDecimal(Minutes, M)) return false;
    Value += M / 60.0;
  }
  if (!std::isfinite(float(Value))) return false;
  OutValue = float(Value);
  return true;
}

FString FormatAdaptive(float Value) {
  const float Abs = std::fabs(Value);
  if (Abs >= 100.f) return Printf("%.0f", double(Value));
  if (Abs >= 1.f) return Printf("%.2f", double(Value));
  return Printf("%.3f", double(Value));
}

FString FormatClock(float Hours) {
  int32 H = int32(std::floor(Hours));
  int32 M = int32(std::lround((Hours - float(H)) * 60.f));
  // 7.999 hours leaves 59.94 minutes, which rounds to 60; the carry makes it "08:00" instead of
  // "07:60".
  if (M >= 60) {
    ++H;
    M -= 60;
  }
  return Printf("%02d:%02d", H, M);
}

// For reference 800 the range is 2400 and a sixtieth is 40. That is 4 times the power 10, which
// rounds to 5, so the step is 50.
FRelativeRange RelativeSliderRange(float Reference) {
  FRelativeRange Range;
  Range.Max = Reference > MinReference ? 3.f * Reference : 255.f;
  const double Sixtieth = double(Range.Max) / 60.0;
  const double Power = std::pow(10.0, std::floor(std::log10(Sixtieth)));
  const double Ratio = Sixtieth / Power;
  const double M = Ratio < 1.5 ? 1 : Ratio < 3.5 ? 2 : Ratio < 7.5 ? 5 : 10;
  Range.Step = float(M * Power);
  return Range;
}

// Uses the same threshold as RelativeSliderRange, so both treat the same references as absent.
float EffectiveReference(float Reference) { return Reference > MinReference ? Reference : 1.f; }
}  // namespace Dunivo2LightingValues
