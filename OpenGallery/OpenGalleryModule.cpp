// The gallery plug-in's module: nothing to do at start-up or shut-down.
#include "engine/app/ModuleManager.h"

IMPLEMENT_MODULE(FDefaultModuleImpl, OpenGallery);
