/*
 * Makes one backend picture for each recorded one, in the same order, so the indices in the
 * commands can be used as they are. The commands are then issued in their recorded order. The
 * frame and the backend are held by reference and must outlive this object.
 */
#include "BackendReplay.h"

BackendReplay::BackendReplay(const RecordedFrame& frame, engine::RenderBackend& backend)
    : frame_(frame), backend_(backend) {
    for (const RecordedPicture& recorded : frame.pictures) {
        pictures_.push_back(recorded.rgba.empty()
                                ? backend.createTarget(recorded.width, recorded.height)
                                : backend.createTexture(recorded.width, recorded.height,
                                                        recorded.rgba.data(), true));
    }
}

void BackendReplay::replay() {
    // The commands may draw before they select a target or a clip, so each replay starts on the
    // unclipped screen, whatever the last one left set.
    backend_.setTarget(nullptr);
    backend_.setClip(nullptr);
    for (const RecordedCommand& command : frame_.commands) {
        switch (command.kind) {
        case RecordedCommand::Kind::SelectTarget:
            backend_.setTarget(picture(command.picture));
            break;
        case RecordedCommand::Kind::Clear:
            backend_.clear(command.colour);
            break;
        case RecordedCommand::Kind::Clip:
            backend_.setClip(command.clip ? &*command.clip : nullptr);
            break;
        case RecordedCommand::Kind::Draw:
            backend_.drawGeometry(picture(command.picture), command.blend, command.vertices,
                                  command.indices);
            break;
        }
    }
}

engine::BackendTexture* BackendReplay::picture(int index) const {
    // An index of -1 becomes null: the screen for setTarget(), no texture for drawGeometry().
    return index < 0 ? nullptr : pictures_[static_cast<size_t>(index)].get();
}
