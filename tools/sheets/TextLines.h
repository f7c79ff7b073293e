#pragma once

#include <string>
#include <vector>

namespace sheets {

// Small text helpers shared by the readers of palette and art files.
std::string readWholeFile(const std::string& path);
std::vector<std::string> splitLines(const std::string& text);
// Splits on blanks and drops a trailing "# comment".
std::vector<std::string> splitWords(const std::string& line);
bool parseInteger(const std::string& word, int& value);

} // namespace sheets
