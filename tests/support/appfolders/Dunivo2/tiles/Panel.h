#include "Dunivo2/tiles/SmallType.h"
