#pragma once
// The frame's renderer settings read from the console variables (r.*, sg.*) by
// name, so that a console change takes effect on the next frame. The variables
// are registered by the application layer; a missing one keeps its default.
#include "engine/render/RenderSettings.h"

FRenderSettings GetRenderSettingsFromConsole();
