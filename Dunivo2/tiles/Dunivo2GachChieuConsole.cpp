/*
 * Turns console arguments into one lay or one restore on a single actor and logs how many slots
 * changed. Both commands find their actor through FindNamedActor, which logs the reason when there
 * is none, so they can simply return. A static initialiser stores both functions in the module's
 * handler table at load time.
 */
#include "Dunivo2/tiles/Dunivo2GachChieuConsole.h"

#include <cmath>
#include <cstdlib>

#include "Dunivo2/shell/Dunivo2Module.h"
#include "Dunivo2/tiles/Dunivo2GachChieu.h"
#include "Dunivo2/tiles/Dunivo2TileLayout.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"

namespace Dunivo2GachChieuConsole {
double ParseLenientNumber(const FString& Text) {
  FString Copy = Text;
  for (char& C : Copy) {
    if (C == ',') C = '.';
  }
  // strtod stops at the first character that does not fit: "0,6" gives 0.6, "12abc" gives 12 and
  // "1,234.5" gives 1.234. Text with no number gives 0, and so does "1e999", which overflows to
  // infinity.
  const double Value = std::strtod(Copy.c_str(), nullptr);
  return std::isfinite(Value) ? Value : 0.0;
}

namespace {
double ArgNumber(const std::vector<FString>& Args, size_t Index, double Default) {
  // The default stands in for a missing argument, not for an unreadable one: "abc" as width gives
  // 0, not 60.
  return Index < Args.size() ? ParseLenientNumber(Args[Index]) : Default;
}

AActor* FindNamedActor(const std::vector<FString>& Args, UWorld* World, const char* Command) {
  if (!World) {
    D2_LOG(LogDunivo2, Warning, "%s: no world", Command);
    return nullptr;
  }
  if (Args.empty() || Args[0].empty()) {
    D2_LOG(LogDunivo2, Warning, "%s: name an actor (part of its name, a tag or its mesh name)", Command);
    return nullptr;
  }
  AActor* Actor = FindActorByConsoleName(World, Args[0]);
  if (!Actor) D2_LOG(LogDunivo2, Warning, "%s: no actor matches '%s'", Command, Args[0].c_str());
  return Actor;
}
}  // namespace

void OpGachChieu(const std::vector<FString>& Args, UWorld* World) {
  AActor* Actor = FindNamedActor(Args, World, "Dunivo2.OpGachChieu");
  if (!Actor) return;
  const double Width = ArgNumber(Args, 1, 60.0);
  const double Height = ArgNumber(Args, 2, 30.0);
  const double Grout = ArgNumber(Args, 3, 0.6);
  // The layout is an integer; huge values saturate before the clamp to 0..4.
  const double Layout = std::trunc(std::fmax(std::fmin(ArgNumber(Args, 4, 1.0), 1e6), -1e6));
  // Arguments are positional, so "-" is the way to give a cut height without naming a texture.
  UTexture* Texture = Args.size() > 5 ? LoadTileTextureByName(Args[5]) : nullptr;
  const double Cut = ArgNumber(Args, 6, 0.0);
  namespace L = Dunivo2TileLayout;
  // Stagger has no argument and is fixed at one half. The int32 cast is well defined because
  // Layout was limited to one million either way.
  const int32 Slots = ApplyGachChieuToActor(Actor, FVector2D(Width, Height), L::ClampGroutWidth(Grout), int32(Layout),
                                            0.5f, L::ClampCutHeight(Cut), Texture);
  D2_LOG(LogDunivo2, Display, "Dunivo2.OpGachChieu: %s, %d material slots", Actor->GetName().c_str(), Slots);
}

void GoGachChieu(const std::vector<FString>& Args, UWorld* World) {
  AActor* Actor = FindNamedActor(Args, World, "Dunivo2.GoGachChieu");
  if (!Actor) return;
  const int32 Slots = RestoreGachChieuOriginalMaterials(Actor);
  D2_LOG(LogDunivo2, Display, "Dunivo2.GoGachChieu: %s, %d material slots restored", Actor->GetName().c_str(), Slots);
}
}  // namespace Dunivo2GachChieuConsole

namespace {
// Fills the module's command slots with the bodies above.
const bool GHandlersInstalled = [] {
  Dunivo2ConsoleHandlers().OpGachChieu = &Dunivo2GachChieuConsole::OpGachChieu;
  Dunivo2ConsoleHandlers().GoGachChieu = &Dunivo2GachChieuConsole::GoGachChieu;
  return true;
}();
}  // namespace
