#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameCoin.h"
#include "presentation/WrongInputIndicator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int COIN_INDEX = 32;
// Tilting this way rolls the coin towards higher path units.
constexpr float TILT_RIGHT = -30;
constexpr float TILT_LEFT = 30;

// A rectangle in the world node, from its left, bottom, right and top.
struct Span {
    float left;
    float bottom;
    float right;
    float top;
    bool overlaps(const Span& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

Span spanOf(const engine::Sprite* sprite) {
    engine::Rect box = sprite->boundingBox();
    return {box.origin.x, box.origin.y, box.origin.x + box.size.width,
            box.origin.y + box.size.height};
}

// Towards the open end of the ledge the coin is on.
float tiltTowardsTheHole(const MinigameCoin& game) {
    auto level = static_cast<size_t>(std::min(game.level, MinigameCoin::LEDGES - 1));
    return game.path[level + 1] > game.path[level] ? TILT_RIGHT : TILT_LEFT;
}

class CoinTest : public GameTest {
protected:
    static MinigameCoin& coin(MinigameDriver& driver) {
        return static_cast<MinigameCoin&>(driver.minigame());
    }

    // The first seed from `seed` on whose path the coin rolls from the middle towards `firstStop`.
    static MinigameDriver driverWithFirstStop(int firstStop, long seed = 1) {
        for (;; ++seed) {
            srand48(seed);
            MinigameDriver driver(minigameByIndex(COIN_INDEX));
            if (coin(driver).path[1] == firstStop) {
                return driver;
            }
        }
    }

    static std::vector<engine::Sprite*> silhouettes(const MinigameCoin& game) {
        std::vector<engine::Sprite*> found;
        for (const engine::RefPtr<engine::Node>& child : game.world->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            for (int shape = 1; sprite && shape <= 5; ++shape) {
                std::string name = "coin_silhouette" + std::to_string(shape);
                if (sprite->displayFrame() ==
                    engine::SpriteFrameCache::shared().spriteFrameByName(name)) {
                    found.push_back(sprite);
                }
            }
        }
        return found;
    }

    // Steps to the end, tilting towards each hole in turn, noting the frames on which the coin
    // landed with a clink.
    std::vector<int> rollDownNotingClinks(MinigameDriver& driver) {
        std::vector<int> clinks;
        MinigameCoin& game = coin(driver);
        while (!game.finished) {
            driver.tilt = tiltTowardsTheHole(game);
            int before = env.audio().timesPlayed("coin_land");
            bool falling = game.depth < static_cast<float>(game.level);
            driver.step();
            if (env.audio().timesPlayed("coin_land") > before) {
                // On the frame it comes to rest, not before.
                EXPECT_TRUE(falling);
                EXPECT_FLOAT_EQ(game.depth, static_cast<float>(game.level));
                clinks.push_back(game.frameCount);
            }
        }
        return clinks;
    }
};

TEST_F(CoinTest, TiltingTowardsEachHoleBringsTheCoinDownAndWins) {
    for (long seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        env.audio().clearCalls();
        srand48(seed);
        MinigameDriver driver(minigameByIndex(COIN_INDEX));
        MinigameCoin& game = coin(driver);
        std::vector<int> clinks = rollDownNotingClinks(driver);

        EXPECT_TRUE(game.succeededWhenFinished());
        EXPECT_LT(game.frameCount, Minigame::TIME_LIMIT);
        // One clink on each of the two lower ledges and one at the bottom, out of sight below
        // the box.
        ASSERT_EQ(clinks.size(), 3u);
        EXPECT_EQ(game.level, 3);
        EXPECT_FLOAT_EQ(game.depth, 3);
        EXPECT_FLOAT_EQ(game.coinX, static_cast<float>(game.path[3]));
        EXPECT_FLOAT_EQ(game.world->position().y, 0);
        EXPECT_LT(game.world->convertToWorldSpace(game.coinFace->position()).y + 7.5f, 0);
    }
}

// The minigame is won the moment the coin leaves the third ledge, while it still falls, and the
// last clink comes when it lands below.
TEST_F(CoinTest, LeavingTheThirdLedgeWinsAtOnce) {
    srand48(7);
    MinigameDriver driver(minigameByIndex(COIN_INDEX));
    MinigameCoin& game = coin(driver);
    while (game.level < 3) {
        ASSERT_FALSE(game.ending);
        ASSERT_LT(game.frameCount, Minigame::TIME_LIMIT);
        driver.tilt = tiltTowardsTheHole(game);
        driver.step();
    }
    EXPECT_TRUE(game.succeeded);
    EXPECT_TRUE(game.ending);
    EXPECT_LT(game.depth, 2.1f);
    int left = game.frameCount;
    int clinks = env.audio().timesPlayed("coin_land");
    // A drop of one level takes eight frames: 0.03 + 0.06 + ... + 0.24 first reaches 1.
    driver.stepFrames(7);
    EXPECT_EQ(env.audio().timesPlayed("coin_land"), clinks);
    EXPECT_FLOAT_EQ(game.fallSpeed, 0.03f * 7);
    EXPECT_FLOAT_EQ(game.rollSpeed, 0);
    driver.step();
    EXPECT_EQ(env.audio().timesPlayed("coin_land"), clinks + 1);
    EXPECT_FLOAT_EQ(game.fallSpeed, 0);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, left + Minigame::ENDING_GRACE_FRAMES);
    EXPECT_EQ(env.audio().timesPlayed("coin_land"), clinks + 1);
}

struct WallCase {
    // Where the first ledge leads; the coin is tilted the other way, against its back wall.
    int firstStop;
    float tilt;
};

// The coin does not bounce off a back wall: it stays there, its speed halved on every frame the
// tilt keeps pressing it on, and the time runs out.
TEST_F(CoinTest, TiltingAgainstTheBackWallHoldsTheCoinThereUntilTheTimeRunsOut) {
    const WallCase cases[] = {
        {1, 10}, {1, 90}, {1, 45}, {-1, -10}, {-1, -90}, {-1, 315},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "first stop " << c.firstStop << " tilt " << c.tilt);
        env.audio().clearCalls();
        MinigameDriver driver = driverWithFirstStop(c.firstStop);
        MinigameCoin& game = coin(driver);
        driver.tilt = c.tilt;
        float push = -0.06f * std::sin(c.tilt * 3.1415927f / 180);
        while (!game.finished) {
            float speed = game.rollSpeed;
            driver.step();
            ASSERT_FLOAT_EQ(game.coinX, 0);
            ASSERT_FLOAT_EQ(game.rollSpeed, (speed * 0.9f + push) * 0.5f);
            ASSERT_GT(game.rollSpeed * push, 0) << "bounced on frame " << game.frameCount;
        }
        EXPECT_FALSE(game.succeededWhenFinished());
        EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
        EXPECT_EQ(game.level, 0);
        EXPECT_FLOAT_EQ(game.coinRim->rotation(), 0);
        EXPECT_EQ(env.audio().timesPlayed("coin_land"), 0);
    }
}

TEST_F(CoinTest, AFlatPhoneLeavesTheCoinWhereItStartsAndSilent) {
    srand48(3);
    MinigameDriver driver(minigameByIndex(COIN_INDEX));
    MinigameCoin& game = coin(driver);
    // The coin begins lying on the first ledge's middle stop.
    EXPECT_TRUE(game.landed);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_FLOAT_EQ(game.coinX, 0);
    EXPECT_FLOAT_EQ(game.depth, 0);
    EXPECT_EQ(game.coinFace->position(), (engine::Point{38.5f, 93.5f}));
    EXPECT_FLOAT_EQ(game.world->position().y, -15);
    EXPECT_EQ(env.audio().timesPlayed("coin_land"), 0);
}

// The path's stops differ from one level to the next and turn both ways; the ledges join them,
// the sea creatures in front never hide the coin's way down.
TEST_F(CoinTest, EveryLayoutJoinsTheStopsAndKeepsTheWayDownClear) {
    for (long seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        srand48(seed);
        MinigameDriver driver(minigameByIndex(COIN_INDEX));
        MinigameCoin& game = coin(driver);
        const std::array<int, 4>& path = game.path;
        ASSERT_EQ(path[0], 0);
        EXPECT_NE(std::find(path.begin(), path.end(), -1), path.end());
        EXPECT_NE(std::find(path.begin(), path.end(), 1), path.end());

        std::vector<Span> wayDown;
        for (size_t i = 0; i < 3; ++i) {
            int from = path[i];
            int to = path[i + 1];
            ASSERT_NE(from, to);
            ASSERT_GE(std::min(from, to), -1);
            ASSERT_LE(std::max(from, to), 1);
            std::string frame = std::string(to > from ? "coin_pathright" : "coin_pathleft") +
                                std::to_string(std::abs(to - from));
            engine::Sprite* ledge = game.ledgeSprites[i];
            EXPECT_EQ(ledge->displayFrame(),
                      engine::SpriteFrameCache::shared().spriteFrameByName(frame));
            // A three-pixel peg either side of the coin's stops, the coin resting on the floor.
            auto y = static_cast<float>(105 - 35 * static_cast<int>(i));
            Span ledgeSpan = spanOf(ledge);
            EXPECT_FLOAT_EQ(ledgeSpan.left, static_cast<float>(15 * std::min(from, to) + 28));
            EXPECT_FLOAT_EQ(ledgeSpan.right, static_cast<float>(15 * std::max(from, to) + 49));
            EXPECT_FLOAT_EQ(ledgeSpan.top, y);
            EXPECT_EQ(ledge->parent(), game.world);
            float rest = y - 19;
            wayDown.push_back({ledgeSpan.left + 3, rest, ledgeSpan.right - 3, rest + 15});
            float hole = static_cast<float>(15 * to + 31);
            wayDown.push_back({hole, rest - 35, hole + 15, rest + 15});
        }
        std::vector<engine::Sprite*> creatures = silhouettes(game);
        // Two of the six places beside the ledges stay empty.
        EXPECT_EQ(creatures.size(), 4u);
        for (engine::Sprite* creature : creatures) {
            for (const Span& way : wayDown) {
                EXPECT_FALSE(spanOf(creature).overlaps(way))
                    << "creature at " << creature->position().x << "," << creature->position().y;
            }
        }
    }
}

// Resting after each landing the coin lies on its ledge's floor, between the pegs, and the scene
// has risen five pixels a level.
TEST_F(CoinTest, TheCoinLandsOnEachFloorAndTheSceneRisesWithIt) {
    srand48(11);
    MinigameDriver driver(minigameByIndex(COIN_INDEX));
    MinigameCoin& game = coin(driver);
    int lastLevel = 0;
    while (game.level < 3) {
        driver.tilt = tiltTowardsTheHole(game);
        driver.step();
        ASSERT_LT(game.frameCount, Minigame::TIME_LIMIT);
        if (game.depth <= static_cast<float>(game.level) - 0.1f) {
            // Dropping straight down.
            EXPECT_FLOAT_EQ(game.coinX,
                            static_cast<float>(game.path[static_cast<size_t>(game.level)]));
            continue;
        }
        if (game.level == lastLevel) {
            continue;
        }
        lastLevel = game.level;
        SCOPED_TRACE(testing::Message() << "level " << game.level);
        Span coinSpan = spanOf(game.coinFace);
        EXPECT_EQ(game.coinRim->position(), game.coinFace->position());
        Span ledge = spanOf(game.ledgeSprites[static_cast<size_t>(game.level)]);
        EXPECT_FLOAT_EQ(coinSpan.bottom, ledge.top - 19);
        EXPECT_GE(coinSpan.left, ledge.left + 3);
        EXPECT_LE(coinSpan.right, ledge.right - 3);
        EXPECT_FLOAT_EQ(game.world->position().y, static_cast<float>(-15 + 5 * game.level));
        // A third of a turn clockwise for each stop rolled to the right.
        EXPECT_FLOAT_EQ(game.coinRim->rotation(),
                        120.f * static_cast<float>(game.path[static_cast<size_t>(game.level)]));
    }
}

TEST_F(CoinTest, ATouchShowsTheTiltHintAndTheTiltStillRollsTheCoin) {
    srand48(5);
    MinigameDriver driver(minigameByIndex(COIN_INDEX));
    MinigameCoin& game = coin(driver);
    driver.step();
    EXPECT_EQ(game.wrongInputIndicator, nullptr);

    game.fingerHold(40, 40);
    WrongInputIndicator* hint = game.wrongInputIndicator;
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->forTilt);
    EXPECT_EQ(game.children().back().get(), hint);
    size_t childCount = game.children().size();
    game.fingerRelease();
    game.fingerHold(10, 80);
    EXPECT_NE(game.wrongInputIndicator, nullptr);
    EXPECT_EQ(game.children().size(), childCount);
    game.fingerMove(70, 5);
    EXPECT_EQ(game.wrongInputIndicator->frames, 0);

    // With the finger still down, the tilt brings the coin all the way.
    std::vector<int> clinks = rollDownNotingClinks(driver);
    EXPECT_EQ(clinks.size(), 3u);
    EXPECT_TRUE(game.succeededWhenFinished());
    ASSERT_NE(game.wrongInputIndicator, nullptr);
    EXPECT_GT(game.wrongInputIndicator->frames, 0);

    game.fingerRelease();
    EXPECT_EQ(game.wrongInputIndicator, nullptr);
    EXPECT_EQ(game.children().size(), childCount - 1);
}

// Whatever the player does, the minigame runs to one verdict and stays finished.
TEST_F(CoinTest, AnyInputEndsItExactlyOnce) {
    const PlayerHandling handlings[] = {
        {"nothing", [](MinigameDriver&, int) {}},
        {"a held finger",
         [](MinigameDriver& d, int frame) {
             if (frame == 1) {
                 d.minigame().fingerHold(38, 45);
             }
         }},
        {"a drag",
         [](MinigameDriver& d, int frame) {
             if (frame == 1) {
                 d.minigame().fingerHold(0, 0);
             }
             d.minigame().fingerMove(frame % 77, frame % 90);
             if (frame == 200) {
                 d.minigame().fingerRelease();
             }
         }},
        {"full tilt right", [](MinigameDriver& d, int) { d.tilt = -90; }},
        {"full tilt left", [](MinigameDriver& d, int) { d.tilt = 90; }},
        {"a rocking phone",
         [](MinigameDriver& d, int frame) { d.tilt = frame % 50 < 25 ? 90 : -90; }},
        {"shakes", [](MinigameDriver& d, int frame) { d.shaken = frame % 3 == 0; }},
    };
    for (const PlayerHandling& handling : handlings) {
        SCOPED_TRACE(handling.name);
        srand48(9);
        MinigameDriver driver(minigameByIndex(COIN_INDEX));
        MinigameCoin& game = coin(driver);
        int finishedOn = playCountingTheEnd(driver, handling, [&] {
            EXPECT_GE(game.level, 0);
            EXPECT_LE(game.level, 3);
            EXPECT_LE(game.depth, static_cast<float>(game.level));
        });
        EXPECT_GT(finishedOn, 0);
        EXPECT_LE(finishedOn, Minigame::TIME_LIMIT + 1);
        EXPECT_FALSE(game.soundLoopPlaying);
    }
}

// A picture to look at: the coin halfway down.
TEST(CoinPicture, RollingDownTheLedges) {
    GameTestEnvironment env({.width = 77 * 4, .height = 90 * 4, .seed = 2});
    srand48(2);
    MinigameDriver driver(minigameByIndex(COIN_INDEX));
    MinigameCoin& game = static_cast<MinigameCoin&>(driver.minigame());
    while (game.level < 1 || game.depth < 1) {
        driver.tilt = tiltTowardsTheHole(game);
        driver.step();
    }
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "coin.png"));
}

} // namespace
