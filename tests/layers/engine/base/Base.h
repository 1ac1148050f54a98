// The lowest module of the include-check fixture: includes only itself.
#pragma once

#include "engine/base/Other.h"
