#include <algorithm>
#include <cmath>

#include "Dunivo2/render/Dunivo2MaterialId.h"
#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include "engine/core/StringUtil.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageWrapper.h"
#include "engine/io/paths/Paths.h"
#include "engine/render/Material.h"
#include "engine/world/Actor.h"
#include "engine/world/PrimitiveComponent.h"
#include "engine/world/World.h"

namespace Dunivo2Render {
namespace {
// Kept between passes and replaced only by a longer palette. The replacement leaves earlier
// entries unchanged, since the picks do not depend on the count.
std::vector<FColor>& PaletteCache() {
  static std::vector<FColor> Palette;
  return Palette;
}

float Frac(float X) { return X - std::floor(X); }

float SrgbToLinear(float C) { return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f); }

float LabF(float T) { return T > 0.008856f ? std::cbrt(T) : 7.787f * T + 16.f / 116.f; }

// The squared distance is enough, as the palette only compares distances with each other.
float LabDistanceSquared(const std::array<float, 3>& A, const std::array<float, 3>& B) {
  const float L = A[0] - B[0], X = A[1] - B[1], Y = A[2] - B[2];
  return L * L + X * X + Y * Y;
}
}  // namespace

std::vector<UPrimitiveComponent*> GatherMaterialIdComponents(const UWorld* World) {
  std::vector<UPrimitiveComponent*> Out;
  if (!World) return Out;
  for (const TObjectPtr<AActor>& ActorPtr : World->GetActors()) {
    AActor* Actor = ActorPtr.Get();
    if (!Actor || Actor->IsActorBeingDestroyed() || Actor->ActorHasTag(Dunivo2Names::RoomPlanPreview)) continue;
    std::vector<UPrimitiveComponent*> Components;
    Actor->GetComponents(Components);
    for (UPrimitiveComponent* Component : Components) {
      if (Component && Component->IsRegistered() && Component->GetNumMaterials() > 0) Out.push_back(Component);
    }
  }
  return Out;
}

// The prefixes keep kinds of identity apart, so a tile texture and a material of the same name get
// different keys. Slots with equal keys end up in one colour and one legend line.
FDunivo2MaterialIdKey MaterialIdKey(const UMaterialInterface* Material) {
  if (!Material) return {"__none__", "(khong co vat lieu)"};
  const auto* Dynamic = Cast<UMaterialInstanceDynamic>(Material);
  if (!Dynamic) return {Printf("mat:%s", Material->GetName().c_str()), Material->GetName()};
  const UMaterialInterface* Parent = Dynamic->Parent.Get();
  // Instances of this parent share one key, and the pass uses its colour as the paint colour of
  // the projected-tile ID material.
  if (Parent && Str::EqualsIgnoreCase(Parent->GetName(), "M_Gach_Projected")) {
    return {"gachson", "Son tren tuong op gach (vung cat)"};
  }
  if (UTexture* Texture = Dynamic->K2_GetTextureParameterValue(Dunivo2Names::TileBaseColorTexture)) {
    // With the plain white texture the colour parameter is the identity. It is taken as 8-bit
    // sRGB, so linear red (1, 0, 0) becomes "paint:FF0000", and colours that round to the same
    // bytes share a key.
    if (Str::EqualsIgnoreCase(Texture->GetName(), "WhiteSquareTexture")) {
      const FColor C = Dynamic->K2_GetVectorParameterValue("TileBaseColor").ToFColor(true);
      return {Printf("paint:%02X%02X%02X", C.R, C.G, C.B), Printf("Son: #%02X%02X%02X", C.R, C.G, C.B)};
    }
    return {Printf("tiletex:%s", Texture->GetName().c_str()), Printf("Gach: %s", Texture->GetName().c_str())};
  }
  // The parent's name is preferred so that separate dynamic instances of one parent share a key.
  const FString& Name = Parent ? Parent->GetName() : Dynamic->GetName();
  return {Printf("mat:%s", Name.c_str()), Name};
}

std::vector<FString> CollectMaterialIdKeys(const UWorld* World, std::map<FString, FString>& OutLabels) {
  OutLabels.clear();
  std::vector<FString> Keys;
  for (UPrimitiveComponent* Component : GatherMaterialIdComponents(World)) {
    for (int32 Slot = 0; Slot < Component->GetNumMaterials(); ++Slot) {
      FDunivo2MaterialIdKey Id = MaterialIdKey(Component->GetMaterial(Slot));
      if (OutLabels.emplace(Id.Key, Id.Label).second) Keys.push_back(Id.Key);
    }
  }
  // Ties (keys equal ignoring case) fall back to the exact text so the order is stable.
  std::sort(Keys.begin(), Keys.end(), [](const FString& A, const FString& B) {
    const int Order = Str::CompareIgnoreCase(A, B);
    return Order != 0 ? Order < 0 : A < B;
  });
  return Keys;
}

// Decodes sRGB to linear, converts to XYZ and divides by the D65 white, so white comes out near
// (100, 0, 0) and black near (0, 0, 0).
std::array<float, 3> ColourToLab(const FColor& Colour) {
  const float R = SrgbToLinear(Colour.R / 255.f), G = SrgbToLinear(Colour.G / 255.f), B = SrgbToLinear(Colour.B / 255.f);
  const float X = (0.4124564f * R + 0.3575761f * G + 0.1804375f * B) / 0.95047f;
  const float Y = 0.2126729f * R + 0.7151522f * G + 0.0721750f * B;
  const float Z = (0.0193339f * R + 0.1191920f * G + 0.9503041f * B) / 1.08883f;
  const float Fx = LabF(X), Fy = LabF(Y), Fz = LabF(Z);
  return {116.f * Fy - 16.f, 500.f * (Fx - Fy), 200.f * (Fy - Fz)};
}

// Greedy farthest-point choice: each round takes the candidate furthest from white, black and the
// colours already picked. Count only decides when to stop, which is why a longer palette begins
// with the shorter one.
std::vector<FColor> BuildMaterialIdPalette(int32 Count) {
  struct FCandidate {
    FColor Colour;
    std::array<float, 3> Lab;
    float Distance;
  };
  const std::array<float, 3> White = ColourToLab(FColor(255, 255, 255)), Black = ColourToLab(FColor(0, 0, 0));
  std::vector<FCandidate> Candidates;
  for (int R = 0; R < 16; ++R) {
    for (int G = 0; G < 16; ++G) {
      for (int B = 0; B < 16; ++B) {
        // Sixteen steps per channel, from 0 * 17 = 0 to 15 * 17 = 255, give 4096 colours to
        // filter.
        const FColor C(uint8(R * 17), uint8(G * 17), uint8(B * 17), 255);
        const std::array<float, 3> Lab = ColourToLab(C);
        // Drops very dark, very light and greyish colours: lightness must lie within 30 to 92 and
        // chroma must be at least 22, as 22 * 22 = 484.
        if (Lab[0] < 30.f || Lab[0] > 92.f || Lab[1] * Lab[1] + Lab[2] * Lab[2] < 484.f) continue;
        Candidates.push_back({C, Lab, std::min(LabDistanceSquared(Lab, White), LabDistanceSquared(Lab, Black))});
      }
    }
  }
  std::vector<FColor> Palette;
  std::vector<bool> bChosen(Candidates.size(), false);
  // A negative count gives an empty palette. A count above the number of candidates gives a
  // shorter one, which AssignMaterialIdColours covers with generated hues.
  const size_t Wanted = std::min(size_t(std::max(Count, 0)), Candidates.size());
  while (Palette.size() < Wanted) {
    size_t Best = Candidates.size();
    for (size_t I = 0; I < Candidates.size(); ++I) {
      // The strict comparison lets the earliest candidate win a tie, so the same palette comes out
      // each time.
      if (!bChosen[I] && (Best == Candidates.size() || Candidates[I].Distance > Candidates[Best].Distance)) Best = I;
    }
    bChosen[Best] = true;
    Palette.push_back(Candidates[Best].Colour);
    // Distance stays the distance to the nearest picked colour, so a round needs one new
    // comparison per candidate and not one per picked colour.
    for (FCandidate& C : Candidates) C.Distance = std::min(C.Distance, LabDistanceSquared(C.Lab, Candidates[Best].Lab));
  }
  return Palette;
}

std::map<FString, FLinearColor> AssignMaterialIdColours(FDunivo2RenderState& S, const UWorld* World) {
  std::map<FString, FLinearColor> Colours;
  S.MaterialIdLegend.clear();
  std::map<FString, FString> Labels;
  const std::vector<FString> Keys = CollectMaterialIdKeys(World, Labels);
  std::vector<FColor>& Palette = PaletteCache();
  if (Palette.size() < Keys.size()) Palette = BuildMaterialIdPalette(int32(Keys.size()));
  for (size_t K = 0; K < Keys.size(); ++K) {
    const FLinearColor Colour = K < Palette.size()
                                    ? FLinearColor(Palette[K])
                                    : FLinearColor(Frac(float(K) * 0.618034f) * 360.f, 0.7f, 0.95f, 1.f).HSVToLinearRGB();
    Colours[Keys[K]] = Colour;
    S.MaterialIdLegend.push_back({Labels[Keys[K]], Colour});
  }
  return Colours;
}

// A fully saturated hue that steps by the golden ratio. Layer 0 has H = 0.13, which gives red 1,
// green about 0.78 and blue 0. A change here needs the same change in the shader.
FLinearColor MaterialIdLayerColour(int32 Layer) {
  const float H = Frac(float(Layer) * 0.618034f + 0.13f);
  auto Channel = [](float T) { return std::clamp(std::abs(Frac(T) * 6.f - 3.f) - 1.f, 0.f, 1.f); };
  return {Channel(H), Channel(H + 2.f / 3.f), Channel(H + 1.f / 3.f), 1.f};
}

const std::vector<FDunivo2MaterialIdLegendEntry>& GetMaterialIdLegend(const FDunivo2RenderState& S) {
  return S.MaterialIdLegend;
}

void AppendMaterialIdLayerLegend(FDunivo2RenderState& S, int32 LayerCount) {
  for (int32 N = 1; N <= LayerCount; ++N) {
    S.MaterialIdLegend.push_back({Printf("Gach anh %d", N), MaterialIdLayerColour(N - 1)});
  }
}

bool WriteMaterialIdLegend(const FDunivo2RenderState& S, const FString& Folder, const FString& Name) {
  const std::vector<FDunivo2MaterialIdLegendEntry>& Entries = S.MaterialIdLegend;
  if (Entries.empty()) return true;
  FString Text = "Material ID legend (mau -> vat lieu)\r\n";
  for (const FDunivo2MaterialIdLegendEntry& Entry : Entries) {
    const FColor C = Entry.Colour.ToFColor(true);
    Text += Printf("#%02X%02X%02X = %s\r\n", C.R, C.G, C.B, Entry.Label.c_str());
  }
  const bool bText = FFileHelper::SaveStringToFile(Text, FPaths::Combine(Folder, Name + "_Legend.txt"));

  constexpr int32 Width = 256, RowsPerEntry = 24;
  const int32 Height = int32(Entries.size()) * RowsPerEntry;
  std::vector<uint8> Pixels(size_t(Width) * size_t(Height) * 4);
  for (int32 Y = 0; Y < Height; ++Y) {
    const FColor C = Entries[std::min(size_t(Y / RowsPerEntry), Entries.size() - 1)].Colour.ToFColor(true);
    for (int32 X = 0; X < Width; ++X) {
      uint8* P = &Pixels[(size_t(Y) * Width + X) * 4];
      P[0] = C.B, P[1] = C.G, P[2] = C.R, P[3] = 255;
    }
  }
  std::shared_ptr<IImageWrapper> Png = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
  bool bImage = Png && Png->SetRaw(Pixels.data(), int64(Pixels.size()), Width, Height, ERGBFormat::BGRA, 8);
  if (bImage) {
    const std::vector<uint8> Bytes = Png->GetCompressed(100);
    bImage = !Bytes.empty() && FFileHelper::SaveArrayToFile(Bytes, FPaths::Combine(Folder, Name + "_Legend.png"));
  }
  return bText && bImage;
}
}  // namespace Dunivo2Render
