#pragma once
// Numbered PNG frames into an MP4 video or a WebP/GIF animation with the external
// encoder (ffmpeg), run as a child process on a worker thread of its own.
#include <functional>
#include <vector>

#include "engine/core/object/Reflection.h"

enum class EDunivo2VideoOutputKind : uint8 { Video = 0, AnimatedImage = 1 };
D2_ENUM(EDunivo2VideoOutputKind, Video, AnimatedImage)

enum class EDunivo2AnimatedFormat : uint8 { WebP = 0, Gif = 1 };
D2_ENUM(EDunivo2AnimatedFormat, WebP, Gif)

// The file name a video gets when none is typed.
inline constexpr const char* DefaultVideoFileName = "Dunivo2_Video";

struct FDunivo2VideoJobParams {
  FString EncoderPath;      // full path of the encoder
  FString FramesDirectory;  // absolute folder of "<BaseName>.main_branch.0000.png", ...
  FString BaseName;
  FString OutputPath;       // extension included
  int32 Fps = 30;           // 1..120
  int32 Width = 1920;       // 64..8192
  bool bPingPong = false;   // forwards, then backwards
  EDunivo2VideoOutputKind OutputKind = EDunivo2VideoOutputKind::Video;
  EDunivo2AnimatedFormat AnimatedFormat = EDunivo2AnimatedFormat::WebP;  // with AnimatedImage only
};

struct FDunivo2VideoEncodeResult {
  bool bSucceeded = false;  // exit code 0 and OutputPath exists
  int32 ExitCode = -1;      // -1 when the encoder did not start
  FDunivo2VideoJobParams Job;
  FString ErrorOutput;      // the encoder's standard error (its tail when long)
};

namespace Dunivo2VideoEncode {
// The encoder's file name on this platform.
extern const char* const EncoderFileName;

// Where the encoder is looked for, in order, each absolute: next to our executable,
// the project's third-party folder, then the absolute entries of PATH.
std::vector<FString> GetEncoderCandidatePaths();
// The first candidate that is an executable file, else "".
FString FindFirstExecutable(const std::vector<FString>& Candidates);

// The encoder's argument vector (without the program name).
std::vector<FString> BuildEncoderArguments(const FDunivo2VideoJobParams& Job);
// GIF output width: Width clamped to 64..720.
int32 GetGifWidth(int32 Width);

using FOnVideoEncoded = std::function<void(FDunivo2VideoEncodeResult Result)>;
// Runs the encoder and waits; after a clean exit deletes the frame folder (5 tries,
// 0.5 s apart). Posts OnEncoded with the result to the game thread.
void RunVideoEncode(FDunivo2VideoJobParams Job, FOnVideoEncoded OnEncoded);
// RunVideoEncode on a new worker thread of its own; does not wait.
void StartVideoEncode(FDunivo2VideoJobParams Job, FOnVideoEncoded OnEncoded);
}  // namespace Dunivo2VideoEncode
