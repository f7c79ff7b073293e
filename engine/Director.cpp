/*
 * Drives the game frame by frame and routes input to the running scene's layers. Each drawn frame
 * first swaps in a scene that waits without a fade, then updates scheduled nodes by a fixed 1/30
 * s, steps the fade and renders. A fade darkens the old scene to black, switches at its midpoint
 * and brightens the new one; input is dropped while it lasts. Updates and input work on lists
 * collected beforehand that hold references, so handlers may remove nodes on the way.
 */
#include "Director.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

constexpr float FRAME_SECONDS = 1.0f / 30;
constexpr double FRAMES_PER_SECOND = 30;
constexpr Color4B kClearColour{0, 0, 0, 255};
// Points from the window origin a touch may lie.
constexpr float kTouchReach = 1e6f;

// Walks the tree in drawing order: children with z < 0, the node, the rest.
void collectInDrawingOrder(Node* node, const std::function<bool(Node*)>& wanted,
                           std::vector<RefPtr<Node>>& out) {
    const auto& children = node->children();
    size_t next = 0;
    // Relies on the children being sorted by z: with -2, -1, 0, 3 it stops at the third, and the
    // loop after the node takes up from there.
    for (; next < children.size() && children[next]->zOrder() < 0; ++next) {
        collectInDrawingOrder(children[next].get(), wanted, out);
    }
    if (wanted(node)) {
        out.emplace_back(node);
    }
    for (; next < children.size(); ++next) {
        collectInDrawingOrder(children[next].get(), wanted, out);
    }
}

} // namespace

Director& Director::shared() {
    static Director director;
    return director;
}

void Director::setBackend(std::unique_ptr<RenderBackend> backend, Size pointsSize) {
    // The renderer is built on the old backend, so it goes first.
    renderer_.reset();
    backend_ = std::move(backend);
    winSize_ = pointsSize;
    if (backend_) {
        renderer_ = std::make_unique<Renderer>(*backend_);
        renderer_->setViewport(winSize_, contentScaleFactor());
        applyPictureScale();
    }
}

void Director::setDrawsAtDesignResolution(bool on) {
    designResolution_ = on;
    applyPictureScale();
}

void Director::setDesignScale(float pointsPerDesignPixel) {
    designScale_ = pointsPerDesignPixel;
    applyPictureScale();
}

void Director::applyPictureScale() {
    if (!renderer_) {
        return;
    }
    const float pixels = designScale_ * contentScaleFactor();
    const auto whole = static_cast<int>(std::lround(pixels));
    // 1.5 points per design pixel at 2 pixels per point make 3, which is used; 2.5 rounds to 3 but
    // is 0.5 off, so the scale stays 1.
    const bool usable = designResolution_ && whole > 1 && std::fabs(pixels - whole) < 1e-3f;
    renderer_->setPictureScale(usable ? whole : 1);
}

Size Director::winSizeInPixels() const {
    if (!backend_) {
        return winSize_;
    }
    return {static_cast<float>(backend_->outputWidth()),
            static_cast<float>(backend_->outputHeight())};
}

float Director::contentScaleFactor() const {
    if (!backend_ || winSize_.width <= 0) {
        return 1;
    }
    return static_cast<float>(backend_->outputWidth()) / winSize_.width;
}

void Director::runWithScene(Scene* scene) {
    next_ = nullptr;
    fadeFrames_ = 0;
    fadeFrame_ = 0;
    switchToScene(scene);
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    next_ = scene;
    // Half a second gives 15 frames; zero or less gives none, and the switch comes at the start of
    // the next drawn frame.
    fadeFrames_ = static_cast<int>(std::lround(std::max(0.0, fadeSeconds * FRAMES_PER_SECOND)));
    fadeFrame_ = 0;
}

bool Director::isInTransition() const {
    return fadeFrames_ > 0;
}

void Director::drawFrame() {
    if (!animating_) {
        return;
    }
    if (next_ && fadeFrames_ == 0) {
        switchToScene(next_.get());
    }
    updateRunningScene();
    // stepFade runs first and may switch scenes, so at the midpoint the new scene is drawn before
    // its first update.
    render(stepFade());
    ++frameNumber_;
}

void Director::updateRunningScene() {
    if (!running_) {
        return;
    }
    std::vector<RefPtr<Node>> scheduled;
    collectInDrawingOrder(
        running_.get(), [](Node* n) { return n->isUpdateScheduled(); }, scheduled);
    for (auto& node : scheduled) {
        // Skips nodes that an earlier update removed or unscheduled.
        if (node->isUpdateScheduled() && node->isRunning()) {
            node->update(FRAME_SECONDS);
        }
    }
}

int Director::fadeMidpoint() const {
    // Rounded up, so a one-frame fade has its midpoint at 1, not 0, and fadeAlpha has no zero to
    // divide by.
    return (fadeFrames_ + 1) / 2;
}

uint8_t Director::stepFade() {
    if (fadeFrames_ == 0) {
        return 0;
    }
    ++fadeFrame_;
    if (next_ && fadeFrame_ >= fadeMidpoint()) {
        switchToScene(next_.get());
    }
    // Read before the reset below, which would leave fadeAlpha dividing zero by zero.
    uint8_t overlay = fadeAlpha();
    if (fadeFrame_ >= fadeFrames_) {
        fadeFrames_ = 0;
        fadeFrame_ = 0;
    }
    return overlay;
}

uint8_t Director::fadeAlpha() const {
    // For 15 frames the midpoint is 8: frame 4 gives 4/8 and alpha 128, frame 8 gives 255, frame 9
    // gives 6/7 and 219, frame 15 gives 0.
    int mid = fadeMidpoint();
    float darkness = fadeFrame_ <= mid ? static_cast<float>(fadeFrame_) / static_cast<float>(mid)
                                       : static_cast<float>(fadeFrames_ - fadeFrame_) /
                                             static_cast<float>(fadeFrames_ - mid);
    return static_cast<uint8_t>(std::lround(255 * darkness));
}

void Director::render(uint8_t overlay) {
    // Without a backend updates and fades still advance; only the drawing is left out.
    if (!renderer_) {
        return;
    }
    renderer_->beginFrame(kClearColour);
    if (running_) {
        running_->visit(*renderer_, Affine::identity());
    }
    if (overlay > 0) {
        renderer_->drawSolidRect(Affine::identity(), Rect{Point{}, winSize_},
                                 Color4B{0, 0, 0, overlay});
    }
    renderer_->endFrame();
    backend_->present();
}

void Director::switchToScene(Scene* scene) {
    // The caller may pass next_.get(), so the scene is held here before next_ lets go of it.
    RefPtr<Scene> incoming(scene);
    next_ = nullptr;
    // A finger put down in the old scene sends no moves or end to the new one.
    touches_.clear();
    if (running_) {
        running_->onExit();
    }
    running_ = incoming;
    if (running_) {
        running_->onEnter();
    }
}

Point Director::convertToGL(Point viewLocation) const {
    return {viewLocation.x, winSize_.height - viewLocation.y};
}

void Director::deliver(bool (Layer::*enabled)() const, const std::function<void(Layer&)>& call) {
    // Checked once per event: a handler that starts a fade does not keep the event from the layers
    // after it.
    if (!running_ || isInTransition()) {
        return;
    }
    std::vector<RefPtr<Node>> layers;
    collectInDrawingOrder(
        running_.get(),
        [enabled](Node* n) {
            auto* layer = dynamic_cast<Layer*>(n);
            return layer && (layer->*enabled)();
        },
        layers);
    for (auto& node : layers) {
        // A layer removed by an earlier handler no longer belongs to the scene.
        if (node->isRunning()) {
            call(static_cast<Layer&>(*node));
        }
    }
}

void Director::deliverTouch(Touch* touch, void (Layer::*handler)(const std::vector<Touch*>&)) {
    const std::vector<Touch*> touches{touch};
    deliver(&Layer::isTouchEnabled, [&](Layer& layer) { (layer.*handler)(touches); });
}

RefPtr<Touch> Director::moveTrackedTouch(int id, Point viewLocation, bool forget) {
    auto found = touches_.find(id);
    if (found == touches_.end() || isInTransition()) {
        return nullptr;
    }
    // Held here because the erase drops the map's reference.
    RefPtr<Touch> touch = found->second;
    if (forget) {
        touches_.erase(found);
    }
    touch->moveTo(withinReach(viewLocation));
    return touch;
}

// Any layer may turn a location into whole pixels, which a number beyond int
// (or not a number) cannot be. A mouse dragged off the window still counts
// where it is, so the range reaches far past any screen.
Point Director::withinReach(Point viewLocation) {
    auto within = [](float v) {
        // Infinity becomes 1e6 and not-a-number becomes 0, which needs its own test because
        // clamping would not catch it.
        return std::isnan(v) ? 0 : std::clamp(v, -kTouchReach, kTouchReach);
    };
    return {within(viewLocation.x), within(viewLocation.y)};
}

void Director::handleTouchBegan(int id, Point viewLocation) {
    if (!running_ || isInTransition()) {
        return;
    }
    if (auto stillDown = touches_.find(id); stillDown != touches_.end()) {
        // A second press with the same id ends the first where it last was, so layers see it end
        // before the new one begins.
        handleTouchEnded(id, stillDown->second->locationInView());
    }
    RefPtr<Touch> touch = Touch::create(id, withinReach(viewLocation));
    touches_[id] = touch;
    // The local reference keeps the touch alive if a handler switches scenes and so clears
    // touches_.
    deliverTouch(touch.get(), &Layer::onTouchesBegan);
}

void Director::handleTouchMoved(int id, Point viewLocation) {
    if (RefPtr<Touch> touch = moveTrackedTouch(id, viewLocation, false)) {
        deliverTouch(touch.get(), &Layer::onTouchesMoved);
    }
}

void Director::handleTouchEnded(int id, Point viewLocation) {
    if (RefPtr<Touch> touch = moveTrackedTouch(id, viewLocation, true)) {
        deliverTouch(touch.get(), &Layer::onTouchesEnded);
    }
}

void Director::handleTouchCancelled(int id, Point viewLocation) {
    handleTouchEnded(id, viewLocation);
}

void Director::handleAcceleration(const Acceleration& reading) {
    deliver(&Layer::isAccelerometerEnabled, [&](Layer& layer) { layer.onAcceleration(reading); });
}

void Director::handleBackKey() {
    deliver(&Layer::isKeypadEnabled, [](Layer& layer) { layer.onBackKey(); });
}

void Director::end() {
    // Back to no scene, fade or touches; the backend and renderer stay, so another scene can be
    // run.
    exitRequested_ = false;
    next_ = nullptr;
    fadeFrames_ = 0;
    fadeFrame_ = 0;
    touches_.clear();
    if (running_) {
        running_->onExit();
    }
    running_ = nullptr;
}

} // namespace engine
