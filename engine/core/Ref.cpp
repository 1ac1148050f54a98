/*
 * Handles the use of an empty Ref: it logs the error first, so the message is out before the
 * assert stops a debug build.
 */
#include "engine/core/Ref.h"

#include <cassert>

#include "engine/core/Log.h"

namespace ty {

void ReportEmptyRefUse() {
    Log::Error(
        "an empty Ref was dereferenced: its target was never set or has been destroyed; test the Ref "
        "(if (ref)) before reaching through it");
    assert(!"an empty Ref was dereferenced");
}

}  // namespace ty
