/*
 * Follows the name screen from its creation to its hand-over to the menu: where it sits in windows
 * of different sizes, when the logo and the pieces appear, when the two sounds play, and how the
 * fade and the music begin. The fixture runs the screen in a 320 x 480 window, and each case then
 * steps display frames, which add up from the start of that case. What happened is read back from
 * the screen, the recorded audio calls and the trace lines.
 */
#include "GameTestEnvironment.h"
#include "common/SavedData.h"
#include "screens/MenuScreen.h"
#include "screens/NameScreen.h"

#include <algorithm>
#include <memory>

namespace {

// A window size with the scale and position expected for it. At scale 2 the content takes 320 x
// 480, so a 360 x 640 window leaves 40 and 160 over, and half of each gives (20, 80).
struct PlacementCase {
    int width;
    int height;
    float scale;
    engine::Point position;
};

class NameScreenPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(NameScreenPlacement, CentresTheContentAreaInWholeScreenPixels) {
    const PlacementCase& c = GetParam();
    // The environment sets the window size, so it has to exist before the screen is created and
    // places itself.
    GameTestEnvironment env({.width = c.width, .height = c.height});
    engine::RefPtr<NameScreen> screen = NameScreen::create();
    EXPECT_EQ(screen->scaleX(), c.scale);
    EXPECT_EQ(screen->scaleY(), c.scale);
    EXPECT_EQ(screen->anchorPoint(), (engine::Point{0, 0}));
    EXPECT_EQ(screen->position(), c.position);
}

// 480 x 800 is 160 x 266.67 game pixels: the half margin is cut to 13 before scaling.
INSTANTIATE_TEST_SUITE_P(Windows, NameScreenPlacement,
                         ::testing::Values(PlacementCase{320, 480, 2, {0, 0}},
                                           PlacementCase{360, 640, 2, {20, 80}},
                                           PlacementCase{480, 800, 3, {0, 39}}));

class NameScreenTest : public ::testing::Test {
protected:
    NameScreenTest() : screen(NameScreen::create()) { env.runLayer(screen); }

    // Trace lines start with the director's frame number.
    long tracedTimes(const std::string& text) const {
        // Compares everything after the first space with the whole text, so a longer line that
        // merely contains it does not count. In a line with no space, npos + 1 wraps to 0 and the
        // full line is compared.
        return std::count_if(
            env.traceLines().begin(), env.traceLines().end(),
            [&](const std::string& line) { return line.substr(line.find(' ') + 1) == text; });
    }

    // Must stay declared before screen: members are initialised in this order, and the screen is
    // created in the constructor's initialiser list, when the environment already has to be up.
    GameTestEnvironment env{{.width = 320, .height = 480}};
    engine::RefPtr<NameScreen> screen;
};

TEST_F(NameScreenTest, PiecesStartHiddenAtTheOriginWithDelaysUnderTen) {
    std::vector<int> delays;
    for (int i = 0; i < NameScreen::PIECE_COUNT; ++i) {
        const NameScreen::NamePiece& piece = screen->namePiece(i);
        EXPECT_FALSE(piece.sprite->isVisible());
        EXPECT_EQ(piece.sprite->position(), (engine::Point{0, 0}));
        EXPECT_EQ(piece.sprite->anchorPoint(), (engine::Point{0, 0}));
        EXPECT_GE(piece.delay, 0);
        EXPECT_LT(piece.delay, 10);
        delays.push_back(piece.delay);
    }
    EXPECT_FALSE(screen->logo()->isVisible());
    // Counts the pieces that share the first delay. Fewer than all of them means that at least two
    // delays differ.
    EXPECT_LT(std::count(delays.begin(), delays.end(), delays.front()), NameScreen::PIECE_COUNT)
        << "every piece got the same delay";
}

// Piece i appears on frame 30 + delay + i, flickers below full opacity for
// ten frames and is solid from then on.
TEST_F(NameScreenTest, EachPieceFlickersForTenFramesThenStaysSolid) {
    for (int frame = 1; frame <= 70; ++frame) {
        env.stepFrames(1);
        EXPECT_EQ(screen->logo()->isVisible(), frame >= 20) << "frame " << frame;
        for (int i = 0; i < NameScreen::PIECE_COUNT; ++i) {
            const NameScreen::NamePiece& piece = screen->namePiece(i);
            // A piece with delay 4 and index 3 first shows on frame 37, flickers up to frame 46
            // and is fully opaque from 47.
            int first = 30 + piece.delay + i;
            ASSERT_EQ(piece.sprite->isVisible(), frame >= first)
                << "piece " << i << " frame " << frame;
            if (frame >= first) {
                ASSERT_EQ(piece.sprite->opacity() == 255, frame >= first + 10)
                    << "piece " << i << " frame " << frame;
            }
        }
    }
}

TEST_F(NameScreenTest, FaceSoundOnFrame18AndNameSoundOnFrame30OnlyOnce) {
    env.stepFrames(17);
    EXPECT_EQ(env.audio().timesPlayed("name_face"), 0);
    env.stepFrames(1);
    EXPECT_EQ(env.audio().timesPlayed("name_face"), 1);
    env.stepFrames(11);
    EXPECT_EQ(env.audio().timesPlayed("name_text"), 0);
    env.stepFrames(1);
    EXPECT_EQ(env.audio().timesPlayed("name_text"), 1);
    // Runs on to the hand-over frame, 30 frames having passed already, to show that neither sound
    // is repeated.
    env.stepFrames(NameScreen::HAND_OVER_FRAME - 30);
    EXPECT_EQ(env.audio().timesPlayed("name_face"), 1);
    EXPECT_EQ(env.audio().timesPlayed("name_text"), 1);
}

TEST_F(NameScreenTest, HandsOverToTheTitleAloneThroughAShortFade) {
    env.stepFrames(NameScreen::HAND_OVER_FRAME - 1);
    EXPECT_FALSE(engine::Director::shared().isInTransition());
    env.stepFrames(1);
    EXPECT_TRUE(engine::Director::shared().isInTransition());
    EXPECT_EQ(tracedTimes("scene MenuScreen"), 1);
    EXPECT_EQ(tracedTimes("menu menuNone"), 1);

    // A 0.2 s fade is six frames; the menu's scene takes over at the midpoint.
    env.stepFrames(3);
    ASSERT_EQ(env.scene()->children().size(), 1u);
    auto* menu = dynamic_cast<MenuScreen*>(env.scene()->children()[0].get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuType(), menuNone);
    // Three more frames have passed since the hand-over, yet the count has not moved, so the
    // screen stopped counting once it had asked for the menu.
    EXPECT_EQ(screen->frameCount(), NameScreen::HAND_OVER_FRAME);
}

// Notes whether the fade had been asked for when the music started.
class FadeWatchingAudio : public engine::RecordingAudioDevice {
public:
    void playMusic(const std::string& path, bool loop) override {
        startedDuringFade.push_back(engine::Director::shared().isInTransition());
        // Passes the call on, so the music state and looping flag are still recorded for the
        // checks.
        RecordingAudioDevice::playMusic(path, loop);
    }
    std::vector<bool> startedDuringFade;
};

TEST_F(NameScreenTest, MusicStartsOnlyAfterTheFadeWasRequested) {
    auto audio = std::make_unique<FadeWatchingAudio>();
    // The reference is taken before the move, which leaves audio empty. The device itself lives on
    // in the shared Audio.
    FadeWatchingAudio& watched = *audio;
    engine::Audio::shared().setDevice(std::move(audio));

    env.stepFrames(NameScreen::HAND_OVER_FRAME - 1);
    EXPECT_TRUE(watched.startedDuringFade.empty());
    env.stepFrames(1);
    // A single true means that music started exactly once and that the transition was already
    // under way.
    EXPECT_EQ(watched.startedDuringFade, std::vector<bool>{true});
    EXPECT_EQ(watched.musicState(), engine::RecordingAudioDevice::MusicState::Playing);
    EXPECT_TRUE(watched.isMusicLooping());
}

TEST_F(NameScreenTest, NoMusicWhenTheSettingIsOff) {
    SavedData::sharedSavedData().setMusicEnabled(false);
    // Drops whatever was recorded up to here, so the loop below sees only calls made while the
    // setting is off. The ten extra frames would catch a late start.
    env.audio().clearCalls();
    env.stepFrames(NameScreen::HAND_OVER_FRAME + 10);
    for (const engine::RecordingAudioDevice::Call& call : env.audio().calls()) {
        EXPECT_NE(call.kind, engine::RecordingAudioDevice::Kind::PlayMusic);
    }
    EXPECT_EQ(env.audio().musicState(), engine::RecordingAudioDevice::MusicState::Stopped);
}

} // namespace
