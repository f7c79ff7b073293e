/*
 * Collects the parsed pictures in reading order and draws them into images on demand. All sources
 * are added first, then resolveSizes fills in the sizes that depend on other pictures, and only
 * then can render work, since draw makes its canvas from the picture's width and height. render,
 * draw and run call one another: a base or a stamped picture is rendered in the middle of drawing
 * the picture that uses it. Finished images are kept by name, and the names being drawn are
 * tracked to stop circular references.
 */
#include "ArtLibrary.h"

#include "Painter.h"

namespace sheets {

// Pictures are moved out of the list one by one, so those ahead of a duplicate are already in the
// library when the error is thrown.
void ArtLibrary::add(std::vector<Picture> added) {
    for (Picture& picture : added) {
        auto existing = byName.find(picture.name);
        if (existing != byName.end()) {
            throw ArtError(picture.where, "\"" + picture.name +
                                              "\" is defined twice: here and at " +
                                              pictures[existing->second].where.describe());
        }
        // The index is taken before the push: the first picture gets 0. Indices stay right when
        // the vector grows, where pointers would not.
        byName[picture.name] = pictures.size();
        pictures.push_back(std::move(picture));
    }
}

// Scaled widths come first because a derived picture may have a scaled glyph as its base, and
// would otherwise copy a width not yet known.
void ArtLibrary::resolveSizes() {
    for (Picture& picture : pictures) {
        resolveScaledWidth(picture);
    }
    std::set<std::string> resolving;
    for (Picture& picture : pictures) {
        resolveBaseSize(picture, resolving);
    }
}

void ArtLibrary::resolveScaledWidth(Picture& picture) {
    if (picture.widthFrom.empty()) {
        return;
    }
    const Picture* source = find(picture.widthFrom);
    if (source == nullptr) {
        throw ArtError(picture.where, "no glyph \"" + picture.widthFrom + "\" to scale");
    }
    // For a font 16 high at scale 2 the source glyph must be 8 high; if it is 5 wide, this glyph
    // becomes 10 wide.
    if (source->height * picture.widthScale != picture.height) {
        throw ArtError(picture.where, "\"" + picture.widthFrom + "\" scaled by " +
                                          std::to_string(picture.widthScale) +
                                          " is not as high as this font");
    }
    picture.width = source->width * picture.widthScale;
}

// A base may itself be derived, from a source read later: sizes are taken depth first.
void ArtLibrary::resolveBaseSize(Picture& picture, std::set<std::string>& resolving) {
    if (picture.base.empty() || picture.width > 0) {
        return;
    }
    auto found = byName.find(picture.base);
    if (found == byName.end()) {
        throw ArtError(picture.where, "no frame or sprite named \"" + picture.base + "\"");
    }
    // Holds the names on the current chain. With A like B and B like A, the walk inserts A, then
    // B, and fails on meeting A again. The name is erased once its base is done, so two pictures
    // may share a base.
    if (!resolving.insert(picture.name).second) {
        throw ArtError(picture.where, "\"" + picture.name + "\" is derived from itself");
    }
    Picture& base = pictures[found->second];
    resolveBaseSize(base, resolving);
    resolving.erase(picture.name);
    picture.width = base.width;
    picture.height = base.height;
}

// The pointer leads into the vector, so a later add may invalidate it.
const Picture* ArtLibrary::find(const std::string& name) const {
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : &pictures[found->second];
}

std::vector<const Picture*> ArtLibrary::frames() const {
    std::vector<const Picture*> result;
    for (const Picture& picture : pictures) {
        if (picture.packed) {
            result.push_back(&picture);
        }
    }
    return result;
}

// usedAt serves only the error messages. The returned reference stays valid while further pictures
// are rendered, because a std::map does not move its elements.
const Image& ArtLibrary::render(const std::string& name, const SourceLocation& usedAt) {
    auto done = rendered.find(name);
    if (done != rendered.end()) {
        return done->second;
    }
    const Picture* picture = find(name);
    if (picture == nullptr) {
        throw ArtError(usedAt, "no frame or sprite named \"" + name + "\"");
    }
    if (!drawing.insert(name).second) {
        throw ArtError(usedAt, "\"" + name + "\" is drawn from itself");
    }
    Image image = draw(*picture);
    drawing.erase(name);
    return rendered[name] = std::move(image);
}

Image ArtLibrary::draw(const Picture& picture) {
    Image canvas(picture.width, picture.height);
    if (!picture.base.empty()) {
        // The swap runs between the copy and the commands, so it recolours the base's pixels but
        // not what this picture draws on top.
        canvas.copy(render(picture.base, picture.where), 0, 0);
        Painter(canvas).swap(picture.baseSwap);
    }
    for (const Command& command : picture.commands) {
        run(canvas, command);
    }
    return canvas;
}

// Indexes numbers and colours without checking, relying on the counts ArtParser enforced for each
// op. An op not listed here draws nothing.
void ArtLibrary::run(Image& canvas, const Command& command) {
    Painter painter(canvas);
    const std::vector<int>& n = command.numbers;
    const std::string& op = command.op;
    Rgba colour = command.colours.empty() ? Rgba{} : command.colours[0];
    if (op == "grid") {
        canvas.draw(command.pixels, n[0], n[1]);
    } else if (op == "stamp") {
        const Image& picture = render(command.reference, command.where);
        painter.stamp(picture, n[0], n[1], command.stamp);
    } else if (op == "fill") {
        painter.fill(colour);
    } else if (op == "rect") {
        painter.rect(n[0], n[1], n[2], n[3], colour);
    } else if (op == "box") {
        painter.box(n[0], n[1], n[2], n[3], colour);
    } else if (op == "line") {
        // The fifth number is optional and counts as 1 here, but as 0 for dither.
        painter.line(n[0], n[1], n[2], n[3], colour, n.size() > 4 ? n[4] : 1);
    } else if (op == "ellipse") {
        painter.ellipse(n[0], n[1], n[2], n[3], colour);
    } else if (op == "ring") {
        painter.ring(n[0], n[1], n[2], n[3], colour);
    } else if (op == "poly") {
        painter.polygon(n, colour);
    } else if (op == "dither") {
        painter.dither(n[0], n[1], n[2], n[3], colour, n.size() > 4 ? n[4] : 0);
    } else if (op == "noise") {
        painter.noise(n[0], n[1], n[2], n[3], static_cast<std::uint64_t>(n[4]), n[5], colour);
    } else if (op == "scanlines") {
        painter.scanlines(n[0], n[1], n[2], n[3], static_cast<std::uint64_t>(n[4]), n[5], colour);
    } else if (op == "pixel") {
        canvas.set(n[0], n[1], colour);
    } else if (op == "outline") {
        // Only the number 8 switches the flag on; any other number acts as if none were given.
        painter.outline(colour, !n.empty() && n[0] == 8);
    } else if (op == "shadow") {
        painter.shadow(n[0], n[1], colour);
    } else if (op == "replace") {
        painter.replace(command.colours[0], command.colours[1]);
    } else if (op == "swap") {
        painter.swap(command.colours);
    }
}

} // namespace sheets
