/*
 * Keeps the scene tree: ownership, drawing order, transforms, and entering or leaving the running
 * scene. Changes to z or membership only mark the order stale, and the next reader sorts. The
 * running flag spreads from a parent to its children, so a subtree attached to a running node
 * enters at once. Drawing passes the accumulated transform down the tree, while conversions
 * rebuild it by walking up.
 */
#include "Node.h"

#include <algorithm>

namespace engine {

namespace {

// Arrival stamps order children of equal z; one counter for every node keeps
// them unique when a child moves between parents.
unsigned nextArrival() {
    static unsigned counter = 0;
    return ++counter;
}

} // namespace

RefPtr<Node> Node::create() {
    return RefPtr<Node>(new Node());
}

Node::Node() = default;

Node::~Node() {
    // A child may outlive its parent through another reference, so its back pointer must be
    // cleared.
    for (auto& child : children_) {
        child->parent_ = nullptr;
    }
}

void Node::setZOrder(int z) {
    // Setting the same z must not take a new stamp, which would move the node behind its equals.
    if (z == zOrder_) {
        return;
    }
    zOrder_ = z;
    arrival_ = nextArrival();
    if (parent_) {
        parent_->childrenSorted_ = false;
    }
}

void Node::addChild(Node* child, int z) {
    // Detaching from the old parent may drop the last other reference to the child.
    RefPtr<Node> keep(child);
    if (child->parent_) {
        // No clean-up here, so a scheduled update survives the move to another parent.
        child->removeFromParent(false);
    }
    child->zOrder_ = z;
    child->arrival_ = nextArrival();
    child->parent_ = this;
    children_.push_back(keep);
    childrenSorted_ = false;
    // Comes last, so that onEnter() already sees the parent and its place in the tree.
    if (running_) {
        child->onEnter();
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    auto found = std::find_if(children_.begin(), children_.end(),
                              [child](const RefPtr<Node>& c) { return c.get() == child; });
    if (found == children_.end()) {
        return;
    }
    // The parent may hold the last reference, and the child is still used after the erase.
    RefPtr<Node> keep(child);
    children_.erase(found);
    // parent_ is cleared only afterwards, so onExit() can still reach the parent.
    if (child->running_) {
        child->onExit();
    }
    if (cleanup) {
        child->stopUpdatesInSubtree();
    }
    child->parent_ = nullptr;
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) {
        removeChild(children_.back().get(), cleanup);
    }
}

const std::vector<RefPtr<Node>>& Node::children() const {
    sortChildren();
    return children_;
}

void Node::sortChildren() const {
    if (childrenSorted_) {
        return;
    }
    std::stable_sort(children_.begin(), children_.end(),
                     [](const RefPtr<Node>& l, const RefPtr<Node>& r) {
                         // For example, z -1 with stamp 9 comes before z 0 with stamp 5, which
                         // comes before z 0 with stamp 7.
                         if (l->zOrder_ != r->zOrder_) {
                             return l->zOrder_ < r->zOrder_;
                         }
                         return l->arrival_ < r->arrival_;
                     });
    childrenSorted_ = true;
}

Affine Node::nodeToParentTransform() const {
    // Reads right to left: move the pivot to the origin, scale, rotate, then move to the position.
    // A 100 x 50 node with anchor (0.5, 0.5) has pivot (50, 25); at position (200, 100), unscaled
    // and unrotated, its local (0, 0) lands on (150, 75).
    Point pivot{anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    return Affine::translation(position_.x, position_.y) * Affine::rotationClockwise(rotation_) *
           Affine::scaling(scaleX_, scaleY_) * Affine::translation(-pivot.x, -pivot.y);
}

Affine Node::nodeToWorldTransform() const {
    Affine transform = nodeToParentTransform();
    for (const Node* up = parent_; up; up = up->parent_) {
        // Each ancestor goes on the left because its transform applies after those below it.
        transform = up->nodeToParentTransform() * transform;
    }
    return transform;
}

Affine Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Point Node::convertToNodeSpace(Point world) const {
    return worldToNodeTransform().apply(world);
}

Point Node::convertToWorldSpace(Point local) const {
    return nodeToWorldTransform().apply(local);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect{Point{}, contentSize_});
}

void Node::scheduleUpdate() {
    updateScheduled_ = true;
}

void Node::unscheduleUpdate() {
    updateScheduled_ = false;
}

void Node::update(float) {}

void Node::onEnter() {
    // Set before the children enter, so a child added to this node during the loop is entered by
    // addChild(). The test in the loop then skips children already entered or moved away.
    running_ = true;
    // A child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> snapshot = children();
    for (auto& child : snapshot) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onExit() {
    // The update flag is left alone, so a node removed without clean-up resumes its updates when
    // it rejoins a running scene.
    running_ = false;
    std::vector<RefPtr<Node>> snapshot = children();
    for (auto& child : snapshot) {
        if (child->running_) {
            child->onExit();
        }
    }
}

void Node::visit(Renderer& renderer, const Affine& parentTransform) {
    // Returning here hides the whole subtree, but its scheduled updates still run.
    if (!visible_) {
        return;
    }
    visitChildrenAround(renderer, parentTransform * nodeToParentTransform());
}

void Node::draw(Renderer&, const Affine&) {}

void Node::visitChildrenAround(Renderer& renderer, const Affine& transform) {
    sortChildren();
    size_t next = 0;
    while (next < children_.size() && children_[next]->zOrder_ < 0) {
        // Holds the child through its visit, even if that visit removes it from the tree.
        RefPtr<Node> child = children_[next++];
        child->visit(renderer, transform);
    }
    draw(renderer, transform);
    while (next < children_.size()) {
        RefPtr<Node> child = children_[next++];
        child->visit(renderer, transform);
    }
}

void Node::stopUpdatesInSubtree() {
    updateScheduled_ = false;
    for (auto& child : children_) {
        child->stopUpdatesInSubtree();
    }
}

} // namespace engine
