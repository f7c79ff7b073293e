#pragma once

#include "EventScript.h"

#include <fstream>
#include <string>

// Writes the events of a session to an events file as they are delivered,
// so that replaying it with the header's seed gives the same run.
class EventRecorder {
public:
    // Throws EventScriptError when the file cannot be written.
    EventRecorder(const std::string& path, const EventScript::Header& header);

    void record(const InputEvent& event);

private:
    void writeLine(const std::string& line);

    std::string path_;
    std::ofstream file_;
};
