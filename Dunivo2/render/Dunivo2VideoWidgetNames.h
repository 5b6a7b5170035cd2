#pragma once
// The video panel's child names, shared by its tree builder, its binding and
// the tests.

namespace Dunivo2VideoNames {
inline constexpr const char PanelSizeBox[] = "PanelSize";
inline constexpr const char ModeFreeButton[] = "ModeFreeButton";
inline constexpr const char ModeWaypointButton[] = "ModeWaypointButton";
inline constexpr const char FreeModeBox[] = "FreeModeBox";
inline constexpr const char RecordButton[] = "RecordButton";
inline constexpr const char RecordInfoText[] = "RecordInfoText";
inline constexpr const char WaypointBox[] = "WaypointBox";
inline constexpr const char AddWaypointButton[] = "AddWaypointButton";
inline constexpr const char RemoveWaypointButton[] = "RemoveWaypointButton";
inline constexpr const char ClearWaypointsButton[] = "ClearWaypointsButton";
inline constexpr const char WaypointInfoText[] = "WaypointInfoText";
inline constexpr const char DurationInput[] = "DurationInput";
inline constexpr const char LookModeButton[] = "LookModeButton";
inline constexpr const char PreviewButton[] = "PreviewButton";
inline constexpr const char KindVideoButton[] = "KindVideoButton";
inline constexpr const char KindAnimatedButton[] = "KindAnimatedButton";
inline constexpr const char FormatWebpButton[] = "FormatWebpButton";
inline constexpr const char FormatGifButton[] = "FormatGifButton";
inline constexpr const char FormatRow[] = "FormatRow";
inline constexpr const char PingPongButton[] = "PingPongButton";
inline constexpr const char ResFhdButton[] = "ResFhdButton";
inline constexpr const char Res2kButton[] = "Res2kButton";
inline constexpr const char Res4kButton[] = "Res4kButton";
inline constexpr const char AaNoneButton[] = "AaNoneButton";
inline constexpr const char AaTsrButton[] = "AaTsrButton";
inline constexpr const char AaTaaButton[] = "AaTaaButton";
inline constexpr const char PathTracerButton[] = "PathTracerButton";
inline constexpr const char SpatialInput[] = "SpatialInput";
inline constexpr const char TemporalInput[] = "TemporalInput";
inline constexpr const char FpsInput[] = "FpsInput";
inline constexpr const char FileNameInput[] = "FileNameInput";
inline constexpr const char SaveDirText[] = "SaveDirText";
inline constexpr const char PickFolderButton[] = "PickFolderButton";
inline constexpr const char CreateButton[] = "CreateButton";
inline constexpr const char OpenFolderButton[] = "OpenFolderButton";
inline constexpr const char TikTokButton[] = "TikTokButton";
inline constexpr const char YouTubeButton[] = "YouTubeButton";
inline constexpr const char CloseButton[] = "CloseButton";
inline constexpr const char RenderProgressBar[] = "RenderProgressBar";
inline constexpr const char StatusText[] = "StatusText";

// Every bound child the code-built tree holds.
inline constexpr const char *const CodeBuilt[] = {PanelSizeBox,
                                                  ModeFreeButton,
                                                  ModeWaypointButton,
                                                  FreeModeBox,
                                                  RecordButton,
                                                  RecordInfoText,
                                                  WaypointBox,
                                                  AddWaypointButton,
                                                  RemoveWaypointButton,
                                                  ClearWaypointsButton,
                                                  WaypointInfoText,
                                                  DurationInput,
                                                  LookModeButton,
                                                  PreviewButton,
                                                  KindVideoButton,
                                                  KindAnimatedButton,
                                                  FormatWebpButton,
                                                  FormatGifButton,
                                                  FormatRow,
                                                  PingPongButton,
                                                  ResFhdButton,
                                                  Res2kButton,
                                                  Res4kButton,
                                                  AaNoneButton,
                                                  AaTsrButton,
                                                  AaTaaButton,
                                                  PathTracerButton,
                                                  SpatialInput,
                                                  TemporalInput,
                                                  FpsInput,
                                                  FileNameInput,
                                                  SaveDirText,
                                                  PickFolderButton,
                                                  CreateButton,
                                                  OpenFolderButton,
                                                  TikTokButton,
                                                  YouTubeButton,
                                                  CloseButton,
                                                  RenderProgressBar,
                                                  StatusText};
} // namespace Dunivo2VideoNames
