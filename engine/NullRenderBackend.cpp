/*
 * Both calls return a plain base texture whatever the size or pixels, so callers own a real object
 * that the drawing calls then ignore.
 */
#include "NullRenderBackend.h"

namespace engine {

std::unique_ptr<BackendTexture> NullRenderBackend::createTexture(int /*width*/, int /*height*/,
                                                                 const uint8_t* /*rgba*/,
                                                                 bool /*nearest*/) {
    return std::make_unique<BackendTexture>();
}

std::unique_ptr<BackendTexture> NullRenderBackend::createTarget(int /*width*/, int /*height*/) {
    return std::make_unique<BackendTexture>();
}

} // namespace engine
