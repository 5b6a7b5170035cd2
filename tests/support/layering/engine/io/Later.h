#pragma once
#include "engine/io/Own.h"
#include "engine/ui/Widget.h"
