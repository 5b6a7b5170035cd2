#pragma once
// Builds the render graphs of every render in code: the main branch (deferred or
// path-traced pass into a render layer), the optional Material ID branch, and the
// globals chain of settings nodes that ends in the image outputs.
#include "engine/core/CoreTypes.h"

class UClass;
class UMovieGraphConfig;
class UMovieGraphNode;

namespace Dunivo2Render {
// The absolute, normalised folder a render writes into: SaveDirectory, else Saved/MovieQualityRenders.
FString MakeRenderOutputFolder(const FString& SaveDirectory);
// FileName (EmptyName when empty) as a base file name: folder and extension dropped, invalid
// characters removed; Fallback when nothing usable is left.
FString MakeRenderBaseName(const FString& FileName, const FString& EmptyName, const FString& Fallback);
// True when the graph has an output and an input member of that name afterwards.
bool EnsureGraphBranch(UMovieGraphConfig* Graph, const FString& BranchName);
bool BuildMainRenderBranch(UMovieGraphConfig* Graph, const FString& OutputFolder, const FString& BaseName, int32 Width,
                           int32 Height, int32 SpatialSamples, int32 TemporalSamples, int32 WarmUpFrames,
                           bool bPathTracerRequested, bool bMaterialId, FString& OutError, bool bSingleFrame,
                           int32 AntiAliasingMethod, int32 TileCount);
bool WireMainRenderBranch(UMovieGraphConfig* Graph, UMovieGraphNode* RenderPass, UMovieGraphNode* RenderLayer,
                          FString& OutError);
bool BuildMaterialIdBranch(UMovieGraphConfig* Graph, const FString& BaseName, int32 SpatialSamples, FString& OutError);
bool BuildGlobalsChain(UMovieGraphConfig* Graph, const FString& OutputFolder, const FString& BaseName, int32 Width,
                       int32 Height, int32 WarmUpFrames, int32 TemporalSamples, bool bWithSampling,
                       bool bWithMaterialIdOutput, FString& OutError, bool bSingleFrame);
// A new node of Class spliced in just before the output node's "Globals" input, or null.
UMovieGraphNode* InsertNodeBeforeOutputGlobals(UMovieGraphConfig* Graph, const UClass* Class);
// Links (From, FromPin) -> (To, ToPin); made only when To's pin is among From's connections afterwards.
bool LinkPins(UMovieGraphConfig* Graph, UMovieGraphNode* From, const FString& FromPin, UMovieGraphNode* To,
              const FString& ToPin);
}  // namespace Dunivo2Render
