/*
 * Checks what sprites, colour layers and textures hand to the render backend, without looking at
 * finished pixels. A node is visited by the renderer, and the counting backend records the
 * resulting vertices, indices, blend mode and texture uploads for the test to inspect. The
 * fixture's backend lives through a whole test, so upload counts add up over the frames drawn in
 * it. The last tests leave drawing aside and ask a texture whether a given rectangle of it is
 * fully opaque.
 */
#include "CountingRenderBackend.h"
#include "engine/Layer.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int OUTPUT_SIZE = 100;

class DrawingTest : public testing::Test {
protected:
    // The viewport matches the backend's size at scale 1, so node positions and recorded vertices
    // differ only in the direction of y.
    DrawingTest() : renderer(backend) { renderer.setViewport({OUTPUT_SIZE, OUTPUT_SIZE}, 1); }

    void drawOneFrame(Node& node) {
        renderer.beginFrame({0, 0, 0, 255});
        node.visit(renderer, Affine::identity());
        renderer.endFrame();
    }

    // The vertex at the given corner of the drawn quad, found by position so
    // the test does not depend on the renderer's vertex order.
    const Vertex& corner(bool right, bool top) const {
        // at(0) throws when nothing was drawn instead of reading out of range. The returned
        // reference points into the recorded geometry, so it must not be used after that is
        // cleared or redrawn.
        const auto& vertices = backend.geometry.at(0).vertices;
        // The wanted corner scores highest. Output rows grow downwards, so a smaller y counts as
        // higher up. This is unambiguous for an upright rectangle.
        auto score = [&](const Vertex& v) { return (right ? v.x : -v.x) + (top ? -v.y : v.y); };
        return *std::max_element(
            vertices.begin(), vertices.end(),
            [&](const Vertex& a, const Vertex& b) { return score(a) < score(b); });
    }

    // Declared before the renderer, which is constructed from it.
    CountingRenderBackend backend{OUTPUT_SIZE, OUTPUT_SIZE};
    Renderer renderer;
    // No pixel data is given, as the drawing tests need only the size, by which texture
    // coordinates are divided.
    RefPtr<Texture> page = Texture::createWithPixels(8, 4, nullptr);
};

} // namespace

struct FlipCase {
    const char* what;
    bool flipX;
    bool flipY;
    // Texture coordinates expected at the quad's lower left, as fractions of the page. A flip
    // exchanges them with those of the opposite side.
    float bottomLeftU;
    float bottomLeftV;
};

class SpriteFlip : public DrawingTest, public testing::WithParamInterface<FlipCase> {};

TEST_P(SpriteFlip, DrawsTwoTrianglesSampledFromItsTextureRect) {
    const FlipCase& c = GetParam();
    // On the 8 x 4 page this rectangle spans u from 4/8 = 0.5 to 6/8 = 0.75 and v from 1/4 = 0.25
    // to 4/4 = 1.
    RefPtr<Sprite> sprite = Sprite::createWithTexture(page.get(), {4, 1, 2, 3});
    sprite->setPosition(10, 20);
    sprite->setFlipX(c.flipX);
    sprite->setFlipY(c.flipY);
    drawOneFrame(*sprite);

    ASSERT_EQ(backend.geometry.size(), 1u);
    EXPECT_EQ(backend.geometry[0].vertices.size(), 4u);
    EXPECT_EQ(backend.geometry[0].indices.size(), 6u);
    const Vertex& bottomLeft = corner(false, false);
    // Centred on (10, 20) with a 2 x 3 rect; output rows run downwards.
    EXPECT_FLOAT_EQ(bottomLeft.x, 9);
    // The lower edge is 20 - 1.5 = 18.5 above the bottom, which is output y 81.5.
    EXPECT_FLOAT_EQ(bottomLeft.y, OUTPUT_SIZE - 18.5f);
    EXPECT_FLOAT_EQ(bottomLeft.u, c.bottomLeftU);
    EXPECT_FLOAT_EQ(bottomLeft.v, c.bottomLeftV);
    const Vertex& topRight = corner(true, true);
    // Opposite corners hold the two ends of the range, so their u values add up to 0.5 + 0.75.
    // Unflipped this gives 1.25 - 0.5 = 0.75, flipped 0.5.
    EXPECT_FLOAT_EQ(topRight.u, 0.5f + 0.75f - c.bottomLeftU);
    EXPECT_FLOAT_EQ(topRight.v, 0.25f + 1.0f - c.bottomLeftV);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteFlip,
                         testing::Values(FlipCase{"plain", false, false, 0.5f, 1.0f},
                                         FlipCase{"flipX", true, false, 0.75f, 1.0f},
                                         FlipCase{"flipY", false, true, 0.5f, 0.25f},
                                         FlipCase{"both", true, true, 0.75f, 0.25f}),
                         [](const testing::TestParamInfo<FlipCase>& info) {
                             return info.param.what;
                         });

TEST_F(DrawingTest, SpriteTintsByColourAndOpacityInEitherBlendMode) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(page.get(), {0, 0, 8, 4});
    sprite->setColour({255, 128, 0});
    sprite->setOpacity(128);
    drawOneFrame(*sprite);
    EXPECT_EQ(backend.geometry.at(0).blend, BlendMode::Alpha);
    // In alpha mode the opacity travels in the alpha channel only and the tint stays as set.
    EXPECT_EQ(backend.geometry[0].vertices[0].colour, (Color4B{255, 128, 0, 128}));

    // Cleared so that the first recorded entry belongs to the next frame.
    backend.geometry.clear();
    sprite->setBlendMode(BlendMode::Additive);
    drawOneFrame(*sprite);
    EXPECT_EQ(backend.geometry.at(0).blend, BlendMode::Additive);
    // Adding ignores alpha, so the opacity must darken the colour itself.
    EXPECT_EQ(backend.geometry[0].vertices[0].colour, (Color4B{128, 64, 0, 128}));
}

TEST_F(DrawingTest, TextureUploadsOncePerBackendAndAgainWhenItsFilterChanges) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(page.get(), {0, 0, 8, 4});
    drawOneFrame(*sprite);
    drawOneFrame(*sprite);
    EXPECT_EQ(backend.texturesCreated, 1);
    EXPECT_FALSE(backend.lastTextureNearest);

    // The texture has already been uploaded with the other filter, so the next draw has to create
    // it again.
    page->setAliasTexParameters();
    drawOneFrame(*sprite);
    EXPECT_EQ(backend.texturesCreated, 2);
    EXPECT_TRUE(backend.lastTextureNearest);

    CountingRenderBackend other(OUTPUT_SIZE, OUTPUT_SIZE);
    Renderer otherRenderer(other);
    otherRenderer.beginFrame({});
    sprite->visit(otherRenderer, Affine::identity());
    otherRenderer.endFrame();
    // Having been uploaded to the first backend does not count here; the second needs its own
    // copy, even though the texture is the same object.
    EXPECT_EQ(other.texturesCreated, 1);
}

TEST_F(DrawingTest, ChangingTheFrameResizesTheSprite) {
    RefPtr<SpriteFrame> frame = SpriteFrame::create(page.get(), {1, 1, 3, 2});
    RefPtr<Sprite> sprite = Sprite::create();
    EXPECT_EQ(sprite->anchorPoint(), (Point{0.5f, 0.5f}));
    // The frame supplies the texture, the rectangle and the size together; the sprite had been
    // created without a picture.
    sprite->setDisplayFrame(frame.get());
    EXPECT_EQ(sprite->contentSize(), (Size{3, 2}));
    EXPECT_EQ(sprite->texture(), page.get());
    EXPECT_EQ(sprite->textureRect(), (Rect{1, 1, 3, 2}));
}

TEST_F(DrawingTest, LayerColorFillsItsContentSize) {
    RefPtr<LayerColor> layer = LayerColor::create({10, 20, 30, 40}, 50, 60);
    // Replaces the 60 given at creation, so the top edge is expected at 100 - 30 = 70.
    layer->setHeight(30);
    layer->setPosition(5, 0);
    drawOneFrame(*layer);
    ASSERT_EQ(backend.geometry.size(), 1u);
    EXPECT_EQ(backend.geometry[0].texture, nullptr);
    EXPECT_EQ(backend.geometry[0].vertices[0].colour, (Color4B{10, 20, 30, 40}));
    EXPECT_FLOAT_EQ(corner(false, false).x, 5);
    EXPECT_FLOAT_EQ(corner(true, true).x, 55);
    EXPECT_FLOAT_EQ(corner(true, true).y, OUTPUT_SIZE - 30);
}

struct OpacityCase {
    const char* name;
    // In texels from the page's top-left. It may be fractional or reach outside the page.
    Rect rect;
    bool opaque;
};

class TextureOpacity : public ::testing::TestWithParam<OpacityCase> {};

// A 130 x 3 page, opaque but for the texel (64, 1): rows span three words
// of opacity bits, so the question is asked across their boundaries.
TEST_P(TextureOpacity, AnswersForEveryTexelTheRectangleTouches) {
    std::vector<uint8_t> rgba(130 * 3 * 4, 255);
    // The alpha byte of column 64 in row 1. 254 is the closest value to opaque, so a check that
    // tolerates nearly opaque texels would fail.
    rgba[(130 + 64) * 4 + 3] = 254;
    RefPtr<Texture> page = Texture::createWithPixels(130, 3, rgba.data());
    EXPECT_EQ(page->isOpaqueIn(GetParam().rect), GetParam().opaque);
}

// A partly covered texel counts: 10 + 54.5 = 64.5 reaches into column 64. The part outside the
// page is ignored, so PastThePageEdge looks only at columns 100 to 129 of row 0.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, TextureOpacity,
    ::testing::Values(OpacityCase{"Whole", Rect(0, 0, 130, 3), false},
                      OpacityCase{"LeftOfTheClearTexel", Rect(0, 0, 64, 3), true},
                      OpacityCase{"RightOfTheClearTexel", Rect(65, 0, 65, 3), true},
                      OpacityCase{"OnlyTheClearTexel", Rect(64, 1, 1, 1), false},
                      OpacityCase{"RowsAboveAndBelow", Rect(0, 2, 130, 1), true},
                      OpacityCase{"AHalfTexelOntoIt", Rect(10, 0, 54.5f, 3), false},
                      OpacityCase{"PastThePageEdge", Rect(100, -5, 60, 6), true}),
    [](const ::testing::TestParamInfo<OpacityCase>& info) { return info.param.name; });

// A picture with no texels in memory, such as an off-screen target's, is never taken as opaque.
TEST(TextureOpacityOfTargets, APictureWithoutPixelsIsNotOpaque) {
    RefPtr<RenderTexture> target = RenderTexture::create(4, 4);
    EXPECT_FALSE(target->sprite()->texture()->isOpaqueIn(Rect(0, 0, 4, 4)));
}
