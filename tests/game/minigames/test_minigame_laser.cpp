/*
 * Checks the laser minigame, in which three tilting mirrors have to lead a beam from the left edge
 * to a gem in the top wall. Tests start either a puzzle drawn from the seeded lrand48 stream or
 * one laid out by hand, then tap mirrors or set their tilts and retrace the beam. What the game
 * drew is read back from its sprites as a list of straight stretches and compared with expected
 * ones. Retracing through recheck(false) reports whether the gem is reached but never wins; only a
 * tap can do that.
 */
#include "MinigameTest.h"
#include "minigames/MinigameLaser.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int LASER_INDEX = 23;
constexpr int MIRRORS = MinigameLaser::MIRRORS;
using Mirror = MinigameLaser::LaserMirror;

// The tilt `front` is true for a mirror standing like "/" and false for one like "\".
struct Placement {
    int column;
    int row;
    bool front;
};

// One straight stretch of drawn beam: where it starts, how many cells long
// it is and how it is turned (degrees clockwise).
struct Segment {
    // A rotation of 0 runs right, 90 down, 180 left and 270 up. A cell is 12 pixels, so a length
    // of 1.5 is 18.
    float x;
    float y;
    float cells;
    float rotation;
    bool operator==(const Segment&) const = default;
};

// Lets a failed comparison print the stretches as readable numbers.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
    return out << "(" << s.x << ", " << s.y << ") x" << s.cells << " turned " << s.rotation;
}

// Where a tap flips a mirror from.
struct Point {
    int x;
    int y;
};

Point touchPoint(const Mirror& mirror) {
    // The point lies 6 pixels right of and 6 above the mirror sprite's position. Column 2, row 1
    // gives (33, 22).
    return {12 * mirror.column + 9, 12 * mirror.row + 10};
}

class LaserTest : public MinigameTest {
protected:
    MinigameLaser& startLaser() { return start<MinigameLaser>(LASER_INDEX); }

    // The game after `skipped` draws of the stream seeded with `seed`: right
    // after srand48 the first draws of small ranges agree too often to show
    // every kind of puzzle.
    MinigameLaser& startAfter(long seed, int skipped) {
        // The puzzle is drawn during the start, so seeding and skipping have to come first. The
        // same pair of arguments gives the same puzzle.
        srand48(seed);
        for (int i = 0; i < skipped; ++i) {
            lrand48();
        }
        return startLaser();
    }

    // A puzzle laid out by hand, pictures and all, with its beam traced.
    MinigameLaser& arrange(int sourceRow, int gemColumn,
                           const std::array<Placement, MIRRORS>& placements) {
        // A random puzzle is started first and then overwritten, so the sprites have to be moved
        // along with the fields they stand for.
        MinigameLaser& game = startLaser();
        game.sourceRow = sourceRow;
        game.gemColumn = gemColumn;
        game.sourceSprite->setPosition(0, static_cast<float>(12 * sourceRow - 1));
        for (int i = 0; i < MIRRORS; ++i) {
            Mirror& mirror = game.mirrors[static_cast<size_t>(i)];
            const Placement& placement = placements[static_cast<size_t>(i)];
            mirror.column = placement.column;
            mirror.row = placement.row;
            mirror.front = placement.front;
            mirror.sprite->setPosition(static_cast<float>(12 * mirror.column + 3),
                                       static_cast<float>(12 * mirror.row + 4));
        }
        // The beam still follows the old puzzle until this retrace. The sounds are cleared
        // afterwards, so that a test counts only what its own taps cause.
        game.recheck(false);
        env.audio().clearCalls();
        return game;
    }

    static void tap(MinigameLaser& game, Point at) {
        game.fingerHold(at.x, at.y);
        game.fingerRelease();
    }

    // The drawn beam, checking that each stretch is a green glow under a
    // white core of the same place, length and turn.
    static std::vector<Segment> beam(const MinigameLaser& game) {
        std::vector<Segment> segments;
        // These are EXPECTs because a fatal assertion needs a function that returns void. The loop
        // bound keeps an odd sprite at the end from being read as half a pair.
        EXPECT_EQ(game.beamSprites.size() % 2, 0u);
        for (size_t i = 0; i + 1 < game.beamSprites.size(); i += 2) {
            engine::Sprite* green = game.beamSprites[i];
            engine::Sprite* white = game.beamSprites[i + 1];
            EXPECT_EQ(green->displayFrame(), frame("laser_beam_green"));
            EXPECT_EQ(white->displayFrame(), frame("laser_beam_white"));
            EXPECT_LT(green->zOrder(), white->zOrder());
            for (engine::Sprite* sprite : {green, white}) {
                EXPECT_EQ(sprite->parent(), &game);
                EXPECT_EQ(sprite->anchorPoint(), (engine::Point{0, 0.5f}));
            }
            Segment segment{green->position().x, green->position().y, green->scaleX(),
                            green->rotation()};
            EXPECT_EQ(segment, (Segment{white->position().x, white->position().y, white->scaleX(),
                                        white->rotation()}));
            segments.push_back(segment);
        }
        return segments;
    }

    // The tilts that lead the beam along the puzzle's path: up or down to
    // the second mirror, across to the third, up to the gem. "/" turns a
    // beam moving right upward and one moving up to the right; "\" turns
    // right into down and up into left.
    static std::array<bool, MIRRORS> solution(const MinigameLaser& game) {
        const Mirror& first = game.mirrors[0];
        const Mirror& second = game.mirrors[1];
        const Mirror& third = game.mirrors[2];
        // Going down and then left, for example, gives {false, true, false}: "\" turns right into
        // down, "/" turns down into left, and "\" turns left into up.
        bool goesUp = second.row > first.row;
        bool goesRight = third.column > second.column;
        return {goesUp, goesUp == goesRight, goesRight};
    }

    static std::array<bool, MIRRORS> tilts(const MinigameLaser& game) {
        return {game.mirrors[0].front, game.mirrors[1].front, game.mirrors[2].front};
    }
};

TEST_F(LaserTest, TurningTheWrongMirrorsBringsTheBeamToTheGemAndWins) {
    srand48(5);
    MinigameLaser& game = startLaser();
    std::array<bool, MIRRORS> wanted = solution(game);
    // Only the mirrors that differ from the solution are tapped, each once, so the beam reaches
    // the gem on the last tap and not before.
    std::vector<int> wrong;
    for (int i = 0; i < MIRRORS; ++i) {
        if (game.mirrors[static_cast<size_t>(i)].front != wanted[static_cast<size_t>(i)]) {
            wrong.push_back(i);
        }
    }
    // With a single wrong mirror the loop below would never see a tap that leaves the puzzle
    // unsolved.
    ASSERT_GE(wrong.size(), 2u) << "a seed whose puzzle takes more than one tap";
    std::vector<std::string> expectedSounds;
    for (int i : wrong) {
        EXPECT_FALSE(game.succeeded);
        stepFrames(3);
        tap(game, touchPoint(game.mirrors[static_cast<size_t>(i)]));
        if (i == wrong.back()) {
            // On the winning tap the gem sounds before the mirror, so the beam is traced before
            // the flip's own sound is played.
            expectedSounds.push_back("laser_gem");
        }
        expectedSounds.push_back("laser_mirror");
    }
    EXPECT_EQ(soundsPlayed(), expectedSounds);
    EXPECT_TRUE(game.succeeded);
    EXPECT_TRUE(game.ending);
    ASSERT_NE(game.endSprite, nullptr);
    EXPECT_EQ(game.endSprite->position(),
              (engine::Point{static_cast<float>(12 * game.gemColumn - 2), 73}));
    EXPECT_EQ(game.missEndSprite, nullptr);
    std::vector<Segment> drawn = beam(game);
    ASSERT_FALSE(drawn.empty());
    // Column c has its beam at x 12 * c + 11, so a gem over column 4 is reached along x 59.
    EXPECT_EQ(drawn.back().x, static_cast<float>(12 * game.gemColumn + 11))
        << "the last stretch rises in the gem's column";
    EXPECT_EQ(drawn.back().y + 12 * drawn.back().cells, 78) << "and stops under the gem";

    // Solved, the mirrors no longer turn.
    int wonAt = game.frameCount;
    tap(game, touchPoint(game.mirrors[0]));
    EXPECT_EQ(tilts(game), wanted);
    EXPECT_EQ(soundsPlayed().size(), expectedSounds.size());

    stepFrames(7);
    // Four pictures take turns, two frames each. Frame 13 gives 13 / 2 = 6, 6 % 4 = 2, hence
    // picture 3.
    int picture = game.frameCount / 2 % 4 + 1;
    EXPECT_EQ(game.endSprite->displayFrame(), frame("laser_end" + std::to_string(picture)));
    EXPECT_EQ(game.sourceSprite->displayFrame(), frame("laser_source" + std::to_string(picture)));
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, wonAt + Minigame::ENDING_GRACE_FRAMES + 1);
}

TEST_F(LaserTest, LeftAloneOrTurnedAwayFromTheGemTheBeamLosesAtTheTimeLimit) {
    srand48(5);
    MinigameLaser& untouched = startLaser();
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(untouched.succeededWhenFinished());
    EXPECT_EQ(untouched.frameCount, Minigame::TIME_LIMIT + 1);

    // The same seed brings back the same puzzle, this time to be played badly.
    srand48(5);
    MinigameLaser& game = startLaser();
    std::array<bool, MIRRORS> wanted = solution(game);
    // Every mirror turned wrong: the first one already sends the beam away.
    for (int i = 0; i < MIRRORS; ++i) {
        // Tapping the mirrors that stand right and leaving the others makes all three wrong.
        if (game.mirrors[static_cast<size_t>(i)].front == wanted[static_cast<size_t>(i)]) {
            tap(game, touchPoint(game.mirrors[static_cast<size_t>(i)]));
        }
    }
    ASSERT_TRUE(runToEnd());
    EXPECT_FALSE(game.succeededWhenFinished());
    EXPECT_EQ(game.frameCount, Minigame::TIME_LIMIT + 1);
    // The gem's sound must not be among them.
    for (const std::string& sound : soundsPlayed()) {
        EXPECT_EQ(sound, "laser_mirror");
    }
}

// Every kind of puzzle: the mirrors stand along one path to the gem, exactly
// one tilt of the three brings the beam there, and the puzzle never starts
// with it.
TEST_F(LaserTest, EveryPuzzleHasExactlyOneSolutionAndDoesNotStartSolved) {
    std::set<int> sourceRows;
    std::set<int> gemColumns;
    // Which mirrors stand wrong at the start.
    std::set<std::array<bool, MIRRORS>> wrongAtStart;
    // Each round starts one draw further along the same stream. The sets gather what turned up, so
    // that the checks after the loop can tell whether the whole variety was covered.
    for (int skipped = 0; skipped < 300; ++skipped) {
        SCOPED_TRACE("after " + std::to_string(skipped) + " draws");
        MinigameLaser& game = startAfter(11, skipped);
        const Mirror& first = game.mirrors[0];
        const Mirror& second = game.mirrors[1];
        const Mirror& third = game.mirrors[2];
        sourceRows.insert(game.sourceRow);
        gemColumns.insert(game.gemColumn);

        EXPECT_TRUE(game.sourceRow >= 1 && game.sourceRow <= 4) << game.sourceRow;
        EXPECT_EQ(first.row, game.sourceRow);
        EXPECT_TRUE(first.column >= 2 && first.column <= 4) << first.column;
        EXPECT_EQ(second.column, first.column);
        EXPECT_TRUE(second.row >= 1 && second.row <= 4) << second.row;
        // At least two rows apart, and below likewise two columns, so adjacent mirrors on the path
        // never stand in neighbouring cells.
        EXPECT_GE(std::abs(second.row - first.row), 2);
        EXPECT_EQ(third.row, second.row);
        EXPECT_TRUE(third.column >= 1 && third.column <= 4) << third.column;
        EXPECT_GE(std::abs(third.column - second.column), 2);
        EXPECT_EQ(game.gemColumn, third.column);

        EXPECT_FALSE(game.succeeded);
        EXPECT_EQ(game.endSprite, nullptr);
        EXPECT_TRUE(soundsPlayed().empty());
        std::array<bool, MIRRORS> wanted = solution(game);
        // An entry is true where that mirror has to be turned.
        wrongAtStart.insert(
            {first.front != wanted[0], second.front != wanted[1], third.front != wanted[2]});

        std::array<bool, MIRRORS> starting = tilts(game);
        int solutions = 0;
        // Counts through the eight tilt combinations, with bit i as the tilt of mirror i.
        // Combination 5, binary 101, sets the first and third to front and the second to back.
        for (int combination = 0; combination < 1 << MIRRORS; ++combination) {
            for (int i = 0; i < MIRRORS; ++i) {
                game.mirrors[static_cast<size_t>(i)].front = (combination >> i & 1) == 1;
            }
            if (game.recheck(false)) {
                ++solutions;
                EXPECT_EQ(tilts(game), solution(game));
            }
        }
        EXPECT_EQ(solutions, 1);
        EXPECT_FALSE(game.succeeded) << "only a tap wins";
        for (int i = 0; i < MIRRORS; ++i) {
            game.mirrors[static_cast<size_t>(i)].front = starting[static_cast<size_t>(i)];
        }
        // Puts the beam back in step with the restored tilts after the trial settings.
        game.recheck(false);
    }
    EXPECT_EQ(sourceRows, (std::set<int>{1, 2, 3, 4}));
    // The first mirror stands in column 2, 3 or 4. From 2 the gem can only be over 4, from 3 only
    // over 1, and from 4 over 1 or 2, so column 3 never has it.
    EXPECT_EQ(gemColumns, (std::set<int>{1, 2, 4})) << "a column 2 away from the first mirror's";
    EXPECT_EQ(wrongAtStart.count({false, false, false}), 0u);
    // Three mirrors give eight mixes of right and wrong; all but the fully right one have to turn
    // up.
    EXPECT_EQ(wrongAtStart.size(), 7u) << "any other mix of wrong mirrors";
}

TEST_F(LaserTest, TheGemStandsOverItsColumnAndTheLaserOnItsRow) {
    for (int skipped = 0; skipped < 40; ++skipped) {
        MinigameLaser& game = startAfter(11, skipped);
        SCOPED_TRACE("gem column " + std::to_string(game.gemColumn));
        EXPECT_EQ(game.sourceSprite->position(),
                  (engine::Point{0, static_cast<float>(12 * game.sourceRow - 1)}));
        for (const Mirror& mirror : game.mirrors) {
            EXPECT_EQ(mirror.sprite->position(),
                      (engine::Point{static_cast<float>(12 * mirror.column + 3),
                                     static_cast<float>(12 * mirror.row + 4)}));
        }
        // The wall is looked up among the children by its picture.
        engine::Node* top = nullptr;
        for (const engine::RefPtr<engine::Node>& child : game.children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->displayFrame() == frame("laser_top")) {
                top = sprite;
            }
        }
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->anchorPoint(), (engine::Point{0, 1}));
        // The ruby's point is 60 pixels into the wall's picture.
        EXPECT_EQ(top->position().x + 60, static_cast<float>(12 * game.gemColumn + 11));
        EXPECT_EQ(top->position().y, 90);
    }
}

struct TraceCase {
    const char* name;
    int sourceRow;
    int gemColumn;
    std::array<Placement, MIRRORS> mirrors;
    // The beam leaves at x 11 and at height 12 * row + 12. In the first case it runs 2 cells to x
    // 35, rises 3 cells from 24 to 60, runs 2 cells to x 59 and rises 1.5 cells to the wall at 78.
    // A beam that leaves elsewhere may be drawn past the edge of the box.
    std::vector<Segment> beam;
    // The picture each mirror shows: lit on the face the beam strikes.
    std::array<const char*, MIRRORS> pictures;
    bool reachesGem;
    // Set only where the beam ends at the top wall in a column other than the gem's; a beam
    // leaving by a side or the bottom has no glow.
    std::optional<engine::Point> missGlow;
};

// Between them the cases strike both faces of both tilts.
const TraceCase TRACE_CASES[] = {
    {"up, right and up to the gem",
     1,
     4,
     {{{2, 1, true}, {2, 4, true}, {4, 4, true}}},
     {{11, 24, 2, 0}, {35, 24, 3, 270}, {35, 60, 2, 0}, {59, 60, 1.5f, 270}},
     {"laser_mirror_front2", "laser_mirror_front3", "laser_mirror_front2"},
     true,
     std::nullopt},
    {"down, left and up to the gem",
     4,
     1,
     {{{4, 4, false}, {4, 1, true}, {1, 1, false}}},
     {{11, 60, 4, 0}, {59, 60, 3, 90}, {59, 24, 3, 180}, {23, 24, 4.5f, 270}},
     {"laser_mirror_back3", "laser_mirror_front2", "laser_mirror_back2"},
     true,
     std::nullopt},
    {"down, then right out of the side",
     3,
     1,
     {{{3, 3, false}, {3, 1, false}, {1, 2, true}}},
     {{11, 48, 3, 0}, {47, 48, 2, 90}, {47, 24, 3, 0}},
     {"laser_mirror_back3", "laser_mirror_back2", "laser_mirror_front1"},
     false,
     std::nullopt},
    {"back to the left, one column past the laser",
     2,
     4,
     {{{3, 2, true}, {3, 4, false}, {1, 1, true}}},
     {{11, 36, 3, 0}, {47, 36, 2, 270}, {47, 60, 5, 180}},
     {"laser_mirror_front2", "laser_mirror_back3", "laser_mirror_front1"},
     false,
     std::nullopt},
    {"across the laser's row and out of the bottom",
     2,
     4,
     {{{3, 2, true}, {3, 4, false}, {1, 4, true}}},
     {{11, 36, 3, 0}, {47, 36, 2, 270}, {47, 60, 2, 180}, {23, 60, 5, 90}},
     {"laser_mirror_front2", "laser_mirror_back3", "laser_mirror_front3"},
     false,
     std::nullopt},
    {"up between two mirrors to the wrong column",
     1,
     4,
     {{{2, 1, true}, {1, 3, true}, {4, 3, false}}},
     {{11, 24, 2, 0}, {35, 24, 4.5f, 270}},
     {"laser_mirror_front2", "laser_mirror_front1", "laser_mirror_back1"},
     false,
     engine::Point{29, 78}},
};

TEST_F(LaserTest, TheBeamTurnsOnlyOnMirrorsAndIsDrawnStretchByStretch) {
    for (const TraceCase& c : TRACE_CASES) {
        SCOPED_TRACE(c.name);
        MinigameLaser& game = arrange(c.sourceRow, c.gemColumn, c.mirrors);
        // This is the second trace after the one in arrange, so it also shows that retracing
        // replaces the old sprites and does not add to them.
        EXPECT_EQ(game.recheck(false), c.reachesGem);
        EXPECT_EQ(beam(game), c.beam);
        // Ending 1 is an unlit mirror. A front mirror shows 2 when the beam arrives moving right
        // or down and 3 when it arrives moving up or left; a back mirror shows 3 for right or up
        // and 2 for down or left.
        for (int i = 0; i < MIRRORS; ++i) {
            EXPECT_EQ(game.mirrors[static_cast<size_t>(i)].sprite->displayFrame(),
                      frame(c.pictures[static_cast<size_t>(i)]))
                << "mirror " << i << " should show " << c.pictures[static_cast<size_t>(i)];
        }
        EXPECT_EQ(game.endSprite != nullptr, c.reachesGem);
        // Fatal on a mismatch, because the position below is read through the pointer.
        ASSERT_EQ(game.missEndSprite != nullptr, c.missGlow.has_value());
        if (c.missGlow) {
            EXPECT_EQ(game.missEndSprite->position(), *c.missGlow);
        }
        // Even a beam that reaches the gem does not win without a tap.
        EXPECT_FALSE(game.succeeded);
    }
}

TEST_F(LaserTest, PictureShowsTheBeamRunningFromMirrorToMirrorUpToTheGem) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    const TraceCase& solved = TRACE_CASES[0];
    MinigameLaser& game = arrange(solved.sourceRow, solved.gemColumn, solved.mirrors);
    const int scale = 4;
    ASSERT_TRUE(writeMinigamePicture(env, &game, scale, "laser.png"));
    MinigamePicture picture(env, scale);
    // Takes box coordinates and samples the middle of the enlarged pixel, away from its edges.
    auto pixelAt = [&](int boxX, int boxY) { return picture.middleOf(boxX, boxY); };
    constexpr engine::Color3B CORE{255, 255, 255};
    constexpr engine::Color3B GLOW{64, 186, 76};
    // Along the laser's row, up column 2, across row 4, up column 4.
    for (Point core : std::vector<Point>{{20, 24}, {35, 34}, {35, 50}, {47, 60}, {59, 70}}) {
        EXPECT_EQ(pixelAt(core.x, core.y), CORE) << core.x << ", " << core.y;
    }
    // One pixel off the core, above the horizontal stretch at y 24 and right of the vertical one
    // at x 35, only the green glow shows.
    EXPECT_EQ(pixelAt(20, 25), GLOW);
    EXPECT_EQ(pixelAt(36, 50), GLOW);
    // Not below the first mirror, nor past the third, nor into the wall.
    for (Point clear : std::vector<Point>{{35, 12}, {66, 60}, {59, 82}}) {
        EXPECT_NE(pixelAt(clear.x, clear.y), CORE) << clear.x << ", " << clear.y;
        EXPECT_NE(pixelAt(clear.x, clear.y), GLOW) << clear.x << ", " << clear.y;
    }
}

// The distance has to be below 30: 29 pixels from (33, 22) still flips and exactly 30 does not. On
// a tie the lower index wins, as at (33, 34), which is 12 from both of the first two.
struct TapCase {
    const char* name;
    Point at;
    // The mirror flipped, or -1.
    int flipped;
};

// Mirrors whose touch points are (33, 22), (33, 46) and (57, 46).
const std::array<Placement, MIRRORS> TAP_LAYOUT{{{2, 1, false}, {2, 3, true}, {4, 3, false}}};

TEST_F(LaserTest, ATapFlipsTheNearestMirrorWithinThirtyPixels) {
    const TapCase cases[] = {
        {"on a touch point", {33, 22}, 0},
        {"halfway between two, the lower index", {33, 34}, 0},
        {"halfway between the other two", {45, 46}, 1},
        {"29 pixels away", {4, 22}, 0},
        {"30 pixels away", {3, 22}, -1},
        {"far from every mirror", {76, 89}, -1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The layout is two flips away from its solution, all three on front, so a single tap
        // cannot win and no gem sound can join the mirror's.
        MinigameLaser& game = arrange(1, 4, TAP_LAYOUT);
        tap(game, c.at);
        for (int i = 0; i < MIRRORS; ++i) {
            // Comparing with != inverts the tilt for the flipped mirror alone; with -1 no index
            // matches and all three stay as laid out.
            EXPECT_EQ(game.mirrors[static_cast<size_t>(i)].front,
                      TAP_LAYOUT[static_cast<size_t>(i)].front != (i == c.flipped))
                << "mirror " << i;
        }
        EXPECT_EQ(soundsPlayed(), c.flipped < 0 ? std::vector<std::string>{}
                                                : std::vector<std::string>{"laser_mirror"});
    }
}

TEST_F(LaserTest, FlippingAMirrorTheBeamMissesRedrawsTheSameBeam) {
    // The first mirror sends the beam down and out of the bottom.
    MinigameLaser& game = arrange(1, 4, TAP_LAYOUT);
    std::vector<Segment> before = beam(game);
    // Two stretches: along row 1 to the first mirror at x 35, then down through the bottom.
    ASSERT_EQ(before.size(), 2u);
    Mirror& missed = game.mirrors[2];
    tap(game, touchPoint(missed));
    EXPECT_TRUE(missed.front);
    // It has turned to the other tilt but stays unlit, as the beam never gets that far.
    EXPECT_EQ(missed.sprite->displayFrame(), frame("laser_mirror_front1"));
    EXPECT_EQ(beam(game), before);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"laser_mirror"});
    // Two stretches of two sprites each; eight would mean that the flip had drawn a second beam
    // over the first.
    EXPECT_EQ(game.beamSprites.size(), 4u) << "the old beam's sprites are gone";
}

// The gem is over column 1. The first mirror sends the beam up column 2
// into the wall; flipped, down to the second, along to the third and up
// column 4 into the wall; with the third flipped too, out of the bottom.
TEST_F(LaserTest, TheMissGlowFollowsTheBeamAlongTheWallAndGoesWhenTheBeamLeavesElsewhere) {
    MinigameLaser& game = arrange(3, 1, {{{2, 3, true}, {2, 1, false}, {4, 1, true}}});
    ASSERT_NE(game.missEndSprite, nullptr);
    // The glow stands 6 pixels left of the beam: column 2 has its beam at x 35 and the glow at 29,
    // and column 4 has 59 and 53.
    EXPECT_EQ(game.missEndSprite->position(), (engine::Point{29, 78}));
    stepFrames(5);
    EXPECT_EQ(game.missEndSprite->displayFrame(),
              frame("laser_miss_end" + std::to_string(game.frameCount / 2 % 4 + 1)));

    tap(game, touchPoint(game.mirrors[0]));
    ASSERT_NE(game.missEndSprite, nullptr);
    EXPECT_EQ(game.missEndSprite->position(), (engine::Point{53, 78}));
    EXPECT_EQ(game.endSprite, nullptr);

    // Holding a reference keeps the sprite alive after the game lets go of it, so that its missing
    // parent can still be checked.
    engine::RefPtr<engine::Sprite> glow(game.missEndSprite);
    tap(game, touchPoint(game.mirrors[2]));
    EXPECT_EQ(game.missEndSprite, nullptr);
    EXPECT_EQ(glow->parent(), nullptr);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"laser_mirror", "laser_mirror"}));
}

} // namespace
