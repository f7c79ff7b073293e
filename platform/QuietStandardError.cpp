/*
 * Silences standard error by pointing its descriptor at /dev/null while keeping a duplicate of the
 * old one, which the destructor puts back. The duplicate is shared by all threads under one mutex,
 * while a per-thread flag decides whether writeThrough() speaks or stays quiet.
 */
#include "QuietStandardError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex silencing;
// Standard error as it was before it was silenced; -1 while nothing is silenced.
int savedError = -1;
thread_local bool threadIsQuiet = false;

void flushStandardError() {
    std::cerr.flush();
    std::fflush(stderr);
}

// A write may take only part of the text or be interrupted by a signal, so it loops over the rest;
// other failures drop what remains.
void writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
}

} // namespace

QuietStandardError::QuietStandardError() : threadWasQuiet_(threadIsQuiet) {
    threadIsQuiet = true;
    std::lock_guard lock(silencing);
    if (savedError >= 0) {
        return;
    }
    // Text buffered before the switch must leave now, or it would be lost to /dev/null.
    flushStandardError();
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) {
        return;
    }
    savedError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (savedError >= 0) {
        dup2(nowhere, STDERR_FILENO);
        silencing_ = true;
    }
    close(nowhere);
}

QuietStandardError::~QuietStandardError() {
    threadIsQuiet = threadWasQuiet_;
    if (!silencing_) {
        return;
    }
    std::lock_guard lock(silencing);
    // Flushed before the descriptor returns, so leftovers from the quiet time do not surface
    // afterwards.
    flushStandardError();
    dup2(savedError, STDERR_FILENO);
    close(savedError);
    savedError = -1;
}

void QuietStandardError::writeThrough(std::string_view text) {
    if (threadIsQuiet) {
        return;
    }
    std::lock_guard lock(silencing);
    flushStandardError();
    writeAll(savedError >= 0 ? savedError : STDERR_FILENO, text);
}
