#pragma once
// The frame the render and video panels share (see Dunivo2PanelFrame.h): "RootCanvas" with
// "MenuBorder" at (60, 60), "PanelSize" 460 wide, the title bar with "CloseButton" and the
// "ContentBorder" around "ContentVBox"; panels add their button rows below in "RootBox".
#include "Dunivo2/shell/Dunivo2PanelFrame.h"

class UTextBlock;

namespace Dunivo2RenderPanel {
inline const Dunivo2Ui::FFloatingPanelStyle FrameStyle{.Width = 460, .bCloseButton = true, .bContentFills = false};

// A muted label added to the column with the given padding.
UTextBlock* AddMutedLabel(UWidgetTree* Tree, UVerticalBox* Column, const FString& Text, const FMargin& Padding,
                          const FName& Name = NAME_None);
}  // namespace Dunivo2RenderPanel
