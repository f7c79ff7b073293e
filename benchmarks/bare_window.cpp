// A bare SDL window with the game's renderer and window size: it opens,
// draws one frame and quits. Boot measurements put the game beside it. Given
// PNG files, it uploads each as a texture and draws it once, blended, so that
// the renderer holds the pictures and its blending shaders as the game's does.
#include <SDL.h>
#include <SDL_image.h>

namespace {

void drawPicture(SDL_Renderer* renderer, const char* path) {
    SDL_Texture* texture = IMG_LoadTexture(renderer, path);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, BARE_WINDOW_WIDTH,
                         BARE_WINDOW_HEIGHT, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
            : nullptr;
    if (!renderer) {
        SDL_Quit();
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, BARE_WINDOW_WIDTH, BARE_WINDOW_HEIGHT);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 1; i < argc; ++i) {
        drawPicture(renderer, argv[i]);
    }
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
