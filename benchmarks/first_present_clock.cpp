// Loaded with LD_PRELOAD in front of SDL: the first SDL_RenderPresent of the
// process writes "first present at NS" (the wall clock in nanoseconds, once
// the frame has been handed over) to the file named by FIRST_PRESENT_FILE, so
// a launcher that notes the clock before starting a program learns how long it
// took to its first frame. A file, as the program may silence its standard
// error for a while.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {

using Present = void (*)(SDL_Renderer*);

long long wallClockNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool presented = false;
    present(renderer);
    if (!presented) {
        presented = true;
        const char* name = std::getenv("FIRST_PRESENT_FILE");
        if (FILE* file = name ? std::fopen(name, "w") : nullptr) {
            std::fprintf(file, "first present at %lld\n", wallClockNanoseconds());
            std::fclose(file);
        }
    }
}
