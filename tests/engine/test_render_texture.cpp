/*
 * Checks drawing into a texture and showing it on screen, down to single pixels, with the software
 * backend. A test begins a frame, paints a node into the render texture, then reads the texture's
 * own pixels or draws its display on a 64-pixel screen and reads that. Two-coloured nodes make a
 * flipped picture show at once. Pixels are read back in rows from the top while nodes count y from
 * the bottom, so the helpers turn rows over.
 */
#include "engine/Director.h"
#include "engine/RenderTexture.h"
#include "engine/SoftwareRenderBackend.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <array>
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

// Expects four bytes a pixel with rows packed from the top; the caller must keep x and the row
// inside the picture, as neither is checked.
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

    // The screen keeps its 64 pixels whatever its size in points, so 32 points make 2 pixels per
    // point.
    void useScreen(Size points) {
        Director::shared().setBackend(SoftwareRenderBackend::create(screenPixels, screenPixels),
                                      points);
    }
    Renderer& renderer() { return *Director::shared().renderer(); }

    // The node may be null; then only the begin and the end take effect.
    void paint(RenderTexture& texture, Node* node) {
        texture.begin();
        texture.renderNode(node);
        texture.end();
    }

    // Draws the render texture's display on a black screen; the screen's
    // colour at (x, y) in pixels from the bottom-left.
    Color4B shownAt(RenderTexture& texture, int x, int y) {
        // The first call draws the display and ends the frame, and later ones read the kept
        // picture. Painting must therefore be finished before it, and a second picture needs
        // `screen` cleared and a new frame begun.
        if (screen.empty()) {
            texture.visit(renderer(), Affine::identity());
            renderer().endFrame();
            screen = Director::shared().backend()->readPixels();
        }
        // Row 0 is at the top, so y = 0 is row 63.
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
    // The node covers columns 4 to 11 and y from 2 up to 6. In a target 8 high, its upper blue
    // half lies in rows 2 and 3 from the top and its red half in rows 4 and 5.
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
    // With this anchor the display reaches right and up from its position: from (10, 30) it covers
    // columns 10 to 29 and y 30 to 39, red up to 34.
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
    // Two screen pixels per point: the 8-point display fills 16 pixels, changing colour between 7
    // and 8, while the target itself stays 8 by 8.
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

// Every texel goes into the target and comes back out on the screen,
// three by three, the right way up.
TEST_F(RenderTextureFrame, TexelsSurviveTheRoundTripExactly) {
    const auto texel = [](int x, int y) {
        // Red grows with x (60, 140, 220) and green with y (90, 190), so each of the six texels is
        // unique and a swap or mirror image shows.
        return Color4B{static_cast<uint8_t>(60 + 80 * x), static_cast<uint8_t>(90 + 100 * y), 30,
                       255};
    };
    std::array<uint8_t, 3 * 2 * 4> rgba{};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const Color4B c = texel(x, y);
            // The temporary array lives until the end of this statement, so its iterator is still
            // valid while the four bytes are copied.
            std::copy_n(std::array<uint8_t, 4>{c.r, c.g, c.b, c.a}.begin(), 4,
                        rgba.begin() + (y * 3 + x) * 4);
        }
    }
    RefPtr<Texture> tiles = Texture::createWithPixels(3, 2, rgba.data());
    // Takes the nearest texel; blending between neighbours would spoil the exact comparison.
    tiles->setAliasTexParameters();
    RefPtr<Sprite> sprite = Sprite::createWithTexture(tiles, Rect(0, 0, 3, 2));
    sprite->setAnchorPoint(Point{0, 0});
    sprite->setPosition(1, 1);
    RefPtr<RenderTexture> texture = RenderTexture::create(5, 4);
    texture->sprite()->setAnchorPoint(Point{0, 1});
    texture->setPosition(10, 20);
    texture->setScale(3);
    renderer().beginFrame(black);
    paint(*texture, sprite);

    // The sprite's box is columns 1..3 and rows 1..2 from the target's top.
    const auto stored = [&](int x, int row) {
        const bool inSprite = x >= 1 && x <= 3 && row >= 1 && row <= 2;
        return inSprite ? texel(x - 1, row - 1) : transparent;
    };
    const std::vector<uint8_t> target = texture->readPixels();
    ASSERT_EQ(target.size(), 5u * 4u * 4u);
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(pixelAt(target, 5, x, row), stored(x, row)) << x << ", " << row;
        }
    }
    // On screen the target covers x 10..25 and y 20..32, rows 32..43 from the top.
    shownAt(*texture, 0, 0);
    // The call above is made only to fill `screen`; its result is not needed.
    for (int row = 32; row < 44; ++row) {
        for (int x = 10; x < 25; ++x) {
            // Three screen pixels stand for one target pixel: column 13 in row 35 comes from
            // target pixel 1, 1, the sprite's first texel.
            const Color4B want = stored((x - 10) / 3, (row - 32) / 3);
            // Where the target is transparent, the black screen shows through.
            EXPECT_EQ(pixelAt(screen, screenPixels, x, row), want == transparent ? black : want)
                << x << ", " << row;
        }
    }
    EXPECT_EQ(pixelAt(screen, screenPixels, 9, 35), black);
    EXPECT_EQ(pixelAt(screen, screenPixels, 25, 35), black);
}

TEST_F(RenderTextureFrame, EachBeginStartsFromTransparent) {
    RefPtr<RenderTexture> texture = RenderTexture::create(8, 8);
    texture->sprite()->setAnchorPoint(Point{0, 1});
    RefPtr<TwoToneNode> node = TwoToneNode::create(Size(8, 8));
    renderer().beginFrame(black);
    paint(*texture, node);
    // A begin and an end with nothing between them must wipe the earlier picture; otherwise the
    // pixel read below would still be red.
    paint(*texture, nullptr);

    EXPECT_EQ(pixelAt(texture->readPixels(), 8, 4, 4), transparent);
    EXPECT_EQ(shownAt(*texture, 4, 4), black);
}

TEST_F(RenderTextureFrame, OnlyTheDisplayIsDrawnAndHiddenShowsNothing) {
    RefPtr<RenderTexture> texture = RenderTexture::create(8, 8);
    texture->sprite()->setAnchorPoint(Point{0, 1});
    // Large enough to cover the whole screen, so it would colour (30, 30) if the texture drew its
    // children.
    RefPtr<TwoToneNode> child = TwoToneNode::create(Size(64, 64));
    texture->addChild(child);
    renderer().beginFrame(black);
    paint(*texture, nullptr);
    EXPECT_EQ(shownAt(*texture, 30, 30), black);

    // Makes the next look draw again. This time the target does hold the child, so only the hidden
    // texture keeps the pixel black.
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
    // With no backend there is no target to read, so the result is empty and not 256 bytes of
    // transparent pixels.
    EXPECT_TRUE(texture->readPixels().empty());
}
