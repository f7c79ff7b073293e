#include "RenderTexture.h"

#include "Director.h"
#include "Platform.h"
#include "Renderer.h"

namespace engine {

namespace {

// The picture of a render texture as a sprite sees it: no pixels in memory,
// the off-screen target as its uploaded copy, made on the first backend that
// asks (again if the backend changes).
class TargetTexture : public Texture {
public:
    static RefPtr<TargetTexture> create(int width, int height) {
        return RefPtr<TargetTexture>(new TargetTexture(width, height));
    }

    BackendTexture* backendTexture(RenderBackend& backend) override {
        if (!target_ || targetSerial_ != backend.serial()) {
            target_ = backend.createTarget(width(), height());
            targetSerial_ = backend.serial();
        }
        return target_.get();
    }

    // Null until a backend made the target.
    BackendTexture* existingTarget() const { return target_.get(); }

private:
    TargetTexture(int width, int height) : Texture(width, height, {}) {}

    std::unique_ptr<BackendTexture> target_;
    unsigned long targetSerial_ = 0;
};

constexpr Color4B transparent{0, 0, 0, 0};

} // namespace

struct RenderTexture::Impl {
    RefPtr<TargetTexture> picture;
    // The renderer drawing into the target between begin() and end().
    Renderer* drawingWith = nullptr;
};

RefPtr<RenderTexture> RenderTexture::create(int width, int height) {
    return RefPtr<RenderTexture>(new RenderTexture(width, height));
}

// The target stores its rows from the top of the picture, while a sprite
// mirrored vertically samples them from the bottom: the flip of the texture
// rectangle puts the picture back the right way up.
RenderTexture::RenderTexture(int width, int height)
    : width_(width), height_(height), impl_(std::make_unique<Impl>()) {
    impl_->picture = TargetTexture::create(width, height);
    sprite_ = Sprite::createWithTexture(
        impl_->picture.get(), Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    sprite_->setScaleY(-1);
    sprite_->setFlipY(true);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::begin() {
    Renderer* renderer = Director::shared().renderer();
    if (!renderer || impl_->drawingWith) {
        return;
    }
    BackendTexture* target = impl_->picture->backendTexture(renderer->backend());
    if (!target) {
        return;
    }
    renderer->pushTarget(target, width_, height_, transparent);
    impl_->drawingWith = renderer;
}

void RenderTexture::renderNode(Node* node) {
    if (impl_->drawingWith && node) {
        node->visit(*impl_->drawingWith, Affine::identity());
    }
}

void RenderTexture::end() {
    if (impl_->drawingWith) {
        impl_->drawingWith->popTarget();
        impl_->drawingWith = nullptr;
    }
}

void RenderTexture::visit(Renderer& renderer, const Affine& parentTransform) {
    if (isVisible()) {
        sprite_->visit(renderer, parentTransform * nodeToParentTransform());
    }
}

std::vector<uint8_t> RenderTexture::readPixels() {
    RenderBackend* backend = Director::shared().backend();
    BackendTexture* target = impl_->picture->existingTarget();
    return backend && target ? backend->readTargetPixels(target) : std::vector<uint8_t>{};
}

} // namespace engine
