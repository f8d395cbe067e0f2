#include "render/Mesh.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Wireframe.h"
#include "render/VertexAttributes.h"

namespace {
/// The serial the next mesh takes: meshes are made on the game's one thread.
unsigned long long nextMeshSerial = 1;

/// No vertex joining: every face keeps its own vertices, which the collision triangles rely on.
const unsigned importFlags = aiProcess_CalcTangentSpace | aiProcess_Triangulate | aiProcess_GenNormals |
                             aiProcess_FlipUVs;

GLuint uploadAttribute(GLuint location, GLint components, const std::vector<float>& data) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(location);
    return buffer;
}

}  // namespace

MeshEntry::MeshEntry(const aiMesh* mesh) {
    const unsigned vertexCount = mesh->mNumVertices;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);

    if (mesh->HasPositions() && vertexCount > 0) {
        // The box is grown from the origin, so the size covers the model's origin as well as its vertices:
        // collision boxes and culling radii are centred on the origin, not on the vertices.
        positions.reserve(3 * vertexCount);
        for (unsigned v = 0; v < vertexCount; ++v) {
            const aiVector3D& p = mesh->mVertices[v];
            const float coordinates[3] = {p.x, p.y, p.z};
            for (int axis = 0; axis < 3; ++axis) {
                float value = coordinates[axis];
                if (value < lowest[axis]) {
                    lowest[axis] = value;
                } else if (value > highest[axis]) {
                    highest[axis] = value;
                }
                positions.push_back(value);
            }
        }
        for (int axis = 0; axis < 3; ++axis) size[axis] = std::fabs(lowest[axis]) + highest[axis];
        positionBuffer = uploadAttribute(attribute::Position, 3, positions);
    }

    if (mesh->HasTextureCoords(0) && vertexCount > 0) {
        std::vector<float> texCoords;
        texCoords.reserve(2 * vertexCount);
        for (unsigned v = 0; v < vertexCount; ++v) {
            texCoords.push_back(mesh->mTextureCoords[0][v].x);
            texCoords.push_back(mesh->mTextureCoords[0][v].y);
        }
        texCoordBuffer = uploadAttribute(attribute::TexCoord, 2, texCoords);
    }

    auto vectors = [vertexCount](const aiVector3D* source) {
        std::vector<float> data;
        data.reserve(3 * vertexCount);
        for (unsigned v = 0; v < vertexCount; ++v) {
            data.push_back(source[v].x);
            data.push_back(source[v].y);
            data.push_back(source[v].z);
        }
        return data;
    };
    if (mesh->HasNormals() && vertexCount > 0) normalBuffer = uploadAttribute(attribute::Normal, 3, vectors(mesh->mNormals));
    if (mesh->HasTangentsAndBitangents() && vertexCount > 0) {
        tangentBuffer = uploadAttribute(attribute::Tangent, 3, vectors(mesh->mTangents));
    }

    if (mesh->HasVertexColors(0) && vertexCount > 0) {
        std::vector<float> colors;
        colors.reserve(3 * vertexCount);
        for (unsigned v = 0; v < vertexCount; ++v) {
            colors.push_back(mesh->mColors[0][v].r);
            colors.push_back(mesh->mColors[0][v].g);
            colors.push_back(mesh->mColors[0][v].b);
        }
        colorBuffer = uploadAttribute(attribute::Color, 3, colors);
    }

    if (mesh->HasFaces()) {
        // Triangulation leaves points and lines as they are; they have no triangle to draw and are skipped,
        // and the draw count covers only the indices uploaded.
        indices.reserve(3 * mesh->mNumFaces);
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices < 3) continue;
            indices.insert(indices.end(), face.mIndices, face.mIndices + 3);
        }
        drawCount = static_cast<GLuint>(indices.size());
        if (!indices.empty()) {
            glGenBuffers(1, &indexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)),
                         indices.data(), GL_STATIC_DRAW);
            // "index" has no data of its own: it reads the per-vertex buffer bound last. Without any
            // per-vertex buffer the description would only raise a GL error, so it is left out then.
            if (positionBuffer != 0) {
                glVertexAttribPointer(attribute::Index, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
                glEnableVertexAttribArray(attribute::Index);
            }
        }
    }

    // Consecutive vertex triples, not the face indices: every face has its own three vertices here.
    triangleMesh = new btTriangleMesh(true, true);
    for (unsigned v = 0; v + 2 < vertexCount && !positions.empty(); v += 3) {
        const float* a = &positions[3 * v];
        triangleMesh->addTriangle(btVector3(a[0], a[1], a[2]), btVector3(a[3], a[4], a[5]),
                                  btVector3(a[6], a[7], a[8]), false);
    }

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

MeshEntry::~MeshEntry() {
    delete triangleMesh;
    for (GLuint buffer : {positionBuffer, texCoordBuffer, normalBuffer, tangentBuffer, colorBuffer, indexBuffer}) {
        if (buffer != 0) glDeleteBuffers(1, &buffer);
    }
    glDeleteVertexArrays(1, &vertexArray);
}

Mesh::Mesh(const std::string& path) : serial(nextMeshSerial++) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, importFlags);
    if (!scene) {
        std::printf("Unable to laod mesh: %s\n", importer.GetErrorString());
        return;
    }
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) entries.push_back(new MeshEntry(scene->mMeshes[m]));
}

Mesh::~Mesh() {
    for (MeshEntry* entry : entries) delete entry;
}

void Mesh::draw() const {
    for (const MeshEntry* entry : entries) {
        // Every program multiplies by "color"; a model without a colour set would read GL's constant default
        // (0, 0, 0, 1) and draw black. The constant is context state, and left undefined by any draw that had
        // the array enabled, so it is set again for each entry that needs it.
        if (entry->colorBuffer == 0) glVertexAttrib4f(attribute::Color, 1.0f, 1.0f, 1.0f, 1.0f);
        glBindVertexArray(entry->vertexArray);
        Wireframe::drawTriangles(entry->indices, entry->positions);
        glBindVertexArray(0);
    }
}

void Mesh::drawSubset(const std::vector<std::vector<unsigned>>& indices, GLuint elementBuffer) const {
    for (size_t e = 0; e < entries.size() && e < indices.size(); ++e) {
        const MeshEntry* entry = entries[e];
        if (indices[e].empty() || entry->indexBuffer == 0) continue;
        if (entry->colorBuffer == 0) glVertexAttrib4f(attribute::Color, 1.0f, 1.0f, 1.0f, 1.0f);
        // The element buffer is part of the vertex array's state: borrowed for this draw, then given back.
        glBindVertexArray(entry->vertexArray);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices[e].size() * sizeof(unsigned)),
                     indices[e].data(), GL_STREAM_DRAW);
        Wireframe::drawTriangles(indices[e], entry->positions);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry->indexBuffer);
        glBindVertexArray(0);
    }
}

btVector3 Mesh::size() const {
    btVector3 largest(0.0f, 0.0f, 0.0f);
    for (const MeshEntry* entry : entries) {
        for (int axis = 0; axis < 3; ++axis) largest[axis] = std::max(largest[axis], btScalar(entry->size[axis]));
    }
    return largest;
}

void Mesh::bounds(float lowest[3], float highest[3]) const {
    for (int axis = 0; axis < 3; ++axis) lowest[axis] = highest[axis] = 0.0f;
    for (const MeshEntry* entry : entries) {
        for (int axis = 0; axis < 3; ++axis) {
            lowest[axis] = std::min(lowest[axis], entry->lowest[axis]);
            highest[axis] = std::max(highest[axis], entry->highest[axis]);
        }
    }
}
