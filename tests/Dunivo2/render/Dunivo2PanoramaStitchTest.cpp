/*
 * Builds cube faces in memory, stitches them into equirectangular images and compares the pixels
 * with colours worked out from the geometry. Solid faces are enough to tell which face a pixel
 * came from; faces coloured by world direction also show a flipped axis or a bad seam. FaceAxes
 * fixes the order and orientation that both the generated faces and the expected results rely on.
 * The last test goes through PNG files on disk, where the result is posted to the game-thread
 * queue and the callback runs once the test drains it.
 */
#include "Dunivo2/render/Dunivo2PanoramaStitch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/StringUtil.h"
#include "engine/core/time/Async.h"

using namespace Dunivo2PanoramaStitch;

namespace {
// Face forward, right (u) and down (v) vectors, as the faces are rendered.
const double FaceAxes[6][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},  {{0, 1, 0}, {-1, 0, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},   {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}},
};
const uint8 FaceColours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

FImage SolidFace(int32 S, const uint8 Rgb[3], uint8 Alpha = 255) {
  FImage I;
  I.Width = I.Height = S;
  for (int32 N = 0; N < S * S; ++N) I.BGRA.insert(I.BGRA.end(), {Rgb[2], Rgb[1], Rgb[0], Alpha});
  return I;
}

std::vector<FImage> SolidFaces(int32 S) {
  std::vector<FImage> Faces;
  // Alpha 40 goes in while FaceColour expects 255, so the comparisons also show that the stitcher
  // writes opaque pixels and does not copy the face alpha.
  for (int32 I = 0; I < 6; ++I) Faces.push_back(SolidFace(S, FaceColours[I], 40));
  return Faces;
}

// Colour from the world direction: continuous over the sphere, so any wrong face,
// orientation or seam shows as a jump.
void DirectionColour(double X, double Y, double Z, uint8 Out[3]) {
  // Points on a cube face lie on or outside the unit sphere, so the vector is normalised first. A
  // component of -1 gives 0.5, rounded to 1, and +1 gives 254.5, rounded to 255, so the result
  // fits a byte.
  const double L = std::sqrt(X * X + Y * Y + Z * Z);
  Out[0] = uint8(std::lround(127.5 + 127.0 * X / L));
  Out[1] = uint8(std::lround(127.5 + 127.0 * Y / L));
  Out[2] = uint8(std::lround(127.5 + 127.0 * Z / L));
}

std::vector<FImage> DirectionFaces(int32 S) {
  std::vector<FImage> Faces;
  for (int32 F = 0; F < 6; ++F) {
    FImage I = SolidFace(S, FaceColours[0]);
    for (int32 Py = 0; Py < S; ++Py) {
      for (int32 Px = 0; Px < S; ++Px) {
        // Pixel centres map into the range -1 to 1: with S = 32 the first is 0.5 * 2 / 32 - 1 =
        // -0.96875 and the last 0.96875. No centre sits on an edge, so neighbouring faces never
        // share a sample.
        const double A = (Px + 0.5) * 2.0 / S - 1.0;
        const double B = (Py + 0.5) * 2.0 / S - 1.0;
        double D[3];
        for (int32 C = 0; C < 3; ++C) D[C] = FaceAxes[F][0][C] + A * FaceAxes[F][1][C] + B * FaceAxes[F][2][C];
        uint8 Rgb[3];
        DirectionColour(D[0], D[1], D[2], Rgb);
        uint8* P = &I.BGRA[(size_t(Py) * S + Px) * 4];
        P[0] = Rgb[2];
        P[1] = Rgb[1];
        P[2] = Rgb[0];
      }
    }
    Faces.push_back(std::move(I));
  }
  return Faces;
}

std::array<int, 4> At(const FImage& I, int32 X, int32 Y) {
  const uint8* P = &I.BGRA[(size_t(Y) * I.Width + X) * 4];
  return {P[2], P[1], P[0], P[3]};
}

std::array<int, 4> FaceColour(int32 F) { return {FaceColours[F][0], FaceColours[F][1], FaceColours[F][2], 255}; }
}  // namespace

TEST(Dunivo2PanoramaStitch, SizesAndSampleCountsFollowTheWidth) {
  // The count is 4 * face / width, rounded and held between 1 and 4: 4 * 1024 / 2048 = 2, while 4
  // * 4096 / 1024 = 16 is cut to 4. Nearest mode takes one sample even where 4 would apply, since
  // averaging would mix colours.
  EXPECT_EQ(SamplesPerAxis(1024, 4096, false), 1);
  EXPECT_EQ(SamplesPerAxis(1024, 2048, false), 2);
  EXPECT_EQ(SamplesPerAxis(1024, 1024, false), 4);
  EXPECT_EQ(SamplesPerAxis(4096, 1024, false), 4);  // clamped
  EXPECT_EQ(SamplesPerAxis(512, 4096, false), 1);   // 0.5 rounds up to 1
  EXPECT_EQ(SamplesPerAxis(1024, 1024, true), 1);

  FImage Out;
  ASSERT_TRUE(CubeToEquirect(SolidFaces(4), 17, Out, true));
  EXPECT_EQ(Out.Width, 16);  // like 4097 -> 4096 x 2048
  EXPECT_EQ(Out.Height, 8);
  EXPECT_EQ(Out.BGRA.size(), size_t(16 * 8 * 4));

  EXPECT_FALSE(CubeToEquirect(SolidFaces(4), 7, Out, false));
  std::vector<FImage> Five = SolidFaces(4);
  Five.pop_back();
  EXPECT_FALSE(CubeToEquirect(Five, 16, Out, false));
  std::vector<FImage> NotSquare = SolidFaces(8);
  NotSquare[3].Height = 7;  // 512 x 511 in small
  // The buffer shrinks with the height, so its size is consistent and the shape alone can cause
  // the refusal. The next case does the reverse: a correct 8 x 8 with 10 bytes where 256 are
  // needed.
  NotSquare[3].BGRA.resize(8 * 7 * 4);
  EXPECT_FALSE(CubeToEquirect(NotSquare, 32, Out, false));
  std::vector<FImage> Short = SolidFaces(8);
  Short[5].BGRA.resize(10);
  EXPECT_FALSE(CubeToEquirect(Short, 32, Out, false));
}

TEST(Dunivo2PanoramaStitch, FacesLandInTheirRegions) {
  for (const bool bNearest : {true, false}) {
    FImage Out;
    ASSERT_TRUE(CubeToEquirect(SolidFaces(16), 64, Out, bNearest));
    // Columns: lambda = -180 at x 0, -90 at 16, 0 at 32, +90 at 48. Row 16 is the horizon.
    EXPECT_EQ(At(Out, 32, 16), FaceColour(0)) << bNearest;
    // Column 48 has its centre at (48.5 / 64 - 0.5) * 360 = 92.8 degrees, well inside the face
    // that spans 45 to 135, so filtering cannot pull in a neighbour.
    EXPECT_EQ(At(Out, 48, 16), FaceColour(1)) << bNearest;  // +90: right of the view
    EXPECT_EQ(At(Out, 0, 16), FaceColour(2)) << bNearest;
    EXPECT_EQ(At(Out, 63, 16), FaceColour(2)) << bNearest;
    EXPECT_EQ(At(Out, 16, 16), FaceColour(3)) << bNearest;
    for (int32 X : {0, 20, 40, 63}) {
      EXPECT_EQ(At(Out, X, 0), FaceColour(4)) << X;   // top row looks up
      EXPECT_EQ(At(Out, X, 31), FaceColour(5)) << X;  // bottom row looks down
    }
  }
  EXPECT_EQ(ChooseFace(1, 1, 0), 0);  // a tie goes to the lower face
  EXPECT_EQ(ChooseFace(0, 0, -1), 5);
}

TEST(Dunivo2PanoramaStitch, SeamsAreContinuousAndNearestCopiesOnlyFaceColours) {
  const std::vector<FImage> Faces = DirectionFaces(32);
  FImage Out;
  ASSERT_TRUE(CubeToEquirect(Faces, 128, Out, false));
  int32 WorstError = 0;
  for (int32 Y = 0; Y < Out.Height; ++Y) {
    for (int32 X = 0; X < Out.Width; ++X) {
      const double Phi = (0.5 - (Y + 0.5) / Out.Height) * 3.14159265358979;
      const double Lambda = ((X + 0.5) / Out.Width - 0.5) * 2 * 3.14159265358979;
      uint8 Expected[3];
      DirectionColour(std::cos(Phi) * std::cos(Lambda), std::cos(Phi) * std::sin(Lambda), std::sin(Phi), Expected);
      const auto Got = At(Out, X, Y);
      for (int32 C = 0; C < 3; ++C) WorstError = std::max(WorstError, std::abs(Got[C] - int(Expected[C])));
      ASSERT_EQ(Got[3], 255);
    }
  }
  // One face pixel spans about 8 of 255 at most; a wrong face or flipped axis is off by far more.
  EXPECT_LE(WorstError, 8);

  // Nearest-only: every output colour is one of the faces' colours.
  std::set<uint32> FaceSet;
  for (const FImage& F : Faces) {
    for (size_t I = 0; I < F.BGRA.size(); I += 4) FaceSet.insert(F.BGRA[I] | F.BGRA[I + 1] << 8 | F.BGRA[I + 2] << 16);
  }
  // 100 columns do not divide evenly over faces of 32 pixels, so the samples fall at uneven places
  // and blending would tend to show as a colour missing from the set.
  ASSERT_TRUE(CubeToEquirect(Faces, 100, Out, true));
  for (size_t I = 0; I < Out.BGRA.size(); I += 4) {
    ASSERT_TRUE(FaceSet.count(Out.BGRA[I] | Out.BGRA[I + 1] << 8 | Out.BGRA[I + 2] << 16)) << I / 4;
  }
}

TEST(Dunivo2PanoramaStitch, TaskLoadsFacesByNameWritesThePngAndPostsItsResult) {
  // mkdtemp writes the final name into its argument, so this has to be a writable array and not a
  // string literal.
  char Template[] = "/tmp/d2panoXXXXXX";
  const std::filesystem::path Dir = mkdtemp(Template);
  const std::vector<FImage> Faces = SolidFaces(8);
  for (int32 I = 0; I < 6; ++I) {
    ASSERT_TRUE(SavePngImage(Faces[I], (Dir / Printf("face_%d.main_branch.0000.png", I)).string()));
  }
  // Material ID faces under the three names the passes use, first name winning.
  ASSERT_TRUE(SavePngImage(Faces[1], (Dir / "mask_0.surface_mask_branch.0000.png").string()));
  ASSERT_TRUE(SavePngImage(Faces[2], (Dir / "mask_0.Surface_Mask.0000.png").string()));
  for (int32 I = 1; I < 6; ++I) {
    const char* Form = I % 2 ? "mask_%d.Surface_Mask.0000.png" : "mask_%d.main_branch.0000.png";
    ASSERT_TRUE(SavePngImage(Faces[I], (Dir / Printf(Form, I)).string()));
  }

  struct FPosted {
    int32 Count = 0;
    bool bSucceeded = false;
    FString Path;
    bool bMaterialId = false;
  } Posted;
  const auto Record = [&](bool bOk, const FString& Path, bool bId) {
    ++Posted.Count;
    Posted.bSucceeded = bOk;
    Posted.Path = Path;
    Posted.bMaterialId = bId;
  };

  const FString Output = (Dir / "out 360.png").string();
  StitchPanoramaTask(Dir.string(), 8, 33, Output, false, Record);
  EXPECT_EQ(Posted.Count, 0);  // posted, not called in place
  FGameThreadQueue::Drain();
  ASSERT_EQ(Posted.Count, 1);
  EXPECT_TRUE(Posted.bSucceeded);
  EXPECT_EQ(Posted.Path, Output);
  FImage Written;
  ASSERT_TRUE(LoadImageFile(Output, Written));
  EXPECT_EQ(Written.Width, 32);
  EXPECT_EQ(Written.Height, 16);
  EXPECT_EQ(At(Written, 16, 8), FaceColour(0));

  const FString IdOutput = (Dir / "id.png").string();
  StartPanoramaStitch(Dir.string(), 8, 32, IdOutput, true, Record);
  // The stitch finishes in its own time and its result waits in the queue, so the test drains it
  // repeatedly, for at most 500 * 10 ms = 5 s of sleeping.
  for (int32 Wait = 0; Wait < 500 && Posted.Count < 2; ++Wait) {
    usleep(10000);
    FGameThreadQueue::Drain();
  }
  ASSERT_EQ(Posted.Count, 2);
  EXPECT_TRUE(Posted.bSucceeded);
  EXPECT_TRUE(Posted.bMaterialId);
  ASSERT_TRUE(LoadImageFile(IdOutput, Written));
  EXPECT_EQ(At(Written, 16, 8), FaceColour(1));  // "surface_mask_branch" before "Surface_Mask"

  std::filesystem::remove(Dir / "face_4.main_branch.0000.png");
  // A missing face must still post a result. Were the failure silent, a job waiting for its stitch
  // would have nothing to end it.
  StitchPanoramaTask(Dir.string(), 8, 32, (Dir / "missing.png").string(), false, Record);
  FGameThreadQueue::Drain();
  ASSERT_EQ(Posted.Count, 3);
  EXPECT_FALSE(Posted.bSucceeded);
  EXPECT_FALSE(std::filesystem::exists(Dir / "missing.png"));

  FImage Empty;
  EXPECT_FALSE(SavePngImage(Empty, (Dir / "empty.png").string()));
  std::filesystem::path Junk = Dir / "junk.png";
  FILE* F = fopen(Junk.c_str(), "wb");
  fputs("not an image", F);
  fclose(F);
  EXPECT_FALSE(LoadImageFile(Junk.string(), Empty));
  EXPECT_FALSE(LoadImageFile((Dir / "none.png").string(), Empty));
  std::filesystem::remove_all(Dir);
}
