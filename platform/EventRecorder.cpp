#include "EventRecorder.h"

EventRecorder::EventRecorder(const std::string& path, const EventScript::Header& header)
    : path_(path), file_(path) {
    writeLine(EventScript::formatHeader(header));
}

void EventRecorder::record(const InputEvent& event) {
    writeLine(EventScript::formatEvent(event));
}

void EventRecorder::close() {
    if (!file_.close()) {
        fail();
    }
}

// Written line by line, unbuffered: a session that ends abruptly keeps what it played.
void EventRecorder::writeLine(const std::string& line) {
    if (!file_.write(line + '\n')) {
        fail();
    }
}

void EventRecorder::fail() const {
    throw EventScriptError("record " + path_ + ": " + file_.problem());
}
