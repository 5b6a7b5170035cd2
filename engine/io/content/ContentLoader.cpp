/*
 * Turns object paths into live objects. Load checks the path, reduces it to a key and looks in the
 * cache; on a miss it resolves a file, whose extension selects the loader that builds the object.
 * The cache and the loader table are shared by the whole process. StaticLoadClass uses neither: it
 * trims a path to a class name and asks UClass.
 */
#include "engine/io/content/ContentLoader.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/content/JsonAsset.h"

namespace fs = std::filesystem;

namespace {
// Built on first use, so loaders can be registered during static initialisation whatever the order
// of source files. The map's order is also the order in which ResolveFile tries extensions.
std::map<std::string, FContentLoader::FFileLoader, FCaseInsensitiveLess>& FileLoaders() {
  static std::map<std::string, FContentLoader::FFileLoader, FCaseInsensitiveLess> Map;
  return Map;
}

// Cached assets by lower-case object path. Rooted, so they live for the process.
std::map<std::string, TObjectPtr<UObject>, FCaseInsensitiveLess>& Cache() {
  // The map is never deleted, so its object pointers are not destroyed during static teardown at
  // exit.
  static auto* Map = new std::map<std::string, TObjectPtr<UObject>, FCaseInsensitiveLess>();
  return *Map;
}

FString ExecutableDir() {
  std::error_code Ec;
  const fs::path Exe = fs::read_symlink("/proc/self/exe", Ec);
  return Ec ? FString() : Exe.parent_path().string();
}
}  // namespace

FContentLoader& FContentLoader::Get() {
  static FContentLoader Instance;
  // The comma expression registers the JSON loader once, on the first call. It goes through
  // Instance, because calling Get() here would re-enter this initialisation.
  static const bool bJson = (Instance.RegisterFileLoader(".json", &LoadJsonAssetFile), true);
  (void)bJson;
  return Instance;
}

// The first match wins: a folder set by hand, a non-empty environment variable, then folders near
// the executable that contain Game. For an executable in /opt/d/bin these are /opt/d/bin/content,
// /opt/d/content and /opt/content. If the executable's folder is unknown, that search is skipped.
FString FContentLoader::GetContentDir() const {
  if (!ContentDir.empty()) return ContentDir;
  if (const char* Env = std::getenv("DUNIVO2_CONTENT_DIR"); Env && *Env) return Env;
  const FString Exe = ExecutableDir();
  for (const char* Rel : {"/content", "/../content", "/../../content"}) {
    std::error_code Ec;
    if (!Exe.empty() && fs::is_directory(Exe + Rel + "/Game", Ec)) return fs::weakly_canonical(Exe + Rel).string();
  }
#ifdef D2_SOURCE_DIR
  return FString(D2_SOURCE_DIR) + "/content";
#else
  return "content";
#endif
}

void FContentLoader::SetContentDir(const FString& Dir) { ContentDir = Dir; }

void FContentLoader::RegisterFileLoader(const FString& Extension, FFileLoader Loader) {
  FileLoaders()[Extension] = std::move(Loader);
}

// ResolveFile appends the path directly to the content folder, so this check is what stops ".."
// from leading out of it. "/Game/A.B" passes, "/Game/A.B.C" has two dots and fails, and "/Game/"
// fails on its last character. The prefix test also guarantees that back() has a character to
// read.
bool IsValidContentPath(const FString& Path) {
  if (!Str::StartsWith(Path, "/Game/") && !Str::StartsWith(Path, "/Engine/")) return false;
  if (Path.find("..") != FString::npos || Path.find("//") != FString::npos) return false;
  int Dots = 0;
  for (char C : Path) {
    const bool bOk = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' ||
                     C == '-' || C == '/' || C == '.';
    if (!bOk) return false;
    if (C == '.') ++Dots;
  }
  return Dots <= 1 && Path.back() != '/' && Path.back() != '.';
}

FString ContentPackageName(const FString& ObjectPath) {
  const size_t Dot = ObjectPath.find('.');
  return Dot == FString::npos ? ObjectPath : ObjectPath.substr(0, Dot);
}

FString ContentAssetName(const FString& ObjectPath) {
  const size_t Dot = ObjectPath.find('.');
  if (Dot != FString::npos) return ObjectPath.substr(Dot + 1);
  const size_t Slash = ObjectPath.rfind('/');
  return Slash == FString::npos ? ObjectPath : ObjectPath.substr(Slash + 1);
}

FString FContentLoader::ResolveFile(const FString& ObjectPath) const {
  if (!IsValidContentPath(ObjectPath)) return {};
  const FString Package = ContentPackageName(ObjectPath);
  const FString Base = GetContentDir() + Package;  // Package starts with '/'
  std::error_code Ec;
  // Only the package part names the file, so "/Game/A/B.B" and "/Game/A/B" find the same one. An
  // error from the file system counts as no file, and the next extension is tried.
  for (const auto& [Ext, Loader] : FileLoaders()) {
    const FString Candidate = Base + Ext;
    if (fs::is_regular_file(Candidate, Ec)) return Candidate;
  }
  return {};
}

UObject* FContentLoader::Load(const UClass* Class, const FString& ObjectPath, bool bQuiet) {
  if (!IsValidContentPath(ObjectPath)) {
    if (!bQuiet) D2_LOG(LogContent, Warning, "not a valid content path: '%s'", ObjectPath.c_str());
    return nullptr;
  }
  // Both spellings of a path become one key: "/Game/A/B" and "/Game/A/B.B" each give
  // "/Game/A/B.B".
  const FString Key = ContentPackageName(ObjectPath) + "." + ContentAssetName(ObjectPath);
  auto& C = Cache();
  if (auto It = C.find(Key); It != C.end()) {
    UObject* Cached = It->second.Get();
    // A null Class accepts any type, so the mismatch branch below is reached only with a Class to
    // name in the log. An entry whose pointer reads null falls through and is loaded again.
    if (Cached && (!Class || Cached->IsA(Class))) return Cached;
    if (Cached) {
      if (!bQuiet) D2_LOG(LogContent, Warning, "%s is a %s, not a %s", Key.c_str(), Cached->GetClass()->GetName().c_str(), Class->GetName().c_str());
      return nullptr;
    }
  }
  const FString File = ResolveFile(ObjectPath);
  if (File.empty()) {
    if (!bQuiet) D2_LOG(LogContent, Warning, "failed to find asset %s", Key.c_str());
    return nullptr;
  }
  const FString Ext = fs::path(File).extension().string();
  // ResolveFile returns only files with a registered extension. Since extension() yields just the
  // part from the last dot, registered extensions must start with a dot and contain no other.
  auto LoaderIt = FileLoaders().find(Ext);
  UObject* Package = CreatePackage(ContentPackageName(ObjectPath));
  UObject* Asset = LoaderIt->second(File, Package, ContentAssetName(ObjectPath));
  if (!Asset) {
    if (!bQuiet) D2_LOG(LogContent, Warning, "failed to load asset %s from %s", Key.c_str(), File.c_str());
    return nullptr;
  }
  Asset->SetFlags(RF_Asset | RF_Public);
  // Cached before the type check, so a request with the wrong class still leaves the asset ready
  // for a later one with the right class.
  C[Key] = Asset;
  if (Class && !Asset->IsA(Class)) {
    if (!bQuiet) D2_LOG(LogContent, Warning, "%s is a %s, not a %s", Key.c_str(), Asset->GetClass()->GetName().c_str(), Class->GetName().c_str());
    return nullptr;
  }
  return Asset;
}

void FContentLoader::ClearCache() {
  // Assets still alive keep working for whoever holds them, but give up their names so that
  // paths resolve to the fresh copies loaded next.
  for (auto& [Key, Asset] : Cache()) {
    if (UObject* Live = Asset.Get()) Live->Rename(Live->GetName() + "_Unloaded");
  }
  Cache().clear();
}

// Outer is ignored; the path alone decides which package the object belongs to.
UObject* StaticLoadObject(const UClass* Class, UObject* /*Outer*/, const FString& ObjectPath, bool bQuiet) {
  return FContentLoader::Get().Load(Class, ObjectPath, bQuiet);
}

UClass* StaticLoadClass(const UClass* BaseClass, const FString& ClassPath, bool bQuiet) {
  FString Name = ClassPath;
  if (const size_t Dot = Name.rfind('.'); Dot != FString::npos) Name = Name.substr(Dot + 1);
  // "/Script/Module.Foo_C" has become "Foo_C" by now and ends as "Foo"; a bare "Foo" passes
  // through unchanged.
  if (Str::EndsWith(Name, "_C")) Name = Name.substr(0, Name.size() - 2);
  UClass* Class = UClass::FindClass(Name);
  if (!Class || (BaseClass && !Class->IsChildOf(BaseClass))) {
    if (!bQuiet) D2_LOG(LogContent, Warning, "failed to find class %s", ClassPath.c_str());
    return nullptr;
  }
  return Class;
}
