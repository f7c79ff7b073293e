/*
 * Plays scripted input through a GameSession on a 48 by 80 software backend and checks what
 * reaches the game and at which frame. play() builds the session around a FakeDelegate, whose
 * scene holds a RecordingLayer; both write to the fixture's DeliveryLog, which the tests compare
 * with the script. The director outlives each session, so play() notes its frame number first and
 * the log counts from there. Further tests read back the recording and the screenshots that a
 * session leaves on disk.
 */
#include "GameSession.h"

#include "PngSize.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/SoftwareRenderBackend.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// What reached the game, with the display frame the director was at.
struct Delivery {
    std::string what;
    // Counted from DeliveryLog::firstFrame; it falls behind the script's frame once frames have
    // passed in the background.
    long directorFrame;
    bool operator==(const Delivery&) const = default;
};

// GoogleTest finds this overload through the argument's namespace and uses it to show entries when
// a comparison fails.
void PrintTo(const Delivery& delivery, std::ostream* out) {
    *out << "{" << delivery.what << " @" << delivery.directorFrame << "}";
}

// The director is shared by every test: frames count from the session's first.
struct DeliveryLog {
    std::vector<Delivery> entries;
    long firstFrame = 0;
    void note(const std::string& what) {
        entries.push_back({what, engine::Director::shared().frameNumber() - firstFrame});
    }
};

class RecordingLayer : public engine::Layer {
public:
    explicit RecordingLayer(DeliveryLog& log) : log_(log) {
        setTouchEnabled(true);
        setAccelerometerEnabled(true);
        setKeypadEnabled(true);
    }
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override {
        auto at = touches.front()->locationInView();
        // Coordinates are cut to whole numbers to keep the text short: finger 3 at (10, 20) gives
        // "began 3 10,20".
        note("began " + std::to_string(touches.front()->id()) + " " + std::to_string(int(at.x)) +
             "," + std::to_string(int(at.y)));
    }
    void onTouchesEnded(const std::vector<engine::Touch*>&) override { note("ended"); }
    void onAcceleration(const engine::Acceleration& reading) override {
        // std::to_string writes six decimals, so a z of -1 is logged as "accel -1.000000"; x and y
        // are not logged.
        note("accel " + std::to_string(reading.z));
    }
    void onBackKey() override { note("back"); }
    void note(const std::string& what) { log_.note(what); }

private:
    // Not owned: the log belongs to the fixture and must outlive the layer.
    DeliveryLog& log_;
};

class FakeDelegate : public engine::ApplicationDelegate {
public:
    explicit FakeDelegate(DeliveryLog& log) : log_(log) {}
    bool applicationDidFinishLaunching() override {
        auto scene = engine::Scene::create();
        // The temporary RefPtr holds the new layer until this statement ends; from then on the
        // scene keeps it.
        scene->addChild(engine::RefPtr<RecordingLayer>(new RecordingLayer(log_)).get());
        engine::Director::shared().runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override {
        log_.note("background");
        engine::Director::shared().stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log_.note("foreground");
        engine::Director::shared().startAnimation();
    }

private:
    DeliveryLog& log_;
};

class GameSessionTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().setBackend(engine::SoftwareRenderBackend::create(48, 80),
                                              engine::Size(48, 80));
        // The director is shared, so an earlier test may have left its animation stopped.
        engine::Director::shared().startAnimation();
        options.size = WindowSize{48, 80};
        options.seed = 5;
    }
    void TearDown() override {
        for (const auto& file : files) {
            std::remove(file.c_str());
        }
    }

    std::string temporaryFile(const std::string& name) {
        // The process id keeps tests running side by side apart. The path is listed before the
        // file exists, so TearDown() removes it even when the test fails halfway.
        files.push_back(testing::TempDir() + "session_" + std::to_string(getpid()) + "_" + name);
        return files.back();
    }

    // Runs `frames` display frames of a session playing `script`.
    void play(std::vector<InputEvent> script, long frames) {
        log.firstFrame = engine::Director::shared().frameNumber();
        GameSession session(options, std::move(script),
                            [this] { return std::make_unique<FakeDelegate>(log); });
        // A failed ASSERT leaves only play(), not the test that called it.
        ASSERT_TRUE(session.start());
        // frame() is the script's count, which goes on in the background, so the loop ends even
        // when the director stands still.
        while (session.frame() < frames) {
            session.runFrame();
        }
        EXPECT_FALSE(session.screenshotFailed());
    }

    static InputEvent at(long frame, InputEvent event) {
        // The event came in by value, so the caller's own is untouched.
        event.frame = frame;
        return event;
    }

    FrontEndOptions options;
    DeliveryLog log;
    std::vector<std::string> files;
};

TEST_F(GameSessionTest, ScriptedInputArrivesJustBeforeItsFrameInFileOrder) {
    // Five display frames are numbered 0 to 4, just enough to reach the last event.
    play({at(0, InputEvent::touch(InputKind::TouchBegan, 3, 10, 20)),
          at(2, InputEvent::accel(0, 0, -1)), at(2, InputEvent::simple(InputKind::Back)),
          at(4, InputEvent::touch(InputKind::TouchEnded, 3, 10, 20))},
         5);
    EXPECT_EQ(log.entries,
              (std::vector<Delivery>{
                  {"began 3 10,20", 0}, {"accel -1.000000", 2}, {"back", 2}, {"ended", 4}}));
}

TEST_F(GameSessionTest, BackgroundFramesStillCountForTheScript) {
    // The second background and the second foreground change nothing and leave no entry. The back
    // key at script frame 6 is logged at 6 - 3 = 3.
    play({at(1, InputEvent::simple(InputKind::Background)),
          at(2, InputEvent::simple(InputKind::Background)),
          at(4, InputEvent::simple(InputKind::Foreground)),
          at(4, InputEvent::simple(InputKind::Foreground)),
          at(6, InputEvent::simple(InputKind::Back))},
         7);
    // Frames 1 to 3 were not drawn, so the director is three frames behind the script.
    EXPECT_EQ(log.entries,
              (std::vector<Delivery>{{"background", 1}, {"foreground", 1}, {"back", 3}}));
}

TEST_F(GameSessionTest, TheRecordingHoldsWhatWasDeliveredAndReplaysTheSame) {
    options.recordFile = temporaryFile("recorded.events");
    std::vector<InputEvent> script{at(0, InputEvent::touch(InputKind::TouchBegan, 0, 1.5f, 2.25f)),
                                   at(3, InputEvent::simple(InputKind::Foreground)),
                                   at(3, InputEvent::accel(0.1, -0.2, -0.9))};
    // The session is gone when play() returns, so the recording is complete before it is loaded.
    play(script, 4);
    auto recording = EventScript::load(options.recordFile);

    ASSERT_TRUE(recording.header());
    EXPECT_EQ(recording.header()->seed, 5);
    EXPECT_EQ(recording.header()->size, (WindowSize{48, 80}));
    // The foreground while in the foreground changed nothing and is left out.
    EXPECT_EQ(recording.events(), (std::vector<InputEvent>{script[0], script[2]}));

    auto firstRun = log.entries;
    // play() appends to the log, so the first run's entries have to go before the replay.
    log.entries.clear();
    // Otherwise the replay would record over the file it came from.
    options.recordFile.clear();
    play(recording.events(), 4);
    EXPECT_EQ(log.entries, firstRun);
}

TEST_F(GameSessionTest, AScreenshotIsTakenAfterItsFrameAtTheOutputSize) {
    options.screenshots = {{temporaryFile("shot.png"), 1}};
    play({}, 3);
    EXPECT_EQ(pngSize(options.screenshots[0].path), std::make_pair(48, 80));
}

// A folder that is not there, and a disk that is full.
TEST_F(GameSessionTest, AScreenshotThatCannotBeWrittenIsReported) {
    // The first path cannot be opened at all; /dev/full opens, but writing to it fails for lack of
    // space, so the error shows only later.
    for (const char* path : {"/nonexistent/folder/shot.png", "/dev/full"}) {
        options.screenshots = {{path, 0}};
        GameSession session(options, {}, [this] { return std::make_unique<FakeDelegate>(log); });
        ASSERT_TRUE(session.start());
        // The picture is due after frame 0, so one frame is enough. play() is no use here, as it
        // expects screenshots to succeed.
        session.runFrame();
        EXPECT_TRUE(session.screenshotFailed()) << path;
    }
}

} // namespace
