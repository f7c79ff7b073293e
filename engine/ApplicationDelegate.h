#pragma once

namespace engine {

// The game's answers to the application's life events, called by the front end.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The window and devices are ready: set up and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window lost focus or was minimised.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
