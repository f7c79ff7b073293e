/*
 * Checks what the renderer sends to its backend and which pixels come out. The batching, covering
 * and mapping tests use a counting backend and look at recorded draw calls and vertices, while the
 * frame and design picture tests mostly draw with the software backend or an SDL window and
 * compare pixels. A test begins a frame, draws, ends the frame and only then looks at the backend.
 * Drawing coordinates have their origin at the bottom left and pixel rows are read from the top,
 * so several helpers flip between the two.
 */
#include "CountingRenderBackend.h"
#include "engine/Renderer.h"
#include "engine/SdlRenderBackend.h"
#include "engine/SoftwareRenderBackend.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Fully opaque colours, so a plain draw in one of them reads back exactly and can be compared with
// EXPECT_EQ.
constexpr Color4B red{255, 0, 0, 255};
constexpr Color4B green{0, 255, 0, 255};
constexpr Color4B blue{0, 0, 255, 255};
constexpr Color4B black{0, 0, 0, 255};

RefPtr<Texture> solidTexture(Color4B colour) {
    const std::array<uint8_t, 4> rgba{colour.r, colour.g, colour.b, colour.a};
    return Texture::createWithPixels(1, 1, rgba.data());
}

// Draws the rectangle as two triangles that share the diagonal from corner 0 to corner 2. The
// corners run from the minimum corner along the bottom edge and round, and no vertex colours are
// passed.
void drawTexturedQuad(Renderer& renderer, Texture* texture, BlendMode blend, Rect rect) {
    const std::array<Point, 4> corners{rect.origin, Point{rect.maxX(), rect.minY()},
                                       Point{rect.maxX(), rect.maxY()},
                                       Point{rect.minX(), rect.maxY()}};
    // The second coordinate is 1 at the bottom corners and 0 at the top ones, because texture rows
    // start at the top while y grows upwards. Swapping them would turn every textured quad upside
    // down.
    const std::array<Point, 4> texCoords{Point{0, 1}, Point{1, 1}, Point{1, 0}, Point{0, 0}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, blend, Affine::identity(), corners, texCoords, {}, indices);
}

} // namespace

// Starts every test inside an open frame with two textures at hand. The test calls endFrame itself
// before it looks at the recorded geometry.
class RendererBatching : public ::testing::Test {
protected:
    RendererBatching() { renderer.beginFrame(black); }

    // Declared before the renderer, which is built on a reference to it: members are constructed
    // in this order and destroyed in reverse.
    CountingRenderBackend backend{100, 100};
    Renderer renderer{backend};
    RefPtr<Texture> sheet = solidTexture(red);
    RefPtr<Texture> otherSheet = solidTexture(green);
};

// Fifty quads of 4 vertices and 6 indices must arrive as one call with 200 vertices and 300
// indices.
TEST_F(RendererBatching, QuadsOfOneTextureBecomeOneCall) {
    for (int i = 0; i < 50; ++i) {
        drawTexturedQuad(renderer, sheet, BlendMode::Alpha, Rect(i, i, 4, 4));
    }
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsThisFrame(), 1);
    ASSERT_EQ(backend.geometry.size(), 1u);
    EXPECT_EQ(backend.geometry[0].vertices.size(), 200u);
    EXPECT_EQ(backend.geometry[0].indices.size(), 300u);
    // Indices must be moved along as quads join the batch: the last quad starts at vertex 49 * 4 =
    // 196, so its corner 3 becomes 199.
    EXPECT_EQ(backend.geometry[0].indices.back(), 199);
}

// Only neighbouring draws with the same texture and blend may join. The third quad uses the first
// one's texture but must not be merged back past the second, as that would change the drawing
// order. This gives three alpha calls, one additive call for two quads and one for the solid
// rectangle.
TEST_F(RendererBatching, ChangingTextureOrBlendStartsANewCall) {
    drawTexturedQuad(renderer, sheet, BlendMode::Alpha, Rect(0, 0, 4, 4));
    drawTexturedQuad(renderer, otherSheet, BlendMode::Alpha, Rect(0, 0, 4, 4));
    drawTexturedQuad(renderer, sheet, BlendMode::Alpha, Rect(0, 0, 4, 4));
    drawTexturedQuad(renderer, sheet, BlendMode::Additive, Rect(0, 0, 4, 4));
    drawTexturedQuad(renderer, sheet, BlendMode::Additive, Rect(0, 0, 4, 4));
    // Beside the quads: an opaque rectangle over them would leave them out.
    renderer.drawSolidRect(Affine::identity(), Rect(10, 10, 4, 4), blue);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsThisFrame(), 5);
    ASSERT_EQ(backend.geometry.size(), 5u);
    EXPECT_EQ(backend.geometry[3].blend, BlendMode::Additive);
    EXPECT_EQ(backend.geometry[3].vertices.size(), 8u);
    // Solid shapes are sent without a texture, which is what separates this call from the textured
    // ones.
    EXPECT_EQ(backend.geometry[4].texture, nullptr);
}

// The three calls are the quad before the scissor, the two inside it and the one after it. The
// last has the same state as the first but comes after a different one, so it cannot join it.
TEST_F(RendererBatching, ScissorChangesSplitTheBatch) {
    drawTexturedQuad(renderer, sheet, BlendMode::Alpha, Rect(0, 0, 4, 4));
    renderer.pushScissor(Rect(0, 0, 50, 50));
    drawTexturedQuad(renderer, sheet, BlendMode::Alpha, Rect(0, 0, 4, 4));
    drawTexturedQuad(renderer, sheet, BlendMode::Alpha, Rect(0, 0, 4, 4));
    renderer.popScissor();
    drawTexturedQuad(renderer, sheet, BlendMode::Alpha, Rect(0, 0, 4, 4));
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsThisFrame(), 3);
}

TEST_F(RendererBatching, SolidShapesShareOneCall) {
    const std::array<Point, 5> pentagon{Point{0, 0}, Point{4, 0}, Point{5, 3}, Point{2, 5},
                                        Point{-1, 3}};
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 4, 4), blue);
    renderer.drawLine(Affine::identity(), Point{0, 0}, Point{10, 10}, 2, red);
    renderer.drawSolidPolygon(Affine::identity(), pentagon, green);
    renderer.endFrame();
    EXPECT_EQ(renderer.drawCallsThisFrame(), 1);
    ASSERT_EQ(backend.geometry.size(), 1u);
    // Six indices each for the rectangle and the line, and nine for the pentagon: five corners
    // make 5 - 2 = 3 triangles.
    EXPECT_EQ(backend.geometry[0].indices.size(), 6u + 6u + 9u);
}

// The count survives endFrame, which is why the other tests can read it there, and goes back to
// zero in beginFrame.
TEST_F(RendererBatching, CountRestartsWithEachFrame) {
    drawTexturedQuad(renderer, sheet, BlendMode::Alpha, Rect(0, 0, 4, 4));
    renderer.endFrame();
    renderer.beginFrame(black);
    EXPECT_EQ(renderer.drawCallsThisFrame(), 0);
}

// A red square, then whatever the case draws over it.
struct CoverCase {
    // Becomes the last part of the test's name through the generator at the end of the
    // instantiation, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    // Receives the 4 x 4 page with one clear texel first and the solid blue 1 x 1 texture second.
    std::function<void(Renderer&, Texture* opaque, Texture* holed)> drawOver;
    // True expects no red vertex to reach the backend, false expects all four corners of the
    // square.
    bool redIsDropped;
};

class OpaqueCover : public RendererBatching, public ::testing::WithParamInterface<CoverCase> {
protected:
    // Counts vertices by colour rather than counting calls, since the red square and a solid cover
    // can share one call. This works as long as no case draws anything red itself.
    int redVerticesSent() const {
        int sent = 0;
        for (const auto& call : backend.geometry) {
            sent += static_cast<int>(
                std::count_if(call.vertices.begin(), call.vertices.end(),
                              [](const Vertex& vertex) { return vertex.colour == red; }));
        }
        return sent;
    }
};

// Spans 10 to 30 on both axes, so its centre is (20, 20), the position the sprites below are
// placed at.
const Rect SQUARE(10, 10, 20, 20);

// Centres the sprite on the square. The size on screen is the frame times the scale, so a 2 x 2
// frame at scale 10 spans exactly 10 to 30.
void drawSprite(Renderer& renderer, Texture* texture, Rect frame, float scale, float rotation = 0) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture, frame);
    sprite->setPosition(20, 20);
    sprite->setScale(scale);
    sprite->setRotation(rotation);
    sprite->visit(renderer, Affine::identity());
}

// Only the red square's own pixels, every one of them painted whatever was
// under it, let it be left out; the picture is the same either way.
TEST_P(OpaqueCover, DropsOnlyWhatALaterOpaqueRectanglePaintsOver) {
    // A 4 x 4 page whose last texel is clear: its top-left 2 x 2 is opaque.
    std::array<Color4B, 16> texels;
    texels.fill(green);
    // Index 15 is row 3, column 3. A 2 x 2 frame at the origin uses texels 0, 1, 4 and 5 and stays
    // clear of it, while the full 4 x 4 frame includes it.
    texels[15].a = 0;
    // Hands the colours over as raw bytes, which relies on Color4B being exactly r, g, b, a with
    // no padding.
    RefPtr<Texture> page = Texture::createWithPixels(4, 4, &texels[0].r);
    RefPtr<Texture> sheet = solidTexture(blue);
    renderer.drawSolidRect(Affine::identity(), SQUARE, red);
    GetParam().drawOver(renderer, page, sheet);
    renderer.endFrame();
    EXPECT_EQ(redVerticesSent(), GetParam().redIsDropped ? 0 : 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpaqueCover,
    ::testing::Values(CoverCase{"SameRectangle",
                                [](Renderer& r, Texture*, Texture*) {
                                    r.drawSolidRect(Affine::identity(), SQUARE, blue);
                                },
                                true},
                      CoverCase{"LargerRectangle",
                                [](Renderer& r, Texture*, Texture*) {
                                    r.drawSolidRect(Affine::identity(), Rect(0, 0, 50, 50), blue);
                                },
                                true},
                      CoverCase{"OnePixelShort",
                                [](Renderer& r, Texture*, Texture*) {
                                    // Covers y from 10 to 29 only, so the top pixel row of the
                                    // square still shows red.
                                    r.drawSolidRect(Affine::identity(), Rect(10, 10, 20, 19), blue);
                                },
                                false},
                      CoverCase{
                          "HalfTransparentColour",
                          [](Renderer& r, Texture*, Texture*) {
                              // An alpha of 254 is one short of opaque, which is enough to let the
                              // red below count.
                              r.drawSolidRect(Affine::identity(), SQUARE, Color4B{0, 0, 255, 254});
                          },
                          false},
                      CoverCase{"QuarterTurnedOpaqueSprite",
                                [](Renderer& r, Texture* page, Texture*) {
                                    // A quarter turn keeps the edges parallel to the axes, so the
                                    // 20 x 20 sprite still fills the square exactly.
                                    drawSprite(r, page, Rect(0, 0, 2, 2), 10, 90);
                                },
                                true},
                      CoverCase{"SpriteWithAClearTexel",
                                [](Renderer& r, Texture* page, Texture*) {
                                    // Fills the same 20 x 20 square as the turned sprite, but its
                                    // frame takes in the clear texel, through which red would
                                    // show.
                                    drawSprite(r, page, Rect(0, 0, 4, 4), 5);
                                },
                                false},
                      CoverCase{"SlantedOpaqueSprite",
                                [](Renderer& r, Texture* page, Texture*) {
                                    // The sprite is 60 x 60 and really does hide the square:
                                    // turned by 45 degrees it reaches about 42 from its centre
                                    // along each axis, and the square's corners need only 10 + 10
                                    // = 20. The red is still kept, as a cover with slanted edges
                                    // does not count.
                                    drawSprite(r, page, Rect(0, 0, 2, 2), 30, 45);
                                },
                                false},
                      CoverCase{"TexturedQuadWithoutOpaqueTexels",
                                [](Renderer& r, Texture*, Texture* sheet) {
                                    // The quad fills the square with a solid blue texture, yet the
                                    // red is expected to stay: unlike the sprites, it comes in as
                                    // plain triangles through drawTriangles.
                                    drawTexturedQuad(r, sheet, BlendMode::Alpha, SQUARE);
                                },
                                false},
                      CoverCase{"AdditiveSprite",
                                [](Renderer& r, Texture* page, Texture*) {
                                    // Built by hand because drawSprite sets no blend mode. The
                                    // area is that of the covering sprite, but additive drawing
                                    // adds to the red below and so needs it.
                                    RefPtr<Sprite> sprite =
                                        Sprite::createWithTexture(page, Rect(0, 0, 2, 2));
                                    sprite->setBlendMode(BlendMode::Additive);
                                    sprite->setPosition(20, 20);
                                    sprite->setScale(10);
                                    sprite->visit(r, Affine::identity());
                                },
                                false},
                      CoverCase{"CoverCutByItsScissor",
                                [](Renderer& r, Texture*, Texture*) {
                                    // The rectangle alone would cover the square, but the scissor
                                    // ends at x = 25 and leaves the strip from 25 to 30 red.
                                    r.pushScissor(Rect(0, 0, 25, 50));
                                    r.drawSolidRect(Affine::identity(), Rect(0, 0, 50, 50), blue);
                                    r.popScissor();
                                },
                                false},
                      CoverCase{"CoverInAnotherTarget",
                                [](Renderer& r, Texture*, Texture*) {
                                    BackendTexture target;
                                    r.pushTarget(&target, 100, 100, black);
                                    // The coordinates contain the square, but these pixels belong
                                    // to the other target and hide nothing on the screen.
                                    r.drawSolidRect(Affine::identity(), Rect(0, 0, 100, 100), blue);
                                    r.popTarget();
                                },
                                false}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

// A draw cut by its scissor to pixels a later rectangle paints over is left out.
TEST_F(RendererBatching, ScissoredDrawInsideTheCoverIsDropped) {
    // The red rectangle is far larger than the cover. Only its scissored part, 12 to 17 on both
    // axes, lies within the square's 10 to 30, so the test fails if the scissor is not taken into
    // account.
    renderer.pushScissor(Rect(12, 12, 5, 5));
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 100, 100), red);
    renderer.popScissor();
    renderer.drawSolidRect(Affine::identity(), SQUARE, blue);
    renderer.endFrame();
    ASSERT_EQ(backend.geometry.size(), 1u);
    EXPECT_EQ(backend.geometry[0].vertices[0].colour, blue);
}

TEST(RendererMapping, PointsBecomeFlippedScaledPixels) {
    CountingRenderBackend backend(200, 400);
    Renderer renderer(backend);
    // A view of 100 x 200 points at 2 pixels per point matches the backend's 200 x 400 pixels.
    renderer.setViewport(Size(100, 200), 2);
    renderer.beginFrame(black);
    renderer.drawSolidRect(Affine::translation(10, 20), Rect(0, 0, 5, 30), red);
    renderer.endFrame();
    ASSERT_EQ(backend.geometry.size(), 1u);
    const auto& v = backend.geometry[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Vertex 0 is the rectangle's origin, at (10, 20) after the translation: x is 10 * 2 = 20 and
    // y is (200 - 20) * 2 = 360, counted from the top.
    EXPECT_FLOAT_EQ(v[0].x, 20);
    EXPECT_FLOAT_EQ(v[0].y, 360);
    // Vertex 2 is the opposite corner, at (15, 50): x is 15 * 2 = 30 and y is (200 - 50) * 2 =
    // 300.
    EXPECT_FLOAT_EQ(v[2].x, 30);
    EXPECT_FLOAT_EQ(v[2].y, 300);
    EXPECT_EQ(v[0].colour, red);
}

// A 64 x 64 frame drawn by the headless backend, one pixel per point.
class HeadlessFrame : public ::testing::Test {
protected:
    static constexpr int size = 64;

    HeadlessFrame() { renderer.beginFrame(black); }

    // The colour at drawing coordinates (x, y), origin bottom-left.
    Color4B at(int x, int y) {
        // The first call ends the frame and keeps the pixels for later calls. A test must
        // therefore finish drawing before its first call, as anything drawn later would not be
        // seen.
        if (pixels.empty()) {
            renderer.endFrame();
            pixels = backend->readPixels();
        }
        // Flips y, since the rows are stored from the top: at(0, 0) reads row 63, which starts at
        // byte 63 * 64 * 4 = 16128.
        const size_t offset = (static_cast<size_t>(size - 1 - y) * size + x) * 4;
        return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
    }

    // Declared before the renderer, which is initialised from it and must not outlive it.
    std::unique_ptr<RenderBackend> backend = SoftwareRenderBackend::create(size, size);
    Renderer renderer{*backend};
    std::vector<uint8_t> pixels;
};

TEST_F(HeadlessFrame, ReadsBackTheScreenSize) {
    EXPECT_EQ(backend->outputWidth(), size);
    EXPECT_EQ(backend->outputHeight(), size);
    // Has to come before the size check below, because this call is what fills the pixels.
    EXPECT_EQ(at(0, 0), black);
    EXPECT_EQ(pixels.size(), static_cast<size_t>(size * size * 4));
}

// The scissor spans 10 to 30 and the rectangle 20 to 50, so red remains from 20 up to but not
// including 30.
TEST_F(HeadlessFrame, RectanglePartlyOutsideTheScissorIsCut) {
    renderer.pushScissor(Rect(10, 10, 20, 20));
    renderer.drawSolidRect(Affine::identity(), Rect(20, 20, 30, 30), red);
    renderer.popScissor();
    EXPECT_EQ(at(20, 20), red);
    EXPECT_EQ(at(29, 29), red);
    EXPECT_EQ(at(30, 25), black);
    EXPECT_EQ(at(25, 30), black);
    EXPECT_EQ(at(45, 45), black);
}

// The outer scissor ends at x = 32 and the inner one spans x 16 to 64 and y 16 to 32, so the
// overlap is 16 to 32 on both axes.
TEST_F(HeadlessFrame, NestedScissorsIntersect) {
    renderer.pushScissor(Rect(0, 0, 32, 64));
    renderer.pushScissor(Rect(16, 16, 48, 16));
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 64, 64), red);
    renderer.popScissor();
    // Drawn after the inner pop, at x from 40, beyond the outer scissor's edge. It must stay
    // hidden, which shows that the pop brings back the outer scissor instead of lifting all
    // clipping.
    renderer.drawSolidRect(Affine::identity(), Rect(40, 40, 10, 10), green);
    renderer.popScissor();
    EXPECT_EQ(at(16, 16), red);
    EXPECT_EQ(at(31, 31), red);
    EXPECT_EQ(at(32, 20), black);
    EXPECT_EQ(at(20, 32), black);
    EXPECT_EQ(at(20, 15), black);
    EXPECT_EQ(at(45, 45), black);
}

// An empty overlap must hide everything and must not be taken for having no scissor at all.
TEST_F(HeadlessFrame, ScissorsThatDoNotMeetHideEverything) {
    renderer.pushScissor(Rect(0, 0, 10, 10));
    renderer.pushScissor(Rect(20, 20, 10, 10));
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 64, 64), red);
    renderer.popScissor();
    renderer.popScissor();
    EXPECT_EQ(at(5, 5), black);
    EXPECT_EQ(at(25, 25), black);
    EXPECT_EQ(at(40, 40), black);
}

TEST_F(HeadlessFrame, ScissorEdgesRoundToTheNearestPixel) {
    // The edges are rounded, not the size: x runs from 10.4 to 19.8, giving 10 to 20, and y from
    // 10.6 to 20.4, giving 11 to 20. That is ten columns and nine rows, where rounding the width
    // 9.4 and height 9.8 would give nine and ten.
    renderer.pushScissor(Rect(10.4f, 10.6f, 9.4f, 9.8f));
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 64, 64), red);
    renderer.popScissor();
    EXPECT_EQ(at(9, 15), black);
    EXPECT_EQ(at(10, 15), red);
    EXPECT_EQ(at(19, 15), red);
    EXPECT_EQ(at(20, 15), black);
    EXPECT_EQ(at(15, 10), black);
    EXPECT_EQ(at(15, 11), red);
    EXPECT_EQ(at(15, 19), red);
    EXPECT_EQ(at(15, 20), black);
}

TEST_F(HeadlessFrame, AdditiveDrawsAddTheirColourWhateverTheAlpha) {
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 64, 64), Color4B{100, 50, 200, 255});
    RefPtr<Texture> light = solidTexture(Color4B{100, 100, 100, 255});
    drawTexturedQuad(renderer, light, BlendMode::Additive, Rect(0, 0, 32, 64));
    const std::array<Point, 3> corner{Point{40, 40}, Point{64, 40}, Point{64, 64}};
    // One colour for three corners applies to the whole triangle.
    const std::array<Color4B, 1> halfAlpha{Color4B{50, 50, 50, 128}};
    const std::array<int, 3> triangle{0, 1, 2};
    renderer.drawTriangles(nullptr, BlendMode::Additive, Affine::identity(), corner, {}, halfAlpha,
                           triangle);
    // The sums are 100 + 100, 50 + 100 and 200 + 100, the last held at 255. The parentheses around
    // the colour keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(at(10, 10), (Color4B{200, 150, 255, 255}));
    EXPECT_EQ(at(40, 10), (Color4B{100, 50, 200, 255}));
    // The full 50 is added to each channel. If the alpha of 128 weighted the colour, only about 25
    // would be.
    EXPECT_EQ(at(60, 44), (Color4B{150, 100, 250, 255}));
}

TEST_F(HeadlessFrame, AlphaDrawsMixWithWhatIsBelow) {
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 64, 64), Color4B{0, 0, 200, 255});
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 64, 64), Color4B{200, 0, 0, 128});
    const Color4B mixed = at(10, 10);
    // An alpha of 128 is a weight of about 0.502, so both channels end near 200 * 0.5 = 100. The
    // tolerance leaves room for rounding.
    EXPECT_NEAR(mixed.r, 100, 2);
    EXPECT_NEAR(mixed.b, 100, 2);
}

TEST_F(HeadlessFrame, LineCoversItsWidthInNodeUnits) {
    // A width of 6 centred on y = 20 covers 17 to 23, so row 22 is the last one painted.
    renderer.drawLine(Affine::identity(), Point{8, 20}, Point{56, 20}, 6, red);
    // The width is scaled together with the points: the centre moves to y = 44 and the width 3
    // becomes 6, covering 41 to 47.
    renderer.drawLine(Affine::scaling(2, 2), Point{4, 22}, Point{28, 22}, 3, green);
    EXPECT_EQ(at(30, 17), red);
    EXPECT_EQ(at(30, 22), red);
    EXPECT_EQ(at(30, 15), black);
    EXPECT_EQ(at(30, 24), black);
    EXPECT_EQ(at(30, 41), green);
    EXPECT_EQ(at(30, 46), green);
    EXPECT_EQ(at(30, 39), black);
    EXPECT_EQ(at(30, 48), black);
}

TEST_F(HeadlessFrame, ConvexPolygonIsFilled) {
    const std::array<Point, 6> hexagon{Point{20, 10}, Point{40, 10}, Point{50, 30},
                                       Point{40, 50}, Point{20, 50}, Point{10, 30}};
    renderer.drawSolidPolygon(Affine::identity(), hexagon, blue);
    EXPECT_EQ(at(30, 30), blue);
    EXPECT_EQ(at(13, 30), blue);
    EXPECT_EQ(at(47, 30), blue);
    // Inside the hexagon's bounding box but outside its slanted edge, which is at x = 19 for y =
    // 12. Filling the box instead of the polygon would fail here.
    EXPECT_EQ(at(12, 12), black);
    EXPECT_EQ(at(48, 48), black);
}

TEST_F(HeadlessFrame, TextureRowsFromTheTopShowTheRightWayUp) {
    // One texel wide and two high, with red as the first row. Stretched to 20 x 20, red belongs in
    // the upper ten rows and blue in the lower ten.
    const std::array<uint8_t, 8> rgba{255, 0, 0, 255, 0, 0, 255, 255};
    RefPtr<Texture> topRedBottomBlue = Texture::createWithPixels(1, 2, rgba.data());
    topRedBottomBlue->setAliasTexParameters();
    drawTexturedQuad(renderer, topRedBottomBlue, BlendMode::Alpha, Rect(0, 0, 20, 20));
    EXPECT_EQ(at(10, 15), red);
    EXPECT_EQ(at(10, 5), blue);
}

TEST_F(HeadlessFrame, TargetHasItsOwnPixelsAndScissors) {
    auto target = backend->createTarget(16, 8);
    // Stays pushed while the target is in use. It must not cut the drawing there, yet must apply
    // again after popTarget: the blue rectangle reaches (2, 2) but not (5, 5).
    renderer.pushScissor(Rect(0, 0, 4, 4));
    renderer.pushTarget(target.get(), 16, 8, Color4B{0, 0, 0, 0});
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 16, 8), green);
    // Covers the target's bottom two rows, up to x = 8. Stored from the top, these are rows 6 and
    // 7 of the 8.
    renderer.pushScissor(Rect(0, 0, 8, 2));
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 16, 8), red);
    renderer.popScissor();
    renderer.popTarget();
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 64, 64), blue);
    renderer.popScissor();

    EXPECT_EQ(at(2, 2), blue);
    EXPECT_EQ(at(5, 5), black);
    const std::vector<uint8_t> stored = backend->readTargetPixels(target.get());
    ASSERT_EQ(stored.size(), 16u * 8u * 4u);
    // Takes the row from the top as stored, without the flip that at() does for the screen.
    const auto storedAt = [&](int x, int row) {
        const size_t offset = (static_cast<size_t>(row) * 16 + x) * 4;
        return Color4B{stored[offset], stored[offset + 1], stored[offset + 2], stored[offset + 3]};
    };
    EXPECT_EQ(storedAt(0, 7), red);
    EXPECT_EQ(storedAt(7, 6), red);
    EXPECT_EQ(storedAt(8, 7), green);
    EXPECT_EQ(storedAt(0, 5), green);
    EXPECT_EQ(storedAt(15, 0), green);
}

// A scene laid out in design pixels, `scale` screen pixels each at
// `pixelsPerPoint`, drawn with the given picture scale: a background, a
// scissored and a textured rectangle, and a draw after an off-screen target.
std::vector<uint8_t> drawDesignScene(RenderBackend& backend, float pixelsPerPoint, int scale,
                                     int pictureScale) {
    Renderer renderer(backend);
    // The viewport is given in points: an output 120 pixels wide at 2 pixels per point is 60
    // points wide.
    renderer.setViewport(Size(static_cast<float>(backend.outputWidth()) / pixelsPerPoint,
                              static_cast<float>(backend.outputHeight()) / pixelsPerPoint),
                         pixelsPerPoint);
    // Must come before beginFrame, as a new picture scale only takes effect with the next frame.
    renderer.setPictureScale(pictureScale);
    // The length of one design pixel in points: 6 screen pixels at 2 pixels per point make 3
    // points.
    const float design = static_cast<float>(scale) / pixelsPerPoint;
    const Affine inDesign = Affine::scaling(design, design);
    // Four different colours, red and green above blue and yellow, so that a flip or swap in
    // either direction changes the picture.
    const std::array<uint8_t, 16> checks{255, 0, 0,   255, 0,   255, 0, 255,
                                         0,   0, 255, 255, 255, 255, 0, 255};
    RefPtr<Texture> checker = Texture::createWithPixels(2, 2, checks.data());
    checker->setAliasTexParameters();
    renderer.beginFrame(black);
    renderer.drawSolidRect(inDesign, Rect(0, 0, 30, 30), blue);
    // A scissor takes no transform, so its design pixels are converted by hand. It spans 1 to 9
    // across and 1 to 5 up, cutting the green rectangle to 3 to 9 by 2 to 5.
    renderer.pushScissor(Rect(design, design, 8 * design, 4 * design));
    renderer.drawSolidRect(inDesign, Rect(3, 2, 10, 10), green);
    renderer.popScissor();
    // Four design pixels a side for a 2 x 2 texture, so each texel fills a whole 2 x 2 block of
    // design pixels.
    const std::array<Point, 4> corners{Point{11, 3}, Point{15, 3}, Point{15, 7}, Point{11, 7}};
    const std::array<Point, 4> texCoords{Point{0, 1}, Point{1, 1}, Point{1, 0}, Point{0, 0}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(checker, BlendMode::Alpha, inDesign, corners, texCoords, {}, indices);
    auto target = backend.createTarget(4, 4);
    renderer.pushTarget(target.get(), 4, 4, black);
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 4, 4), red);
    renderer.popTarget();
    // Half transparent and drawn after the target is popped, so it shows whether drawing returns
    // to the same picture with its earlier content and mapping.
    renderer.drawSolidRect(inDesign, Rect(2, 8, 3, 2), Color4B{255, 255, 255, 128});
    renderer.endFrame();
    return backend.readPixels();
}

// The size is in screen pixels, and so is the scale: it says how many of them make one side of a
// design pixel.
struct DesignPictureCase {
    int width;
    int height;
    float pixelsPerPoint;
    int scale;
};

class DesignPicture : public ::testing::TestWithParam<DesignPictureCase> {};

// On whole design pixels the blown-up picture is the picture drawn at full
// size, also where the output is no whole number of design pixels.
TEST_P(DesignPicture, SceneOnWholeDesignPixelsLooksTheSame) {
    const DesignPictureCase c = GetParam();
    // Each scene gets its own backend, so the second cannot pass on pixels left over from the
    // first.
    auto full = SoftwareRenderBackend::create(c.width, c.height);
    auto design = SoftwareRenderBackend::create(c.width, c.height);
    const std::vector<uint8_t> expected = drawDesignScene(*full, c.pixelsPerPoint, c.scale, 1);
    EXPECT_EQ(drawDesignScene(*design, c.pixelsPerPoint, c.scale, c.scale), expected);
}

// The 62 x 47 case at scale 3 is the one that leaves cut-off design pixels at the edges: 62 / 3 is
// 20 and two thirds. The last two cases have 3 points and 1 point to a design pixel.
INSTANTIATE_TEST_SUITE_P(Sizes, DesignPicture,
                         ::testing::Values(DesignPictureCase{60, 45, 1, 3},
                                           DesignPictureCase{62, 47, 1, 3},
                                           DesignPictureCase{120, 90, 2, 6},
                                           DesignPictureCase{40, 30, 2, 2}));

// Half a design pixel off, a rectangle still fills whole blocks: every pixel
// is the colour of its block's top-left one.
TEST(DesignPictureSnap, PositionsSnapToWholeDesignPixels) {
    constexpr int size = 24;
    constexpr int scale = 4;
    auto backend = SoftwareRenderBackend::create(size, size);
    Renderer renderer(*backend);
    renderer.setPictureScale(scale);
    renderer.beginFrame(black);
    // In design pixels the edges are at 1.5 and 4 across and at 1.5 and 3.75 up, so three of the
    // four fall inside a block and have to snap.
    renderer.drawSolidRect(Affine::identity(), Rect(6, 6, 10, 9), red);
    renderer.endFrame();
    const std::vector<uint8_t> pixels = backend->readPixels();
    const auto at = [&](int x, int y) {
        const size_t offset = (static_cast<size_t>(y) * size + x) * 4;
        return Color4B{pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
    };
    bool anyRed = false;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Rounds each position down to its block, for example (7, 13) to (4, 12). The
            // assertion stops at the first mismatch instead of reporting up to 576 of them.
            ASSERT_EQ(at(x, y), at(x - x % scale, y - y % scale)) << x << "," << y;
            anyRed = anyRed || at(x, y) == red;
        }
    }
    // Without this an entirely black picture would pass, since its blocks are uniform too.
    EXPECT_TRUE(anyRed);
}

// The picture scale waits for the next frame, and each frame then ends with
// one blow-up of the same picture; back at 1 the output is drawn directly.
TEST(DesignPictureFrames, ScaleTakesEffectAtTheNextFrame) {
    CountingRenderBackend backend(30, 20);
    Renderer renderer(backend);
    renderer.beginFrame(black);
    // Set after beginFrame, so the open frame is still drawn directly: no blow-up is recorded and
    // the corner stays at x = 9.
    renderer.setPictureScale(3);
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 9, 6), red);
    renderer.endFrame();
    EXPECT_TRUE(backend.blowUps.empty());
    EXPECT_FLOAT_EQ(backend.geometry.back().vertices[2].x, 9);
    for (int frame = 0; frame < 2; ++frame) {
        renderer.beginFrame(black);
        renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 9, 6), red);
        renderer.endFrame();
    }
    ASSERT_EQ(backend.blowUps.size(), 2u);
    // Each entry pairs the picture with its scale. Equal entries mean that the second frame used
    // the first one's picture again.
    EXPECT_EQ(backend.blowUps[0], backend.blowUps[1]);
    EXPECT_EQ(backend.blowUps[0].second, 3);
    // A 10 x 7 picture, its bottom row on the output's: the point (9, 6) is
    // at picture pixel (3, 7 - 2).
    EXPECT_FLOAT_EQ(backend.geometry.back().vertices[2].x, 3);
    EXPECT_FLOAT_EQ(backend.geometry.back().vertices[2].y, 5);
    renderer.setPictureScale(1);
    renderer.beginFrame(black);
    renderer.endFrame();
    // Still the two blow-ups from before, so the frame at scale 1 added none.
    EXPECT_EQ(backend.blowUps.size(), 2u);
}

TEST(SdlRenderBackendWindow, DrawsIntoAWindowOfTheDummyDriver) {
    // The last argument 0 keeps a driver already set in the environment, so the dummy is only a
    // default that lets the test run without a display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 40, 30, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto backend = SdlRenderBackend::createForWindow(window);
        ASSERT_NE(backend, nullptr);
        EXPECT_EQ(backend->outputWidth(), 40);
        EXPECT_EQ(backend->outputHeight(), 30);
        Renderer renderer(*backend);
        renderer.beginFrame(black);
        renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 10, 10), red);
        renderer.endFrame();
        // Read before present, because SDL treats the back buffer's contents as undefined once
        // they have been presented.
        const std::vector<uint8_t> pixels = backend->readPixels();
        ASSERT_EQ(pixels.size(), 40u * 30u * 4u);
        // The first pixel of the last row, as the rows come from the top. The rectangle at the
        // drawing origin must show up there.
        const size_t bottomLeft = (29u * 40u) * 4u;
        EXPECT_EQ((Color4B{pixels[bottomLeft], pixels[bottomLeft + 1], pixels[bottomLeft + 2],
                           pixels[bottomLeft + 3]}),
                  red);
        backend->present();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window's renderer blows the picture up itself, to the same pixels.
TEST(SdlRenderBackendWindow, DesignPictureLooksAsDrawnAtFullSize) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 62, 47, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto backend = SdlRenderBackend::createForWindow(window);
        ASSERT_NE(backend, nullptr);
        // Both scenes go through the same window, so the full-size pixels are read out before the
        // second scene is drawn over them. At scale 3 a 62 x 47 window also ends in cut-off design
        // pixels.
        const std::vector<uint8_t> full = drawDesignScene(*backend, 1, 3, 1);
        EXPECT_EQ(drawDesignScene(*backend, 1, 3, 3), full);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A resized window shows the logical picture scaled into side bars; a
// screenshot still comes back at the logical size, whole.
TEST(SdlRenderBackendWindow, ReadsALetterboxedWindowAtItsLogicalSize) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 80, 60, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto backend = SdlRenderBackend::createForWindow(window);
        ASSERT_NE(backend, nullptr);
        // A logical 20 x 30 in an 80 x 60 window is scaled by the smaller of 4 and 2. The picture
        // is 40 x 60 on screen, with a bar of 20 pixels on each side.
        SDL_RenderSetLogicalSize(backend->sdlRenderer(), 20, 30);
        Renderer renderer(*backend);
        renderer.beginFrame(black);
        renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 10, 10), red);
        renderer.endFrame();
        const std::vector<uint8_t> pixels = backend->readPixels();
        ASSERT_EQ(pixels.size(), 20u * 30u * 4u);
        const auto at = [&](int x, int y) {
            const size_t offset = (static_cast<size_t>(y) * 20 + x) * 4;
            return Color4B{pixels[offset], pixels[offset + 1], pixels[offset + 2],
                           pixels[offset + 3]};
        };
        // The rectangle fills the bottom ten rows, 20 to 29 from the top, and columns 0 to 9. The
        // checks take two of its corners, the pixels just past them and the far corner of the
        // picture, so a shifted, scaled or cut-off read would show.
        EXPECT_EQ(at(0, 29), red);
        EXPECT_EQ(at(9, 20), red);
        EXPECT_EQ(at(10, 29), black);
        EXPECT_EQ(at(9, 19), black);
        EXPECT_EQ(at(19, 0), black);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
