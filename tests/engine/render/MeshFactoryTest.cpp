/*
 * Checks the triangle data that MeshFactory builds and the named meshes that MeshLibrary hands
 * out: winding, size, normals, repeatability, triangle counts and sharing. The geometry tests walk
 * the index list three entries at a time and compare each face's normal, computed from its winding
 * by FaceNormal, with a direction known to be outward. Meshes made by the factory are held by
 * value, while the library returns shared pointers that are null for a name it does not know.
 */
#include "engine/render/MeshFactory.h"

#include "engine/render/MeshLibrary.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vh::test
{
namespace
{

using namespace engine;

// t is the position of the triangle's first index, not the triangle's number, so t + 2 must lie
// inside the index list. The result is not normalised: its length is twice the triangle's area,
// which lets callers spot degenerate triangles. For corners (0,0,0), (1,0,0), (0,1,0) it is
// (0,0,1).
Vector3 FaceNormal(const Mesh& m, std::size_t t)
{
    const Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                  c = m.vertices[m.indices[t + 2]].position;
    return glm::cross(b - a, c - a);
}

// Back-face culling draws a triangle only from the side cross(b - a, c - a) points to: every triangle of a
// closed convex mesh must point away from the middle, or that face vanishes on screen.
TEST(MeshFactoryTest, ClosedShapesFaceOutwards)
{
    struct Case
    {
        const char* name;
        Mesh mesh;
    };
    // Only closed shapes fit this list. A flat mesh has its middle in its own plane, so the dot
    // product below would be 0 and count as inward.
    const Case cases[] = {
        {"box", MeshFactory::Box()},         {"cylinder", MeshFactory::Cylinder()},
        {"cone", MeshFactory::Cone()},       {"sphere", MeshFactory::Sphere()},
        {"capsule", MeshFactory::Capsule()}, {"icosphere", MeshFactory::Icosphere(1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.mesh.indices.empty());
        const Vector3 middle = c.mesh.GetBounds().center;
        // Counted rather than asserted per triangle, so a shape wound the wrong way gives one
        // failure with the number of bad faces.
        int inward = 0;
        for (std::size_t t = 0; t + 2 < c.mesh.indices.size(); t += 3)
        {
            const Vector3 n = FaceNormal(c.mesh, t);
            // The squared length is compared, so this skips normals shorter than 1e-6, whose
            // direction is mostly rounding error.
            if (glm::dot(n, n) < 1e-12f)
                continue; // degenerate slivers at the poles
            const Vector3 centroid =
                (c.mesh.vertices[c.mesh.indices[t]].position + c.mesh.vertices[c.mesh.indices[t + 1]].position +
                 c.mesh.vertices[c.mesh.indices[t + 2]].position) /
                3.f;
            if (glm::dot(n, centroid - middle) <= 0.f)
                ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshFactoryTest, PrimitivesHaveTheDocumentedSizes)
{
    struct Case
    {
        const char* name;
        Mesh mesh;
        Vector3 size;
    };
    const Case cases[] = {
        {"box", MeshFactory::Box(), {1, 1, 1}},           {"sphere", MeshFactory::Sphere(), {1, 1, 1}},
        {"cylinder", MeshFactory::Cylinder(), {1, 2, 1}}, {"capsule", MeshFactory::Capsule(), {1, 2, 1}},
        {"cone", MeshFactory::Cone(), {1, 1, 1}},         {"plane", MeshFactory::Plane(), {10, 0, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Bounds& b = c.mesh.GetBounds();
        EXPECT_NEAR(glm::length(b.center), 0.f, 1e-4f);
        // Round shapes touch their box at the poles and between segments; 2 % is well inside one segment.
        EXPECT_NEAR(b.Size().x, c.size.x, c.size.x * 0.02f + 1e-4f);
        // The height gets no 2 % slack, so poles and caps must reach the full size. The plane may
        // be off by about 0.2 in x and z, but must be flat in y.
        EXPECT_NEAR(b.Size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(b.Size().z, c.size.z, c.size.z * 0.02f + 1e-4f);
    }
}

// Nature meshes are lit per vertex: a vertex normal that disagrees with its face turns that face black.
TEST(MeshFactoryTest, NatureMeshesStandOnTheGroundWithNormalsAlongTheirFaces)
{
    for (const std::string& name : MeshLibrary::BuiltInNames())
    {
        // rfind with start 0 can match only at position 0, which makes each of these a "starts
        // with" test.
        const bool nature = name.rfind("Tree", 0) == 0 || name.rfind("Pine", 0) == 0 || name.rfind("Rock", 0) == 0 ||
                            name.rfind("Bush", 0) == 0;
        if (!nature)
            continue;
        SCOPED_TRACE(name);
        const auto mesh = MeshLibrary::Get(name);
        ASSERT_TRUE(mesh);
        // Rooted in the ground: reaching down to it (rocks sit partly sunk) and standing up out of it.
        EXPECT_LE(mesh->GetBounds().Min().y, 0.05f);
        EXPECT_GT(mesh->GetBounds().Max().y, 0.3f);
        for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3)
        {
            const Vector3 n = FaceNormal(*mesh, t);
            if (glm::dot(n, n) < 1e-12f)
                continue;
            // All three corners must agree with the face. t / 3 turns the index position into the
            // triangle's number: t = 12 is triangle 4.
            for (int k = 0; k < 3; ++k)
                ASSERT_GT(glm::dot(n, mesh->vertices[mesh->indices[t + k]].normal), 0.f) << "triangle " << t / 3;
        }
    }
}

TEST(MeshFactoryTest, VariantsAreStableAndDifferent)
{
    const Mesh a = MeshFactory::Rock(1), b = MeshFactory::Rock(1), c = MeshFactory::Rock(2);
    // Must hold before the loop, which reads b with a's indices. The positions are then compared
    // exactly, not within a tolerance.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        ASSERT_EQ(a.vertices[i].position, b.vertices[i].position);
    EXPECT_NE(a.GetBounds().Size(), c.GetBounds().Size());
}

TEST(MeshFactoryTest, FarVersionsAreCheaper)
{
    for (const char* name : {"Tree0", "Tree1", "Tree2", "Pine0", "Pine1", "Rock0", "Bush0"})
    {
        SCOPED_TRACE(name);
        const auto near = MeshLibrary::Get(name);
        const auto far = MeshLibrary::FarVersion(name);
        ASSERT_TRUE(near && far);
        // Asks for fewer than two thirds of the triangles without dividing integers: with 300
        // near, 199 far pass and 200 fail.
        EXPECT_LT(far->TriangleCount() * 3, near->TriangleCount() * 2);
    }
    EXPECT_EQ(MeshLibrary::FarVersion("Box"), nullptr);
}

TEST(MeshFactoryTest, AppendingWithAMirrorKeepsFacesOutward)
{
    Mesh mirrored;
    // A scale of -1 in x reverses the winding. The face (0,0,0), (1,0,0), (0,1,0) points to +z,
    // but with x negated its cross product points to -z, so Append has to swap the corner order
    // for such a transform.
    mirrored.Append(MeshFactory::Box(), Math::TRS(Vector3(0.f), Math::Identity(), Vector3(-1, 1, 1)));
    mirrored.Changed();
    for (std::size_t t = 0; t + 2 < mirrored.indices.size(); t += 3)
    {
        const Vector3 centroid =
            (mirrored.vertices[mirrored.indices[t]].position + mirrored.vertices[mirrored.indices[t + 1]].position +
             mirrored.vertices[mirrored.indices[t + 2]].position) /
            3.f;
        EXPECT_GT(glm::dot(FaceNormal(mirrored, t), centroid), 0.f);
    }
}

TEST(MeshLibraryTest, UnknownNamesGiveNothingAndRegisteredOnesAreShared)
{
    EXPECT_EQ(MeshLibrary::Get("NoSuchMesh"), nullptr);
    EXPECT_FALSE(MeshLibrary::Exists("NoSuchMesh"));
    EXPECT_EQ(MeshLibrary::Get("Box"), MeshLibrary::Get("Box"));
    auto custom = std::make_shared<const Mesh>(MeshFactory::Quad());
    // The library is shared by the whole process and nothing here takes the name out again, so it
    // must not clash with a name another test expects to be unknown.
    MeshLibrary::Register("TestQuad", custom);
    EXPECT_EQ(MeshLibrary::Get("TestQuad"), custom);
}

} // namespace
} // namespace vh::test
