#include "Dunivo2/shell/Dunivo2PlayerController.h"
#include "Dunivo2/tiles/Panel.h"
#include "../finishes/Glaze.h"
