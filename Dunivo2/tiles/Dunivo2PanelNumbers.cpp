/*
 * Converts box text to doubles and back. Parsing checks each character before strtod runs, so
 * exponents, hex and "inf" give the fallback; formatting rounds to three decimals and drops
 * trailing zeros.
 */
#include "Dunivo2/tiles/Dunivo2PanelNumbers.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/StringUtil.h"

namespace Dunivo2Numbers {
double ParseBoxNumber(const FString& Text, double Fallback) {
  const FString S = Str::ReplaceAll(Str::Trim(Text), ",", ".");
  if (S.empty()) return Fallback;
  size_t I = (S[0] == '+' || S[0] == '-') ? 1 : 0;
  bool bPoint = false, bDigits = false;
  for (; I < S.size(); ++I) {
    if (S[I] >= '0' && S[I] <= '9') {
      bDigits = true;
    } else if (S[I] == '.' && !bPoint) {
      bPoint = true;
    } else {
      return Fallback;
    }
  }
  // Reached by "+", "-" or "." alone, for example while a number is still being typed.
  if (!bDigits) return 0.0;
  const double Value = std::strtod(S.c_str(), nullptr);
  return std::isfinite(Value) ? Value : Fallback;
}

FString FormatBoxNumber(double Value) {
  if (!std::isfinite(Value)) return "0";
  FString S = Printf("%.3f", Value);
  while (!S.empty() && S.back() == '0') S.pop_back();
  if (!S.empty() && S.back() == '.') S.pop_back();
  // -0.0004 prints as "-0.000" and is trimmed to "-0", hence this case.
  return S == "-0" ? "0" : S;
}
}  // namespace Dunivo2Numbers
