#pragma once

#include <string_view>

// While alive, whatever is written to standard error by the libraries (the
// sound system's probing of absent cards, say) goes nowhere. The game's own
// lines go through writeThrough: they are kept quiet on the thread that made
// standard error quiet, and reach it from every other thread meanwhile, so the
// sound can open quietly beside a game that is already playing. One quiet at a
// time does the silencing; another made meanwhile only quiets its own thread.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

    // Writes all of `text` to standard error, unless this thread has it quiet.
    static void writeThrough(std::string_view text);

private:
    bool silencing_ = false;
    bool threadWasQuiet_ = false;
};
