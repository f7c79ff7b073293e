#pragma once

#include "RecordedFrame.h"

#include <memory>

// A backend that passes every call on to another and, while recording,
// keeps them, so a frame the game drew can be replayed elsewhere.
class DrawCallRecorder : public engine::RenderBackend {
public:
    explicit DrawCallRecorder(std::unique_ptr<engine::RenderBackend> inner);

    void startRecording();
    // The calls since startRecording().
    RecordedFrame stopRecording();

    int outputWidth() const override { return inner_->outputWidth(); }
    int outputHeight() const override { return inner_->outputHeight(); }
    std::unique_ptr<engine::BackendTexture>
    createTexture(int width, int height, const uint8_t* rgba, bool nearest) override;
    std::unique_ptr<engine::BackendTexture> createTarget(int width, int height) override;
    void setTarget(engine::BackendTexture* target) override;
    void clear(engine::Color4B colour) override;
    void setClip(const engine::PixelRect* clip) override;
    void drawGeometry(engine::BackendTexture* texture, engine::BlendMode blend,
                      const std::vector<engine::Vertex>& vertices,
                      const std::vector<int>& indices) override;
    // Not recorded: the replays compare drawing at the output's size.
    void blowUp(engine::BackendTexture* picture, int scale) override;
    void present() override { inner_->present(); }
    std::vector<uint8_t> readPixels() override { return inner_->readPixels(); }

private:
    std::unique_ptr<engine::BackendTexture> wrap(std::unique_ptr<engine::BackendTexture> inner,
                                                 RecordedPicture picture);
    void record(RecordedCommand command);

    std::unique_ptr<engine::RenderBackend> inner_;
    bool recording_ = false;
    RecordedFrame frame_;
};
