/*
 * Builds the process-wide services a game test runs on, takes them down again, and passes the
 * test's frames and touches to the shared director. The constructor installs platform services,
 * audio and the director's backend, then the save file, random seed and screen sizing, and loads
 * the sheets last. Log and trace lines flow from the installed services into vectors the
 * environment owns, so the destructor unhooks those services before the vectors go.
 */
#include "GameTestEnvironment.h"

#include "app/HelloWorld.h"
#include "common/SavedData.h"
#include "common/ScreenSizing.h"
#include "engine/Audio.h"
#include "engine/NullRenderBackend.h"
#include "engine/SoftwareRenderBackend.h"
#include "engine/SpriteFrameCache.h"

#include <SDL_image.h>
#include <cstdlib>

namespace {

// Writes into the environment's own list of log lines through a reference, so it must not outlive
// the environment. The density is public because the environment changes it later through a
// pointer.
class TestPlatformServices : public engine::PlatformServices {
public:
    TestPlatformServices(std::optional<engine::ScreenDensity> density,
                         std::vector<std::string>& logLines, std::filesystem::path dataDirectory)
        : density(density), logLines_(logLines), dataDirectory_(std::move(dataDirectory)) {}

    std::optional<engine::ScreenDensity> screenDensity() override { return density; }
    void log(engine::LogPriority priority, const std::string& tag,
             const std::string& message) override {
        // A message "b" with tag "a" and a priority whose value is 4 is kept as "4 [a] b".
        logLines_.push_back(std::to_string(static_cast<int>(priority)) + " [" + tag + "] " +
                            message);
    }
    std::string userDataDirectory() override { return dataDirectory_.string(); }

    std::optional<engine::ScreenDensity> density;

private:
    std::vector<std::string>& logLines_;
    std::filesystem::path dataDirectory_;
};

std::filesystem::path makeTemporaryDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tumbletop-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string must be writable, and
    // afterwards it holds the folder's real name. A failure is recorded against the test but
    // doesn't stop it.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary directory";
    }
    return pattern;
}

std::unique_ptr<engine::RenderBackend> makeBackend(const GameTestOptions& options) {
    if (!options.paintPixels) {
        return std::make_unique<engine::NullRenderBackend>(options.width, options.height);
    }
    return engine::SoftwareRenderBackend::create(options.width, options.height);
}

} // namespace

GameTestEnvironment::GameTestEnvironment(GameTestOptions options)
    : options_(options), directory_(makeTemporaryDirectory()) {
    auto services =
        std::make_unique<TestPlatformServices>(options.density, logLines_, directory_ / "userdata");
    // Taken before ownership moves to the platform. Moving the unique_ptr leaves the object where
    // it is, so the pointer stays good until the services are replaced; audio_ below works the
    // same way.
    density_ = &services->density;
    engine::Platform::setServices(std::move(services));
    engine::Platform::setResourceDirectory(resourceDirectory());
    engine::Platform::setTraceSink(
        [this](const std::string& line) { traceLines_.push_back(line); });

    auto audio = std::make_unique<engine::RecordingAudioDevice>();
    audio_ = audio.get();
    engine::Audio::shared().setDevice(std::move(audio));

    engine::Director& director = engine::Director::shared();
    director.setBackend(makeBackend(options),
                        {static_cast<float>(options.width), static_cast<float>(options.height)});
    director.startAnimation();

    SavedData::configure(saveFile().string());
    // The generator is shared by the whole process, so seeding it here makes each environment
    // start the same sequence for the same seed, whatever ran before.
    srand48(options.seed);
    ScreenSizing::calculate();
    // Without the built resources the sheets are skipped rather than failing, so tests that need
    // no art can still run.
    if (options.loadSheets && resourcesAvailable()) {
        HelloWorld::loadSpriteSheets();
        HelloWorld::makeSharedAnimations();
    }
}

GameTestEnvironment::~GameTestEnvironment() {
    engine::Director& director = engine::Director::shared();
    director.end();
    director.startAnimation();
    engine::AnimationCache::shared().removeAll();
    engine::SpriteFrameCache::shared().removeAll();
    SavedData::configure("");
    engine::Audio::shared().setDevice(nullptr);
    // The sink captures this environment and the services refer to its log lines, so both must be
    // replaced while the members still exist.
    engine::Platform::setTraceSink(nullptr);
    engine::Platform::setServices(nullptr);
    std::error_code error;
    // A test may have taken away rights on the folder, and a folder without write permission can't
    // be emptied, so the owner's rights are added back first. Both calls report through an error
    // code that is ignored, because a destructor must not throw.
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(directory_, error);
}

std::string GameTestEnvironment::resourceDirectory() {
    return TUMBLETOP_RESOURCE_DIR;
}

// One file stands for the whole folder: if alphabet.plist is there, the rest is taken to be there
// too.
bool GameTestEnvironment::resourcesAvailable() {
    return std::filesystem::exists(std::filesystem::path(resourceDirectory()) / "alphabet.plist");
}

void GameTestEnvironment::setDensity(std::optional<engine::ScreenDensity> density) {
    *density_ = density;
}

void GameTestEnvironment::runLayer(engine::Node* layer) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::shared().runWithScene(scene);
}

void GameTestEnvironment::stepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Director::shared().drawFrame();
    }
}

// Only scales, with no flip, so y still runs down from the top. At a scale factor of 2 the pixel
// (100, 700) becomes (50, 350).
engine::Point GameTestEnvironment::toView(float x, float y) const {
    float pixelsPerPoint = engine::Director::shared().contentScaleFactor();
    return {x / pixelsPerPoint, y / pixelsPerPoint};
}

void GameTestEnvironment::touchBegan(int id, float x, float y) {
    engine::Director::shared().handleTouchBegan(id, toView(x, y));
}

void GameTestEnvironment::touchMoved(int id, float x, float y) {
    engine::Director::shared().handleTouchMoved(id, toView(x, y));
}

void GameTestEnvironment::touchEnded(int id, float x, float y) {
    engine::Director::shared().handleTouchEnded(id, toView(x, y));
}

void GameTestEnvironment::tap(int id, float x, float y) {
    touchBegan(id, x, y);
    touchEnded(id, x, y);
}

std::vector<uint8_t> GameTestEnvironment::screenPixels() {
    return engine::Director::shared().backend()->readPixels();
}

bool GameTestEnvironment::writeScreenshot(const std::filesystem::path& path) {
    std::vector<uint8_t> pixels = screenPixels();
    int width = engine::Director::shared().backend()->outputWidth();
    int height = engine::Director::shared().backend()->outputHeight();
    // SDL will read width x height x 4 bytes from this buffer, 1,536,000 for 480 x 800, so a
    // picture of any other size, such as none at all, is turned away first.
    if (pixels.size() != static_cast<size_t>(width) * height * 4) {
        return false;
    }
    // The surface borrows the pixels without copying them: the vector must live until the surface
    // is freed, and freeing the surface leaves the vector alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return false;
    }
    bool written = IMG_SavePNG(surface, path.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return written;
}
