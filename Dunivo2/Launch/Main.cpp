// dunivo2: the application's entry point. The module's static initialisers
// (installer-switch guard, console objects, module registration) have run by now.
#include "engine/app/EngineLoop.h"

int main(int argc, char** argv) { return FEngineLoop::Run(argc, argv); }
