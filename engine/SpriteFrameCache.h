#pragma once

#include "Texture.h"

#include <map>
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
    void removeAll();

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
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
    void removeAll();

private:
    std::map<std::string, RefPtr<Animation>> animations_;
};

} // namespace engine
