/*
 * Holds the data of a movie graph's nodes, with almost no behaviour: a reader walks the graph,
 * casts each node to a type declared here and takes its fields. Setting nodes, the image outputs
 * among them, are read from the globals chain. A render branch is instead a render pass feeding a
 * layer node, which feeds a member pin of the output node.
 */
#pragma once
// The settings, render-pass and output nodes of a movie render graph. Each setting
// is a member with its bOverride_ flag; the executor reads a value only when the
// flag is set and keeps its default otherwise.
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/movie/MovieGraphConfig.h"

// r.AntiAliasingMethod values.
enum EAntiAliasingMethod : uint8 { AAM_None = 0, AAM_FXAA = 1, AAM_TemporalAA = 2, AAM_MSAA = 3, AAM_TSR = 4 };
// View modes a render pass may use.
enum EViewModeIndex : uint8 { VMI_BrushWireframe = 0, VMI_Wireframe = 1, VMI_Unlit = 2, VMI_Lit = 3 };
enum class EEXRCompressionFormat : uint8 { None = 0, RLE = 1, ZIPS = 2, ZIP = 3, PIZ = 4 };

// Adds no data; it is the shared base of the nodes that the executor looks for on the globals
// chain.
class UMovieGraphSettingNode : public UMovieGraphNode {
  D2_CLASS(UMovieGraphSettingNode, UMovieGraphNode)
};

struct FMovieGraphNamedResolution {
  FName ProfileName;
  FIntPoint Resolution{1920, 1080};
  FString Description;
};

enum class EMovieGraphSequenceRangeType : uint8 { SequenceDefault, Custom };
// The start frame is included and the end frame is not: a custom start of 10 and end of 12 render
// frames 10 and 11. With SequenceDefault, Value is ignored and the level sequence's own playback
// range stays.
struct FMovieGraphSequenceTime {
  EMovieGraphSequenceRangeType Type = EMovieGraphSequenceRangeType::SequenceDefault;
  int32 Value = 0;  // frame number when Custom
};

class UMovieGraphGlobalOutputSettingNode : public UMovieGraphSettingNode {
  D2_CLASS(UMovieGraphGlobalOutputSettingNode, UMovieGraphSettingNode)
 public:
  bool bOverride_OutputDirectory = false;
  // An empty path counts as not set, even with its flag on, and leaves the default directory in
  // place.
  FString OutputDirectory;
  bool bOverride_OutputResolution = false;
  FMovieGraphNamedResolution OutputResolution;
  bool bOverride_bOverwriteExistingOutput = false;
  // When this is false, a file that already exists is kept and the new image for it is not
  // written, though the frame is still rendered.
  bool bOverwriteExistingOutput = true;
  bool bOverride_HandleFrameCount = false;
  int32 HandleFrameCount = 0;
  bool bOverride_bFlushDiskWritesPerShot = false;
  bool bFlushDiskWritesPerShot = false;
  bool bOverride_CustomPlaybackRangeStart = false;
  FMovieGraphSequenceTime CustomPlaybackRangeStart;
  bool bOverride_CustomPlaybackRangeEnd = false;
  FMovieGraphSequenceTime CustomPlaybackRangeEnd;
};

class UMovieGraphWarmUpSettingNode : public UMovieGraphSettingNode {
  D2_CLASS(UMovieGraphWarmUpSettingNode, UMovieGraphSettingNode)
 public:
  bool bOverride_NumWarmUpFrames = false;
  // Each warm-up frame is one world tick that passes before the first render; a negative number is
  // taken as 0.
  int32 NumWarmUpFrames = 0;
  bool bOverride_bEmulateMotionBlur = false;
  bool bEmulateMotionBlur = false;
};

class UMovieGraphSamplingMethodNode : public UMovieGraphSettingNode {
  D2_CLASS(UMovieGraphSamplingMethodNode, UMovieGraphSettingNode)
 public:
  bool bOverride_TemporalSampleCount = false;
  int32 TemporalSampleCount = 1;
};

class UMovieGraphStartEndConsoleCommands : public UObject {
  D2_CLASS(UMovieGraphStartEndConsoleCommands, UObject)
 public:
  std::vector<FString> StartConsoleCommands;
  std::vector<FString> EndConsoleCommands;
};

// Console lines run in the render's world when the job starts and when it ends (also after a failure).
class UMovieGraphSetStartEndConsoleCommandsNode : public UMovieGraphSettingNode {
  D2_CLASS(UMovieGraphSetStartEndConsoleCommandsNode, UMovieGraphSettingNode)
 public:
  bool bOverride_ConsoleCommands = false;
  // May stay null, in which case no console lines run.
  TObjectPtr<UMovieGraphStartEndConsoleCommands> ConsoleCommands;
};

// Not a setting node: a pass belongs to a branch, and the executor accepts it only when its
// unnamed input comes straight from the graph's input node.
class UMovieGraphRenderPassNode : public UMovieGraphNode {
  D2_CLASS(UMovieGraphRenderPassNode, UMovieGraphNode)
 public:
  bool bOverride_SpatialSampleCount = false;
  int32 SpatialSampleCount = 1;
};

// The panoramic pass derives from the base pass and not from this class, so a cast to this type
// fails for it and it carries its own copies of the options they share.
class UMovieGraphDeferredRenderPassNode : public UMovieGraphRenderPassNode {
  D2_CLASS(UMovieGraphDeferredRenderPassNode, UMovieGraphRenderPassNode)
 public:
  bool bOverride_AntiAliasingMethod = false;
  uint8 AntiAliasingMethod = AAM_TSR;
  bool bOverride_bDisableToneCurve = false;
  bool bDisableToneCurve = false;
  bool bOverride_bAllowOCIO = false;
  bool bAllowOCIO = true;
  bool bOverride_ViewModeIndex = false;
  uint8 ViewModeIndex = VMI_Lit;
  bool bOverride_bIncludeBeautyRenderInOutput = false;
  bool bIncludeBeautyRenderInOutput = true;
  bool bOverride_bEnableHighResolutionTiling = false;
  bool bEnableHighResolutionTiling = false;
  bool bOverride_TileCount = false;
  int32 TileCount = 1;
  bool bOverride_OverlapPercentage = false;
  float OverlapPercentage = 0.f;
  bool bOverride_bAllocateHistoryPerTile = false;
  bool bAllocateHistoryPerTile = false;
};

class UMovieGraphPathTracerRenderPassNode : public UMovieGraphRenderPassNode {
  D2_CLASS(UMovieGraphPathTracerRenderPassNode, UMovieGraphRenderPassNode)
};

// Sits between a pass and a member pin of the output node; a branch without this node is not
// rendered.
class UMovieGraphRenderLayerNode : public UMovieGraphNode {
  D2_CLASS(UMovieGraphRenderLayerNode, UMovieGraphNode)
 public:
  FString LayerName;
};

// A graph may chain several of these, and each writes its own file for every rendered image.
class UMovieGraphImageSequenceOutputNode : public UMovieGraphSettingNode {
  D2_CLASS(UMovieGraphImageSequenceOutputNode, UMovieGraphSettingNode)
 public:
  // With sequence Shot, layer Beauty and frame 7, the default format gives Shot.Beauty.0007. It
  // has no {branch_name}, so branches that share a layer name need that placeholder to get
  // separate files.
  bool bOverride_FileNameFormat = false;
  // {branch_name}, {layer_name} and {frame_number} (four digits) are replaced.
  FString FileNameFormat = "{sequence_name}.{layer_name}.{frame_number}";
  // Serves as the file suffix and also picks the encoder: "exr" selects EXR, and other values are
  // encoded as PNG.
  virtual const char* GetExtension() const = 0;
};

class UMovieGraphImageSequenceOutputNode_PNG : public UMovieGraphImageSequenceOutputNode {
  D2_CLASS(UMovieGraphImageSequenceOutputNode_PNG, UMovieGraphImageSequenceOutputNode)
 public:
  const char* GetExtension() const override { return "png"; }
};

class UMovieGraphImageSequenceOutputNode_MultiLayerEXR : public UMovieGraphImageSequenceOutputNode {
  D2_CLASS(UMovieGraphImageSequenceOutputNode_MultiLayerEXR, UMovieGraphImageSequenceOutputNode)
 public:
  bool bOverride_Compression = false;
  EEXRCompressionFormat Compression = EEXRCompressionFormat::PIZ;
  bool bOverride_bMultipart = false;
  bool bMultipart = true;
  const char* GetExtension() const override { return "exr"; }
};
