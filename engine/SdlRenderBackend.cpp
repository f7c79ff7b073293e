#include "SdlRenderBackend.h"

#include "Platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Byte order R, G, B, A in memory on every machine (ABGR8888 on little-endian
// ones): what the engine hands in and reads back.
constexpr Uint32 rgbaFormat = SDL_PIXELFORMAT_RGBA32;
// What textures and targets are stored in: SDL's software blitters (a
// window's fallback renderer) have fast blending paths for it only (a frame of 2,000
// sprites draws in a quarter of the time it takes in RGBA).
constexpr Uint32 drawingFormat = SDL_PIXELFORMAT_ARGB8888;

std::vector<uint8_t> toDrawingFormat(int width, int height, const uint8_t* rgba) {
    std::vector<uint8_t> converted(static_cast<size_t>(width) * height * 4);
    SDL_ConvertPixels(width, height, rgbaFormat, rgba, width * 4, drawingFormat, converted.data(),
                      width * 4);
    return converted;
}

void logSdlFailure(const std::string& what) {
    Platform::log(LogPriority::Error, "engine", what + ": " + SDL_GetError());
}

bool samePoint(SDL_FPoint a, SDL_FPoint b) {
    return a.x == b.x && a.y == b.y;
}

bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Corners `x` and `y` face each other across the rectangle whose other
// corners are `o1` and `o2`, and texture and colour spread evenly over it,
// so either diagonal splits it into the same picture.
bool isEvenRectangle(const SDL_Vertex& x, const SDL_Vertex& y, const SDL_Vertex& o1,
                     const SDL_Vertex& o2) {
    const SDL_FPoint cornerA{x.position.x, y.position.y};
    const SDL_FPoint cornerB{y.position.x, x.position.y};
    const bool corners = (samePoint(o1.position, cornerA) && samePoint(o2.position, cornerB)) ||
                         (samePoint(o1.position, cornerB) && samePoint(o2.position, cornerA));
    const bool evenTexture =
        std::abs(x.tex_coord.x + y.tex_coord.x - o1.tex_coord.x - o2.tex_coord.x) < 1e-6f &&
        std::abs(x.tex_coord.y + y.tex_coord.y - o1.tex_coord.y - o2.tex_coord.y) < 1e-6f;
    const bool oneColour = sameColour(x.color, y.color) && sameColour(x.color, o1.color) &&
                           sameColour(x.color, o2.color);
    return corners && evenTexture && oneColour;
}

// SDL's software renderer copies a textured rectangle exactly only when its
// two triangles meet on the top-left to bottom-right diagonal; on the other
// diagonal it falls back to its triangle filler, which samples the texture
// short of its far edges (a 1 x 2 texture shows only its top texel). Returns
// true when the triangles at `first` and `first + 3` were turned around.
bool turnToCopyableDiagonal(const std::vector<SDL_Vertex>& vertices, std::vector<int>& indices,
                            size_t first) {
    const int* t1 = &indices[first];
    const int* t2 = &indices[first + 3];
    std::array<int, 2> shared{};
    int sharedCount = 0;
    int own1 = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::find(t2, t2 + 3, t1[i]) != t2 + 3) {
            if (sharedCount < 2) {
                shared[sharedCount] = t1[i];
            }
            ++sharedCount;
        } else {
            own1 = t1[i];
        }
    }
    const int* own2 =
        std::find_if(t2, t2 + 3, [&](int v) { return v != shared[0] && v != shared[1]; });
    if (sharedCount != 2 || own2 == t2 + 3) {
        return false;
    }
    const SDL_Vertex& x = vertices[shared[0]];
    const SDL_Vertex& y = vertices[shared[1]];
    const bool risingDiagonal = (x.position.x - y.position.x) * (x.position.y - y.position.y) < 0;
    if (!risingDiagonal || !isEvenRectangle(x, y, vertices[own1], vertices[*own2])) {
        return false;
    }
    const std::array<int, 6> turned{own1, shared[0], *own2, own1, *own2, shared[1]};
    std::copy(turned.begin(), turned.end(), indices.begin() + static_cast<long>(first));
    return true;
}

// The window's pixel shown at logical pixel `index` of a picture scaled by
// `scale` into `shownSize` window pixels.
int shownPixel(int index, float scale, int shownSize) {
    return std::clamp(static_cast<int>((static_cast<float>(index) + 0.5f) * scale), 0,
                      shownSize - 1);
}

void turnRectanglesToCopyableDiagonals(const std::vector<SDL_Vertex>& vertices,
                                       std::vector<int>& indices) {
    for (size_t first = 0; first + 6 <= indices.size(); first += 3) {
        if (turnToCopyableDiagonal(vertices, indices, first)) {
            first += 3;
        }
    }
}

} // namespace

// SDL frees every texture with its renderer, so a texture that outlives its
// backend (a texture cache does) must not free its SDL texture a second time.
class SdlBackendTexture : public BackendTexture {
public:
    SdlBackendTexture(SDL_Texture* texture, std::shared_ptr<bool> rendererAlive)
        : texture_(texture), rendererAlive_(std::move(rendererAlive)) {}
    ~SdlBackendTexture() override {
        if (*rendererAlive_) {
            SDL_DestroyTexture(texture_);
        }
    }
    SDL_Texture* texture() const { return texture_; }
    bool belongsTo(const std::shared_ptr<bool>& rendererAlive) const {
        return rendererAlive_ == rendererAlive;
    }

private:
    SDL_Texture* texture_;
    std::shared_ptr<bool> rendererAlive_;
};

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createForWindow(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        logSdlFailure("cannot create a renderer for the window");
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer));
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer)
    : renderer_(renderer), rendererAlive_(std::make_shared<bool>(true)) {
    const SDL_BlendMode oneOne = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    exactAdditive_ = SDL_SetRenderDrawBlendMode(renderer_, oneOne) == 0;
    additive_ = exactAdditive_ ? oneOne : SDL_BLENDMODE_ADD;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SdlRenderBackend::~SdlRenderBackend() {
    *rendererAlive_ = false;
    SDL_DestroyRenderer(renderer_);
}

int SdlRenderBackend::outputWidth() const {
    return outputSize().first;
}

int SdlRenderBackend::outputHeight() const {
    return outputSize().second;
}

std::pair<int, int> SdlRenderBackend::outputSize() const {
    // A window that keeps its aspect draws at its logical size whatever the
    // window's real size is.
    int width = 0;
    int height = 0;
    SDL_RenderGetLogicalSize(renderer_, &width, &height);
    if (width <= 0 || height <= 0) {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
    return {width, height};
}

std::unique_ptr<BackendTexture> SdlRenderBackend::createTexture(int width, int height,
                                                                const uint8_t* rgba, bool nearest) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, drawingFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        logSdlFailure("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                      " texture");
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, toDrawingFormat(width, height, rgba).data(), width * 4);
    SDL_SetTextureScaleMode(texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return std::make_unique<SdlBackendTexture>(texture, rendererAlive_);
}

std::unique_ptr<BackendTexture> SdlRenderBackend::createTarget(int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, drawingFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        logSdlFailure("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                      " drawing target");
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    whileDrawingInto(texture, [this] { clear({0, 0, 0, 0}); });
    return std::make_unique<SdlBackendTexture>(texture, rendererAlive_);
}

void SdlRenderBackend::setTarget(BackendTexture* target) {
    currentTarget_ = sdlTexture(target);
    clip_.reset();
    SDL_SetRenderTarget(renderer_, currentTarget_);
}

void SdlRenderBackend::clear(Color4B colour) {
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::setClip(const PixelRect* clip) {
    clip_ =
        clip ? std::optional<SDL_Rect>(SDL_Rect{clip->x, clip->y, clip->w, clip->h}) : std::nullopt;
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
}

void SdlRenderBackend::drawGeometry(BackendTexture* texture, BlendMode blend,
                                    const std::vector<Vertex>& vertices,
                                    const std::vector<int>& indices) {
    SDL_Texture* sdl = sdlTexture(texture);
    if (texture && !sdl) {
        return;
    }
    sdlVertices_.clear();
    for (const Vertex& v : vertices) {
        sdlVertices_.push_back(
            {{v.x, v.y}, {v.colour.r, v.colour.g, v.colour.b, v.colour.a}, {v.u, v.v}});
    }
    // SDL's own additive mode scales by source alpha, which one-one blending
    // ignores; an opaque vertex alpha leaves only the texture's alpha in it.
    if (blend == BlendMode::Additive && !exactAdditive_) {
        for (SDL_Vertex& v : sdlVertices_) {
            v.color.a = 255;
        }
    }
    if (sdl) {
        SDL_SetTextureBlendMode(sdl, sdlBlendMode(blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlendMode(blend));
    }
    const std::vector<int>* drawnIndices = &indices;
    if (software_ && sdl) {
        sdlIndices_ = indices;
        turnRectanglesToCopyableDiagonals(sdlVertices_, sdlIndices_);
        drawnIndices = &sdlIndices_;
    }
    SDL_RenderGeometry(renderer_, sdl, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()),
                       drawnIndices->data(), static_cast<int>(drawnIndices->size()));
}

void SdlRenderBackend::blowUp(BackendTexture* picture, int scale) {
    setTarget(nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Texture* sdl = sdlTexture(picture);
    int width = 0;
    int height = 0;
    if (!sdl || SDL_QueryTexture(sdl, nullptr, nullptr, &width, &height) != 0) {
        return;
    }
    SDL_SetTextureScaleMode(sdl, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_NONE);
    const SDL_Rect shown{0, outputHeight() - height * scale, width * scale, height * scale};
    SDL_RenderCopy(renderer_, sdl, nullptr, &shown);
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::present() {
    SDL_RenderPresent(renderer_);
}

std::vector<uint8_t> SdlRenderBackend::readPixels() {
    std::vector<uint8_t> pixels;
    whileDrawingInto(nullptr, [&] { pixels = readWindowPicture(); });
    return pixels;
}

// A resized or full-screen window shows the logical picture scaled into its
// letterboxed viewport, and SDL reads it at that shown size: the read gets room
// for the whole window, and the picture is sampled back to the logical size.
std::vector<uint8_t> SdlRenderBackend::readWindowPicture() {
    const auto [width, height] = outputSize();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &windowWidth, &windowHeight);
    std::vector<uint8_t> shown = readCurrentTarget(windowWidth, windowHeight);
    if (windowWidth == width && windowHeight == height) {
        return shown;
    }
    float scaleX = 1;
    float scaleY = 1;
    SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
    const int shownWidth = std::clamp(static_cast<int>(width * scaleX), 1, windowWidth);
    const int shownHeight = std::clamp(static_cast<int>(height * scaleY), 1, windowHeight);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const size_t fromRow =
            static_cast<size_t>(shownPixel(y, scaleY, shownHeight)) * windowWidth;
        for (int x = 0; x < width; ++x) {
            const size_t from = (fromRow + shownPixel(x, scaleX, shownWidth)) * 4;
            std::copy_n(shown.begin() + static_cast<long>(from), 4,
                        pixels.begin() +
                            static_cast<long>((static_cast<size_t>(y) * width + x) * 4));
        }
    }
    return pixels;
}

std::vector<uint8_t> SdlRenderBackend::readTargetPixels(BackendTexture* target) {
    SDL_Texture* sdl = sdlTexture(target);
    int width = 0;
    int height = 0;
    if (!sdl || SDL_QueryTexture(sdl, nullptr, nullptr, &width, &height) != 0) {
        return {};
    }
    std::vector<uint8_t> pixels;
    whileDrawingInto(sdl, [&] { pixels = readCurrentTarget(width, height); });
    return pixels;
}

SDL_BlendMode SdlRenderBackend::sdlBlendMode(BlendMode blend) const {
    return blend == BlendMode::Additive ? additive_ : SDL_BLENDMODE_BLEND;
}

// Null for a texture of another (possibly already destroyed) backend.
SDL_Texture* SdlRenderBackend::sdlTexture(BackendTexture* texture) const {
    auto* sdl = dynamic_cast<SdlBackendTexture*>(texture);
    return sdl && sdl->belongsTo(rendererAlive_) ? sdl->texture() : nullptr;
}

std::vector<uint8_t> SdlRenderBackend::readCurrentTarget(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, rgbaFormat, pixels.data(), width * 4) != 0) {
        logSdlFailure("cannot read pixels back");
    }
    return pixels;
}

// SDL drops the clip whenever the target changes, so both come back afterwards.
void SdlRenderBackend::whileDrawingInto(SDL_Texture* target, const std::function<void()>& work) {
    SDL_SetRenderTarget(renderer_, target);
    work();
    SDL_SetRenderTarget(renderer_, currentTarget_);
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
}

} // namespace engine
