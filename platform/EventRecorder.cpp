#include "EventRecorder.h"

EventRecorder::EventRecorder(const std::string& path, const EventScript::Header& header)
    : path_(path), file_(path) {
    writeLine(EventScript::formatHeader(header));
}

void EventRecorder::record(const InputEvent& event) {
    writeLine(EventScript::formatEvent(event));
}

void EventRecorder::writeLine(const std::string& line) {
    // Flushed line by line: a session that ends abruptly keeps what it played.
    file_ << line << '\n' << std::flush;
    if (!file_) {
        throw EventScriptError("record " + path_ + ": cannot write the file");
    }
}
