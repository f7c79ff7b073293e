/*
 * Does the arithmetic for placing and measuring nodes: vectors, rectangles and affine transforms.
 * The functions are pure, and degenerate input such as a zero vector or a singular matrix gets a
 * defined result instead of a division by zero.
 */
#include "Geometry.h"

#include <numbers>

namespace engine {

Point Point::normalized() const {
    float len = length();
    if (len == 0) {
        return {};
    }
    return {x / len, y / len};
}

bool Rect::containsPoint(Point p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersectsRect(const Rect& other) const {
    // Two rectangles are apart only if one ends before the other begins on some axis. The strict
    // comparisons make shared edges overlap.
    return !(maxX() < other.minX() || other.maxX() < minX() || maxY() < other.minY() ||
             other.maxY() < minY());
}

Rect Rect::unionWith(const Rect& other) const {
    float left = std::min(minX(), other.minX());
    float bottom = std::min(minY(), other.minY());
    float right = std::max(maxX(), other.maxX());
    float top = std::max(maxY(), other.maxY());
    return {left, bottom, right - left, top - bottom};
}

Affine Affine::rotationClockwise(float degrees) {
    float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    // With y up, 90 degrees takes (1, 0) to (0, -1), within rounding.
    return {cosine, -sine, sine, cosine, 0, 0};
}

Affine Affine::operator*(const Affine& o) const {
    // Translation by (10, 0) times scaling by 2 takes x = 3 to 16: scaled first, then moved.
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverted() const {
    float determinant = a * d - b * c;
    // A node scaled to zero has no inverse; identity keeps conversions finite.
    if (determinant == 0) {
        return identity();
    }
    float inv = 1.0f / determinant;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

Rect Affine::apply(const Rect& r) const {
    // Rotation can make any corner the extreme one, so all four are measured. A 4 x 2 rectangle at
    // the origin, turned 90 degrees clockwise, has bounds from (0, -4) to (2, 0).
    Point corners[] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                       apply(Point{r.maxX(), r.maxY()}), apply(Point{r.minX(), r.maxY()})};
    Point low = corners[0];
    Point high = corners[0];
    for (Point p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low, Size{high.x - low.x, high.y - low.y}};
}

} // namespace engine
