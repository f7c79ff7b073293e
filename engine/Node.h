#pragma once

#include "Geometry.h"
#include "Ref.h"

#include <vector>

namespace engine {

class Renderer;
class Scene;

// A node of the scene graph. A parent owns its children; removing a child
// with clean-up also stops its per-frame update and those of its subtree.
class Node : public Ref {
public:
    static RefPtr<Node> create();
    ~Node() override;

    // Position of the anchor point in the parent's space.
    Point position() const { return position_; }
    void setPosition(Point p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }

    // Normalised (0..1) point of the content that sits at `position`; also
    // the pivot of scale and rotation.
    Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point p) { anchorPoint_ = p; }

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { contentSize_ = s; }

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }

    // Degrees, clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    // Children are drawn in ascending z; ties keep the order in which they
    // were added (a child whose z changes goes after its new equals).
    int zOrder() const { return zOrder_; }
    void setZOrder(int z);

    void addChild(Node* child, int z = 0);
    // Detaches from the parent; with clean-up the subtree's updates stop.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    // In drawing order.
    const std::vector<RefPtr<Node>>& children() const;
    Node* parent() const { return parent_; }

    // Transform from this node's space into its parent's.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    Point convertToNodeSpace(Point world) const;
    Point convertToWorldSpace(Point local) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // Per-frame update, called once per display frame while the node is part
    // of the running scene, in tree order.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const { return updateScheduled_; }
    virtual void update(float dt);

    // Called when the node joins or leaves the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // Draws this node and its children; `parentTransform` maps the parent's
    // space to drawing coordinates. Hidden nodes draw nothing.
    virtual void visit(Renderer& renderer, const Affine& parentTransform);
    // Draws this node's own content with `transform` (node space to drawing
    // coordinates). The base draws nothing.
    virtual void draw(Renderer& renderer, const Affine& transform);

protected:
    Node();
    // Visits children with z < 0, draws self, then the rest.
    void visitChildrenAround(Renderer& renderer, const Affine& transform);

private:
    void sortChildren() const;
    void stopUpdatesInSubtree();

    Point position_;
    Point anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    bool running_ = false;
    bool updateScheduled_ = false;
    Node* parent_ = nullptr;
    mutable bool childrenSorted_ = true;
    mutable std::vector<RefPtr<Node>> children_;
};

} // namespace engine
