/*
 * Checks how nodes transform, order, draw and update. Drawing tests visit a tree with a throwaway
 * renderer and read the order from a journal the nodes write to. Lifetime tests go through the
 * shared Director with no backend, so there the journal holds updates alone. Their fixture ends
 * the director around each test, since its running scene would otherwise carry over.
 */
#include "CountingRenderBackend.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Renderer.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes its name into a shared journal when drawn or updated.
class JournalNode : public Node {
public:
    static RefPtr<JournalNode> create(std::string name, std::vector<std::string>& journal) {
        return RefPtr<JournalNode>(new JournalNode(std::move(name), journal));
    }
    void draw(Renderer&, const Affine&) override { journal_.push_back(name_); }
    void update(float) override {
        // Written before the callback, so a node whose callback changes the tree is still on
        // record.
        journal_.push_back(name_);
        if (onUpdate) {
            onUpdate();
        }
    }
    std::function<void()> onUpdate;

private:
    JournalNode(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    std::vector<std::string>& journal_;
};

// Allows a small error, since rotation in float does not land exactly on whole numbers.
void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

void expectNear(const Rect& actual, const Rect& expected) {
    expectNear(actual.origin, expected.origin);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

// Goes through visit and not draw, because visit is what applies visibility and z order and
// reaches the children. The backend is declared first so that it outlives the renderer built on
// it.
void drawTree(Node& root) {
    CountingRenderBackend backend(100, 100);
    Renderer renderer(backend);
    root.visit(renderer, Affine::identity());
}

} // namespace

// One node setup with two expected results in the parent's space: where localCorner, a point in
// the node's own content, ends up, and the upright box around the whole content.
struct TransformCase {
    const char* what;
    Point anchor;
    float scaleX;
    float scaleY;
    float rotation;
    Point localCorner;
    Point expectedInParent;
    Rect expectedBox;
};

class NodeTransform : public testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, MapsContentIntoTheParent) {
    const TransformCase& c = GetParam();
    RefPtr<Node> node = Node::create();
    // The content is 20 by 10 and the anchor sits at (100, 50) in the parent in every case; the
    // expected numbers are worked out from these.
    node->setContentSize({20, 10});
    node->setPosition(100, 50);
    node->setAnchorPoint(c.anchor);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    expectNear(node->nodeToParentTransform().apply(c.localCorner), c.expectedInParent);
    expectNear(node->boundingBox(), c.expectedBox);
}

// The anchor is the fixed point of scaling and turning. Centred, the corner lies at 100 - 10, 50 -
// 5 = (90, 45); mirrored, it goes to the other side, x = 110, while the box stays put. With anchor
// (1, 1) and scales 2 and 3 it lies at 100 - 40, 50 - 30 = (60, 20). The quarter turn sends (20,
// 0) to (0, -20), giving (100, 30) and a 10 by 20 box.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTransform,
    testing::Values(
        TransformCase{"bottom-left anchor", {0, 0}, 1, 1, 0, {0, 0}, {100, 50}, {100, 50, 20, 10}},
        TransformCase{"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {0, 0}, {90, 45}, {90, 45, 20, 10}},
        TransformCase{"mirrored about the anchor",
                      {0.5f, 0.5f},
                      -1,
                      1,
                      0,
                      {0, 0},
                      {110, 45},
                      {90, 45, 20, 10}},
        TransformCase{
            "scaled about the anchor", {1, 1}, 2, 3, 0, {0, 0}, {60, 20}, {60, 20, 40, 30}},
        TransformCase{"rotated a quarter turn clockwise",
                      {0, 0},
                      1,
                      1,
                      90,
                      {20, 0},
                      {100, 30},
                      {100, 30, 10, 20}}),
    [](const testing::TestParamInfo<TransformCase>& info) {
        // Builds the test name from the description. GoogleTest wants letters, digits and
        // underscores there, so "bottom-left anchor" becomes bottom_left_anchor. Two descriptions
        // must not turn into the same name.
        std::string name = info.param.what;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return name;
    });

TEST(NodeOrder, ChildrenDrawByZThenArrivalAndNegativeZBeforeTheParent) {
    std::vector<std::string> journal;
    RefPtr<JournalNode> root = JournalNode::create("root", journal);
    root->addChild(JournalNode::create("a1", journal), 1);
    root->addChild(JournalNode::create("b0", journal), 0);
    // The one child below zero, so it is drawn before root; z 0 and above come after.
    root->addChild(JournalNode::create("below", journal), -1);
    root->addChild(JournalNode::create("c1", journal), 1);
    root->addChild(JournalNode::create("d0", journal), 0);
    drawTree(*root);
    EXPECT_EQ(journal, (std::vector<std::string>{"below", "root", "b0", "d0", "a1", "c1"}));
}

TEST(NodeOrder, SetZOrderPutsTheChildAfterItsNewEquals) {
    std::vector<std::string> journal;
    RefPtr<Node> root = Node::create();
    RefPtr<JournalNode> first = JournalNode::create("first", journal);
    root->addChild(first, 2);
    root->addChild(JournalNode::create("second", journal), 1);
    root->addChild(JournalNode::create("third", journal), 1);
    // Although first was added before the others, changing its z counts as a new arrival among the
    // nodes at z 1, so it goes last.
    first->setZOrder(1);
    drawTree(*root);
    EXPECT_EQ(journal, (std::vector<std::string>{"second", "third", "first"}));
    EXPECT_EQ(root->children().back().get(), first.get());
}

TEST(NodeOrder, HiddenNodesDrawNeitherThemselvesNorChildren) {
    std::vector<std::string> journal;
    RefPtr<Node> root = Node::create();
    RefPtr<JournalNode> hidden = JournalNode::create("hidden", journal);
    // The child itself is visible; it stays undrawn because its parent is skipped together with
    // everything below it.
    hidden->addChild(JournalNode::create("child", journal));
    hidden->setVisible(false);
    root->addChild(hidden);
    drawTree(*root);
    EXPECT_TRUE(journal.empty());
}

TEST(NodeSpace, ConvertsThroughNestedScaledAndRotatedParents) {
    RefPtr<Node> outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    RefPtr<Node> inner = Node::create();
    inner->setPosition(10, 0);
    inner->setRotation(90);
    RefPtr<Node> leaf = Node::create();
    leaf->setPosition(5, 0);
    leaf->setScaleY(-1);
    outer->addChild(inner);
    inner->addChild(leaf);

    // inner sits at (120, 100); a quarter turn clockwise sends +x to -y, doubled.
    expectNear(leaf->convertToWorldSpace({0, 0}), {120, 90});
    // The leaf's flip turns (0, 1) into (0, -1), which is (5, -1) in inner. The quarter turn makes
    // that (-1, -5), inner's position (9, -5), and outer's scale and position (118, 90).
    expectNear(leaf->convertToWorldSpace({0, 1}), {118, 90});
    Point world{131, 77};
    expectNear(leaf->convertToWorldSpace(leaf->convertToNodeSpace(world)), world);
    // This world point is the leaf's origin, so in inner's space it must come out as the leaf's
    // position.
    expectNear(inner->convertToNodeSpace({120, 90}), {5, 0});
}

class NodeLifetime : public testing::Test {
protected:
    void SetUp() override {
        Director::shared().end();
        // JournalNode writes its name for draws as well as updates. Without a backend drawFrame
        // still updates but draws nothing, so one frame leaves one line per updated node.
        Director::shared().setBackend(nullptr, {480, 800});
        Director::shared().startAnimation();
        scene = Scene::create();
        Director::shared().runWithScene(scene);
    }
    void TearDown() override { Director::shared().end(); }

    RefPtr<Scene> scene;
    std::vector<std::string> journal;
};

TEST_F(NodeLifetime, RemovingWithCleanUpStopsTheSubtreesUpdates) {
    RefPtr<JournalNode> parent = JournalNode::create("parent", journal);
    RefPtr<JournalNode> child = JournalNode::create("child", journal);
    parent->addChild(child);
    scene->addChild(parent);
    parent->scheduleUpdate();
    child->scheduleUpdate();
    Director::shared().drawFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "child"}));

    // Clean-up is the default here, and it reaches the child too. The test's own handles keep both
    // nodes alive.
    parent->removeFromParent();
    EXPECT_FALSE(child->isUpdateScheduled());
    EXPECT_FALSE(child->isRunning());
    // Adding the parent back makes the nodes run again but does not restore their updates; they
    // would have to be scheduled anew.
    scene->addChild(parent);
    journal.clear();
    Director::shared().drawFrame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(NodeLifetime, RemovingWithoutCleanUpKeepsUpdatesForWhenTheNodeReturns) {
    RefPtr<JournalNode> node = JournalNode::create("node", journal);
    scene->addChild(node);
    node->scheduleUpdate();
    // Passing false keeps the update scheduled. While the node is out of the scene it is not
    // called, and once back it is called again without another scheduleUpdate.
    node->removeFromParent(false);
    Director::shared().drawFrame();
    EXPECT_TRUE(journal.empty());
    scene->addChild(node);
    Director::shared().drawFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"node"}));
}

TEST_F(NodeLifetime, ANodeRemovedEarlierInTheSamePassIsSkipped) {
    RefPtr<JournalNode> remover = JournalNode::create("remover", journal);
    JournalNode* victim = nullptr;
    {
        // The inner block drops the test's own handle, so afterwards the test holds just a raw
        // pointer and the scene keeps the victim alive. That pointer must not be used once the
        // victim has been removed.
        RefPtr<JournalNode> created = JournalNode::create("victim", journal);
        victim = created.get();
        scene->addChild(remover, 0);
        scene->addChild(created, 1);
    }
    // Scheduled before the victim and placed below it, so the remover is updated first and the
    // removal happens while the pass is still under way.
    remover->scheduleUpdate();
    victim->scheduleUpdate();
    remover->onUpdate = [victim] { victim->removeFromParent(); };
    Director::shared().drawFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"remover"}));
}

TEST_F(NodeLifetime, ChildrenAddedToARunningNodeEnterAndLeaveWithIt) {
    RefPtr<Node> branch = Node::create();
    RefPtr<Node> leaf = Node::create();
    scene->addChild(branch);
    // The branch is already running at this point, so the leaf must start running as it is added,
    // not at some later frame.
    branch->addChild(leaf);
    EXPECT_TRUE(leaf->isRunning());
    // Ending the director takes the whole tree out of the running state, even though the handles
    // here keep the nodes alive.
    Director::shared().end();
    EXPECT_FALSE(branch->isRunning());
    EXPECT_FALSE(leaf->isRunning());
}
