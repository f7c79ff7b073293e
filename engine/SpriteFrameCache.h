#pragma once

#include "Texture.h"

#include <map>
#include <set>
#include <string>

namespace engine {

// Every sprite frame the game can ask for by name, filled from property-list
// sheets (an XML plist naming the PNG page and each frame's rectangle).
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Loads a sheet from the resource folder. A missing or malformed sheet or
    // page gives one log line naming the file and adds nothing; returns
    // whether the sheet was loaded.
    bool addSpriteFramesWithFile(const std::string& plistName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when absent.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    // A frame the caller counts on: null when absent, and the first miss of
    // each name is logged.
    SpriteFrame* requiredSpriteFrame(const std::string& name);
    // What requiredSpriteFrame could not find since the cache was last emptied.
    const std::set<std::string>& missingFrameNames() const { return missing_; }
    void removeAll();

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> missing_;
};

// A list of frames stepped through by hand; never played as a timed action.
class Animation : public Ref {
public:
    static RefPtr<Animation> create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }

private:
    Animation(std::vector<RefPtr<SpriteFrame>> frames, float delay)
        : frames_(std::move(frames)), delay_(delay) {}
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_;
};

class AnimationCache {
public:
    static AnimationCache& shared();

    // Replaces any earlier animation of that name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when absent.
    Animation* animationByName(const std::string& name) const;
    // Frame `index` (from 0) of the animation, for the caller to show: null
    // when the animation or that frame does not exist, the first miss of
    // each animation logged.
    SpriteFrame* requiredFrame(const std::string& name, int index);
    // The animations requiredFrame could not serve since the cache was last
    // emptied: a name, or a name and the index it lacks ("boom 7").
    const std::set<std::string>& missingAnimationNames() const { return missing_; }
    void removeAll();

private:
    std::map<std::string, RefPtr<Animation>> animations_;
    std::set<std::string> missing_;
};

} // namespace engine
