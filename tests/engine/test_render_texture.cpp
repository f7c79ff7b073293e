#include "engine/Director.h"
#include "engine/RenderTexture.h"
#include "engine/SdlRenderBackend.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr Color4B red{255, 0, 0, 255};
constexpr Color4B blue{0, 0, 255, 255};
constexpr Color4B black{0, 0, 0, 255};
constexpr Color4B transparent{0, 0, 0, 0};

// Red in its lower half, blue in its upper half: upside down is easy to see.
class TwoToneNode : public Node {
public:
    static RefPtr<TwoToneNode> create(Size size) {
        RefPtr<TwoToneNode> node(new TwoToneNode());
        node->setContentSize(size);
        return node;
    }
    void draw(Renderer& renderer, const Affine& transform) override {
        const Size size = contentSize();
        renderer.drawSolidRect(transform, Rect(0, 0, size.width, size.height / 2), red);
        renderer.drawSolidRect(transform, Rect(0, size.height / 2, size.width, size.height / 2),
                               blue);
    }
};

Color4B pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int rowFromTop) {
    const size_t offset = (static_cast<size_t>(rowFromTop) * width + x) * 4;
    return {rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]};
}

} // namespace

class RenderTextureFrame : public ::testing::Test {
protected:
    static constexpr int screenPixels = 64;

    void SetUp() override { useScreen(Size(64, 64)); }
    void TearDown() override { Director::shared().setBackend(nullptr, Size(480, 800)); }

    void useScreen(Size points) {
        Director::shared().setBackend(SdlRenderBackend::createSoftware(screenPixels, screenPixels),
                                      points);
    }
    Renderer& renderer() { return *Director::shared().renderer(); }

    void paint(RenderTexture& texture, Node* node) {
        texture.begin();
        texture.renderNode(node);
        texture.end();
    }

    // Draws the render texture's display on a black screen; the screen's
    // colour at (x, y) in pixels from the bottom-left.
    Color4B shownAt(RenderTexture& texture, int x, int y) {
        if (screen.empty()) {
            texture.visit(renderer(), Affine::identity());
            renderer().endFrame();
            screen = Director::shared().backend()->readPixels();
        }
        return pixelAt(screen, screenPixels, x, screenPixels - 1 - y);
    }

    std::vector<uint8_t> screen;
};

TEST_F(RenderTextureFrame, TargetHoldsTheNodeTheRightWayUp) {
    RefPtr<RenderTexture> texture = RenderTexture::create(16, 8);
    RefPtr<TwoToneNode> node = TwoToneNode::create(Size(8, 4));
    node->setPosition(4, 2);
    renderer().beginFrame(black);
    paint(*texture, node);
    renderer().endFrame();

    const std::vector<uint8_t> stored = texture->readPixels();
    ASSERT_EQ(stored.size(), 16u * 8u * 4u);
    EXPECT_EQ(pixelAt(stored, 16, 4, 2), blue);
    EXPECT_EQ(pixelAt(stored, 16, 11, 3), blue);
    EXPECT_EQ(pixelAt(stored, 16, 4, 4), red);
    EXPECT_EQ(pixelAt(stored, 16, 11, 5), red);
    EXPECT_EQ(pixelAt(stored, 16, 3, 5), transparent);
    EXPECT_EQ(pixelAt(stored, 16, 4, 6), transparent);
    EXPECT_EQ(pixelAt(stored, 16, 4, 1), transparent);
}

TEST_F(RenderTextureFrame, DisplayWithTopLeftAnchorCoversItsBoxTheRightWayUp) {
    RefPtr<RenderTexture> texture = RenderTexture::create(20, 10);
    texture->sprite()->setAnchorPoint(Point{0, 1});
    texture->setPosition(10, 30);
    RefPtr<TwoToneNode> node = TwoToneNode::create(Size(20, 10));
    renderer().beginFrame(black);
    paint(*texture, node);

    EXPECT_EQ(shownAt(*texture, 10, 30), red);
    EXPECT_EQ(shownAt(*texture, 29, 34), red);
    EXPECT_EQ(shownAt(*texture, 10, 35), blue);
    EXPECT_EQ(shownAt(*texture, 29, 39), blue);
    EXPECT_EQ(shownAt(*texture, 9, 32), black);
    EXPECT_EQ(shownAt(*texture, 30, 32), black);
    EXPECT_EQ(shownAt(*texture, 15, 29), black);
    EXPECT_EQ(shownAt(*texture, 15, 40), black);
}

TEST_F(RenderTextureFrame, TargetKeepsItsOwnPixelsWhenTheScreenIsScaled) {
    useScreen(Size(32, 32));
    RefPtr<RenderTexture> texture = RenderTexture::create(8, 8);
    texture->sprite()->setAnchorPoint(Point{0, 1});
    RefPtr<TwoToneNode> node = TwoToneNode::create(Size(8, 8));
    renderer().beginFrame(black);
    paint(*texture, node);

    EXPECT_EQ(texture->readPixels().size(), 8u * 8u * 4u);
    EXPECT_EQ(shownAt(*texture, 0, 0), red);
    EXPECT_EQ(shownAt(*texture, 15, 7), red);
    EXPECT_EQ(shownAt(*texture, 15, 8), blue);
    EXPECT_EQ(shownAt(*texture, 15, 15), blue);
    EXPECT_EQ(shownAt(*texture, 16, 4), black);
    EXPECT_EQ(shownAt(*texture, 4, 16), black);
}

TEST_F(RenderTextureFrame, EachBeginStartsFromTransparent) {
    RefPtr<RenderTexture> texture = RenderTexture::create(8, 8);
    texture->sprite()->setAnchorPoint(Point{0, 1});
    RefPtr<TwoToneNode> node = TwoToneNode::create(Size(8, 8));
    renderer().beginFrame(black);
    paint(*texture, node);
    paint(*texture, nullptr);

    EXPECT_EQ(pixelAt(texture->readPixels(), 8, 4, 4), transparent);
    EXPECT_EQ(shownAt(*texture, 4, 4), black);
}

TEST_F(RenderTextureFrame, OnlyTheDisplayIsDrawnAndHiddenShowsNothing) {
    RefPtr<RenderTexture> texture = RenderTexture::create(8, 8);
    texture->sprite()->setAnchorPoint(Point{0, 1});
    RefPtr<TwoToneNode> child = TwoToneNode::create(Size(64, 64));
    texture->addChild(child);
    renderer().beginFrame(black);
    paint(*texture, nullptr);
    EXPECT_EQ(shownAt(*texture, 30, 30), black);

    screen.clear();
    renderer().beginFrame(black);
    paint(*texture, child);
    texture->setVisible(false);
    EXPECT_EQ(shownAt(*texture, 4, 4), black);
}

TEST(RenderTextureWithoutBackend, BeginAndEndAreHarmless) {
    Director::shared().setBackend(nullptr, Size(480, 800));
    RefPtr<RenderTexture> texture = RenderTexture::create(8, 8);
    RefPtr<TwoToneNode> node = TwoToneNode::create(Size(8, 8));
    texture->begin();
    texture->renderNode(node);
    texture->end();
    EXPECT_TRUE(texture->readPixels().empty());
}
