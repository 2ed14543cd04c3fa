/*
 * Checks Transform3D against AffineTransform and against known matrix entries. Points are row
 * vectors: the translation sits in the fourth row, and concat applies the left transform first. A
 * transform is affine only while it keeps the z = 0 plane in place and adds no perspective.
 */
#include "graphics/Transform3D.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using std::numbers::pi;

} // namespace

TEST(Transform3DTests, AffineRoundTrip) {
    const auto affine = AffineTransform::makeRotation(0.3)
                            .concat(AffineTransform::makeScale(2, 3))
                            .concat(AffineTransform::makeTranslation(7, -8));
    const auto lifted = Transform3D::makeAffine(affine);
    EXPECT_TRUE(lifted.isAffine());
    EXPECT_EQ(lifted.affine(), affine);
    EXPECT_TRUE(Transform3D::makeAffine(AffineTransform::identity()).isIdentity());
}

TEST(Transform3DTests, RotationAboutZMatchesTheAffineRotation) {
    for (double angle : {0.0, 0.4, pi / 2, -pi / 2, pi}) {
        // The axis has length 5, so the match holds only if makeRotation normalizes it.
        EXPECT_EQ(Transform3D::makeRotation(angle, 0, 0, 5),
                  Transform3D::makeAffine(AffineTransform::makeRotation(angle)))
            << angle;
    }
}

TEST(Transform3DTests, RotationAboutOtherAxesLeavesThePlane) {
    const auto aboutY = Transform3D::makeRotation(pi / 2, 0, 1, 0);
    EXPECT_FALSE(aboutY.isAffine());
    // Exactly 0 is expected, although std::cos(pi / 2) gives about 6e-17.
    EXPECT_EQ(aboutY.m11, 0);
    EXPECT_EQ(aboutY.m13, -1);
    EXPECT_EQ(aboutY.m31, 1);
    EXPECT_EQ(aboutY.m33, 0);
    EXPECT_TRUE(Transform3D::makeRotation(0.4, 0, 0, 1).isAffine());
    // A zero axis has no direction, so the angle is ignored.
    EXPECT_TRUE(Transform3D::makeRotation(1, 0, 0, 0).isIdentity());
}

TEST(Transform3DTests, ConcatAppliesThisThenOther) {
    const auto scaleThenMove = Transform3D::makeScale(2, 2, 2).concat(Transform3D::makeTranslation(10, 0, 1));
    EXPECT_EQ(scaleThenMove.m11, 2);
    EXPECT_EQ(scaleThenMove.m33, 2);
    // The move comes after the scale and stays 10; the other order would give 20.
    EXPECT_EQ(scaleThenMove.m41, 10);
    EXPECT_EQ(scaleThenMove.m43, 1);
    EXPECT_EQ(Transform3D::identity().concat(scaleThenMove), scaleThenMove);

    const auto affine = AffineTransform::makeScale(2, 2).concat(AffineTransform::makeTranslation(10, 0));
    EXPECT_EQ(Transform3D::makeScale(2, 2, 1).concat(Transform3D::makeTranslation(10, 0, 0)).affine(),
              affine);
}

TEST(Transform3DTests, PerspectiveIsNotAffine) {
    Transform3D perspective;
    // Makes w = 1 - z / 500, so a point at z = 250 is divided by 0.5 and appears twice as large.
    perspective.m34 = -1.0 / 500;
    EXPECT_FALSE(perspective.isAffine());
    EXPECT_FALSE(Transform3D::makeTranslation(0, 0, 1).isAffine());
    EXPECT_TRUE(Transform3D::makeTranslation(3, 4, 0).isAffine());
}

TEST(Transform3DTests, DescriptionAndHash) {
    EXPECT_EQ(Transform3D::makeTranslation(1, 2, 3).description(),
              "[[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [1, 2, 3, 1]]");
    // Equal values must hash alike, however they were made; {} is the default identity.
    EXPECT_EQ(std::hash<Transform3D>{}(Transform3D::makeScale(1, 1, 1)), std::hash<Transform3D>{}({}));
}
