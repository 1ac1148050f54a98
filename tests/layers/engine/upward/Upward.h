// A module that links only base but reaches up into top: refused.
#pragma once

#include "engine/base/Base.h"
#include "engine/top/Top.h"
