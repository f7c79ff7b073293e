#pragma once

#include "Geometry.h"
#include "Ref.h"

namespace engine {

// One finger on the screen, the same object from its beginning to its end.
class Touch : public Ref {
public:
    static RefPtr<Touch> create(int id, Point viewLocation);

    int id() const { return id_; }
    // In view coordinates: points, origin top-left.
    Point locationInView() const { return location_; }
    Point previousLocationInView() const { return previous_; }
    // In drawing coordinates: points, origin bottom-left.
    Point location() const;
    void moveTo(Point viewLocation) {
        previous_ = location_;
        location_ = viewLocation;
    }

private:
    Touch(int id, Point location) : id_(id), location_(location), previous_(location) {}
    int id_;
    Point location_;
    Point previous_;
};

struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

} // namespace engine
