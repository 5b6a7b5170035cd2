#include "Dunivo2/render/Dunivo2VideoEncode.h"

#include <algorithm>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/core/time/Async.h"
#include "engine/io/file/FileManager.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/Process.h"

namespace Dunivo2VideoEncode {
const char* const EncoderFileName = "ffmpeg";

namespace {
constexpr int32 DeleteTries = 5;
constexpr float DeleteRetrySeconds = 0.5f;
constexpr int64 MaxErrorOutputBytes = int64(256) << 10;
// Bytes of standard error that reach the log; the result carries everything that was captured.
constexpr size_t LoggedErrorTail = 2000;

// The frame pattern goes through the encoder's own %-expansion: a '%' of the folder
// or base name must reach it as "%%".
FString EscapePercent(const FString& Text) {
  FString Out;
  for (char C : Text) {
    // Doubling happens per character: "a%b" becomes "a%%b", which the encoder reads back as "a%b".
    Out += C;
    if (C == '%') Out += '%';
  }
  return Out;
}

// A path the encoder could take for an option stays a path.
FString AsPathArgument(const FString& Path) { return !Path.empty() && Path[0] == '-' ? "./" + Path : Path; }

void Append(std::vector<FString>& Args, std::initializer_list<FString> More) { Args.insert(Args.end(), More); }

// Deletes the frame folder; a try that removes it or finds it gone ends the loop.
void DeleteFramesDirectory(const FString& Directory) {
  // Never a recursive delete of a relative path or of the root.
  const FString Normal = FPaths::NormalizeDirectoryName(Directory);
  if (Normal.empty() || FPaths::IsRelative(Normal) || Normal == "/") {
    D2_LOG(LogDunivo2Render, Warning, "Frame folder \"%s\" not deleted: not an absolute folder", Directory.c_str());
    return;
  }
  IFileManager& Files = IFileManager::Get();
  for (int32 Try = 0; Try < DeleteTries; ++Try) {
    if (!Files.DirectoryExists(Normal) || Files.DeleteDirectory(Normal, false, true)) return;
    // Blocks the calling thread, 2.5 s in total when all five tries fail, so this belongs on the
    // worker thread.
    FPlatformProcess::Sleep(DeleteRetrySeconds);
  }
  D2_LOG(LogDunivo2Render, Warning, "Frame folder \"%s\" could not be deleted", Normal.c_str());
}
}  // namespace

// The first two paths are listed without a check that they exist; FindFirstExecutable does the
// filtering. A copy on PATH comes last, so a bundled encoder wins over an installed one.
std::vector<FString> GetEncoderCandidatePaths() {
  std::vector<FString> Candidates = {
      FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::BaseDir(), EncoderFileName)),
      FPaths::ConvertRelativePathToFull(
          FPaths::Combine(FPaths::ProjectDir(), "Binaries", "ThirdParty", "ffmpeg", "Linux", EncoderFileName)),
  };
  const FString OnPath = FPlatformProcess::FindExecutableOnPath(EncoderFileName);
  if (!OnPath.empty()) Candidates.push_back(OnPath);
  return Candidates;
}

FString FindFirstExecutable(const std::vector<FString>& Candidates) {
  for (const FString& Candidate : Candidates) {
    if (FPlatformProcess::IsExecutableFile(Candidate)) return Candidate;
  }
  return {};
}

// A width of 1920 gives 720, 500 stays 500 and 10 gives 64.
int32 GetGifWidth(int32 Width) { return std::clamp(Width, 64, 720); }

// Options before "-i" apply to the input, those after it to the output, so the order of the vector
// matters and the output path closes every branch. "-y" overwrites an existing output without a
// prompt.
std::vector<FString> BuildEncoderArguments(const FDunivo2VideoJobParams& Job) {
  // Printf turns "%%04d" into "%04d", while the doubled percent signs of the base name enter
  // through "%s" and stay doubled. Base name "clip" gives "clip.main_branch.%04d.png", which
  // matches clip.main_branch.0000.png onwards.
  const FString Pattern =
      FPaths::Combine(EscapePercent(Job.FramesDirectory), Printf("%s.main_branch.%%04d.png", EscapePercent(Job.BaseName).c_str()));
  std::vector<FString> Args = {"-y", "-framerate", Printf("%d", Job.Fps), "-start_number", "0", "-i",
                               AsPathArgument(Pattern)};
  // yuv420p needs even dimensions with x264, so an odd size loses one pixel: 1921x1081 becomes
  // 1920x1080.
  const FString Even = "scale=trunc(iw/2)*2:trunc(ih/2)*2,format=yuv420p";
  // Appends a reversed copy, so n frames become 2n and the turning frame shows twice: 0 1 2
  // becomes 0 1 2 2 1 0. The reverse filter holds the whole clip in memory, which makes long
  // ping-pong jobs costly.
  const FString Reverse = "[0:v]split[a][b];[b]reverse[r];[a][r]concat=n=2:v=1";
  const FString Output = AsPathArgument(Job.OutputPath);

  if (Job.OutputKind == EDunivo2VideoOutputKind::Video) {
    if (Job.bPingPong) {
      Append(Args, {"-filter_complex", Reverse + "," + Even + "[v]", "-map", "[v]"});
    } else {
      Append(Args, {"-vf", Even});
    }
    Append(Args, {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-movflags", "+faststart", Output});
  } else if (Job.AnimatedFormat == EDunivo2AnimatedFormat::WebP) {
    if (Job.bPingPong) Append(Args, {"-filter_complex", Reverse + "[v]", "-map", "[v]"});
    // For both animated formats "-loop 0" means endless repetition.
    Append(Args, {"-c:v", "libwebp", "-lossless", "0", "-q:v", "80", "-compression_level", "4", "-loop", "0", "-an",
                  Output});
  } else {
    // One copy of the stream yields the palette and the other is mapped onto it, all in one run.
    // Height -2 keeps the aspect ratio and rounds to an even number.
    const FString Palette = Printf("fps=%d,scale=%d:-2:flags=lanczos,split[a][b];[a]palettegen[p];[b][p]paletteuse[v]",
                                   Job.Fps, GetGifWidth(Job.Width));
    // The labels f and g differ from the a and b inside Palette because both pieces end up in the
    // same filter graph.
    const FString Filter =
        Job.bPingPong ? "[0:v]split[f][g];[g]reverse[r];[f][r]concat=n=2:v=1," + Palette : "[0:v]" + Palette;
    Append(Args, {"-filter_complex", Filter, "-map", "[v]", "-loop", "0", Output});
  }
  return Args;
}

void RunVideoEncode(FDunivo2VideoJobParams Job, FOnVideoEncoded OnEncoded) {
  FDunivo2VideoEncodeResult Result;
  FProcRunOptions Options;
  Options.MaxOutputBytes = MaxErrorOutputBytes;
  FProcResult Process = FPlatformProcess::Run(Job.EncoderPath, BuildEncoderArguments(Job), Options);
  Result.ExitCode = Process.bStarted ? Process.ExitCode : -1;
  if (Process.bStarted && Process.ExitCode == 0) {
    // An empty or missing output is a failure: the frames stay for another try.
    Result.bSucceeded = IFileManager::Get().FileExists(Job.OutputPath) && IFileManager::Get().FileSize(Job.OutputPath) > 0;
    if (Result.bSucceeded) DeleteFramesDirectory(Job.FramesDirectory);
  }
  if (!Result.bSucceeded) {
    const FString& Err = Process.StdErr;
    const FString Tail = Err.size() > LoggedErrorTail ? Err.substr(Err.size() - LoggedErrorTail) : Err;
    D2_LOG(LogDunivo2Render, Warning, "Encoder %s failed (code %d)%s%s: %s", Job.EncoderPath.c_str(), Result.ExitCode,
           Process.bStarted ? "" : ", not started: ", Process.StartError.c_str(), Tail.c_str());
  }
  Result.ErrorOutput = std::move(Process.StdErr);
  Result.Job = std::move(Job);
  AsyncTask(ENamedThreads::GameThread, [OnEncoded = std::move(OnEncoded), Result = std::move(Result)]() mutable {
    if (OnEncoded) OnEncoded(std::move(Result));
  });
}

void StartVideoEncode(FDunivo2VideoJobParams Job, FOnVideoEncoded OnEncoded) {
  Async(EAsyncExecution::Thread, [Job = std::move(Job), OnEncoded = std::move(OnEncoded)]() mutable {
    RunVideoEncode(std::move(Job), std::move(OnEncoded));
  });
}
}  // namespace Dunivo2VideoEncode

FString UDunivo2RenderBlueprintLibrary::GetBundledFfmpegPath() {
  return Dunivo2VideoEncode::FindFirstExecutable(Dunivo2VideoEncode::GetEncoderCandidatePaths());
}

bool UDunivo2RenderBlueprintLibrary::IsVideoEncodingAvailable() { return !GetBundledFfmpegPath().empty(); }
