#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
} // namespace engine

// Steps `value` toward `target` by `step`, never past it.
int slide(int value, int target, int step);
float slidef(float value, float target, float step);
float lerp(float a, float b, float t);
// Clamps to low..high.
int limit(int x, int low, int high);
float limitf(float x, float low, float high);
// Uniform in [a, b), drawn from lrand48 like every other random number of the game.
float randomFloat(float a, float b);
// Uniform in 0..n-1 from the same stream (lrand48() % n); 0 when n < 1.
int randomInt(int n);
float square(float x);
// Quadratic ease in and out on 0..1.
float inOut(float t);

namespace game {
// floor(x + 0.5): halves round up, negative ones too (-2.5 gives -2). The C
// library owns the global name, hence the namespace.
float roundf(float x);
} // namespace game

template <typename T> std::string toString(T value);
template <> std::string toString<int>(int value);
template <> std::string toString<char>(char value);

// Removes every element equal to `item`, keeping the others in order.
template <typename T> void removeFromVector(std::vector<T>& vector, const T& item) {
    for (auto i = vector.size(); i-- > 0;) {
        if (vector[i] == item) {
            vector.erase(vector.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void swapInt(int& a, int& b);

// Counts a display frame of the play layer; true on every sixth, which the
// game logic skips so that it runs 25 times a second.
bool shouldSkipFrame();
int getMegaglobalFrameNumber();

// Plays name + ".wav" when the effects setting is on; the effect id, or 0
// when nothing was played.
unsigned playSfx(const std::string& name, bool loop);
void stopSfx(unsigned id);
// Starts or stops the looping music to match the music setting.
void updateMusic();

// Frames prefix + first .. prefix + last; `name` is not used.
engine::RefPtr<engine::Animation> createAnimation(const std::string& prefix, int first, int last,
                                                  const std::string& name);
engine::RefPtr<engine::Animation> createSingleFrameAnimation(const std::string& frame,
                                                             const std::string& name);
// The same, kept in the shared animation cache under `name` (replacing any earlier one).
engine::Animation* makeAnimation(const std::string& prefix, int first, int last,
                                 const std::string& name);
engine::Animation* makeSingleFrameAnimation(const std::string& frame, const std::string& name);
// Shows frame `index` (from 0) of the cached animation `name`; an unknown
// animation or frame is logged once and shows nothing.
void animateSprite(engine::Sprite* sprite, const std::string& name, int index);
// A sprite of the cached frame, added to `parent` at `z`. The anchor is the
// bottom-left corner unless given, so `position` is where that corner stands.
engine::Sprite* addSprite(engine::Node* parent, const char* frame, engine::Point position,
                          int z = 0, engine::Point anchor = {0, 0});
// A node for a box's whole scene, added to `parent`; when `mirrored` it is
// flipped left to right about the box's middle, so the scene is drawn as
// usual and shows the other way round.
engine::Node* addStage(engine::Node* parent, bool mirrored);
