#include "Dunivo2/finishes/Glaze.h"
