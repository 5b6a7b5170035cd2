// Readers of render settings from named child widgets, and the hand-offs to the desktop.
#include <algorithm>
#include <filesystem>

#include "Dunivo2/render/Dunivo2RenderBlueprintLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/io/paths/Paths.h"
#include "engine/os/DesktopOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditableTextBox.h"
#include "engine/ui/TextBlock.h"
#include "engine/ui/UserWidget.h"


namespace {
// Candidates are in priority order, because FirstDimension stops at the first widget that holds
// text. The vector is built once, on the first call, and later calls share it.
const std::vector<FName>& WidthNames() {
  static const std::vector<FName> Names{"Txt_Chieudaianh", "Txt_Chieurong", "Txt_Width"};
  return Names;
}
const std::vector<FName>& HeightNames() {
  static const std::vector<FName> Names{"Txt_Chieucaoanh", "Txt_Chieucao", "Txt_Height"};
  return Names;
}
const std::vector<FName>& FileNameNames() {
  static const std::vector<FName> Names{"Txt_TenFile", "Txt_TenAnh", "Txt_FileName"};
  return Names;
}

// The decimal digits of Text as one number; Default when there are none.
int32 DigitsValue(const FString& Text, int32 Default) {
  // Everything that is not a digit is dropped before parsing, so "1.920 px" reads as 1920 and a
  // text such as "auto" has no digits and gives Default.
  FString Digits;
  for (char C : Text)
    if (C >= '0' && C <= '9') Digits += C;
  if (Digits.empty()) return Default;
  // Far too many digits saturate instead of overflowing.
  int64 Value = 0;
  // The int64 holds the product before clamping: once Value is 2147483647, a further digit makes
  // at most 21474836479, which fits and is cut back to INT32_MAX. The cast to int32 below
  // therefore cannot overflow.
  for (char C : Digits) Value = std::min<int64>(Value * 10 + (C - '0'), INT32_MAX);
  return int32(Value);
}

// The first candidate with text decides: its digits, or the default.
int32 FirstDimension(UUserWidget* Widget, const std::vector<FName>& Names, int32 Default) {
  // A candidate whose text has no digits still ends the search. With "auto" in Txt_Chieudaianh the
  // default is returned, even if Txt_Width holds 1920.
  for (const FName& Name : Names) {
    const FString Text = Dunivo2Render::ReadNamedWidgetText(Widget, Name);
    if (!Text.empty()) return DigitsValue(Text, Default);
  }
  return Default;
}

}  // namespace

namespace Dunivo2Render {
// An empty result stands for "no value": a null widget, a child of another type and an empty text
// box all look the same to the callers, which then use their default.
FString ReadNamedWidgetText(UUserWidget* Widget, const FName& WidgetName) {
  if (!Widget) return {};
  UWidget* Child = Widget->GetWidgetFromName(WidgetName);
  if (const auto* Input = Cast<UEditableTextBox>(Child)) return Input->GetText();
  if (const auto* Text = Cast<UTextBlock>(Child)) return Text->GetText();
  return {};
}
}  // namespace Dunivo2Render

bool UDunivo2RenderBlueprintLibrary::ReadRenderBoolFromWidget(UUserWidget* Widget, const FName& WidgetName,
                                                              bool DefaultValue) {
  if (!Widget || WidgetName.empty()) return DefaultValue;
  const auto* Box = Cast<UCheckBox>(Widget->GetWidgetFromName(WidgetName));
  // Only a check box can answer; a missing child or one of another type gives DefaultValue.
  return Box ? Box->IsChecked() : DefaultValue;
}

int32 UDunivo2RenderBlueprintLibrary::ReadRenderIntFromWidget(UUserWidget* Widget, const FName& WidgetName,
                                                              int32 DefaultValue) {
  return DigitsValue(Dunivo2Render::ReadNamedWidgetText(Widget, WidgetName), DefaultValue);
}

FString UDunivo2RenderBlueprintLibrary::ReadRenderTextFromWidget(UUserWidget* Widget, const FName& WidgetName,
                                                                 const FString& DefaultValue) {
  FString Text = Dunivo2Render::ReadNamedWidgetText(Widget, WidgetName);
  return Text.empty() ? DefaultValue : Text;
}

FString UDunivo2RenderBlueprintLibrary::ReadRenderFileNameFromWidget(UUserWidget* Widget,
                                                                     const FString& DefaultFileName) {
  // A null Widget needs no test here, since every read then returns empty and the loop falls
  // through to DefaultFileName.
  for (const FName& Name : FileNameNames()) {
    FString Text = Dunivo2Render::ReadNamedWidgetText(Widget, Name);
    if (!Text.empty()) return Text;
  }
  return DefaultFileName;
}

bool UDunivo2RenderBlueprintLibrary::ReadRenderDimensionsFromWidget(UUserWidget* Widget, int32& OutWidth,
                                                                    int32& OutHeight, int32 DefaultWidth,
                                                                    int32 DefaultHeight) {
  // The defaults are written before the null test, so both outputs are usable even when the
  // function returns false.
  OutWidth = DefaultWidth;
  OutHeight = DefaultHeight;
  if (!Widget) return false;
  OutWidth = FirstDimension(Widget, WidthNames(), DefaultWidth);
  OutHeight = FirstDimension(Widget, HeightNames(), DefaultHeight);
  // True means that there was a widget to read, not that numbers were found. The values are not
  // range-checked here; StartMovieQualityImageRender clamps its own to 64..8192.
  return true;
}

void UDunivo2RenderBlueprintLibrary::OpenFolderInExplorer(const FString& FolderOrFilePath) {
  if (FolderOrFilePath.empty()) return;
  const FString Path = FPaths::ConvertRelativePathToFull(
      FPaths::IsRelative(FolderOrFilePath) ? FPaths::Combine(FPaths::BaseDir(), FolderOrFilePath) : FolderOrFilePath);
  std::error_code Error;
  if (std::filesystem::is_regular_file(Path, Error)) {
    FDesktopOpener::ShowFileInFolder(Path);
    return;
  }
  const FString Folder = std::filesystem::is_directory(Path, Error) ? Path : FPaths::GetPath(Path);
  if (!Folder.empty()) FDesktopOpener::Open(Folder);
}

void UDunivo2RenderBlueprintLibrary::OpenUploadSite(const FString& SiteKey) {
  const FString Key = Str::ToLower(SiteKey);
  FString Address;
  if (Key == "tiktok") Address = Dunivo2Render::TikTokUploadUrl;
  else if (Key == "youtube") Address = Dunivo2Render::YouTubeUploadUrl;
  else if (Dunivo2Render::IsWebAddressWithHost(SiteKey)) Address = SiteKey;
  if (!Address.empty()) FDesktopOpener::Open(Address);
}

namespace Dunivo2Render {
bool IsWebAddressWithHost(const FString& Address) {
  FString Rest;
  if (Str::StartsWith(Address, "https://", true)) Rest = Address.substr(8);
  else if (Str::StartsWith(Address, "http://", true)) Rest = Address.substr(7);
  else return false;
  // The authority runs to the first '/', '?' or '#'; without user info and port it must keep a host.
  FString Host = Rest.substr(0, Rest.find_first_of("/?#"));
  if (const size_t At = Host.rfind('@'); At != FString::npos) Host = Host.substr(At + 1);
  if (!Host.empty() && Host.front() != '[') Host = Host.substr(0, Host.find(':'));
  if (Host.empty()) return false;
  for (const unsigned char C : Address)
    if (C <= ' ' || C == 0x7F) return false;  // blanks and control characters are no part of an address
  return true;
}
}  // namespace Dunivo2Render
