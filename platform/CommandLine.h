#pragma once

#include "FrontEndOptions.h"

#include <string>
#include <vector>

// The options of `tumbletop`, checked as a whole: a value that does not
// parse, an unknown option or an incomplete pair is refused with a reason.
class CommandLine {
public:
    // The exit code for refused arguments (and a malformed events file).
    static constexpr int USAGE_EXIT_CODE = 2;

    struct Result {
        FrontEndOptions options;
        // Empty when the arguments were accepted.
        std::string error;
        bool accepted() const { return error.empty(); }
    };

    // `arguments` excludes the program name.
    static Result parse(const std::vector<std::string>& arguments);
    static std::string usage();
};
