/*
 * Drives the director frame by frame through a backend that counts what it is asked to do. Small
 * helper nodes record what reaches them: one counts its updates, another writes each input event
 * as a line in a shared journal. The fixtures put the shared director into a known state, attach a
 * backend and, for input, run a scene with three layers. The tests then check scene changes and
 * fades, frame counting, coordinate and scale conversion, and which layers get an event and in
 * which order.
 */
#include "CountingRenderBackend.h"
#include "engine/Director.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Counts its own updates.
class Ticker : public Node {
public:
    static RefPtr<Ticker> create() { return RefPtr<Ticker>(new Ticker()); }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0;
};

// Writes every input event it receives as a line, and keeps the touches.
class InputLayer : public Layer {
public:
    // The journal is shared by the layers of a test and held by reference, so one list shows the
    // order across layers and must outlive them.
    static RefPtr<InputLayer> create(std::string name, std::vector<std::string>& journal) {
        return RefPtr<InputLayer>(new InputLayer(std::move(name), journal));
    }
    void onTouchesBegan(const std::vector<Touch*>& t) override { note("began", t); }
    void onTouchesMoved(const std::vector<Touch*>& t) override { note("moved", t); }
    void onTouchesEnded(const std::vector<Touch*>& t) override { note("ended", t); }
    void onAcceleration(const Acceleration& a) override {
        journal_.push_back(name_ + " accel " + std::to_string(static_cast<int>(a.x)));
    }
    void onBackKey() override {
        journal_.push_back(name_ + " back");
        // Called after the line is written, so a layer shows in the journal even if its hook
        // changes the scene during delivery.
        if (onBack) {
            onBack();
        }
    }

    // Handles, so a finished touch cannot be freed and its address reused.
    std::vector<RefPtr<Touch>> touchesSeen;
    std::function<void()> onBack;

private:
    InputLayer(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    // Builds lines such as "first began 3@10,770": name, event, then id and location for each
    // touch, with coordinates cut to whole numbers.
    void note(const char* kind, const std::vector<Touch*>& touches) {
        std::string line = name_ + " " + kind;
        for (Touch* t : touches) {
            Point p = t->location();
            line += " " + std::to_string(t->id()) + "@" + std::to_string(static_cast<int>(p.x)) +
                    "," + std::to_string(static_cast<int>(p.y));
            touchesSeen.emplace_back(t);
        }
        journal_.push_back(line);
    }
    std::string name_;
    std::vector<std::string>& journal_;
};

// A scene whose ticker has asked for updates before the scene runs, so its count tells how many
// frames the scene was updated in.
struct SceneWithTicker {
    SceneWithTicker() : scene(Scene::create()), ticker(Ticker::create()) {
        scene->addChild(ticker);
        ticker->scheduleUpdate();
    }
    RefPtr<Scene> scene;
    RefPtr<Ticker> ticker;
};

} // namespace

class DirectorTest : public testing::Test {
protected:
    void SetUp() override {
        auto counting = std::make_unique<CountingRenderBackend>(480, 800);
        // Taken before ownership moves to the director; good only until the director gets another
        // backend.
        backend = counting.get();
        // The director is shared by the whole process, so a scene or a stopped animation left by
        // an earlier test is cleared before the new backend arrives.
        director.end();
        director.startAnimation();
        director.setBackend(std::move(counting), {480, 800});
    }
    void TearDown() override {
        director.end();
        director.startAnimation();
        director.setBackend(nullptr, {480, 800});
    }

    Director& director = Director::shared();
    CountingRenderBackend* backend = nullptr;
};

// Frames come at 30 a second. One second is 30 frames with the change at 15; half a second is 15
// frames, whose midpoint of 7.5 rounds up to 8; 0.02 seconds is 0.6 of a frame and takes one whole
// frame.
struct FadeCase {
    float seconds;
    int framesOfOldScene;
    int totalFrames;
};

class DirectorFade : public DirectorTest, public testing::WithParamInterface<FadeCase> {};

TEST_P(DirectorFade, OldSceneRunsUntilTheMidpointAndTheNewOneAfter) {
    const FadeCase& c = GetParam();
    SceneWithTicker oldScene;
    SceneWithTicker newScene;
    director.runWithScene(oldScene.scene);
    director.replaceScene(newScene.scene, c.seconds);

    for (int frame = 1; frame <= c.totalFrames; ++frame) {
        EXPECT_TRUE(director.isInTransition()) << "frame " << frame;
        // Emptied before each frame so that the list holds only what this frame draws.
        backend->geometry.clear();
        director.drawFrame();
        bool pastMidpoint = frame > c.framesOfOldScene;
        // For the one-second fade, frame 15 gives 15 old updates and no new ones, and frame 16
        // gives 15 and 1: no frame updates both scenes or neither.
        EXPECT_EQ(oldScene.ticker->updates, std::min(frame, c.framesOfOldScene)) << frame;
        EXPECT_EQ(newScene.ticker->updates, pastMidpoint ? frame - c.framesOfOldScene : 0) << frame;
        // The midpoint frame updates the old scene a last time and then changes over. The test
        // scenes draw nothing, so the single piece of geometry is the overlay, fully black to hide
        // the change.
        if (frame == c.framesOfOldScene) {
            EXPECT_EQ(director.runningScene(), newScene.scene.get());
            EXPECT_FALSE(oldScene.ticker->isRunning());
            ASSERT_EQ(backend->geometry.size(), 1u);
            EXPECT_EQ(backend->geometry[0].vertices[0].colour, (Color4B{0, 0, 0, 255}));
        }
    }
    EXPECT_FALSE(director.isInTransition());
    // In the shortest case the only frame is also the midpoint and ends under a black overlay, so
    // there is no fade-in to check.
    if (c.totalFrames > c.framesOfOldScene) {
        EXPECT_TRUE(backend->geometry.empty()) << "the overlay has faded out by the last frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Durations, DirectorFade,
                         testing::Values(FadeCase{1.0f, 15, 30}, FadeCase{0.5f, 8, 15},
                                         FadeCase{0.02f, 1, 1}));

TEST_F(DirectorTest, ZeroSecondsReplacesAtTheStartOfTheNextFrame) {
    SceneWithTicker oldScene;
    SceneWithTicker newScene;
    director.runWithScene(oldScene.scene);
    director.replaceScene(newScene.scene);
    // The request alone changes nothing; the exchange waits for the next frame, which then updates
    // just the new scene.
    EXPECT_EQ(director.runningScene(), oldScene.scene.get());
    director.drawFrame();
    EXPECT_EQ(director.runningScene(), newScene.scene.get());
    EXPECT_EQ(oldScene.ticker->updates, 0);
    EXPECT_EQ(newScene.ticker->updates, 1);
    // The step is a fixed thirtieth of a second and does not follow the clock, which keeps the
    // frame counts in these tests exact.
    EXPECT_FLOAT_EQ(newScene.ticker->lastDt, 1.0f / 30);
}

TEST_F(DirectorTest, EachFrameDrawsPresentsAndCounts) {
    SceneWithTicker s;
    director.runWithScene(s.scene);
    // Compared with a starting value because the shared director may have counted frames in
    // earlier tests.
    long before = director.frameNumber();
    director.drawFrame();
    director.drawFrame();
    EXPECT_EQ(director.frameNumber(), before + 2);
    EXPECT_EQ(backend->presents, 2);
    EXPECT_EQ(backend->clears, 2);
}

TEST_F(DirectorTest, StoppedAnimationNeitherUpdatesNorDrawsNorCounts) {
    SceneWithTicker s;
    director.runWithScene(s.scene);
    long before = director.frameNumber();
    director.stopAnimation();
    director.drawFrame();
    EXPECT_EQ(s.ticker->updates, 0);
    EXPECT_EQ(backend->presents, 0);
    EXPECT_EQ(director.frameNumber(), before);
    director.startAnimation();
    director.drawFrame();
    EXPECT_EQ(s.ticker->updates, 1);
    EXPECT_EQ(director.frameNumber(), before + 1);
}

TEST_F(DirectorTest, ViewLocationsTurnIntoDrawingCoordinates) {
    // View locations count down from the top and drawing coordinates up from the bottom, so y
    // becomes 800 - y: 30 turns into 770.
    EXPECT_EQ(director.convertToGL({0, 0}), (Point{0, 800}));
    EXPECT_EQ(director.convertToGL({10, 30}), (Point{10, 770}));
    EXPECT_EQ(director.convertToGL({480, 800}), (Point{480, 0}));
}

TEST_F(DirectorTest, PixelsPerPointComeFromTheBackendOutput) {
    // This frees the backend the fixture made, so its `backend` pointer is not used below. 960
    // pixels across 480 points make 2 pixels per point.
    director.setBackend(std::make_unique<CountingRenderBackend>(960, 1600), {480, 800});
    EXPECT_FLOAT_EQ(director.contentScaleFactor(), 2);
    EXPECT_EQ(director.winSizeInPixels(), (Size{960, 1600}));
    EXPECT_EQ(director.winSize(), (Size{480, 800}));
    EXPECT_FLOAT_EQ(director.renderer()->pixelsPerPoint(), 2);
}

// The expected scale is points per design pixel times pixels per point: 3 x 2 gives 6 and 1.5 x 2
// gives 3. A product of 2.5 is not whole, so it falls back to 1, as does the switched-off case.
struct DesignScaleCase {
    bool on;
    float pointsPerDesignPixel;
    int pixelsPerPoint;
    int pictureScale;
};

class DirectorDesignResolution : public DirectorTest,
                                 public testing::WithParamInterface<DesignScaleCase> {};

// The picture is as many times smaller as a design pixel has whole screen
// pixels; off, or with no whole number of them, the output is drawn directly.
TEST_P(DirectorDesignResolution, PictureScaleIsTheDesignPixelInWholeScreenPixels) {
    const DesignScaleCase c = GetParam();
    auto counting =
        std::make_unique<CountingRenderBackend>(480 * c.pixelsPerPoint, 800 * c.pixelsPerPoint);
    CountingRenderBackend* drawn = counting.get();
    director.setDesignScale(c.pointsPerDesignPixel);
    director.setDrawsAtDesignResolution(c.on);
    director.setBackend(std::move(counting), {480, 800});
    director.drawFrame();
    EXPECT_EQ(director.renderer()->pictureScale(), c.pictureScale);
    // One enlargement for the one frame drawn, and none when the output is drawn directly.
    EXPECT_EQ(drawn->blowUps.size(), c.pictureScale > 1 ? 1u : 0u);
    // The fixture's tear-down does not touch these two settings, so without this they would carry
    // over into later tests.
    director.setDrawsAtDesignResolution(false);
    director.setDesignScale(1);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, DirectorDesignResolution,
    testing::Values(DesignScaleCase{false, 3, 1, 1}, DesignScaleCase{true, 3, 1, 3},
                    DesignScaleCase{true, 3, 2, 6}, DesignScaleCase{true, 1.5f, 2, 3},
                    DesignScaleCase{true, 2.5f, 1, 1}, DesignScaleCase{true, 1, 1, 1}));

class DirectorInput : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = Scene::create();
        first = InputLayer::create("first", journal);
        second = InputLayer::create("second", journal);
        // Nothing is enabled on this layer, so a line from it in the journal would make the exact
        // comparisons fail.
        RefPtr<InputLayer> deaf = InputLayer::create("deaf", journal);
        // Added ahead of `first` but with a higher order, so delivery in drawing order differs
        // from delivery in order of adding.
        scene->addChild(second, 1);
        scene->addChild(first, 0);
        scene->addChild(deaf, 2);
        for (InputLayer* layer : {first.get(), second.get()}) {
            layer->setTouchEnabled(true);
            layer->setAccelerometerEnabled(true);
            layer->setKeypadEnabled(true);
        }
        director.runWithScene(scene);
    }

    RefPtr<Scene> scene;
    RefPtr<InputLayer> first;
    RefPtr<InputLayer> second;
    std::vector<std::string> journal;
};

TEST_F(DirectorInput, OneTouchObjectFromBeganToEndedGoesToEnabledLayersInDrawingOrder) {
    director.handleTouchBegan(3, {10, 30});
    director.handleTouchMoved(3, {12, 40});
    director.handleTouchEnded(3, {14, 50});
    EXPECT_EQ(journal, (std::vector<std::string>{"first began 3@10,770", "second began 3@10,770",
                                                 "first moved 3@12,760", "second moved 3@12,760",
                                                 "first ended 3@14,750", "second ended 3@14,750"}));
    ASSERT_EQ(first->touchesSeen.size(), 3u);
    // Same object from start to end and across layers, which lets a layer recognise a finger by
    // its pointer.
    EXPECT_EQ(first->touchesSeen[0].get(), first->touchesSeen[1].get());
    EXPECT_EQ(first->touchesSeen[1].get(), first->touchesSeen[2].get());
    EXPECT_EQ(first->touchesSeen[0].get(), second->touchesSeen[0].get());
}

TEST_F(DirectorInput, ACancelledTouchArrivesAsAnEndAndUnknownIdsAreIgnored) {
    // No touch with this id is down yet, so neither a move nor an end may reach a layer.
    director.handleTouchMoved(7, {1, 1});
    director.handleTouchEnded(7, {1, 1});
    EXPECT_TRUE(journal.empty());
    director.handleTouchBegan(7, {0, 0});
    director.handleTouchCancelled(7, {5, 5});
    // The cancel has already finished this touch, so a late end for it adds no line.
    director.handleTouchEnded(7, {5, 5});
    EXPECT_EQ(journal, (std::vector<std::string>{"first began 7@0,800", "second began 7@0,800",
                                                 "first ended 7@5,795", "second ended 7@5,795"}));
}

// Off the window a finger counts where it is, up to a million points away.
TEST_F(DirectorInput, AFingerFarOffTheWindowStopsAtAMillionPoints) {
    director.handleTouchBegan(2, {-5, 900});
    // Limited before y is turned over: -1e30 becomes -1,000,000, and 800 minus that is 1,000,800.
    director.handleTouchMoved(2, {1e30f, -1e30f});
    // A coordinate that is not a number arrives as 0, while the valid y beside it is kept.
    director.handleTouchEnded(2, {std::nanf(""), 400});
    EXPECT_EQ(journal, (std::vector<std::string>{"first began 2@-5,-100", "second began 2@-5,-100",
                                                 "first moved 2@1000000,1000800",
                                                 "second moved 2@1000000,1000800",
                                                 "first ended 2@0,400", "second ended 2@0,400"}));
}

TEST_F(DirectorInput, ABeganForATouchStillDownEndsTheOldOneFirst) {
    director.handleTouchBegan(1, {0, 0});
    // Same id with no end in between. The old touch must end at its last place, 0,800, before a
    // new one begins, so layers see a complete sequence.
    director.handleTouchBegan(1, {20, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"first began 1@0,800", "second began 1@0,800",
                                                 "first ended 1@0,800", "second ended 1@0,800",
                                                 "first began 1@20,800", "second began 1@20,800"}));
    // Entry 0 is the first began, 1 its end and 2 the second began, which must be a new object.
    EXPECT_NE(first->touchesSeen[0].get(), first->touchesSeen[2].get());
}

TEST_F(DirectorInput, AccelerationAndBackKeyGoToTheirEnabledLayers) {
    first->setKeypadEnabled(false);
    director.handleAcceleration({2, 0, 0, 0});
    director.handleBackKey();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first accel 2", "second accel 2", "second back"}));
}

TEST_F(DirectorInput, NoInputIsDeliveredDuringAFade) {
    director.handleTouchBegan(1, {0, 0});
    // Drops the lines of the touch begun before the fade; even the end of that touch must not
    // arrive while the fade runs.
    journal.clear();
    director.replaceScene(Scene::create(), 1.0f);
    director.handleTouchBegan(2, {0, 0});
    director.handleTouchEnded(1, {0, 0});
    director.handleAcceleration({1, 0, 0, 0});
    director.handleBackKey();
    EXPECT_TRUE(journal.empty());
}

TEST_F(DirectorInput, ALayerRemovedByAnEarlierOneIsSkipped) {
    // The fixture's handle keeps the second layer alive, so it has to be skipped for having left
    // the scene and not for having been freed.
    first->onBack = [this] { second->removeFromParent(); };
    director.handleBackKey();
    EXPECT_EQ(journal, (std::vector<std::string>{"first back"}));
}
