/*
 * Creates touches and converts their view position to drawing coordinates through the director.
 */
#include "Touch.h"

#include "Director.h"

namespace engine {

RefPtr<Touch> Touch::create(int id, Point viewLocation) {
    return RefPtr<Touch>(new Touch(id, viewLocation));
}

Point Touch::location() const {
    return Director::shared().convertToGL(location_);
}

} // namespace engine
