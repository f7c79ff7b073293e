#pragma once

#include "RecordedFrame.h"

#include <memory>

// A recorded frame played back on a backend, with its pictures uploaded
// there once.
class BackendReplay {
public:
    BackendReplay(const RecordedFrame& frame, engine::RenderBackend& backend);

    void replay();

private:
    engine::BackendTexture* picture(int index) const;

    const RecordedFrame& frame_;
    engine::RenderBackend& backend_;
    std::vector<std::unique_ptr<engine::BackendTexture>> pictures_;
};
