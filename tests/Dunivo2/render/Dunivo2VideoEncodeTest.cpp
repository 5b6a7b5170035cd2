#include "Dunivo2/render/Dunivo2VideoEncode.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Dunivo2/render/Dunivo2PanoramaStitch.h"
#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "engine/core/StringUtil.h"
#include "engine/core/time/Async.h"
#include "engine/os/Process.h"

using namespace Dunivo2VideoEncode;
namespace fs = std::filesystem;

namespace {
// Fills in a complete job with fixed paths, enough to build arguments from. Tests that start an
// encoder replace the encoder, frame and output paths first.
FDunivo2VideoJobParams Job(EDunivo2VideoOutputKind Kind, EDunivo2AnimatedFormat Format, bool bPingPong) {
  FDunivo2VideoJobParams J;
  J.EncoderPath = "/usr/bin/ffmpeg";
  J.FramesDirectory = "/f";
  J.BaseName = "clip";
  J.OutputPath = "/o/out.x";
  J.Fps = 24;
  J.Width = 1920;
  J.bPingPong = bPingPong;
  J.OutputKind = Kind;
  J.AnimatedFormat = Format;
  return J;
}

// Owns a unique folder under /tmp with a named folder inside it. The name may hold blanks and
// quotes, and the destructor removes the unique parent, so all that a test put below it goes too.
struct FTempDir {
  fs::path Path;
  explicit FTempDir(const char* Name) {
    // mkdtemp writes the unique letters into this buffer, so it has to be a writable array and not
    // a pointer to a literal.
    char Template[] = "/tmp/d2videoXXXXXX";
    Path = fs::path(mkdtemp(Template)) / Name;
    fs::create_directories(Path);
  }
  ~FTempDir() { fs::remove_all(Path.parent_path()); }
};

// Numbered frames of a moving square.
void WriteFrames(const fs::path& Dir, const FString& Base, int32 Count) {
  fs::create_directories(Dir);
  for (int32 F = 0; F < Count; ++F) {
    FImage I;
    I.Width = 34;
    I.Height = 20;
    I.BGRA.assign(size_t(34 * 20 * 4), 255);
    for (int32 Y = 4; Y < 12; ++Y) {
      // The square moves 4 pixels per frame: frame 2 covers columns 8 to 15. With a width of 34,
      // Count may be at most 7, as frame 7 would run past the end of the row.
      for (int32 X = F * 4; X < F * 4 + 8; ++X) I.BGRA[(size_t(Y) * 34 + X) * 4 + 1] = 0;
    }
    // The name has to match the pattern the encoder reads, base name, ".main_branch." and four
    // digits from 0000. A failed assertion returns from this helper alone.
    ASSERT_TRUE(Dunivo2PanoramaStitch::SavePngImage(I, (Dir / Printf("%s.main_branch.%04d.png", Base.c_str(), F)).string()));
  }
}

// Runs the encode on the calling thread and returns its result. The callback captures locals by
// reference, which works because the drain below runs it before this function returns.
FDunivo2VideoEncodeResult RunAndWait(const FDunivo2VideoJobParams& J) {
  FDunivo2VideoEncodeResult Got;
  int32 Calls = 0;
  RunVideoEncode(J, [&](FDunivo2VideoEncodeResult R) {
    Got = std::move(R);
    ++Calls;
  });
  EXPECT_EQ(Calls, 0);  // reaches the caller through the game-thread queue
  FGameThreadQueue::Drain();
  EXPECT_EQ(Calls, 1);
  return Got;
}

// Empty when ffmpeg is not on the PATH; tests that need the real encoder check for that first.
FString Ffmpeg() { return FPlatformProcess::FindExecutableOnPath("ffmpeg"); }

// Number of video frames ffprobe counts, or -1 without ffprobe.
int32 ProbeFrames(const FString& Path, FString* OutCodec = nullptr) {
  const FString Probe = FPlatformProcess::FindExecutableOnPath("ffprobe");
  if (Probe.empty()) return -1;
  const FProcResult R = FPlatformProcess::Run(Probe, {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                                      "-show_entries", "stream=codec_name,nb_read_frames", "-of",
                                                      "csv=p=0", Path});
  EXPECT_TRUE(R.Succeeded()) << R.StdErr;
  // ffprobe prints one line such as "h264,3": the codec before the comma, the frame count after
  // it. Without a comma there was no video stream to report, and the 0 returned then fails the
  // caller's comparison.
  const size_t Comma = R.StdOut.find(',');
  if (Comma == FString::npos) return 0;
  if (OutCodec) *OutCodec = R.StdOut.substr(0, Comma);
  return std::atoi(R.StdOut.c_str() + Comma + 1);
}

FString Head(const fs::path& Path, size_t Bytes) {
  std::ifstream In(Path, std::ios::binary);
  FString Data(Bytes, '\0');
  In.read(Data.data(), std::streamsize(Bytes));
  // Cut to the bytes really read, so a short file does not look as if it were padded with zeros.
  Data.resize(size_t(In.gcount()));
  return Data;
}

// Writes an executable shell script and returns its path. The name is fixed, so a second call in
// the same folder replaces the first script.
FString Script(const fs::path& Dir, const char* Body) {
  const fs::path P = Dir / "fake-encoder";
  // The temporary stream closes at the end of this statement. Linux refuses to execute a file that
  // is still open for writing, so it must be closed before the script is run.
  std::ofstream(P) << "#!/bin/sh\n" << Body << "\n";
  chmod(P.c_str(), 0755);
  return P.string();
}
}  // namespace

// Compares whole argument lists, since ffmpeg ties options to the input or output that follows
// them and the order therefore matters.
TEST(Dunivo2VideoEncode, ArgumentVectorsForEveryOutput) {
  using K = EDunivo2VideoOutputKind;
  using A = EDunivo2AnimatedFormat;
  const std::vector<FString> In = {"-y", "-framerate", "24", "-start_number", "0", "-i", "/f/clip.main_branch.%04d.png"};
  // yuv420p stores colour at half resolution, so both sides have to be even: a width of 35 becomes
  // trunc(17.5) x 2 = 34.
  const FString Even = "scale=trunc(iw/2)*2:trunc(ih/2)*2,format=yuv420p";
  // Ping-pong splits the stream, reverses one copy and appends it, so frames 1 2 3 play as 1 2 3 3
  // 2 1.
  const FString Rev = "[0:v]split[a][b];[b]reverse[r];[a][r]concat=n=2:v=1";
  // The stream is split because the palette is made from one copy and applied to the other. A
  // height of -2 keeps the aspect ratio and rounds to an even number.
  const FString Gif = "fps=24,scale=720:-2:flags=lanczos,split[a][b];[a]palettegen[p];[b][p]paletteuse[v]";
  const std::vector<FString> X264 = {"-c:v", "libx264", "-preset", "medium", "-crf", "18", "-movflags", "+faststart"};
  const std::vector<FString> WebP = {"-c:v", "libwebp", "-lossless", "0", "-q:v", "80", "-compression_level", "4",
                                     "-loop", "0", "-an"};
  struct FCase {
    K Kind;
    A Format;
    bool bPingPong;
    std::vector<FString> Middle;
    std::vector<FString> Tail;
  };
  const FCase Cases[] = {
      {K::Video, A::Gif, false, {"-vf", Even}, X264},  // the animated format is ignored for video
      {K::Video, A::WebP, true, {"-filter_complex", Rev + "," + Even + "[v]", "-map", "[v]"}, X264},
      {K::AnimatedImage, A::WebP, false, {}, WebP},  // no filter part at all
      {K::AnimatedImage, A::WebP, true, {"-filter_complex", Rev + "[v]", "-map", "[v]"}, WebP},
      {K::AnimatedImage, A::Gif, false, {"-filter_complex", "[0:v]" + Gif, "-map", "[v]"}, {"-loop", "0"}},
      {K::AnimatedImage, A::Gif, true,
       {"-filter_complex", "[0:v]split[f][g];[g]reverse[r];[f][r]concat=n=2:v=1," + Gif, "-map", "[v]"},
       {"-loop", "0"}},
  };
  // The expected list is put together in the order of the command line: input, filter, codec
  // options, and the output path last.
  for (const FCase& C : Cases) {
    std::vector<FString> Expected = In;
    Expected.insert(Expected.end(), C.Middle.begin(), C.Middle.end());
    Expected.insert(Expected.end(), C.Tail.begin(), C.Tail.end());
    Expected.push_back("/o/out.x");
    EXPECT_EQ(BuildEncoderArguments(Job(C.Kind, C.Format, C.bPingPong)), Expected)
        << int(C.Kind) << " " << int(C.Format) << " " << C.bPingPong;
  }

  // The GIF width follows the video width between 64 and 720: 1920 gives 720, 640 stays, and 10
  // gives 64.
  EXPECT_EQ(GetGifWidth(1920), 720);
  EXPECT_EQ(GetGifWidth(640), 640);
  EXPECT_EQ(GetGifWidth(10), 64);
  FDunivo2VideoJobParams Small = Job(K::AnimatedImage, A::Gif, false);
  Small.Width = 640;
  Small.Fps = 7;
  // The input part fills entries 0 to 6 and "-filter_complex" is entry 7, which puts the filter
  // graph at 8.
  EXPECT_EQ(BuildEncoderArguments(Small)[8],
            "[0:v]fps=7,scale=640:-2:flags=lanczos,split[a][b];[a]palettegen[p];[b][p]paletteuse[v]");
}

// The arguments go to the process as a list without a shell, so blanks and quotes need no escaping
// and must arrive unchanged.
TEST(Dunivo2VideoEncode, PathsWithBlanksQuotesAndPercentSignsStayOneArgument) {
  FDunivo2VideoJobParams J = Job(EDunivo2VideoOutputKind::Video, EDunivo2AnimatedFormat::WebP, false);
  J.FramesDirectory = "/tmp/my \"frames\" 100%";
  J.BaseName = "it's a clip";
  J.OutputPath = "/tmp/out dir/\"x\" 'y'.mp4";
  const std::vector<FString> Args = BuildEncoderArguments(J);
  // ffmpeg reads the input path as a number pattern, so a percent sign in the folder has to be
  // doubled while the %04d stays. The output path is passed on as it is.
  EXPECT_EQ(Args[6], "/tmp/my \"frames\" 100%%/it's a clip.main_branch.%04d.png");
  EXPECT_EQ(Args.back(), J.OutputPath);
}

TEST(Dunivo2VideoEncode, EncoderLookupTakesTheFirstExecutableCandidate) {
  FTempDir Dir("lookup");
  const fs::path A = Dir.Path / "a" / "ffmpeg";
  const fs::path B = Dir.Path / "b" / "ffmpeg";
  fs::create_directories(A.parent_path());
  fs::create_directories(B.parent_path());
  Script(A.parent_path(), "exit 0");
  // Script uses one fixed file name, so each file is renamed to ffmpeg afterwards.
  fs::rename(A.parent_path() / "fake-encoder", A);
  Script(B.parent_path(), "exit 0");
  fs::rename(B.parent_path() / "fake-encoder", B);
  EXPECT_EQ(FindFirstExecutable({A.string(), B.string()}), A.string());
  EXPECT_EQ(FindFirstExecutable({(Dir.Path / "none").string(), B.string()}), B.string());
  // Without its execute bit the file still exists but must no longer count as an encoder.
  chmod(A.c_str(), 0644);
  EXPECT_EQ(FindFirstExecutable({A.string()}), "");
  EXPECT_EQ(FindFirstExecutable({}), "");

  const std::vector<FString> Candidates = GetEncoderCandidatePaths();
  ASSERT_GE(Candidates.size(), 2u);
  EXPECT_EQ(fs::path(Candidates[0]).filename(), "ffmpeg");
  EXPECT_TRUE(Candidates[1].ends_with("/Binaries/ThirdParty/ffmpeg/Linux/ffmpeg"));
  for (const FString& C : Candidates) EXPECT_EQ(C.front(), '/') << C;
  // Both library calls have to agree: encoding is available exactly when an encoder path is found.
  EXPECT_EQ(UDunivo2RenderBlueprintLibrary::IsVideoEncodingAvailable(),
            !UDunivo2RenderBlueprintLibrary::GetBundledFfmpegPath().empty());
  if (!Ffmpeg().empty()) {
    EXPECT_TRUE(UDunivo2RenderBlueprintLibrary::IsVideoEncodingAvailable());
  }
}

// Runs the real encoder for each kind of output. Names with blanks and both kinds of quotes are
// used for the folders, frames and files.
TEST(Dunivo2VideoEncode, EncodesPlayableFilesAndRemovesTheFrames) {
  if (Ffmpeg().empty()) GTEST_SKIP() << "ffmpeg is not installed";
  FTempDir Out("out \"dir\" it's");
  struct FCase {
    EDunivo2VideoOutputKind Kind;
    EDunivo2AnimatedFormat Format;
    bool bPingPong;
    const char* Name;
    const char* Codec;
  };
  const FCase Cases[] = {
      {EDunivo2VideoOutputKind::Video, EDunivo2AnimatedFormat::WebP, false, "a b.mp4", "h264"},
      {EDunivo2VideoOutputKind::Video, EDunivo2AnimatedFormat::WebP, true, "pp.mp4", "h264"},
      {EDunivo2VideoOutputKind::AnimatedImage, EDunivo2AnimatedFormat::Gif, true, "it's.gif", "gif"},
      {EDunivo2VideoOutputKind::AnimatedImage, EDunivo2AnimatedFormat::WebP, true, "w \"q\".webp", nullptr},
  };
  for (const FCase& C : Cases) {
    const fs::path Frames = Out.Path / "frames 1 \"x\"";
    // The frames are written anew for each case, because a successful encode deletes the whole
    // folder.
    WriteFrames(Frames, "my clip's \"take\"", 3);
    FDunivo2VideoJobParams J = Job(C.Kind, C.Format, C.bPingPong);
    J.EncoderPath = Ffmpeg();
    J.FramesDirectory = Frames.string();
    J.BaseName = "my clip's \"take\"";
    J.OutputPath = (Out.Path / C.Name).string();
    J.Fps = 10;
    J.Width = 34;
    const FDunivo2VideoEncodeResult R = RunAndWait(J);
    ASSERT_TRUE(R.bSucceeded) << C.Name << "\n" << R.ErrorOutput;
    EXPECT_EQ(R.ExitCode, 0);
    EXPECT_EQ(R.Job.OutputPath, J.OutputPath);
    EXPECT_FALSE(fs::exists(Frames)) << "frames kept after " << C.Name;
    ASSERT_TRUE(fs::exists(J.OutputPath));

    if (C.Codec) {
      FString Codec;
      const int32 Count = ProbeFrames(J.OutputPath, &Codec);
      if (Count >= 0) {
        EXPECT_EQ(Codec, C.Codec) << C.Name;
        EXPECT_EQ(Count, C.bPingPong ? 6 : 3) << C.Name;  // ping-pong doubles the frames
      }
    } else {
      // The stock decoders do not read animated WebP: check its container instead.
      const FString Bytes = Head(J.OutputPath, 64);
      // A WebP file opens with "RIFF", four bytes of size and then "WEBP", hence offset 8. The
      // ANIM chunk is what marks it as animated and not a single picture.
      EXPECT_EQ(Bytes.substr(0, 4), "RIFF");
      EXPECT_EQ(Bytes.substr(8, 4), "WEBP");
      EXPECT_NE(Bytes.find("ANIM"), FString::npos);
    }
  }
}

TEST(Dunivo2VideoEncode, FailuresKeepTheFramesAndCarryTheErrorOutput) {
  FTempDir Dir("fail");
  const fs::path Frames = Dir.Path / "frames";
  fs::create_directories(Frames);
  std::ofstream(Frames / "keep.txt") << "x";
  FDunivo2VideoJobParams J = Job(EDunivo2VideoOutputKind::Video, EDunivo2AnimatedFormat::WebP, false);
  J.FramesDirectory = Frames.string();
  J.OutputPath = (Dir.Path / "out.mp4").string();

  J.EncoderPath = Script(Dir.Path, "i=0; while [ $i -lt 3000 ]; do echo noise-$i >&2; i=$((i+1)); done\n"
                                   "echo 'last words: bad codec' >&2; exit 3");
  FDunivo2VideoEncodeResult R = RunAndWait(J);
  EXPECT_FALSE(R.bSucceeded);
  EXPECT_EQ(R.ExitCode, 3);
  EXPECT_TRUE(R.ErrorOutput.ends_with("last words: bad codec\n"));
  EXPECT_TRUE(fs::exists(Frames / "keep.txt"));

  J.EncoderPath = (Dir.Path / "no-such-encoder").string();
  R = RunAndWait(J);
  EXPECT_FALSE(R.bSucceeded);
  EXPECT_EQ(R.ExitCode, -1);
  EXPECT_TRUE(fs::exists(Frames / "keep.txt"));

  if (!Ffmpeg().empty()) {
    J.EncoderPath = Ffmpeg();  // no frames to read
    R = RunAndWait(J);
    EXPECT_FALSE(R.bSucceeded);
    EXPECT_NE(R.ExitCode, 0);
    EXPECT_FALSE(R.ErrorOutput.empty());
    EXPECT_TRUE(fs::exists(Frames / "keep.txt"));
  }

  // A clean exit without the output file, or with an empty one, fails with code 0 and keeps the frames.
  for (const char* Body : {"exit 0", "for a; do last=$a; done; : > \"$last\""}) {
    J.EncoderPath = Script(Dir.Path, Body);
    R = RunAndWait(J);
    EXPECT_FALSE(R.bSucceeded) << Body;
    EXPECT_EQ(R.ExitCode, 0) << Body;
    EXPECT_TRUE(fs::exists(Frames / "keep.txt")) << Body;
  }
  fs::remove(J.OutputPath);

  // A relative frame folder is never deleted recursively.
  const fs::path Cwd = fs::current_path();
  fs::current_path(Dir.Path);
  fs::create_directories("relative-frames");
  J.EncoderPath = Script(Dir.Path, "for a; do last=$a; done; echo x > \"$last\"");  // writes the output
  J.FramesDirectory = "relative-frames";
  R = RunAndWait(J);
  EXPECT_TRUE(R.bSucceeded) << R.ErrorOutput;
  EXPECT_TRUE(fs::exists(J.OutputPath));
  EXPECT_TRUE(fs::exists(Dir.Path / "relative-frames"));
  fs::current_path(Cwd);
}

// StartVideoEncode must return at once and still deliver its callback on the game thread, where it
// can touch game state without a lock.
TEST(Dunivo2VideoEncode, StartRunsOnAWorkerThreadAndPostsBack) {
  FTempDir Dir("thread");
  FDunivo2VideoJobParams J = Job(EDunivo2VideoOutputKind::Video, EDunivo2AnimatedFormat::WebP, false);
  J.FramesDirectory = (Dir.Path / "frames").string();
  J.OutputPath = (Dir.Path / "out.mp4").string();
  // The sleep keeps the encoder running after the call returns, so the check for zero calls really
  // shows that nobody waited.
  J.EncoderPath = Script(Dir.Path, "sleep 0.2; exit 4");
  int32 Calls = 0;
  bool bOnGameThread = false;
  FDunivo2VideoEncodeResult Got;
  StartVideoEncode(J, [&](FDunivo2VideoEncodeResult R) {
    ++Calls;
    bOnGameThread = IsInGameThread();
    Got = std::move(R);
  });
  EXPECT_EQ(Calls, 0);  // the caller does not wait
  // Waits at most 500 x 10 ms = 5 s. The callback runs inside Drain on this same thread, so the
  // plain counter and the captured locals need no lock.
  for (int32 Wait = 0; Wait < 500 && Calls == 0; ++Wait) {
    usleep(10000);
    FGameThreadQueue::Drain();
  }
  ASSERT_EQ(Calls, 1);
  EXPECT_TRUE(bOnGameThread);
  EXPECT_EQ(Got.ExitCode, 4);
  EXPECT_EQ(Got.Job.EncoderPath, J.EncoderPath);
}
