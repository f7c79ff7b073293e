#pragma once

#include "Node.h"
#include "Touch.h"

#include <vector>

namespace engine {

// A node that can receive input. Input goes to every enabled layer of the
// running scene, in drawing order, between frames (never during a fade).
class Layer : public Node {
public:
    static RefPtr<Layer> create();

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    void setAccelerometerEnabled(bool enabled) { accelerometerEnabled_ = enabled; }
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    void setKeypadEnabled(bool enabled) { keypadEnabled_ = enabled; }
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Sets of touches that began, moved or ended. A cancelled touch arrives as ended.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches);
    // A reading of the accelerometer, in g.
    virtual void onAcceleration(const Acceleration& reading);
    // The device's back key (Escape or Backspace on a desktop).
    virtual void onBackKey();

protected:
    Layer() = default;

private:
    bool touchEnabled_ = false;
    bool accelerometerEnabled_ = false;
    bool keypadEnabled_ = false;
};

// A solid RGBA rectangle with its anchor at the bottom-left.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color4B colour, float width, float height);

    Color3B colour() const { return {colour_.r, colour_.g, colour_.b}; }
    void setColour(Color3B c) { colour_ = {c.r, c.g, c.b, colour_.a}; }
    uint8_t opacity() const { return colour_.a; }
    void setOpacity(uint8_t o) { colour_.a = o; }
    void setWidth(float w) { setContentSize({w, contentSize().height}); }
    void setHeight(float h) { setContentSize({contentSize().width, h}); }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    LayerColor() = default;

private:
    Color4B colour_;
};

class Scene : public Node {
public:
    static RefPtr<Scene> create();

protected:
    Scene() = default;
};

} // namespace engine
