#pragma once

#include "EventScript.h"
#include "engine/FileWriter.h"

#include <string>

// Writes the events of a session to an events file as they are delivered,
// so that replaying it with the header's seed gives the same run.
class EventRecorder {
public:
    // Every operation throws EventScriptError, naming the file and why, when
    // it cannot be written (a full disk mid-run, say).
    EventRecorder(const std::string& path, const EventScript::Header& header);

    void record(const InputEvent& event);
    // The end of the session.
    void close();

private:
    void writeLine(const std::string& line);
    [[noreturn]] void fail() const;

    std::string path_;
    engine::FileWriter file_;
};
