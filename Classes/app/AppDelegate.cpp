#include "app/AppDelegate.h"

#include "app/HelloWorld.h"
#include "common/SavedData.h"
#include "engine/Audio.h"
#include "engine/Director.h"

AppDelegate::AppDelegate(LaunchOptions options) : options_(std::move(options)) {
    SavedData::configure(options_.saveFile);
}

AppDelegate::~AppDelegate() {
    engine::Audio::shared().end();
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::shared();
    director.setAnimationInterval(1.0 / 30);
    director.runWithScene(HelloWorld::scene(options_.seed, options_.practiceIndex));
    return true;
}

// A looping effect must not go on sounding from a minimised window, so the
// effects pause along with the music.
void AppDelegate::applicationDidEnterBackground() {
    engine::Director::shared().stopAnimation();
    engine::Audio::shared().pauseBackgroundMusic();
    engine::Audio::shared().pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::shared().startAnimation();
    engine::Audio::shared().resumeBackgroundMusic();
    engine::Audio::shared().resumeAllEffects();
}
