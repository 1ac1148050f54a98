// A module that links base and includes it: accepted.
#pragma once

#include "engine/base/Base.h"
#include "engine/top/Top.h"
