#pragma once

#include "GameScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The readers of outside input, each fed arbitrary bytes. They return
// normally for any input, and abort (which the fuzzer reports) when the
// reader breaks its promise: a crash, an exception other than the reader's
// own error, or a result that contradicts the bytes.

// The save file: defaults for whatever the bytes lack, the fields they have.
void fuzzSavedData(const uint8_t* data, size_t size);
// The events file: a script whose events read back the same, or an EventScriptError.
void fuzzEventScript(const uint8_t* data, size_t size);
// The whole game from boot, playing the events script the bytes make (GameScript).
void fuzzWholeGame(const uint8_t* data, size_t size);
// Plays `script` with a fresh save file; returns the trace lines.
std::vector<std::string> playWholeGame(const GameScript& script);
