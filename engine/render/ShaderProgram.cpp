/*
 * Compiles and links GLSL into program objects and prepares shader text by inlining its includes.
 * ResolveIncludes expands a source recursively into one string, which can then go to
 * FShaderProgram::Create as a vertex or fragment source; the two halves are otherwise independent.
 * Create, Use, Location and the destructor call GL directly, so they need a current context, while
 * the text functions do not.
 */
#include "engine/render/ShaderProgram.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/StringUtil.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/render/GL.h"

namespace fs = std::filesystem;

namespace {
// The reported length counts the closing NUL, and is 0 when there is no log; the minimum of 1
// keeps the buffer non-empty. Passing c_str() to Trim cuts the text at the first NUL, so the
// terminator does not end up in the message.
FString ShaderLog(GLuint Shader) {
  GLint Length = 0;
  glGetShaderiv(Shader, GL_INFO_LOG_LENGTH, &Length);
  FString Log(size_t(std::max(Length, 1)), '\0');
  glGetShaderInfoLog(Shader, Length, nullptr, Log.data());
  return Str::Trim(Log.c_str());
}

// Returns 0 on failure, which GL never uses for a real shader, with the log in OutLog and the
// shader already deleted. On success the caller owns the shader.
GLuint CompileStage(GLenum Stage, const FString& Source, FString& OutLog) {
  GLuint Shader = glCreateShader(Stage);
  const char* Text = Source.c_str();
  glShaderSource(Shader, 1, &Text, nullptr);
  glCompileShader(Shader);
  GLint Ok = GL_FALSE;
  glGetShaderiv(Shader, GL_COMPILE_STATUS, &Ok);
  if (Ok != GL_TRUE) {
    OutLog = ShaderLog(Shader);
    glDeleteShader(Shader);
    return 0;
  }
  return Shader;
}
}  // namespace

std::unique_ptr<FShaderProgram> FShaderProgram::Create(const FString& Label, const FString& VertexSource,
                                                       const FString& FragmentSource, FString& OutError) {
  FString Log;
  GLuint Vertex = CompileStage(GL_VERTEX_SHADER, VertexSource, Log);
  if (!Vertex) {
    OutError = Printf("%s: vertex shader failed to compile:\n%s", Label.c_str(), Log.c_str());
    return nullptr;
  }
  GLuint Fragment = CompileStage(GL_FRAGMENT_SHADER, FragmentSource, Log);
  if (!Fragment) {
    glDeleteShader(Vertex);
    OutError = Printf("%s: fragment shader failed to compile:\n%s", Label.c_str(), Log.c_str());
    return nullptr;
  }
  GLuint Program = glCreateProgram();
  glAttachShader(Program, Vertex);
  glAttachShader(Program, Fragment);
  glLinkProgram(Program);
  // Attached shaders are only marked for deletion and go away with the program. Doing this before
  // the status check leaves the program as the one object to clean up if linking failed.
  glDeleteShader(Vertex);
  glDeleteShader(Fragment);
  GLint Ok = GL_FALSE;
  glGetProgramiv(Program, GL_LINK_STATUS, &Ok);
  if (Ok != GL_TRUE) {
    GLint Length = 0;
    glGetProgramiv(Program, GL_INFO_LOG_LENGTH, &Length);
    FString LinkLog(size_t(std::max(Length, 1)), '\0');
    glGetProgramInfoLog(Program, Length, nullptr, LinkLog.data());
    glDeleteProgram(Program);
    OutError = Printf("%s: shader program failed to link:\n%s", Label.c_str(), Str::Trim(LinkLog.c_str()).c_str());
    return nullptr;
  }
  std::unique_ptr<FShaderProgram> Result(new FShaderProgram());
  Result->Program = Program;
  return Result;
}

FShaderProgram::~FShaderProgram() {
  if (Program) glDeleteProgram(Program);
}

void FShaderProgram::Use() const { glUseProgram(Program); }

// Misses are cached as well, so an absent uniform costs one GL query and then returns -1 from the
// map. The cache stays valid because the program is linked once, in Create, before this object
// exists.
int32 FShaderProgram::Location(const std::string& Name) {
  auto It = Locations.find(Name);
  if (It != Locations.end()) return It->second;
  const int32 Loc = glGetUniformLocation(Program, Name.c_str());
  Locations.emplace(Name, Loc);
  return Loc;
}

namespace ShaderSource {
FString GetContentDir() { return FContentLoader::Get().GetContentDir(); }

// Binary mode keeps the bytes as they are on disk. An empty file succeeds with empty text; false
// means the file could not be opened.
bool ReadTextFile(const FString& Path, FString& OutText) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) return false;
  std::ostringstream Buffer;
  Buffer << In.rdbuf();
  OutText = Buffer.str();
  return true;
}

namespace {
// Appends to Out line by line and calls itself for each new include. Seen is shared by the whole
// recursion, so a file reached by two routes appears once, at its first use.
bool Expand(const FString& Source, const FString& SourceFile, int Depth, std::set<FString>& Seen, FString& Out,
            FString& OutError) {
  const FString Where = SourceFile.empty() ? FString("line") : SourceFile;
  // The top source has depth 0, so 16 levels of includes are accepted and the 17th fails.
  if (Depth > 16) {
    OutError = Printf("%s: includes nested too deeply", SourceFile.c_str());
    return false;
  }
  std::istringstream Lines(Source);
  std::string Line;
  int LineNumber = 0;
  while (std::getline(Lines, Line)) {
    ++LineNumber;
    const FString Trimmed = Str::Trim(Line);
    // This is a text match, not a preprocessor: an include inside an inactive #if block is still
    // expanded, while a line starting with // passes through.
    if (!Str::StartsWith(Trimmed, "#include")) {
      Out += Line;
      Out += '\n';
      continue;
    }
    const size_t Open = Trimmed.find('"');
    const size_t Close = Open == FString::npos ? FString::npos : Trimmed.find('"', Open + 1);
    // Both quotes are required, so the angle bracket form ends here too. For #include "a.glsl" the
    // quotes are at 9 and 16, giving a name of 6 characters.
    if (Close == FString::npos) {
      OutError = Printf("%s %d: malformed #include", Where.c_str(), LineNumber);
      return false;
    }
    const FString Name = Trimmed.substr(Open + 1, Close - Open - 1);
    if (Name.find("..") != FString::npos || Name.find('\\') != FString::npos || Name.empty()) {
      OutError = Printf("%s %d: include path not allowed: \"%s\"", Where.c_str(), LineNumber, Name.c_str());
      return false;
    }
    FString Path;
    if (Str::StartsWith(Name, "/Engine/") || Str::StartsWith(Name, "/Game/")) {
      // Name keeps its leading slash, which serves as the separator.
      Path = GetContentDir() + Name;
    } else {
      Path = (fs::path(SourceFile).parent_path() / Name).string();
    }
    // Normalising the path gives different spellings of one file the same key.
    const FString Key = fs::weakly_canonical(Path).string();
    if (Seen.count(Key)) continue;
    // Recorded before the recursion, so files that include each other stop instead of looping.
    Seen.insert(Key);
    FString Included;
    if (!ReadTextFile(Path, Included)) {
      OutError = Printf("%s %d: cannot open include \"%s\" (%s)", Where.c_str(), LineNumber, Name.c_str(),
                        Path.c_str());
      return false;
    }
    if (!Expand(Included, Path, Depth + 1, Seen, Out, OutError)) return false;
    Out += Printf("#line %d\n", LineNumber + 1);
  }
  return true;
}
}  // namespace

// On failure OutSource holds the text expanded up to the error, so use it only when this returns
// true.
bool ResolveIncludes(const FString& Source, const FString& SourceFile, FString& OutSource, FString& OutError) {
  std::set<FString> Seen;
  OutSource.clear();
  return Expand(Source, SourceFile, 0, Seen, OutSource, OutError);
}
}  // namespace ShaderSource
