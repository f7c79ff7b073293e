#pragma once

#include "Geometry.h"
#include "Layer.h"
#include "Ref.h"
#include "RenderBackend.h"
#include "Renderer.h"
#include "Touch.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

// Runs the scenes: one display frame per call of drawFrame(), paced by the
// front end at the animation interval (30 frames per second), whatever the
// monitor does. Input arrives between frames through the handle* calls.
class Director {
public:
    static Director& shared();

    // Installs the drawing device. `pointsSize` is the window in points;
    // the backend's output size in pixels gives the pixels per point.
    void setBackend(std::unique_ptr<RenderBackend> backend, Size pointsSize);
    RenderBackend* backend() const { return backend_.get(); }
    Renderer* renderer() const { return renderer_.get(); }

    // Drawing at design resolution: the scene drawn into a picture the
    // design scale times smaller than the output, then blown up to it by
    // nearest neighbour. Off by default; with it on, positions snap to whole
    // design pixels. Works when the design scale is a whole number of pixels.
    void setDrawsAtDesignResolution(bool on);
    bool drawsAtDesignResolution() const { return designResolution_; }
    // The points one design pixel of the game's art takes on the screen.
    void setDesignScale(float pointsPerDesignPixel);

    Size winSize() const { return winSize_; }
    Size winSizeInPixels() const;
    float contentScaleFactor() const;

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double animationInterval() const { return animationInterval_; }
    // While stopped, drawFrame() neither updates nor draws.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    void runWithScene(Scene* scene);
    // Fades the running scene to black over half of `fadeSeconds`, then the
    // new one in over the other half (a frame count of seconds x 30, rounded).
    // The old scene keeps its updates until the midpoint, when it leaves and
    // the new one enters. No input is delivered during a fade. Zero replaces
    // at the next frame.
    void replaceScene(Scene* scene, float fadeSeconds = 0);
    Scene* runningScene() const { return running_.get(); }
    bool isInTransition() const;

    // One display frame: updates of the running scene's nodes in tree order,
    // the fade, drawing, present. Counts display frames.
    void drawFrame();
    // Display frames drawn so far.
    long frameNumber() const { return frameNumber_; }

    // View location (points, origin top-left) to drawing coordinates.
    Point convertToGL(Point viewLocation) const;

    // Input from the front end, delivered to the running scene's enabled layers. A finger
    // reported absurdly far off the window is taken to be at the edge of that range.
    void handleTouchBegan(int id, Point viewLocation);
    void handleTouchMoved(int id, Point viewLocation);
    void handleTouchEnded(int id, Point viewLocation);
    // Delivered as an end.
    void handleTouchCancelled(int id, Point viewLocation);
    void handleAcceleration(const Acceleration& reading);
    void handleBackKey();

    // Ends the running scene and drops every node (the end of the program, or a test).
    void end();
    // The game asks to close the program; the front end stops after the current frame.
    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }

private:
    void switchToScene(Scene* scene);
    // The renderer's picture scale for the design resolution setting.
    void applyPictureScale();
    void updateRunningScene();
    // Advances the fade; returns the black overlay's alpha for this frame.
    uint8_t stepFade();
    int fadeMidpoint() const;
    uint8_t fadeAlpha() const;
    void render(uint8_t overlay);
    // Calls `call` on each enabled layer of the running scene, in drawing order.
    void deliver(bool (Layer::*enabled)() const, const std::function<void(Layer&)>& call);
    void deliverTouch(Touch* touch, void (Layer::*handler)(const std::vector<Touch*>&));
    // The touch with that id moved to the location; null when unknown or during a fade.
    RefPtr<Touch> moveTrackedTouch(int id, Point viewLocation, bool forget);
    static Point withinReach(Point viewLocation);

    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<Renderer> renderer_;
    Size winSize_{480, 800};
    double animationInterval_ = 1.0 / 30;
    bool animating_ = true;
    bool designResolution_ = false;
    float designScale_ = 1;
    bool exitRequested_ = false;
    long frameNumber_ = 0;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    int fadeFrames_ = 0;
    int fadeFrame_ = 0;
    std::map<int, RefPtr<Touch>> touches_;
};

} // namespace engine
