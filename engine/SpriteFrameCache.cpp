/*
 * Loads sprite sheets into a map from name to frame, and keeps named animations the same way. A
 * sheet is parsed and checked in full before its first frame is stored, so a refused sheet leaves
 * the map untouched. Plain lookups just return null on a miss, while the required ones also record
 * it in a set, which keeps a repeated miss from filling the log. Emptying a cache empties that set
 * too, so the same miss is logged again afterwards.
 */
#include "SpriteFrameCache.h"

#include "Platform.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

namespace engine {

namespace {

// A plist dict holds <key> elements, each followed by its value element.
pugi::xml_node dictValue(pugi::xml_node dict, const char* key) {
    // A null node has no children in pugixml, so a lookup in a missing dict ends here at once and
    // lookups can be nested without checks between them.
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (std::string_view(k.text().get()) == key) {
            return k.next_sibling();
        }
    }
    return {};
}

// Reads "{{x,y},{w,h}}".
std::optional<Rect> parseRect(std::string text) {
    // "{{2,4},{16,8}}" turns into the blank-separated numbers 2 4 16 8. Where the braces stand is
    // not checked.
    for (char& c : text) {
        if (c == '{' || c == '}' || c == ',') {
            c = ' ';
        }
    }
    std::istringstream in(text);
    Rect rect;
    std::string rest;
    // Reading into `rest` succeeds when something follows the fourth number, so a fifth value is
    // refused, as is empty text. Negative numbers pass here and are left to fitsPage.
    if (!(in >> rect.origin.x >> rect.origin.y >> rect.size.width >> rect.size.height) ||
        (in >> rest)) {
        return std::nullopt;
    }
    return rect;
}

// Logs `what` the first time it goes into `missing`.
void noteMissing(std::set<std::string>& missing, const std::string& what,
                 const std::string& message) {
    // The insertion reports true only for a new entry, so the set itself remembers what has been
    // logged.
    if (missing.insert(what).second) {
        Platform::log(LogPriority::Warning, "engine", message);
    }
}

// Touching the page's edge is allowed: on a page 64 wide, a frame 16 wide fits at x 48 but not at
// 49. A frame of zero size fits as well.
bool fitsPage(const Rect& rect, const Texture& page) {
    return rect.minX() >= 0 && rect.minY() >= 0 && rect.size.width >= 0 && rect.size.height >= 0 &&
           rect.maxX() <= static_cast<float>(page.width()) &&
           rect.maxY() <= static_cast<float>(page.height());
}

void logBadSheet(const std::string& path, const std::string& reason) {
    Platform::log(LogPriority::Warning, "engine", "sprite sheet '" + path + "': " + reason);
}

// The caller gets a bare pointer without a reference of its own, so it should not be kept past the
// entry's replacement or removal unless a RefPtr holds it.
template <typename T>
T* findOrNull(const std::map<std::string, RefPtr<T>>& items, const std::string& name) {
    auto found = items.find(name);
    return found == items.end() ? nullptr : found->second.get();
}

// The page is looked for beside its sheet: "sheets/hero.plist" with "hero.png" gives
// "sheets/hero.png", still relative to the resource folder.
std::string pageName(const std::string& plistName, const std::string& textureFileName) {
    return (std::filesystem::path(plistName).parent_path() / textureFileName).string();
}

} // namespace

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    std::string path = Platform::resourcePath(plistName);
    // A folder opens as a file of no end, for which the XML reader would ask for all memory.
    std::error_code error;
    // With an error code the test does not throw, and a path that does not exist counts as no
    // folder, so load_file below reports it.
    if (std::filesystem::is_directory(path, error)) {
        logBadSheet(path, "is a folder, not a file");
        return false;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) {
        logBadSheet(path, parsed.description());
        return false;
    }
    pugi::xml_node root = document.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    std::string textureFileName =
        dictValue(dictValue(root, "metadata"), "textureFileName").text().get();
    // A missing "frames" key gives a null node with an empty name, so the comparison covers that
    // case too.
    if (std::string_view(frames.name()) != "dict" || textureFileName.empty()) {
        logBadSheet(path, "no frames dict or no textureFileName");
        return false;
    }

    std::vector<std::pair<std::string, Rect>> rects;
    // Keys are frame names, and the element after each is that frame's own dict. If it lacks
    // "frame", the text is empty and parseRect refuses it, which rejects the whole sheet.
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        std::optional<Rect> rect = parseRect(dictValue(key.next_sibling(), "frame").text().get());
        if (!rect) {
            logBadSheet(path, std::string("bad frame rectangle for '") + key.text().get() + "'");
            return false;
        }
        rects.emplace_back(key.text().get(), *rect);
    }

    // The page logs its own failure.
    RefPtr<Texture> page =
        Texture::createFromPng(Platform::resourcePath(pageName(plistName, textureFileName)));
    if (!page) {
        return false;
    }
    // This check has to wait for the page, whose size is not known before. It runs over the whole
    // list before the storing loop, so a bad last frame cannot leave half a sheet behind.
    for (const auto& [name, rect] : rects) {
        if (!fitsPage(rect, *page)) {
            logBadSheet(path, "frame '" + name + "' lies outside its page");
            return false;
        }
    }
    // A name already in the cache, or repeated in the sheet, ends up with the later frame. The
    // frames hold the page by reference, so it outlives the local `page`.
    for (const auto& [name, rect] : rects) {
        frames_[name] = SpriteFrame::create(page.get(), rect);
    }
    // none_of is true for an empty list, so a sheet with no frames is logged here as well. It
    // still counts as loaded.
    bool drawsNothing = std::none_of(rects.begin(), rects.end(), [](const auto& named) {
        return named.second.size.width > 0 && named.second.size.height > 0;
    });
    if (drawsNothing) {
        logBadSheet(path, "no frame has any pixels");
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    return findOrNull(frames_, name);
}

// A name noted as missing stays in the set even if a frame is added for it later; only removeAll
// takes it out.
SpriteFrame* SpriteFrameCache::requiredSpriteFrame(const std::string& name) {
    SpriteFrame* frame = spriteFrameByName(name);
    if (!frame) {
        noteMissing(missing_, name, "no sprite frame '" + name + "'");
    }
    return frame;
}

void SpriteFrameCache::removeAll() {
    frames_.clear();
    missing_.clear();
}

RefPtr<Animation> Animation::create(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame) {
    return RefPtr<Animation>(new Animation(std::move(frames), delayPerFrame));
}

AnimationCache& AnimationCache::shared() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    return findOrNull(animations_, name);
}

// Misses come in two forms, the bare name for an absent animation and name plus index for an
// absent frame, so different bad indices of one animation are logged separately.
SpriteFrame* AnimationCache::requiredFrame(const std::string& name, int index) {
    Animation* animation = animationByName(name);
    if (!animation) {
        noteMissing(missing_, name, "no animation '" + name + "'");
        return nullptr;
    }
    // With seven frames, 0 to 6 pass and 7 is refused; an animation without frames refuses every
    // index.
    if (index < 0 || static_cast<size_t>(index) >= animation->frames().size()) {
        std::string frame = std::to_string(index);
        noteMissing(missing_, name + " " + frame, "animation '" + name + "' has no frame " + frame);
        return nullptr;
    }
    return animation->frames()[static_cast<size_t>(index)].get();
}

void AnimationCache::removeAll() {
    animations_.clear();
    missing_.clear();
}

} // namespace engine
