#pragma once

#include "RenderBackend.h"

#include <SDL.h>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// Draws through a window's SDL_Renderer (accelerated when the machine offers it).
class SdlRenderBackend : public RenderBackend {
public:
    // Null (and one log line) when SDL cannot make a renderer for the window.
    static std::unique_ptr<SdlRenderBackend> createForWindow(SDL_Window* window);
    ~SdlRenderBackend() override;

    int outputWidth() const override;
    int outputHeight() const override;

    std::unique_ptr<BackendTexture> createTexture(int width, int height, const uint8_t* rgba,
                                                  bool nearest) override;
    std::unique_ptr<BackendTexture> createTarget(int width, int height) override;
    void setTarget(BackendTexture* target) override;
    void clear(Color4B colour) override;
    void setClip(const PixelRect* clip) override;
    void drawGeometry(BackendTexture* texture, BlendMode blend, const std::vector<Vertex>& vertices,
                      const std::vector<int>& indices) override;
    void blowUp(BackendTexture* picture, int scale) override;
    void present() override;
    std::vector<uint8_t> readPixels() override;
    std::vector<uint8_t> readTargetPixels(BackendTexture* target) override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // False when the renderer cannot add without alpha scaling and additive
    // draws fall back to SDL's own additive mode (source times alpha, plus destination).
    bool hasExactAdditive() const { return exactAdditive_; }

private:
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    std::pair<int, int> outputSize() const;
    SDL_BlendMode sdlBlendMode(BlendMode blend) const;
    SDL_Texture* sdlTexture(BackendTexture* texture) const;
    std::vector<uint8_t> readWindowPicture();
    std::vector<uint8_t> readCurrentTarget(int width, int height);
    void whileDrawingInto(SDL_Texture* target, const std::function<void()>& work);

    SDL_Renderer* renderer_;
    std::shared_ptr<bool> rendererAlive_;
    SDL_Texture* currentTarget_ = nullptr;
    std::optional<SDL_Rect> clip_;
    SDL_BlendMode additive_;
    bool exactAdditive_;
    bool software_;
    std::vector<SDL_Vertex> sdlVertices_;
    std::vector<int> sdlIndices_;
};

} // namespace engine
