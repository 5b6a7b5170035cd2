// A small tree with one of each application folder fault, for the check's own test.
#include "Dunivo2/shell/Names.h"
#include "Dunivo2/tiles/SmallType.h"
