// The controller's side of the render and video panels: their designer classes,
// opening and closing them.
#include "Dunivo2/render/Dunivo2RenderWidget.h"
#include "Dunivo2/render/Dunivo2VideoWidget.h"
#include "Dunivo2/shell/Dunivo2PanelOpening.h"
#include "Dunivo2/shell/Dunivo2PlayerController.h"

using namespace Dunivo2Panels;  // z-orders, finding, opening and closing panels

void ADunivo2PlayerController::FindRenderPanelClasses() {
  RenderWidgetClass = FindPanelClass<UDunivo2RenderWidget>("/Game/Wiget/Render/WB_Render");
  VideoWidgetClass = FindPanelClass<UDunivo2VideoWidget>("/Game/Wiget/Render/WB_Video");
}

void ADunivo2PlayerController::OpenRenderWidget() {
  OpenPanel(this, RenderWidgetClass, RenderWidget, FloatingPanelZOrder);
}
void ADunivo2PlayerController::CloseRenderWidget() { ClosePanel(RenderWidget); }

void ADunivo2PlayerController::OpenVideoWidget() {
  OpenPanel(this, VideoWidgetClass, VideoWidget, FloatingPanelZOrder);
}
void ADunivo2PlayerController::CloseVideoWidget() { ClosePanel(VideoWidget); }
