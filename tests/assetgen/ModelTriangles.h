#pragma once
// The triangles of a generated model as the game's importer gives them, for tests that look at a model's shape
// and colours without a GPU.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/glm.hpp>

#include <vector>

namespace assetgentest {

struct Corner {
    glm::vec3 position;
    glm::vec3 colour;
};

/// Every triangle of the model, three corners each, with the colours a draw multiplies the white texture by.
inline std::vector<Corner> loadTriangles(const char* path) {
    std::vector<Corner> corners;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, aiProcess_CalcTangentSpace | aiProcess_Triangulate |
                                                       aiProcess_GenNormals | aiProcess_FlipUVs);
    if (!scene) return corners;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            if (mesh->mFaces[f].mNumIndices != 3) continue;
            for (unsigned k = 0; k < 3; ++k) {
                unsigned v = mesh->mFaces[f].mIndices[k];
                glm::vec3 colour(1.0f);
                if (mesh->HasVertexColors(0)) colour = {mesh->mColors[0][v].r, mesh->mColors[0][v].g, mesh->mColors[0][v].b};
                corners.push_back({{mesh->mVertices[v].x, mesh->mVertices[v].y, mesh->mVertices[v].z}, colour});
            }
        }
    }
    return corners;
}

}  // namespace assetgentest
