/*
 * Clamps each edge on its own, so a target wholly outside the box collapses to no area.
 */
#include "ClickTarget.h"

#include "Helpers.h"
#include "ScreenSizing.h"

void ClickTarget::limit() {
    left = ::limit(left, 0, ScreenSizing::BOX_WIDTH);
    right = ::limit(right, 0, ScreenSizing::BOX_WIDTH);
    bottom = ::limit(bottom, 0, ScreenSizing::BOX_HEIGHT);
    top = ::limit(top, 0, ScreenSizing::BOX_HEIGHT);
}
