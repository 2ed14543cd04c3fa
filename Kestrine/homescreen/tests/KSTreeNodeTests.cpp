/*
 * Checks the free functions that turn a tree node into an index path and back, and that test
 * ancestry. Paths are relative to the node given first, and an empty path means that node itself.
 * A node outside that subtree gives nullopt, while a tree whose links disagree raises an
 * exception.
 */
#include "homescreen/KSTreeNodeIndexPaths.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include "KSTreeNodeTestTree.h"

#include <stdexcept>

TEST(KSTreeNode, IndexPathsAndAncestry) {
    auto tree = TestTreeNode::makeTree({4, 2});
    const auto& root = tree.root;
    // Child 1 of child 3, so its path is {3, 1} from the root and {1} from child 3.
    const auto node = root->child(3)->child(1);
    const auto other = TestTreeNode::makeTree({1}).root;

    EXPECT_EQ(KSTreeNodeGetIndexPath(root), KSIndexPath{});
    EXPECT_EQ(KSTreeNodeGetIndexPath(node), (KSIndexPath{3, 1}));
    EXPECT_EQ(KSTreeNodeGetIndexPathForDescendantTreeNode(root->child(3), node), (KSIndexPath{1}));
    EXPECT_EQ(KSTreeNodeGetIndexPathForDescendantTreeNode(node, node), KSIndexPath{});
    EXPECT_EQ(KSTreeNodeGetIndexPathForDescendantTreeNode(other, node), std::nullopt);
    // The ancestor comes first; with the two swapped there is no path down.
    EXPECT_EQ(KSTreeNodeGetIndexPathForDescendantTreeNode(node, root->child(3)), std::nullopt);
    EXPECT_EQ(KSTreeNodeGetIndexPathForDescendantTreeNode(node, root), std::nullopt);

    // Ancestry is strict: a node is not its own descendant, although it does have an empty path to
    // itself.
    EXPECT_FALSE(KSTreeNodeIsDescendantOfTreeNode(node, node));
    EXPECT_TRUE(KSTreeNodeIsDescendantOfTreeNode(node, root));
    EXPECT_TRUE(KSTreeNodeIsDescendantOfTreeNode(root->child(0), root));
    EXPECT_FALSE(KSTreeNodeIsDescendantOfTreeNode(root, node));
    EXPECT_FALSE(KSTreeNodeIsDescendantOfTreeNode(node, root->child(2)));

    EXPECT_EQ(KSTreeNodeGetDescendantAtIndexPath(root, {3, 1}), node);
    EXPECT_EQ(KSTreeNodeGetDescendantAtIndexPath(node, {}), node);
}

TEST(KSTreeNode, AnIndexBeyondTheChildrenRaisesForTheLookUpOnly) {
    // The first child has five children: index 5 is one too far.
    auto tree = TestTreeNode::makeTree({2, 5});
    EXPECT_TRUE(KSTreeNodeHasDescendantAtIndexPath(tree.root, {0, 4}));
    EXPECT_TRUE(KSTreeNodeHasDescendantAtIndexPath(tree.root, {}));
    EXPECT_FALSE(KSTreeNodeHasDescendantAtIndexPath(tree.root, {0, 5}));
    // Index 4 is valid, but the node there is a leaf, so one more step fails.
    EXPECT_FALSE(KSTreeNodeHasDescendantAtIndexPath(tree.root, {0, 4, 0}));
    try {
        KSTreeNodeGetDescendantAtIndexPath(tree.root, {0, 5});
        FAIL() << "no range exception";
    } catch (const std::out_of_range& exception) {
        EXPECT_STREQ(exception.what(), "Index 5 out of bounds for children array of length 5");
    }
}

TEST(KSTreeNode, AParentThatDoesNotListItsChildIsABrokenTree) {
    auto tree = TestTreeNode::makeTree({2});
    auto stray = std::make_shared<TestTreeNode>("stray");
    stray->setParent(tree.root);
    EXPECT_THROW(KSTreeNodeGetIndexPath(stray), InternalInconsistencyException);
    // The stray names the root as its parent, so this is a broken tree and not the nullopt case of
    // an unrelated node.
    EXPECT_THROW(KSTreeNodeGetIndexPathForDescendantTreeNode(tree.root, stray), InternalInconsistencyException);
}
