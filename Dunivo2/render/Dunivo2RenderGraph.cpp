#include "Dunivo2/render/Dunivo2RenderGraph.h"

#include <algorithm>

#include "Dunivo2/render/Dunivo2RenderState.h"
#include "Dunivo2/shell/Dunivo2Names.h"
#include "engine/core/StringUtil.h"
#include "engine/core/object/Reflection.h"
#include "engine/io/content/ContentLoader.h"
#include "engine/io/paths/Paths.h"
#include "engine/movie/MovieGraphNodes.h"

namespace {
const FString Globals = UMovieGraphConfig::GlobalsPinName;

// Reuse keeps a repeated build from leaving two settings nodes of the same class in one graph.
template <class T>
T* FindOrCreateNode(UMovieGraphConfig* Graph) {
  if (T* Node = Graph->FindNodeOfClass<T>()) return Node;
  return Graph->CreateNodeByClass<T>();
}

// Sets a reflected bool or integer member by name; false when the class has none.
bool SetReflectedValue(UObject* Object, const char* Name, int64 Value) {
  const FStructInfo* Info = Object->GetClass()->GetProperties();
  const FPropertyInfo* Field = Info ? Info->FindField(Name, false) : nullptr;
  if (!Field) return false;
  void* Ptr = Field->ValuePtr(static_cast<void*>(Object));
  // Each kind is written at its own width, since a wider write would spill into the neighbouring
  // member. Narrow kinds truncate: 256 stored in a UInt8 becomes 0. Other kinds, such as floats,
  // are left unchanged and give false.
  switch (Field->Kind) {
    case EPropertyKind::Bool: *static_cast<bool*>(Ptr) = Value != 0; return true;
    case EPropertyKind::UInt8: *static_cast<uint8*>(Ptr) = uint8(Value); return true;
    case EPropertyKind::Int32: *static_cast<int32*>(Ptr) = int32(Value); return true;
    case EPropertyKind::Int64: *static_cast<int64*>(Ptr) = Value; return true;
    case EPropertyKind::Enum: WriteEnumValue(Ptr, Field->EnumSize, Value); return true;
    default: return false;
  }
}

// The finished path runs from the input's Branch pin through Pass and Layer to the output's Branch
// pin. Both Branch pins must exist already, which is the job of EnsureGraphBranch. A failed link
// skips the remaining ones but does not undo those already made.
bool WireBranch(UMovieGraphConfig* Graph, UMovieGraphNode* Pass, UMovieGraphNode* Layer, const FString& Branch) {
  using Dunivo2Render::LinkPins;
  return LinkPins(Graph, Pass, {}, Layer, {}) && LinkPins(Graph, Layer, {}, Graph->GetOutputNode(), Branch) &&
         LinkPins(Graph, Graph->GetInputNode(), Branch, Pass, {});
}
}  // namespace

namespace Dunivo2Render {
FString MakeRenderOutputFolder(const FString& SaveDirectory) {
  const FString Folder =
      SaveDirectory.empty() ? FPaths::Combine(FPaths::ProjectSavedDir(), "MovieQualityRenders") : SaveDirectory;
  // Made absolute so that the target does not depend on the working directory at the time the
  // images are written.
  return FPaths::NormalizeDirectoryName(FPaths::ConvertRelativePathToFull(Folder));
}

FString MakeRenderBaseName(const FString& FileName, const FString& EmptyName, const FString& Fallback) {
  const FString Name = FPaths::MakeValidFileName(FPaths::GetBaseFilename(FileName.empty() ? EmptyName : FileName));
  // A name of nothing but invalid characters would leave a nameless file.
  return Name.empty() || Name == "." || Name == ".." ? Fallback : Name;
}

bool LinkPins(UMovieGraphConfig* Graph, UMovieGraphNode* From, const FString& FromPin, UMovieGraphNode* To,
              const FString& ToPin) {
  if (!Graph || !From || !To) return false;
  UMovieGraphPin* Out = From->GetOutputPin(FromPin);
  UMovieGraphPin* In = To->GetInputPin(ToPin);
  // A missing pin or a connection the pins refuse ends here, before the graph is touched.
  if (!Out || !In || !Out->CanCreateConnection(In)) return false;
  Graph->AddLabeledEdge(From, FromPin, To, ToPin);
  const std::vector<UMovieGraphPin*> Connected = Out->GetAllConnectedPins();
  return std::find(Connected.begin(), Connected.end(), In) != Connected.end();
}

// The two members are checked separately, so a graph that has only the output member gets just the
// input member added, and a complete branch is left as it is.
bool EnsureGraphBranch(UMovieGraphConfig* Graph, const FString& BranchName) {
  if (!Graph || !Graph->GetInputNode() || !Graph->GetOutputNode()) return false;
  if (!Graph->GetOutputNode()->GetInputPin(BranchName)) {
    UMovieGraphOutput* Output = Graph->AddOutput();
    if (!Output || !Output->SetMemberName(BranchName)) return false;
  }
  if (Graph->GetInputNode()->GetOutputPin(BranchName)) return true;
  UMovieGraphInput* Input = Graph->AddInput();
  return Input && Input->SetMemberName(BranchName);
}

bool WireMainRenderBranch(UMovieGraphConfig* Graph, UMovieGraphNode* RenderPass, UMovieGraphNode* RenderLayer,
                          FString& OutError) {
  // The cast turns away null as well as a node that is not a render layer, so both end in the same
  // error.
  auto* Layer = Cast<UMovieGraphRenderLayerNode>(RenderLayer);
  if (!Graph || !RenderPass || !Layer || !Graph->GetInputNode() || !Graph->GetOutputNode()) {
    OutError = "Khong tao duoc node Movie Graph";
    return false;
  }
  Layer->LayerName = "Dunivo2_Image";
  if (!WireBranch(Graph, RenderPass, Layer, Dunivo2Names::MainBranch)) {
    OutError = "Khong noi duoc main render branch";
    return false;
  }
  return true;
}

bool BuildMainRenderBranch(UMovieGraphConfig* Graph, const FString& OutputFolder, const FString& BaseName, int32 Width,
                           int32 Height, int32 SpatialSamples, int32 TemporalSamples, int32 WarmUpFrames,
                           bool bPathTracerRequested, bool bMaterialId, FString& OutError, bool bSingleFrame,
                           int32 AntiAliasingMethod, int32 TileCount) {
  if (!Graph || !Graph->GetInputNode() || !Graph->GetOutputNode()) {
    OutError = "Khong tao duoc Movie Graph";
    return false;
  }
  if (!EnsureGraphBranch(Graph, Dunivo2Names::MainBranch)) {
    OutError = "Khong tao duoc render layer branch";
    return false;
  }
  UMovieGraphRenderPassNode* Pass = nullptr;
  if (bPathTracerRequested && IsConsoleVariableOn("r.RayTracing") && IsConsoleVariableOn("r.PathTracing")) {
    auto* PathTracer = Graph->CreateNodeByClass<UMovieGraphPathTracerRenderPassNode>();
    if (PathTracer) {
      PathTracer->bOverride_SpatialSampleCount = true;
      PathTracer->SpatialSampleCount = SpatialSamples;
    }
    Pass = PathTracer;
  } else if (auto* Deferred = Graph->CreateNodeByClass<UMovieGraphDeferredRenderPassNode>()) {
    Deferred->bOverride_AntiAliasingMethod = true;
    Deferred->AntiAliasingMethod = uint8(AntiAliasingMethod);
    Deferred->bOverride_SpatialSampleCount = true;
    // The renderer has no temporal upsampler: its anti-aliasing is the jittered samples, whatever the method.
    Deferred->SpatialSampleCount = SpatialSamples;
    Deferred->bOverride_bDisableToneCurve = true;
    Deferred->bDisableToneCurve = false;
    Deferred->bOverride_bAllowOCIO = true;
    Deferred->bAllowOCIO = false;
    if (TileCount > 1) {
      Deferred->bOverride_bEnableHighResolutionTiling = Deferred->bEnableHighResolutionTiling = true;
      Deferred->bOverride_TileCount = true;
      Deferred->TileCount = TileCount;
      Deferred->bOverride_OverlapPercentage = true;
      Deferred->OverlapPercentage = 10.f;
      Deferred->bOverride_bAllocateHistoryPerTile = Deferred->bAllocateHistoryPerTile = true;
    }
    Pass = Deferred;
  }
  auto* Layer = Graph->CreateNodeByClass<UMovieGraphRenderLayerNode>();
  if (!Pass || !Layer) {
    OutError = "Khong tao duoc render pass node";
    return false;
  }
  if (!WireMainRenderBranch(Graph, Pass, Layer, OutError)) return false;
  if (bMaterialId && !BuildMaterialIdBranch(Graph, BaseName, SpatialSamples, OutError)) return false;
  return BuildGlobalsChain(Graph, OutputFolder, BaseName, Width, Height, WarmUpFrames, TemporalSamples, true,
                           bMaterialId, OutError, bSingleFrame);
}

bool BuildMaterialIdBranch(UMovieGraphConfig* Graph, const FString& BaseName, int32 SpatialSamples, FString& OutError) {
  (void)BaseName;
  if (!Graph || !Graph->GetInputNode() || !Graph->GetOutputNode()) {
    OutError = "Khong tao duoc Material ID branch";
    return false;
  }
  if (!EnsureGraphBranch(Graph, Dunivo2Names::MaterialIdBranch)) {
    OutError = "Khong tao duoc material_id_branch";
    return false;
  }
  // The node class is looked up by script path at run time, since its plugin may not be loaded. A
  // null class leads to the error below, and no layer node is created then.
  const UClass* ObjectIdClass =
      StaticLoadClass(UMovieGraphNode::StaticClass(), "/Script/MoviePipelineMaskRenderPass.MovieGraphObjectIdNode", true);
  UMovieGraphNode* ObjectId = ObjectIdClass ? Graph->CreateNodeByClass(ObjectIdClass) : nullptr;
  auto* Layer = ObjectId ? Graph->CreateNodeByClass<UMovieGraphRenderLayerNode>() : nullptr;
  if (!ObjectId || !Layer) {
    OutError = "Khong tao duoc Object ID node";
    return false;
  }
  // Results are ignored on purpose of tolerance: a member this class lacks is skipped and the node
  // keeps its default. Each value is paired with its bOverride_ flag, without which the graph
  // would not apply it.
  SetReflectedValue(ObjectId, "bOverride_IdType", 1);
  SetReflectedValue(ObjectId, "IdType", 1);
  SetReflectedValue(ObjectId, "bOverride_bIncludeTranslucentObjects", 1);
  SetReflectedValue(ObjectId, "bIncludeTranslucentObjects", 1);
  SetReflectedValue(ObjectId, "bOverride_SpatialSampleCount", 1);
  // At least 8 samples whatever the main pass uses: 1 becomes 8, while 16 stays 16.
  SetReflectedValue(ObjectId, "SpatialSampleCount", std::max(SpatialSamples, 8));
  Layer->LayerName = "Material_ID";
  if (!WireBranch(Graph, ObjectId, Layer, Dunivo2Names::MaterialIdBranch)) {
    OutError = "Khong noi duoc Material ID branch";
    return false;
  }
  return true;
}

// The chain runs Input, Global Output Settings, Warm Up, optional Sampling, PNG, optional EXR,
// Output, all on the Globals pins at both ends. It can be rebuilt on a graph that already has
// these nodes, because they are reused and their old edges cut first.
bool BuildGlobalsChain(UMovieGraphConfig* Graph, const FString& OutputFolder, const FString& BaseName, int32 Width,
                       int32 Height, int32 WarmUpFrames, int32 TemporalSamples, bool bWithSampling,
                       bool bWithMaterialIdOutput, FString& OutError, bool bSingleFrame) {
  if (!Graph || !Graph->GetInputNode() || !Graph->GetOutputNode()) {
    OutError = "Khong tao duoc Movie Graph";
    return false;
  }
  auto* Global = FindOrCreateNode<UMovieGraphGlobalOutputSettingNode>(Graph);
  auto* WarmUp = FindOrCreateNode<UMovieGraphWarmUpSettingNode>(Graph);
  auto* Sampling = bWithSampling ? FindOrCreateNode<UMovieGraphSamplingMethodNode>(Graph) : nullptr;
  auto* Png = FindOrCreateNode<UMovieGraphImageSequenceOutputNode_PNG>(Graph);
  auto* Exr = bWithMaterialIdOutput ? FindOrCreateNode<UMovieGraphImageSequenceOutputNode_MultiLayerEXR>(Graph) : nullptr;
  // An optional node counts as a failure only if it was asked for.
  if (!Global || !WarmUp || !Png || (bWithSampling && !Sampling) || (bWithMaterialIdOutput && !Exr)) {
    OutError = "Khong tao duoc globals output nodes";
    return false;
  }
  Global->bOverride_OutputDirectory = true;
  Global->OutputDirectory = OutputFolder;
  Global->bOverride_OutputResolution = true;
  Global->OutputResolution = {"Custom", {Width, Height}, "Dunivo2"};
  Global->bOverride_bOverwriteExistingOutput = Global->bOverwriteExistingOutput = true;
  Global->bOverride_HandleFrameCount = true;
  Global->HandleFrameCount = 0;
  // Makes the renderer finish writing a shot's files before it moves on.
  Global->bOverride_bFlushDiskWritesPerShot = Global->bFlushDiskWritesPerShot = true;
  // Assigned in both cases, so a reused node that once rendered a single frame returns to the full
  // range.
  Global->bOverride_CustomPlaybackRangeStart = Global->bOverride_CustomPlaybackRangeEnd = bSingleFrame;
  if (bSingleFrame) {
    // The end is exclusive, so 0 to 1 is exactly one frame.
    Global->CustomPlaybackRangeStart = {EMovieGraphSequenceRangeType::Custom, 0};
    Global->CustomPlaybackRangeEnd = {EMovieGraphSequenceRangeType::Custom, 1};
  }
  WarmUp->bOverride_NumWarmUpFrames = true;
  WarmUp->NumWarmUpFrames = WarmUpFrames;
  WarmUp->bOverride_bEmulateMotionBlur = WarmUp->bEmulateMotionBlur = true;
  if (Sampling) {
    Sampling->bOverride_TemporalSampleCount = true;
    // Kept within 1 to 8: 0 becomes 1 and 16 becomes 8.
    Sampling->TemporalSampleCount = std::clamp(TemporalSamples, 1, 8);
  }
  Png->bOverride_FileNameFormat = true;
  // The renderer fills in the braces. For BaseName "Shot" the pattern is
  // "Shot.{branch_name}.{frame_number}", and the branch name keeps images of different branches
  // from overwriting each other.
  Png->FileNameFormat = BaseName + ".{branch_name}.{frame_number}";
  if (Exr) {
    Exr->bOverride_FileNameFormat = true;
    Exr->FileNameFormat = BaseName + "_Material_ID.{branch_name}.{frame_number}";
    Exr->bOverride_Compression = true;
    Exr->Compression = EEXRCompressionFormat::ZIP;
    Exr->bOverride_bMultipart = true;
    Exr->bMultipart = false;
  }
  // Without this, an earlier build without Sampling would leave its Warm Up to PNG edge beside the
  // new path. Absent optional nodes are null in the list.
  for (UMovieGraphNode* Node : std::initializer_list<UMovieGraphNode*>{Global, WarmUp, Sampling, Png, Exr}) {
    if (Node) Graph->RemoveAllOutboundEdges(Node);
  }
  // Also cuts off a node that InsertNodeBeforeOutputGlobals put in front of the output, so such
  // nodes have to be inserted after this function has run.
  Graph->RemoveInboundEdges(Graph->GetOutputNode(), Globals);

  auto Fail = [&OutError](const char* Text) {
    OutError = Text;
    return false;
  };
  if (!LinkPins(Graph, Graph->GetInputNode(), Globals, Global, {})) {
    return Fail("Khong noi duoc Input Globals -> Global Output Settings");
  }
  if (!LinkPins(Graph, Global, {}, WarmUp, {})) return Fail("Khong noi duoc Global Output Settings -> Warm Up");
  // Last is the current end of the chain, which lets the optional nodes be passed over.
  UMovieGraphNode* Last = WarmUp;
  if (Sampling) {
    if (!LinkPins(Graph, WarmUp, {}, Sampling, {})) return Fail("Khong noi duoc Warm Up -> Sampling Method");
    Last = Sampling;
  }
  if (!LinkPins(Graph, Last, {}, Png, {})) return Fail("Khong noi duoc globals chain -> PNG Output");
  Last = Png;
  if (Exr) {
    if (!LinkPins(Graph, Png, {}, Exr, {})) return Fail("Khong noi duoc PNG -> Material ID EXR Output");
    Last = Exr;
  }
  if (!LinkPins(Graph, Last, {}, Graph->GetOutputNode(), Globals)) {
    return Fail("Khong noi duoc globals output chain -> Output Globals");
  }
  return true;
}

// Turns PNG -> Output into PNG -> Node -> Output. When nothing fed the output, Node is linked to
// the output alone and still returned. A null result after a failed link leaves the new node in
// the graph.
UMovieGraphNode* InsertNodeBeforeOutputGlobals(UMovieGraphConfig* Graph, const UClass* Class) {
  if (!Graph || !Graph->GetOutputNode()) return nullptr;
  UMovieGraphNode* Node = Graph->CreateNodeByClass(Class);
  // This local pin hides the file-level Globals string, hence the full GlobalsPinName in the calls
  // below.
  UMovieGraphPin* Globals = Graph->GetOutputNode()->GetInputPin(UMovieGraphConfig::GlobalsPinName);
  if (!Node || !Globals) return nullptr;
  // The feeder and its label are noted before Node is linked, because that link may displace the
  // feeder's edge.
  UMovieGraphPin* FeederPin = Globals->GetFirstConnectedPin();
  UMovieGraphNode* Feeder = FeederPin ? FeederPin->GetNode() : nullptr;
  const FString FeederLabel = FeederPin ? FeederPin->Label : FString();
  if (!LinkPins(Graph, Node, {}, Graph->GetOutputNode(), UMovieGraphConfig::GlobalsPinName)) return nullptr;
  if (Feeder && !LinkPins(Graph, Feeder, FeederLabel, Node, {})) return nullptr;
  return Node;
}
}  // namespace Dunivo2Render
