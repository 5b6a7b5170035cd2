#pragma once
// The value in force of every parameter a material instance's material declares (given or
// the material's own), as text, so two instances compare parameter by parameter.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/StringUtil.h"
#include "engine/render/Material.h"

using FDescribeTexture = std::function<FString(const UTexture*, const FMaterialParameterDecl&)>;

inline FString TextureName(const UTexture* Texture, const FMaterialParameterDecl&) {
  return Texture ? Texture->GetName() : "-";
}

inline std::map<FString, FString> MaterialValuesInForce(const UMaterialInstanceDynamic& M,
                                                        const FDescribeTexture& Describe = TextureName) {
  std::map<FString, FString> Out;
  if (!M.GetMaterial()) return Out;
  for (const FMaterialParameterDecl& P : M.GetMaterial()->GetParameters()) {
    if (P.Type == EMaterialParameterType::Scalar) {
      Out[P.Name] = Printf("%g", M.K2_GetScalarParameterValue(P.Name));
    } else if (P.Type == EMaterialParameterType::Vector) {
      const FLinearColor V = M.K2_GetVectorParameterValue(P.Name);
      Out[P.Name] = Printf("%g %g %g %g", V.R, V.G, V.B, V.A);
    } else {
      Out[P.Name] = Describe(M.K2_GetTextureParameterValue(P.Name), P);
    }
  }
  return Out;
}

// Both sides hold the same parameters with the same values; When names the moment in failures.
inline void ExpectSameValues(const std::map<FString, FString>& Before, const std::map<FString, FString>& After,
                             const char* When) {
  EXPECT_EQ(After.size(), Before.size()) << When;
  for (const auto& [Name, Value] : Before) {
    const auto Found = After.find(Name);
    EXPECT_TRUE(Found != After.end() && Found->second == Value)
        << When << " " << Name << ": " << Value << " before, " << (Found == After.end() ? "<none>" : Found->second);
  }
}
