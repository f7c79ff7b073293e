#pragma once

// While alive, whatever is written to standard error (by us or by a library
// such as the sound system's probing of absent cards) goes nowhere.
class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int savedError_ = -1;
};
