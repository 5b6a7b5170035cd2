#pragma once
// The native classes of the panels the player controller hosts.
// The panels hold strong references to child widgets: the toolkit comes first.
#include "engine/ui/Widgets.h"
#include "Dunivo2/finishes/Dunivo2AnhSangWidget.h"
#include "Dunivo2/finishes/Dunivo2BeMatWidget.h"
#include "Dunivo2/finishes/Dunivo2CameraWidget.h"
#include "Dunivo2/finishes/Dunivo2ChatLuongWidget.h"
#include "Dunivo2/finishes/Dunivo2SonWidget.h"
#include "Dunivo2/shell/Dunivo2HistoryWidget.h"
#include "Dunivo2/shell/Dunivo2MainLevelWidget.h"
#include "Dunivo2/shell/Dunivo2MenuLevelWidget.h"
#include "Dunivo2/shell/Dunivo2XacNhanWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauImageEditWidget.h"
#include "Dunivo2/tiles/Dunivo2ChonMauThayTheWidget.h"
#include "Dunivo2/tiles/Dunivo2GachWorkspaceWidget.h"
#include "Dunivo2/tiles/Dunivo2KichThuocWidget.h"
#include "Dunivo2/render/Dunivo2RenderWidget.h"
#include "Dunivo2/render/Dunivo2VideoWidget.h"
