// A small type of the controller that includes more than small types.
#include "Dunivo2/shell/Names.h"
#include "engine/core/CoreTypes.h"
