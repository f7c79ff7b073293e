/*
 * Clamps each edge separately, through the global helper that the method's own name hides, so a
 * target wholly outside the box ends up empty.
 */
#include "minigames/ClickTarget.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"

void ClickTarget::limit() {
    left = ::limit(left, 0, ScreenSizing::BOX_WIDTH);
    right = ::limit(right, 0, ScreenSizing::BOX_WIDTH);
    bottom = ::limit(bottom, 0, ScreenSizing::BOX_HEIGHT);
    top = ::limit(top, 0, ScreenSizing::BOX_HEIGHT);
}
