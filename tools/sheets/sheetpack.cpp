/*
 * Command-line entry for building or checking one sheet. The arguments are gathered into a plain
 * struct and judged as a whole before any file is read; then one build object takes the libraries
 * and the sources and either checks or writes them. Errors travel as exceptions up to main, which
 * prints them.
 */
#include "SheetBuild.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

const char* const usage =
    "usage: tumbletop-sheetpack --palette FILE [--library FILE]... --sheet NAME --out DIR "
    "SOURCE...\n"
    "       tumbletop-sheetpack --palette FILE --check STAMP SOURCE...\n"
    "Packs the frames of the art sources into NAME.plist and NAME.png, or (--check) reads\n"
    "every source without drawing, reports bad lines and names defined twice, and touches\n"
    "STAMP on success.\n";

struct Arguments {
    std::string palette;
    std::string sheet;
    std::string out;
    std::string checkStamp;
    std::vector<std::string> libraries;
    std::vector<std::string> sources;
};

bool parseArguments(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        // An option given as the last word has no value, so it falls through to the "--" test
        // below and is refused instead of being taken for a source.
        bool hasValue = i + 1 < argc;
        if (word == "--palette" && hasValue) {
            // A repeated option replaces the earlier value, except for libraries, which add up.
            arguments.palette = argv[++i];
        } else if (word == "--sheet" && hasValue) {
            arguments.sheet = argv[++i];
        } else if (word == "--out" && hasValue) {
            arguments.out = argv[++i];
        } else if (word == "--check" && hasValue) {
            arguments.checkStamp = argv[++i];
        } else if (word == "--library" && hasValue) {
            arguments.libraries.push_back(argv[++i]);
        } else if (word.rfind("--", 0) == 0) {
            return false;
        } else {
            arguments.sources.push_back(word);
        }
    }
    // Packing needs both a sheet name and a folder; checking needs just the stamp. If both are
    // given, run checks and does not pack.
    bool packing = !arguments.sheet.empty() && !arguments.out.empty();
    return !arguments.palette.empty() && (packing || !arguments.checkStamp.empty());
}

void run(const Arguments& arguments) {
    sheets::SheetBuild build(sheets::Palette::load(arguments.palette));
    for (const std::string& library : arguments.libraries) {
        build.addLibrary(library);
    }
    for (const std::string& source : arguments.sources) {
        build.addSource(source);
    }
    if (!arguments.checkStamp.empty()) {
        build.check();
        // Reached only if the check did not throw, so a failed check leaves the stamp file as it
        // was. The temporary stream closes at the end of this statement.
        std::ofstream(arguments.checkStamp) << "checked\n";
        return;
    }
    build.write(arguments.sheet, arguments.out);
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!parseArguments(argc, argv, arguments)) {
        std::cerr << usage;
        return 2;
    }
    try {
        run(arguments);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        // Differs from the 2 above, so a script can tell bad input from wrong usage.
        return 1;
    }
    return 0;
}
