// finishes -> render -> tiles -> finishes: a cycle through three folders.
#include "Dunivo2/render/Still.h"
