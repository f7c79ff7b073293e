/*
 * Draws sprites, triangles and rectangles through Renderer into a small in-memory picture and
 * compares the resulting pixels with colours worked out independently. The shared fixture begins a
 * frame on construction, the test draws, and the first pixel read ends the frame and stores a copy
 * of the picture. All drawing must therefore come before the first read, unless a test runs its
 * own frames. Drawing coordinates have y pointing up while picture rows count from the top, so
 * expected rows are computed as 64 minus y.
 */
#include "engine/Renderer.h"
#include "engine/SoftwareRenderBackend.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr Color4B background{10, 20, 30, 255};
// Frame texels have blue 120, the background 30 and this colour 255, so the three can never be
// mistaken for one another.
constexpr Color4B neighbour{255, 0, 255, 255};

// A glyph-sized frame, every texel its own colour, where the game's
// alphabet page keeps its "0": an odd page size, so the frame's texture
// coordinates are not exact in float.
constexpr int pageWidth = 158;
constexpr int pageHeight = 135;
// The frame covers page columns 23 to 26 and rows 113 to 121, leaving page texels on all four
// sides to catch stray samples.
constexpr int frameX = 23;
constexpr int frameY = 113;
constexpr int frameWidth = 4;
constexpr int frameHeight = 9;

// Row 0 is the top of the frame. Red runs from 40 to 220 and green from 5 to 205, so no value
// overflows a byte and each texel's colour tells its column and row.
Color4B texelOfFrame(int column, int row) {
    return {static_cast<uint8_t>(40 + column * 60), static_cast<uint8_t>(5 + row * 25), 120, 255};
}

// The rest of the page is one loud colour, so a sample that strays out of
// the frame shows.
RefPtr<Texture> makePage() {
    std::vector<uint8_t> rgba(static_cast<size_t>(pageWidth) * pageHeight * 4);
    for (int y = 0; y < pageHeight; ++y) {
        for (int x = 0; x < pageWidth; ++x) {
            const bool inFrame =
                x >= frameX && x < frameX + frameWidth && y >= frameY && y < frameY + frameHeight;
            const Color4B c = inFrame ? texelOfFrame(x - frameX, y - frameY) : neighbour;
            // Rows are stored top first without padding, four bytes per texel. The cast widens the
            // index before it is multiplied.
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * pageWidth + x) * 4];
            pixel[0] = c.r;
            pixel[1] = c.g;
            pixel[2] = c.b;
            pixel[3] = c.a;
        }
    }
    return Texture::createWithPixels(pageWidth, pageHeight, rgba.data());
}

// With a single texel, texture coordinates from 0 to 1 all pick the same colour, so a blending
// test need not care about sampling.
RefPtr<Texture> oneTexel(Color4B colour) {
    const std::array<uint8_t, 4> rgba{colour.r, colour.g, colour.b, colour.a};
    return Texture::createWithPixels(1, 1, rgba.data());
}

// First whole pixel whose centre is at or after `edge`.
int firstPixelFrom(float edge) {
    // Pixel n has its centre at n + 0.5. An edge at 20.5 gives ceil(20.0) = 20, since a centre
    // exactly on the edge counts; an edge at 20.6 gives 21.
    return static_cast<int>(std::ceil(edge - 0.5f));
}

std::string describe(Color4B c) {
    // std::to_string promotes the byte channels to int, so they print as numbers and not as
    // characters.
    return "{" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + "}";
}

// Where a picture lands on the screen, in pixels from the top-left.
struct Block {
    int left;
    int top;
    int width;
    int height;

    bool contains(int x, int y) const {
        // Right and bottom are exclusive: a block at left 14 and 12 wide holds columns 14 to 25.
        return x >= left && x < left + width && y >= top && y < top + height;
    }
};

} // namespace

// A 64 x 64 headless frame, one pixel per point.
class SoftwareRaster : public ::testing::Test {
protected:
    static constexpr int size = 64;

    // Members are initialised before this body runs, so the renderer already exists and each test
    // starts on a cleared frame.
    SoftwareRaster() { renderer.beginFrame(background); }

    // The first call ends the frame and keeps the picture; later calls read that copy. Anything
    // drawn after the first call would not show up in it.
    Color4B pixel(int x, int rowFromTop) {
        if (pixels.empty()) {
            renderer.endFrame();
            pixels = backend->readPixels();
        }
        // The column and the row from the top must both lie in 0 to 63; nothing here checks them.
        const size_t offset = (static_cast<size_t>(rowFromTop) * size + x) * 4;
        return {pixels[offset], pixels[offset + 1], pixels[offset + 2], pixels[offset + 3]};
    }

    // Compares the whole frame with `expected` (pixels from the top-left).
    void expectPicture(const std::function<Color4B(int, int)>& expected) {
        int wrong = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Color4B want = expected(x, y);
                const Color4B got = pixel(x, y);
                // Each mismatch is counted but only the first five are reported, so a picture that
                // is wrong throughout does not flood the log. The count has to sit after the
                // comparison, where short-circuiting skips it for matching pixels.
                if (!(got == want) && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << describe(got)
                                  << ", expected " << describe(want);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that differ";
    }

    // The centre anchor puts the sprite's position in the middle of the 4 x 9 frame, so its edges
    // lie 2 and 4.5 points away before scaling.
    RefPtr<Sprite> glyph() {
        RefPtr<Sprite> sprite =
            Sprite::createWithTexture(page, Rect(frameX, frameY, frameWidth, frameHeight));
        return sprite;
    }

    // The renderer below is built from this object, so the backend has to be declared, and thereby
    // constructed, before it.
    std::unique_ptr<RenderBackend> backend = SoftwareRenderBackend::create(size, size);
    Renderer renderer{*backend};
    RefPtr<Texture> page = makePage();
    // Empty also means that the frame has not been read back yet; see pixel().
    std::vector<uint8_t> pixels;
};

struct ScaledGlyphCase {
    const char* name;
    // Where the sprite's centre goes, in points with y upwards.
    Point position;
    // Both scales must be whole and nonzero, because the expectation divides by their absolute
    // values. The sign carries mirroring.
    float scaleX;
    float scaleY;
    bool flipX;
    // When false the page keeps its default filter, and the expected picture is still the same
    // hard-edged one.
    bool nearest;
};

class ScaledGlyph : public SoftwareRaster, public ::testing::WithParamInterface<ScaledGlyphCase> {};

// Each texel becomes a k x k block, mirrored ones read from the other side,
// and nothing from around the frame leaks in; half-pixel edges (an odd
// height at the centre anchor) are where the sampling used to slip.
TEST_P(ScaledGlyph, EachTexelBecomesAWholeBlock) {
    const ScaledGlyphCase& c = GetParam();
    if (c.nearest) {
        page->setAliasTexParameters();
    }
    RefPtr<Sprite> sprite = glyph();
    sprite->setPosition(c.position);
    sprite->setScaleX(c.scaleX);
    sprite->setScaleY(c.scaleY);
    sprite->setFlipX(c.flipX);
    sprite->visit(renderer, Affine::identity());

    // Size of the block one texel covers; the sign is dealt with separately below.
    const int kx = static_cast<int>(std::abs(c.scaleX));
    const int ky = static_cast<int>(std::abs(c.scaleY));
    // A flip and a negative scale cancel out, so only one of the two without the other mirrors the
    // picture. FlippedAndNegativeTwo is therefore expected unmirrored.
    const bool mirroredX = c.flipX != (c.scaleX < 0);
    const bool mirroredY = c.scaleY < 0;
    // Half the frame is 2 wide and 4.5 high, times the scale. For Three at (20, 30) the left edge
    // is 20 - 6 = 14 and the top edge 64 - (30 + 13.5) = 20.5. Pixel row 20 has its centre right
    // on that edge and belongs to the block, which is then 12 x 27 at (14, 20).
    const Block block{firstPixelFrom(c.position.x - 2.0f * kx),
                      firstPixelFrom(size - (c.position.y + 4.5f * ky)), frameWidth * kx,
                      frameHeight * ky};
    expectPicture([&](int x, int y) {
        if (!block.contains(x, y)) {
            return background;
        }
        // Integer division turns a pixel into its texel: with left 14 and scale 3, pixels 14 to 16
        // give column 0 and pixel 17 starts column 1.
        const int column = (x - block.left) / kx;
        const int row = (y - block.top) / ky;
        return texelOfFrame(mirroredX ? frameWidth - 1 - column : column,
                            mirroredY ? frameHeight - 1 - row : row);
    });
}

// With y = 30 the odd scales put the top edge on a pixel centre, while scale 2 puts it on the
// whole row 25, so both kinds of edge are covered. The OffHalfAPixel cases move the horizontal
// position so that the side edges hit centres too.
INSTANTIATE_TEST_SUITE_P(
    Scales, ScaledGlyph,
    ::testing::Values(ScaledGlyphCase{"One", {20, 30}, 1, 1, false, true},
                      ScaledGlyphCase{"Two", {20, 30}, 2, 2, false, true},
                      ScaledGlyphCase{"Three", {20, 30}, 3, 3, false, true},
                      ScaledGlyphCase{"ThreeOffHalfAPixel", {20.5f, 30.5f}, 3, 3, false, true},
                      ScaledGlyphCase{"FlippedThree", {20, 30}, 3, 3, true, true},
                      ScaledGlyphCase{"FlippedThreeOffHalfAPixel", {20.5f, 30}, 3, 3, true, true},
                      ScaledGlyphCase{"NegativeScaleThree", {20, 30}, -3, 3, false, true},
                      ScaledGlyphCase{"FlippedAndNegativeTwo", {20, 30}, -2, 2, true, true},
                      ScaledGlyphCase{"UpsideDownTwo", {21, 30}, 2, -2, false, true},
                      ScaledGlyphCase{"UpsideDownThree", {21, 30}, 3, -3, false, true},
                      ScaledGlyphCase{"StretchedOneByThree", {20, 30}, 1, 3, false, true},
                      ScaledGlyphCase{"LinearFilterSampledNearest", {20, 30}, 3, 3, false, false}),
    [](const ::testing::TestParamInfo<ScaledGlyphCase>& info) { return info.param.name; });

struct RotatedGlyphCase {
    const char* name;
    // Positive turns clockwise. The expectation below handles only 90 and -90.
    float degrees;
    int scale;
    Point position;
};

class RotatedGlyph : public SoftwareRaster,
                     public ::testing::WithParamInterface<RotatedGlyphCase> {};

TEST_P(RotatedGlyph, QuarterTurnsMapTexelsExactly) {
    const RotatedGlyphCase& c = GetParam();
    page->setAliasTexParameters();
    RefPtr<Sprite> sprite = glyph();
    sprite->setPosition(c.position);
    sprite->setScale(static_cast<float>(c.scale));
    sprite->setRotation(c.degrees);
    sprite->visit(renderer, Affine::identity());

    const int k = c.scale;
    // A quarter turn swaps the frame's width and height, so 4.5 now counts sideways and 2 upwards.
    // ClockwiseTwo at (30, 30) has its left edge at 30 - 9 = 21 and its top at 64 - 34 = 30, and
    // measures 18 x 8.
    const Block block{firstPixelFrom(c.position.x - 4.5f * k),
                      firstPixelFrom(size - (c.position.y + 2.0f * k)), frameHeight * k,
                      frameWidth * k};
    const bool clockwise = c.degrees > 0;
    expectPicture([&](int x, int y) {
        if (!block.contains(x, y)) {
            return background;
        }
        // Steps in texels from the block's top-left. At (0, 0) a clockwise turn shows the frame's
        // bottom-left texel, column 0 and row 8; an anticlockwise one shows its top-right texel,
        // column 3 and row 0.
        const int across = (x - block.left) / k;
        const int down = (y - block.top) / k;
        // Turned clockwise the frame's left column lies along the top, its
        // bottom row down the left side.
        return clockwise ? texelOfFrame(down, frameHeight - 1 - across)
                         : texelOfFrame(frameWidth - 1 - down, across);
    });
}

INSTANTIATE_TEST_SUITE_P(
    QuarterTurns, RotatedGlyph,
    ::testing::Values(RotatedGlyphCase{"ClockwiseTwo", 90, 2, {30, 30}},
                      RotatedGlyphCase{"ClockwiseThree", 90, 3, {30, 30}},
                      RotatedGlyphCase{"AnticlockwiseOne", -90, 1, {30, 30}},
                      RotatedGlyphCase{"AnticlockwiseThreeOffHalfAPixel", -90, 3, {30.5f, 30.5f}}),
    [](const ::testing::TestParamInfo<RotatedGlyphCase>& info) { return info.param.name; });

// Sprites come as two triangles meeting on one diagonal; split on the other,
// or fanned the other way round, the picture is the same.
TEST_F(SoftwareRaster, EitherDiagonalGivesTheSamePicture) {
    page->setAliasTexParameters();
    // Texture coordinates are fractions of the page, with v growing downwards. The quad's lower
    // corners therefore take v1 and its upper ones v0.
    const float u0 = static_cast<float>(frameX) / pageWidth;
    const float u1 = static_cast<float>(frameX + frameWidth) / pageWidth;
    const float v0 = static_cast<float>(frameY) / pageHeight;
    const float v1 = static_cast<float>(frameY + frameHeight) / pageHeight;
    // The quad is 12 x 27, three pixels per texel. Its fractional position keeps the outer edges
    // off the pixel centres, so this test is about the inner diagonal and not about edge
    // ownership.
    const std::array<Point, 4> corners{Point{10.3f, 7.6f}, Point{22.3f, 7.6f}, Point{22.3f, 34.6f},
                                       Point{10.3f, 34.6f}};
    const std::array<Point, 4> texCoords{Point{u0, v1}, Point{u1, v1}, Point{u1, v0},
                                         Point{u0, v0}};
    // The first two entries both cut from corner 0 to corner 2 but start the second triangle at a
    // different vertex. The third cuts from corner 1 to corner 3.
    const std::array<std::array<int, 6>, 3> splits{
        {{0, 1, 2, 0, 2, 3}, {0, 1, 2, 2, 3, 0}, {0, 1, 3, 1, 2, 3}}};
    std::vector<std::vector<uint8_t>> pictures;
    for (const auto& split : splits) {
        // A fresh frame for each split keeps the pictures independent. The fixture's pixel() would
        // keep returning its first copy, so the backend is read directly here.
        renderer.beginFrame(background);
        renderer.drawTriangles(page, BlendMode::Alpha, Affine::identity(), corners, texCoords, {},
                               split);
        renderer.endFrame();
        pictures.push_back(backend->readPixels());
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0], pictures[2]);
    // Centres from x = 10.5 to 21.5 and rows 29.5 (64 - 34.6 = 29.4) to 55.5.
    const auto at = [&](int x, int y) {
        const size_t offset = (static_cast<size_t>(y) * size + x) * 4;
        return Color4B{pictures[0][offset], pictures[0][offset + 1], pictures[0][offset + 2],
                       pictures[0][offset + 3]};
    };
    // Pixel (10, 29) is the first one inside: its centre (10.5, 29.5) lies just past the edges at
    // 10.3 and 29.4. Pixel (21, 55) lies (21.5 - 10.3) / 3 = 3.7 texels across and (55.5 - 29.4) /
    // 3 = 8.7 down, hence texel (3, 8).
    EXPECT_EQ(at(10, 29), texelOfFrame(0, 0));
    EXPECT_EQ(at(21, 55), texelOfFrame(3, 8));
    // These four sit one pixel beyond the left, right, top and bottom edges.
    EXPECT_EQ(at(9, 40), background);
    EXPECT_EQ(at(22, 40), background);
    EXPECT_EQ(at(15, 28), background);
    EXPECT_EQ(at(15, 56), background);
}

struct SharedEdgeCase {
    const char* name;
    std::vector<Point> corners;
    // Three per triangle, each an index into the corners.
    std::vector<int> indices;
};

class SharedEdges : public SoftwareRaster, public ::testing::WithParamInterface<SharedEdgeCase> {};

// Half-transparent triangles that share edges: a pixel on a shared edge
// blended twice would come out darker, a gap would stay the background.
TEST_P(SharedEdges, EveryPixelIsPaintedOnce) {
    const SharedEdgeCase& c = GetParam();
    const Color4B half{250, 250, 250, 128};
    renderer.drawSolidTriangles(Affine::identity(), c.corners, c.indices, half);
    // One coat over the background: red is (250 * 128 + 10 * 127) / 255 = 130.5, cut to 130. A
    // second coat would bring it to about 190, far enough away to be noticed.
    const Color4B once{130, 135, 140, 255};
    int painted = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Color4B got = pixel(x, y);
            // An assertion ends the test at the first bad pixel, since one mistake along an edge
            // usually repeats along its whole length.
            ASSERT_TRUE(got == background || got == once)
                << "pixel (" << x << ", " << y << ") is " << describe(got);
            painted += got == once;
        }
    }
    // Without this check a draw that painted nothing would pass the loop above.
    EXPECT_GT(painted, 0);
    // Inside a shape's outline the cover has no holes.
    EXPECT_EQ(pixel(32, 32), once);
}

// The side-by-side quads meet at x = 32.5, exactly on the centres of pixel column 32, where both
// could claim a pixel. The fan repeats its first rim point as the last corner, so its closing edge
// uses equal coordinates under two different indices.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SharedEdges,
    ::testing::Values(
        SharedEdgeCase{
            "SquareOnRisingDiagonal", {{10, 10}, {50, 10}, {50, 50}, {10, 50}}, {0, 1, 2, 2, 3, 0}},
        SharedEdgeCase{"SquareOnFallingDiagonal",
                       {{10, 10}, {50, 10}, {50, 50}, {10, 50}},
                       {0, 1, 3, 1, 2, 3}},
        SharedEdgeCase{"QuadsSideBySideAtAHalfPixel",
                       {{10, 10}, {32.5f, 10}, {32.5f, 50}, {10, 50}, {55, 10}, {55, 50}},
                       {0, 1, 2, 0, 2, 3, 1, 4, 5, 1, 5, 2}},
        SharedEdgeCase{"FanOfAnOddShape",
                       {{32, 32},
                        {50.3f, 30.1f},
                        {44.7f, 50.9f},
                        {30.5f, 40.5f},
                        {12.2f, 48.8f},
                        {14.1f, 20.25f},
                        {32, 5.5f},
                        {50.3f, 30.1f}},
                       {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7}}),
    [](const ::testing::TestParamInfo<SharedEdgeCase>& info) { return info.param.name; });

// The pixels drawn are those whose centres lie inside: top and left edges in,
// bottom and right edges out.
TEST_F(SoftwareRaster, SquareCoversTheCentresInsideIt) {
    renderer.drawSolidRect(Affine::identity(), Rect(10.5f, 20.5f, 3, 2), neighbour);
    // Columns 10.5 .. 13.5 hold the centres 10.5, 11.5 and 12.5; drawing y
    // 20.5 .. 22.5 is pixel rows 41.5 .. 43.5, which hold 41.5 and 42.5.
    const Block block{10, 41, 3, 2};
    expectPicture([&](int x, int y) { return block.contains(x, y) ? neighbour : background; });
}

TEST_F(SoftwareRaster, ScissorCutsASpriteWithoutMovingItsTexels) {
    page->setAliasTexParameters();
    RefPtr<Sprite> sprite = glyph();
    sprite->setPosition(20, 30);
    sprite->setScale(3);
    // The scissor uses drawing coordinates, so y from 20 to 60 becomes picture rows 4 to 43. It
    // must still be pushed when the sprite is visited.
    renderer.pushScissor(Rect(16, 20, 6, 40));
    sprite->visit(renderer, Affine::identity());
    renderer.popScissor();

    // The block the sprite would fill uncut, the same as for scale 3 in the ScaledGlyph cases:
    // left 20 - 6 = 14 and top row 20.
    const Block block{14, 20, 12, 27};
    const Block scissor{16, 4, 6, 40};
    expectPicture([&](int x, int y) {
        if (!block.contains(x, y) || !scissor.contains(x, y)) {
            return background;
        }
        // Texels are counted from the sprite's own corner, not the scissor's. The first visible
        // column, 16, is still the last pixel of texel column 0, and 17 begins column 1.
        return texelOfFrame((x - block.left) / 3, (y - block.top) / 3);
    });
}

struct BlendCase {
    const char* name;
    BlendMode blend;
    // The destination colour, painted over the whole picture before the textured quad.
    Color4B below;
    Color4B texel;
    Color4B vertexColour;
    // In AlphaModulatedHalf blue is 50 * 128 / 255 = 25.1 plus 200 * 127 / 255 = 99.6, so 125. In
    // AdditiveWeightsByTexelAlpha blue is 40 * 128 / 255 * 128 / 255 = 10.1 plus 70, so 80.
    Color4B expected;
};

class Blending : public SoftwareRaster, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blending, MixesTexelVertexColourAndDestination) {
    const BlendCase& c = GetParam();
    renderer.drawSolidRect(Affine::identity(), Rect(0, 0, 64, 64), c.below);
    RefPtr<Texture> texture = oneTexel(c.texel);
    const std::array<Point, 4> corners{Point{8, 8}, Point{24, 8}, Point{24, 24}, Point{8, 24}};
    const std::array<Point, 4> texCoords{Point{0, 1}, Point{1, 1}, Point{1, 0}, Point{0, 0}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    // A single colour in the span stands for all four corners, so the tint is even across the
    // quad.
    renderer.drawTriangles(texture, c.blend, Affine::identity(), corners, texCoords,
                           std::span<const Color4B>(&c.vertexColour, 1), indices);
    // Picture row 48 is drawing y = 15.5, well inside the quad's 8 to 24. Comparing descriptions
    // makes a failure print the channels.
    EXPECT_EQ(describe(pixel(16, 48)), describe(c.expected));
    // Column 30 lies right of the quad, which ends at 24, so the destination must be untouched
    // there.
    EXPECT_EQ(pixel(30, 48), c.below);
}

// Alpha: source times a plus destination times (1 - a), after the texel is
// modulated by the vertex colour. Additive: the texel's colour times its
// alpha times the vertex colour, added to the destination and clamped.
INSTANTIATE_TEST_SUITE_P(Modes, Blending,
                         ::testing::Values(BlendCase{"AlphaModulatedHalf",
                                                     BlendMode::Alpha,
                                                     {0, 0, 200, 255},
                                                     {200, 100, 50, 128},
                                                     {255, 128, 255, 255},
                                                     {100, 25, 125, 255}},
                                           BlendCase{"AlphaFadedByVertexAlpha",
                                                     BlendMode::Alpha,
                                                     {0, 0, 0, 255},
                                                     {255, 255, 255, 255},
                                                     {255, 255, 255, 51},
                                                     {51, 51, 51, 255}},
                                           BlendCase{"AlphaTransparentTexelLeavesDestination",
                                                     BlendMode::Alpha,
                                                     {7, 8, 9, 255},
                                                     {255, 255, 255, 0},
                                                     {255, 255, 255, 255},
                                                     {7, 8, 9, 255}},
                                           BlendCase{"AdditiveWeightsByTexelAlpha",
                                                     BlendMode::Additive,
                                                     {50, 60, 70, 255},
                                                     {200, 100, 40, 128},
                                                     {255, 255, 128, 255},
                                                     {150, 110, 80, 255}},
                                           BlendCase{"AdditiveIgnoresVertexAlpha",
                                                     BlendMode::Additive,
                                                     {50, 60, 70, 255},
                                                     {100, 100, 100, 255},
                                                     {255, 255, 255, 0},
                                                     {150, 160, 170, 255}},
                                           BlendCase{"AdditiveClampsAtWhite",
                                                     BlendMode::Additive,
                                                     {200, 100, 0, 255},
                                                     {100, 200, 255, 255},
                                                     {255, 255, 255, 255},
                                                     {255, 255, 255, 255}}),
                         [](const ::testing::TestParamInfo<BlendCase>& info) {
                             // GoogleTest builds the test's name from this, so names must be
                             // unique and limited to letters, digits and underscores.
                             return info.param.name;
                         });

// Colours given per vertex blend across the triangle at each pixel centre.
TEST_F(SoftwareRaster, VertexColoursSpreadAcrossTheShape) {
    const std::array<Point, 4> corners{Point{0, 0}, Point{64, 0}, Point{64, 64}, Point{0, 64}};
    // Both left corners are black and both right ones red, so the colour depends on x alone and
    // the diagonal between the triangles must not show.
    const std::array<Color4B, 4> colours{Color4B{0, 0, 0, 255}, Color4B{255, 0, 0, 255},
                                         Color4B{255, 0, 0, 255}, Color4B{0, 0, 0, 255}};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(nullptr, BlendMode::Alpha, Affine::identity(), corners, {}, colours,
                           indices);
    expectPicture([](int x, int) {
        // Sampling at centres means that the ends are never reached: column 0 gives 0.5 * 255 / 64
        // = 2 and column 63 gives 253.
        const auto red = static_cast<uint8_t>(std::lround((x + 0.5) * 255 / 64));
        return Color4B{red, 0, 0, 255};
    });
}

struct TexelWalkCase {
    const char* name;
    // Texture coordinates at the quad's top-left corner, and how far they
    // move across its width and down its height.
    Point topLeft;
    // A change in (u, v) over the full width, not an end point. Values outside 0 to 1 are allowed.
    Point across;
    Point down;
};

class TexelWalks : public SoftwareRaster, public ::testing::WithParamInterface<TexelWalkCase> {};

// Rows, columns or slants of a 2 x 2 texture, some reaching past its edges:
// each pixel takes the texel under its centre, the edge texel beyond the edge.
TEST_P(TexelWalks, EachPixelTakesTheTexelUnderItsCentre) {
    const TexelWalkCase& c = GetParam();
    const std::array<Color4B, 4> texels{Color4B{200, 0, 0, 255}, Color4B{0, 200, 0, 255},
                                        Color4B{0, 0, 200, 255}, Color4B{90, 90, 90, 255}};
    // Passes the colours as raw bytes, which needs Color4B to be four packed bytes in r, g, b, a
    // order. The first two texels form the top row.
    RefPtr<Texture> texture = Texture::createWithPixels(2, 2, &texels[0].r);
    const std::array<Point, 4> corners{Point{16, 16}, Point{48, 16}, Point{48, 48}, Point{16, 48}};
    // Corners run bottom-left, bottom-right, top-right, top-left, so the downward step is added to
    // the first two.
    const std::array<Point, 4> texCoords{c.topLeft + c.down, c.topLeft + c.across + c.down,
                                         c.topLeft + c.across, c.topLeft};
    const std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    renderer.drawTriangles(texture, BlendMode::Alpha, Affine::identity(), corners, texCoords, {},
                           indices);

    const Block quad{16, 16, 32, 32};
    const auto texelIndex = [](double coordinate) {
        // Coordinates past the edge stay on the edge texel: -0.5 gives -1, clamped to 0, and 1.4
        // gives 2, clamped to 1.
        return std::clamp(static_cast<int>(std::floor(coordinate * 2)), 0, 1);
    };
    const auto nearBoundary = [](double coordinate) {
        // Within a thousandth of a texel from a border, float rounding may pick either neighbour.
        return std::abs(coordinate * 2 - std::round(coordinate * 2)) < 1e-3;
    };
    expectPicture([&](int x, int y) {
        if (!quad.contains(x, y)) {
            return background;
        }
        // How far the pixel's centre lies across the quad: the first column gives 0.5 / 32, not 0.
        const double s = (x + 0.5 - quad.left) / quad.width;
        const double t = (y + 0.5 - quad.top) / quad.height;
        const double u = c.topLeft.x + c.across.x * s + c.down.x * t;
        const double v = c.topLeft.y + c.across.y * s + c.down.y * t;
        if (nearBoundary(u) || nearBoundary(v)) {
            // Returning the drawn colour makes the comparison pass for such a pixel, so either
            // neighbour is accepted.
            return pixel(x, y);
        }
        return texels[static_cast<size_t>(texelIndex(v) * 2 + texelIndex(u))];
    });
}

// AlongColumnsPastTheEdges swaps the axes, so moving across the screen walks down the texture. In
// the slanted case both coordinates change on each step, and u reaches from -1.1 to 1.4 over the
// quad.
INSTANTIATE_TEST_SUITE_P(
    Spans, TexelWalks,
    ::testing::Values(TexelWalkCase{"InsideTheTexture", {0.1f, 0.1f}, {0.8f, 0}, {0, 0.8f}},
                      TexelWalkCase{"AlongRowsPastTheEdges", {-0.5f, -0.5f}, {2, 0}, {0, 2}},
                      TexelWalkCase{"AlongColumnsPastTheEdges", {-0.5f, -0.5f}, {0, 2}, {2, 0}},
                      TexelWalkCase{
                          "SlantedPastTheEdges", {-0.3f, -0.2f}, {1.7f, 0.9f}, {-0.8f, 1.6f}}),
    [](const ::testing::TestParamInfo<TexelWalkCase>& info) { return info.param.name; });

// Clearing fills every pixel, the last of an odd-sized picture too.
TEST(SoftwareClear, FillsEveryPixelOfAnySize) {
    // Four different channel values, so a swapped or skipped channel is noticed.
    const Color4B colour{1, 2, 3, 4};
    // These hold 1, 15 and 7 pixels, all odd counts, so a fill that works in pairs or larger
    // groups leaves a remainder.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{3, 5}, std::pair{7, 1}}) {
        std::unique_ptr<RenderBackend> backend = SoftwareRenderBackend::create(width, height);
        backend->clear(colour);
        const std::vector<uint8_t> pixels = backend->readPixels();
        ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height * 4);
        for (size_t offset = 0; offset < pixels.size(); offset += 4) {
            EXPECT_EQ(describe({pixels[offset], pixels[offset + 1], pixels[offset + 2],
                                pixels[offset + 3]}),
                      describe(colour))
                << width << "x" << height << " at byte " << offset;
        }
    }
}
