/*
 * Copies header values into empty options; fields both leave empty stay empty.
 */
#include "FrontEndOptions.h"

void FrontEndOptions::applyHeader(const EventScript::Header& header) {
    if (!size) {
        size = header.size;
    }
    if (!dpi) {
        dpi = header.dpi;
    }
    if (!seed) {
        seed = header.seed;
    }
}
