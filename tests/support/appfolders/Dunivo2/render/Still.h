#include "Dunivo2/tiles/Workspace.h"
