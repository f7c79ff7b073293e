/*
 * Forwards calls to an inner backend and notes the drawing ones as data that holds no pointers.
 * Each texture handed out is a wrapper that carries its index in the frame's picture list. A call
 * takes the wrapper off for the inner backend and stores the index in the command. Pictures are
 * kept whether or not recording is on, commands only while it is.
 */
#include "DrawCallRecorder.h"

#include <cstring>

namespace {

// The inner backend's texture, and its place in the recorded pictures.
class RecordedTexture : public engine::BackendTexture {
public:
    RecordedTexture(std::unique_ptr<engine::BackendTexture> inner, int index)
        : inner_(std::move(inner)), index_(index) {}
    engine::BackendTexture* inner() const { return inner_.get(); }
    int index() const { return index_; }

private:
    // Destroying the wrapper frees the inner texture, but its entry in the picture list stays, so
    // later indices do not shift.
    std::unique_ptr<engine::BackendTexture> inner_;
    int index_;
};

// The cast is unchecked, so it holds only for textures that wrap() made.
RecordedTexture* recorded(engine::BackendTexture* texture) {
    return static_cast<RecordedTexture*>(texture);
}

engine::BackendTexture* innerOf(engine::BackendTexture* texture) {
    return texture ? recorded(texture)->inner() : nullptr;
}

int indexOf(engine::BackendTexture* texture) {
    return texture ? recorded(texture)->index() : -1;
}

RecordedCommand commandOf(RecordedCommand::Kind kind) {
    RecordedCommand command;
    command.kind = kind;
    return command;
}

} // namespace

DrawCallRecorder::DrawCallRecorder(std::unique_ptr<engine::RenderBackend> inner)
    : inner_(std::move(inner)) {
    // The size is read once, here; a later change of the output does not reach the recorded frame.
    frame_.width = inner_->outputWidth();
    frame_.height = inner_->outputHeight();
}

void DrawCallRecorder::startRecording() {
    // Only the commands are dropped. Textures made earlier are still in use and carry indices into
    // the picture list, so that list has to stay.
    frame_.commands.clear();
    recording_ = true;
}

RecordedFrame DrawCallRecorder::stopRecording() {
    recording_ = false;
    // Returns a copy, with the pictures made before recording began as well as those made during
    // it.
    return frame_;
}

std::unique_ptr<engine::BackendTexture>
DrawCallRecorder::createTexture(int width, int height, const uint8_t* rgba, bool nearest) {
    // Four bytes a texel, so 64 x 32 takes 8192. The cast comes first so that the product is
    // worked out in size_t, not int. Without source texels the buffer stays zeroed but not empty,
    // which still marks a texture.
    RecordedPicture picture{width, height,
                            std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    if (rgba) {
        std::memcpy(picture.rgba.data(), rgba, picture.rgba.size());
    }
    return wrap(inner_->createTexture(width, height, rgba, nearest), std::move(picture));
}

std::unique_ptr<engine::BackendTexture> DrawCallRecorder::createTarget(int width, int height) {
    // The empty texel list is what tells a target from a texture when the frame is replayed.
    return wrap(inner_->createTarget(width, height), RecordedPicture{width, height, {}});
}

void DrawCallRecorder::setTarget(engine::BackendTexture* target) {
    inner_->setTarget(innerOf(target));
    RecordedCommand command = commandOf(RecordedCommand::Kind::SelectTarget);
    command.picture = indexOf(target);
    record(std::move(command));
}

void DrawCallRecorder::clear(engine::Color4B colour) {
    inner_->clear(colour);
    RecordedCommand command = commandOf(RecordedCommand::Kind::Clear);
    command.colour = colour;
    record(std::move(command));
}

void DrawCallRecorder::setClip(const engine::PixelRect* clip) {
    inner_->setClip(clip);
    RecordedCommand command = commandOf(RecordedCommand::Kind::Clip);
    // The rectangle is copied, so the command does not depend on the caller's pointer after this
    // call.
    command.clip = clip ? std::optional<engine::PixelRect>(*clip) : std::nullopt;
    record(std::move(command));
}

void DrawCallRecorder::blowUp(engine::BackendTexture* picture, int scale) {
    inner_->blowUp(innerOf(picture), scale);
}

void DrawCallRecorder::drawGeometry(engine::BackendTexture* texture, engine::BlendMode blend,
                                    const std::vector<engine::Vertex>& vertices,
                                    const std::vector<int>& indices) {
    inner_->drawGeometry(innerOf(texture), blend, vertices, indices);
    RecordedCommand command = commandOf(RecordedCommand::Kind::Draw);
    command.picture = indexOf(texture);
    command.blend = blend;
    command.vertices = vertices;
    command.indices = indices;
    record(std::move(command));
}

std::unique_ptr<engine::BackendTexture>
DrawCallRecorder::wrap(std::unique_ptr<engine::BackendTexture> inner, RecordedPicture picture) {
    // A failed creation is passed on as null before anything is listed, so it takes up no index.
    if (!inner) {
        return nullptr;
    }
    frame_.pictures.push_back(std::move(picture));
    return std::make_unique<RecordedTexture>(std::move(inner),
                                             static_cast<int>(frame_.pictures.size()) - 1);
}

void DrawCallRecorder::record(RecordedCommand command) {
    if (recording_) {
        frame_.commands.push_back(std::move(command));
    }
}
