#pragma once
// A model imported with Assimp: one MeshEntry (vertex array, buffers, size, collision triangles) per sub-mesh.
// Owns its entries. A failed import prints "Unable to laod mesh: ..." on stdout and leaves no entries.
#include "platform/GL.h"
#include <LinearMath/btVector3.h>
#include <string>
#include <vector>

struct aiMesh;
class btTriangleMesh;

class MeshEntry {
public:
    explicit MeshEntry(const aiMesh* mesh);
    ~MeshEntry();
    MeshEntry(const MeshEntry&) = delete;
    MeshEntry& operator=(const MeshEntry&) = delete;

    btTriangleMesh* triangleMesh = nullptr;  ///< owned; must outlive any shape built on it
    GLuint vertexArray = 0;
    GLuint positionBuffer = 0;
    GLuint texCoordBuffer = 0;
    GLuint normalBuffer = 0;
    GLuint tangentBuffer = 0;
    GLuint colorBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint drawCount = 0;
    float size[3] = {0.0f, 0.0f, 0.0f};  ///< extent of the box holding the vertices and the origin
    float lowest[3] = {0.0f, 0.0f, 0.0f};   ///< that box's corners in model space
    float highest[3] = {0.0f, 0.0f, 0.0f};
    /// Kept for work done on the CPU (the sky's culling, finding a stage's top): model-space positions, three
    /// floats a vertex, and the drawn triangles' corner indices into them, in drawing order.
    std::vector<float> positions;
    std::vector<unsigned> indices;
};

class Mesh {
public:
    explicit Mesh(const std::string& path);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// Entries without a colour set draw with the colour white, so their texture shows as it is.
    void draw() const;
    /// Draws only some triangles: `indices[e]` lists the corners (into entry e's vertices) of the triangles to
    /// draw of entry e, in drawing order. They go through `elementBuffer`, a buffer of the caller's.
    void drawSubset(const std::vector<std::vector<unsigned>>& indices, GLuint elementBuffer) const;
    /// Per-axis maximum of the entries' sizes; (0, 0, 0) without entries.
    btVector3 size() const;
    /// Corners of the model-space box holding every entry's vertices and the origin.
    void bounds(float lowest[3], float highest[3]) const;
    const std::vector<MeshEntry*>& getEntries() const { return entries; }

    /// This mesh among every mesh the process has made, never given to another: a new mesh may take the memory
    /// of a deleted one, so its address does not tell a mesh drawn before from a new one.
    const unsigned long long serial;

private:
    std::vector<MeshEntry*> entries;  ///< owned
};
