/*
 * Copies each builder's vertices and indices into an in-memory Assimp scene, exports that as
 * COLLADA text, evens out its timestamps and writes it to disk. The entries become meshes in list
 * order, all under one root node and sharing one material. A failed export returns before the
 * output file is opened, so an existing file survives it.
 */
#include "ModelWriter.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>

#include <cstdio>
#include <fstream>

namespace {
aiMesh* toAiMesh(const MeshBuilder& builder, unsigned index) {
    aiMesh* mesh = new aiMesh();
    mesh->mName = aiString("entry" + std::to_string(index));
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mMaterialIndex = 0;
    unsigned count = static_cast<unsigned>(builder.vertices.size());
    mesh->mNumVertices = count;
    // These arrays must come from new[], because the mesh's destructor releases them with
    // delete[].
    mesh->mVertices = new aiVector3D[count];
    mesh->mNormals = new aiVector3D[count];
    mesh->mTextureCoords[0] = new aiVector3D[count];
    mesh->mNumUVComponents[0] = 2;
    mesh->mColors[0] = new aiColor4D[count];
    for (unsigned i = 0; i < count; ++i) {
        const MeshVertex& v = builder.vertices[i];
        mesh->mVertices[i] = aiVector3D(v.position.x, v.position.y, v.position.z);
        mesh->mNormals[i] = aiVector3D(v.normal.x, v.normal.y, v.normal.z);
        mesh->mTextureCoords[0][i] = aiVector3D(v.uv.x, v.uv.y, 0);
        mesh->mColors[0][i] = aiColor4D(v.colour.r, v.colour.g, v.colour.b, 1);
    }
    // Integer division drops an incomplete last triangle: 7 indices give 2 faces, and face 1 reads
    // indices 3 to 5.
    unsigned faces = static_cast<unsigned>(builder.indices.size() / 3);
    mesh->mNumFaces = faces;
    mesh->mFaces = new aiFace[faces];
    for (unsigned f = 0; f < faces; ++f) {
        aiFace& face = mesh->mFaces[f];
        face.mNumIndices = 3;
        face.mIndices = new unsigned[3];
        for (int k = 0; k < 3; ++k) face.mIndices[k] = builder.indices[f * 3 + k];
    }
    return mesh;
}
}  // namespace

bool writeModel(const std::string& path, const std::vector<const MeshBuilder*>& entries) {
    // The scene owns everything attached below and deletes it on each return path.
    aiScene scene;
    scene.mRootNode = new aiNode();
    scene.mRootNode->mName = aiString("root");
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1];
    scene.mMaterials[0] = new aiMaterial();
    unsigned count = static_cast<unsigned>(entries.size());
    scene.mNumMeshes = count;
    scene.mMeshes = new aiMesh*[count];
    scene.mRootNode->mNumMeshes = count;
    scene.mRootNode->mMeshes = new unsigned[count];
    for (unsigned i = 0; i < count; ++i) {
        scene.mMeshes[i] = toAiMesh(*entries[i], i);
        scene.mRootNode->mMeshes[i] = i;
    }
    Assimp::Exporter exporter;
    // The blob belongs to the exporter, so its bytes are copied into text while the exporter is
    // still alive.
    const aiExportDataBlob* blob = exporter.ExportToBlob(&scene, "collada");
    if (!blob) {
        std::fprintf(stderr, "assetgen: export of %s failed: %s\n", path.c_str(), exporter.GetErrorString());
        return false;
    }
    std::string text(static_cast<const char*>(blob->data), blob->size);
    // The exporter stamps the time of export; a fixed date keeps repeated runs byte-identical.
    for (const char* tag : {"created", "modified"}) {
        std::string open = std::string("<") + tag + ">", close = std::string("</") + tag + ">";
        // Only the first element of each name is changed. For "<created>" the replacement starts 9
        // characters after begin; if either tag is missing, the text stays as it is.
        size_t begin = text.find(open);
        size_t end = begin == std::string::npos ? begin : text.find(close, begin);
        if (end != std::string::npos) text.replace(begin + open.size(), end - begin - open.size(), "2024-01-01T00:00:00");
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open also sets the stream's error state, so this test covers it too.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
