/*
 * Raises onClick only while CanAct() holds, so pointer clicks and direct calls pass the same
 * check.
 */
#include "engine/ui/Button.h"

namespace ty {

void Button::Click() {
    if (CanAct())
        onClick.Raise();
}

}  // namespace ty
