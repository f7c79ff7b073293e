/*
 * Provides layers that ignore input until a subclass overrides a handler, a layer that paints a
 * solid rectangle, and a plain scene root.
 */
#include "Layer.h"

#include "Renderer.h"

namespace engine {

RefPtr<Layer> Layer::create() {
    return RefPtr<Layer>(new Layer());
}

void Layer::onTouchesBegan(const std::vector<Touch*>&) {}

void Layer::onTouchesMoved(const std::vector<Touch*>&) {}

void Layer::onTouchesEnded(const std::vector<Touch*>&) {}

void Layer::onAcceleration(const Acceleration&) {}

void Layer::onBackKey() {}

RefPtr<LayerColor> LayerColor::create(Color4B colour, float width, float height) {
    RefPtr<LayerColor> layer(new LayerColor());
    layer->colour_ = colour;
    layer->setContentSize({width, height});
    return layer;
}

void LayerColor::draw(Renderer& renderer, const Affine& transform) {
    // The rectangle starts at (0, 0) because the transform already includes the anchor offset.
    renderer.drawSolidRect(transform, Rect{Point{}, contentSize()}, colour_);
}

RefPtr<Scene> Scene::create() {
    return RefPtr<Scene>(new Scene());
}

} // namespace engine
