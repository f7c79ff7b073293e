#include "QuietStandardError.h"

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

QuietStandardError::QuietStandardError() {
    std::cerr.flush();
    std::fflush(stderr);
    int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere < 0) {
        return;
    }
    savedError_ = dup(STDERR_FILENO);
    if (savedError_ >= 0) {
        dup2(nowhere, STDERR_FILENO);
    }
    close(nowhere);
}

QuietStandardError::~QuietStandardError() {
    if (savedError_ < 0) {
        return;
    }
    std::cerr.flush();
    std::fflush(stderr);
    dup2(savedError_, STDERR_FILENO);
    close(savedError_);
}
