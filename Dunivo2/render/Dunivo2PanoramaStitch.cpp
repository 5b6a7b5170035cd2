#include "Dunivo2/render/Dunivo2PanoramaStitch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/time/Async.h"
#include "engine/core/time/ParallelFor.h"
#include "engine/io/file/FileHelper.h"
#include "engine/io/image/ImageWrapper.h"
#include "engine/io/paths/Paths.h"

namespace Dunivo2PanoramaStitch {
namespace {
struct FVec3 {
  double X, Y, Z;
};
double Dot(const FVec3& A, const FVec3& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }

// Forward is the viewing axis, U points towards higher columns and V towards higher rows. Face 0
// has V = -z because rows run downwards.
struct FFace {
  FVec3 Forward, U, V;
};
// These axes must match how the faces were rendered. The bottom edge of the up face and the top
// edge of the down face both meet face 0.
constexpr FFace FaceTable[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},  {{0, 1, 0}, {-1, 0, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},   {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
};

// Halves up.
int32 Nearest(double Value) { return Value >= 0 ? int32(Value + 0.5) : int32(std::floor(Value + 0.5)); }

// One sample of a face at (Su, Sv) into Sum.
void AddSample(const FImage& Face, int32 S, double Su, double Sv, bool bNearestOnly, float Sum[4]) {
  // Whole coordinates are pixel centres, so a face edge lies half a pixel outside them: with S =
  // 1024, 1023.5 rounds to 1024 and is clamped to 1023.
  if (bNearestOnly) {
    const int32 Column = std::max(std::min(Nearest(Su), S - 1), 0);
    const int32 Row = std::max(std::min(Nearest(Sv), S - 1), 0);
    const uint8* P = &Face.BGRA[(size_t(Row) * size_t(S) + size_t(Column)) * 4];
    for (int32 C = 0; C < 4; ++C) Sum[C] += P[C];
    return;
  }
  // Clamping repeats the border pixel in the outer half pixel; neighbouring faces are not blended.
  Su = std::clamp(Su, 0.0, double(S - 1));
  Sv = std::clamp(Sv, 0.0, double(S - 1));
  const int32 X0 = int32(std::floor(Su));
  const int32 Y0 = int32(std::floor(Sv));
  const int32 X1 = std::min(X0 + 1, S - 1);
  const int32 Y1 = std::min(Y0 + 1, S - 1);
  const double FX = Su - X0;
  const double FY = Sv - Y0;
  const auto P = [&](int32 X, int32 Y) { return &Face.BGRA[(size_t(Y) * size_t(S) + size_t(X)) * 4]; };
  const uint8 *P00 = P(X0, Y0), *P10 = P(X1, Y0), *P01 = P(X0, Y1), *P11 = P(X1, Y1);
  for (int32 C = 0; C < 4; ++C) {
    const double Top = P00[C] + (double(P10[C]) - P00[C]) * FX;
    const double Bottom = P01[C] + (double(P11[C]) - P01[C]) * FX;
    Sum[C] += float(Nearest(Top + (Bottom - Top) * FY));
  }
}
}  // namespace

// Decodes into a local image, so Out is unchanged on failure and the caller can try another file
// name with it.
bool LoadImageFile(const FString& Path, FImage& Out) {
  std::vector<uint8> Bytes;
  if (!FFileHelper::LoadFileToArray(Bytes, Path) || Bytes.empty()) return false;
  FImage Image;
  if (!FImageCodecs::DecodeToBGRA8(Bytes.data(), Bytes.size(), Image) || !Image.IsValid()) return false;
  Out = std::move(Image);
  return true;
}

bool SavePngImage(const FImage& Image, const FString& Path) {
  if (Image.Width <= 0 || Image.Height <= 0 ||
      Image.BGRA.size() < size_t(Image.Width) * size_t(Image.Height) * 4) {
    return false;
  }
  const auto Wrapper = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
  // 64-bit, since 32768 x 16384 x 4 bytes already exceeds int32.
  const int64 Bytes = int64(Image.Width) * int64(Image.Height) * 4;
  if (!Wrapper || !Wrapper->SetRaw(Image.BGRA.data(), Bytes, Image.Width, Image.Height, ERGBFormat::BGRA, 8)) {
    return false;
  }
  const std::vector<uint8> Png = Wrapper->GetCompressed(100);
  return !Png.empty() && FFileHelper::SaveArrayToFile(Png, Path);
}

// Four faces span the full turn, so the ratio is source pixels per output pixel: 2048 faces into
// 4096 columns give 2 per axis, 4 samples in all. The upper limit of 4 is also the length of
// CosPhi and SinPhi in CubeToEquirect; raise them together.
int32 SamplesPerAxis(int32 FaceSize, int32 OutWidth, bool bNearestOnly) {
  if (bNearestOnly || OutWidth <= 0) return 1;
  return std::clamp(Nearest(4.0 * FaceSize / OutWidth), 1, 4);
}

int32 ChooseFace(double X, double Y, double Z) {
  const FVec3 D{X, Y, Z};
  int32 Best = 0;
  double BestDot = Dot(D, FaceTable[0].Forward);
  // No comparison with NaN succeeds, so a NaN here would block every other face. For (1, infinity,
  // 0) this lets face 1 win.
  if (std::isnan(BestDot)) BestDot = -2.0;
  for (int32 I = 1; I < 6; ++I) {
    const double Value = Dot(D, FaceTable[I].Forward);
    if (Value > BestDot) {
      BestDot = Value;
      Best = I;
    }
  }
  return Best;
}

bool CubeToEquirect(const std::vector<FImage>& Faces, int32 Width, FImage& Out, bool bNearestOnly) {
  if (Faces.size() != 6 || Width < 8) return false;
  const int32 S = Faces[0].Width;
  for (const FImage& Face : Faces) {
    if (S <= 0 || Face.Width != S || Face.Height != S || Face.BGRA.size() < size_t(S) * size_t(S) * 4) return false;
  }
  // An odd width loses one column: 4097 gives 4096 x 2048.
  const int32 Wo = Width & ~1;
  const int32 H = Width / 2;
  const int32 N = SamplesPerAxis(S, Wo, bNearestOnly);
  Out.Width = Wo;
  Out.Height = H;
  Out.BGRA.assign(size_t(Wo) * size_t(H) * 4, 0);
  const double Pi = 3.14159265358979323846;
  const float Samples = float(N * N);

  // Cosine and sine of every sample longitude, shared by all rows.
  std::vector<float> CosLambda(size_t(Wo) * size_t(N));
  std::vector<float> SinLambda(CosLambda.size());
  for (int32 X = 0; X < Wo; ++X) {
    for (int32 K = 0; K < N; ++K) {
      // Longitude runs from about -Pi at the left edge to Pi at the right, with 0 in the middle.
      // For N = 2 the samples sit at 0.25 and 0.75 of the pixel.
      const float Lambda = float(((X + (K + 0.5) / N) / Wo - 0.5) * 2.0 * Pi);
      CosLambda[size_t(X) * size_t(N) + size_t(K)] = std::cos(Lambda);
      SinLambda[size_t(X) * size_t(N) + size_t(K)] = std::sin(Lambda);
    }
  }

  // Rows can run in parallel without locks: each writes its own slice of Out and only reads the
  // faces and longitude tables.
  ParallelFor(H, [&](int32 Y) {
    uint8* Row = &Out.BGRA[size_t(Y) * size_t(Wo) * 4];
    float CosPhi[4], SinPhi[4];
    for (int32 J = 0; J < N; ++J) {
      const float Phi = float((0.5 - (Y + (J + 0.5) / N) / H) * Pi);
      CosPhi[J] = std::cos(Phi);
      SinPhi[J] = std::sin(Phi);
    }
    for (int32 X = 0; X < Wo; ++X) {
      float Sum[4] = {0, 0, 0, 0};
      for (int32 J = 0; J < N; ++J) {
        for (int32 K = 0; K < N; ++K) {
          const size_t L = size_t(X) * size_t(N) + size_t(K);
          const FVec3 D{double(CosPhi[J] * CosLambda[L]), double(CosPhi[J] * SinLambda[L]), double(SinPhi[J])};
          const int32 FaceIndex = ChooseFace(D.X, D.Y, D.Z);
          const FFace& Face = FaceTable[FaceIndex];
          // Dividing by the forward part projects the direction onto the face plane, where U and V
          // span -1 to 1. With S = 1024, -1 maps to -0.5, 0 to 511.5 and 1 to 1023.5.
          const double Q = 1.0 / std::max(Dot(D, Face.Forward), 1e-4);
          const double Su = (Dot(D, Face.U) * Q + 1.0) * S / 2.0 - 0.5;
          const double Sv = (Dot(D, Face.V) * Q + 1.0) * S / 2.0 - 0.5;
          AddSample(Faces[size_t(FaceIndex)], S, Su, Sv, bNearestOnly, Sum);
        }
      }
      for (int32 C = 0; C < 4; ++C) Row[size_t(X) * 4 + size_t(C)] = uint8(std::clamp(Nearest(Sum[C] / Samples), 0, 255));
    }
  });
  for (size_t I = 3; I < Out.BGRA.size(); I += 4) Out.BGRA[I] = 255;
  return true;
}

std::vector<FString> FaceFileCandidates(int32 Index, bool bMaterialId) {
  if (!bMaterialId) return {Printf("face_%d.main_branch.0000.png", Index)};
  return {Printf("mask_%d.%s.0000.png", Index, "surface_mask_branch"), Printf("mask_%d.%s.0000.png", Index, "Surface_Mask"),
          Printf("mask_%d.main_branch.0000.png", Index)};
}

bool StitchPanoramaFiles(const FString& Folder, int32 EquirectWidth, const FString& OutputPath, bool bMaterialId) {
  // Faces decode side by side; the first one missing (in face order) ends the stitch.
  std::vector<FImage> Faces(6);
  std::vector<uint8> Loaded(6, 0);
  ParallelFor(6, [&](int32 I) {
    for (const FString& Name : FaceFileCandidates(I, bMaterialId)) {
      if (LoadImageFile(FPaths::Combine(Folder, Name), Faces[size_t(I)])) {
        Loaded[size_t(I)] = 1;
        return;
      }
    }
  });
  for (int32 I = 0; I < 6; ++I) {
    if (!Loaded[size_t(I)]) {
      D2_LOG(LogDunivo2Render, Warning, "Panorama face %d not found in %s", I, Folder.c_str());
      return false;
    }
  }
  FImage Equirect;
  return CubeToEquirect(Faces, EquirectWidth, Equirect, bMaterialId) && SavePngImage(Equirect, OutputPath);
}

void StitchPanoramaTask(FString Folder, int32 FaceSize, int32 EquirectWidth, FString OutputPath, bool bMaterialId,
                        FOnPanoramaStitched OnStitched) {
  (void)FaceSize;
  const bool bSucceeded = StitchPanoramaFiles(Folder, EquirectWidth, OutputPath, bMaterialId);
  AsyncTask(ENamedThreads::GameThread, [OnStitched = std::move(OnStitched), bSucceeded, OutputPath, bMaterialId] {
    if (OnStitched) OnStitched(bSucceeded, OutputPath, bMaterialId);
  });
}

void StartPanoramaStitch(FString Folder, int32 FaceSize, int32 EquirectWidth, FString OutputPath, bool bMaterialId,
                         FOnPanoramaStitched OnStitched) {
  // The lambda is mutable so that its captured strings and callback can be moved into the task
  // instead of copied.
  Async(EAsyncExecution::Thread, [Folder = std::move(Folder), FaceSize, EquirectWidth, OutputPath = std::move(OutputPath),
                                  bMaterialId, OnStitched = std::move(OnStitched)]() mutable {
    StitchPanoramaTask(std::move(Folder), FaceSize, EquirectWidth, std::move(OutputPath), bMaterialId,
                       std::move(OnStitched));
  });
}
}  // namespace Dunivo2PanoramaStitch
