// Proves that every library of the browser build links into one wasm module and works in a browser:
// a WebGL 2 window through GLFW with the shadow map's depth target, a Bullet world, Assimp's OBJ and Collada
// importers, FreeType on a preloaded font and SDL2_mixer's audio device. Prints one "smoke ok ..." line on
// success, or "smoke fail: ..." on the error console at the first failed check.
#include <GLFW/glfw3.h>
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <btBulletDynamicsCommon.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The game's shadow map size: the largest depth target it asks of the browser.
constexpr int kShadowMapSize = 4096;
constexpr const char *kFontPath = "/fonts/DejaVuSans.ttf";

[[noreturn]] void fail(const std::string &what) {
  std::fprintf(stderr, "smoke fail: %s\n", what.c_str());
  std::exit(1);
}

std::string checkGraphics(GLFWwindow *&window) {
  if (!glfwInit()) fail("glfwInit");
  window = glfwCreateWindow(320, 240, "smoke", nullptr, nullptr);
  if (!window) fail("glfwCreateWindow");
  glfwMakeContextCurrent(window);
  const char *version = reinterpret_cast<const char *>(glGetString(GL_VERSION));
  if (!version || std::strstr(version, "WebGL 2") == nullptr) fail(std::string("not WebGL 2: ") + (version ? version : "null"));

  GLuint depth = 0, fbo = 0;
  glGenTextures(1, &depth);
  glBindTexture(GL_TEXTURE_2D, depth);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glClearDepthf(1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  const GLenum error = glGetError();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &depth);
  if (status != GL_FRAMEBUFFER_COMPLETE) fail("depth framebuffer status " + std::to_string(status));
  if (error != GL_NO_ERROR) fail("GL error " + std::to_string(error));
  return "webgl2 depth32f " + std::to_string(kShadowMapSize);
}

std::string checkPhysics() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  btStaticPlaneShape groundShape(btVector3(0, 1, 0), 0);
  btRigidBody ground(0, nullptr, &groundShape);
  world.addRigidBody(&ground);

  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  boxShape.calculateLocalInertia(1, inertia);
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 5, 0)));
  btRigidBody box(1, &motion, &boxShape, inertia);
  world.addRigidBody(&box);

  // Three simulated seconds: long enough for a drop of 4.5 m to come to rest on the ground.
  for (int i = 0; i < 180; ++i) world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
  const float y = box.getCenterOfMassPosition().getY();
  world.removeRigidBody(&box);
  world.removeRigidBody(&ground);
  if (std::fabs(y - 0.5f) > 0.05f) fail("box did not come to rest on the ground, y=" + std::to_string(y));
  char text[48];
  std::snprintf(text, sizeof text, "box y=%.2f", y);
  return text;
}

std::string checkModels() {
  static const char obj[] =
      "o quad\n"
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
      "vn 0 0 1\n"
      "f 1//1 2//1 3//1 4//1\n";
  Assimp::Importer importer;
  const aiScene *scene = importer.ReadFileFromMemory(obj, sizeof obj - 1, aiProcess_Triangulate, "obj");
  if (!scene) fail(std::string("OBJ import: ") + importer.GetErrorString());
  if (scene->mNumMeshes != 1) fail("OBJ meshes " + std::to_string(scene->mNumMeshes));
  const unsigned faces = scene->mMeshes[0]->mNumFaces, vertices = scene->mMeshes[0]->mNumVertices;
  if (faces != 2) fail("OBJ quad gave " + std::to_string(faces) + " triangles");

  // A broken document makes the Collada importer throw inside Assimp; it must come back as a null scene,
  // which needs exception catching in the wasm build (without it the throw aborts the whole module).
  static const char badDae[] = "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><library_geometries>";
  Assimp::Importer rejecting;
  if (rejecting.ReadFileFromMemory(badDae, sizeof badDae - 1, 0, "dae") != nullptr) fail("broken Collada accepted");
  return "obj " + std::to_string(vertices) + " vertices " + std::to_string(faces) + " triangles, bad dae rejected";
}

std::string checkFont() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) fail("FT_Init_FreeType");
  FT_Face face = nullptr;
  if (FT_New_Face(library, kFontPath, 0, &face) != 0) fail(std::string("FT_New_Face ") + kFontPath);
  FT_Set_Pixel_Sizes(face, 0, 48);
  if (FT_Load_Char(face, 'A', FT_LOAD_RENDER) != 0) fail("FT_Load_Char");
  const unsigned width = face->glyph->bitmap.width, rows = face->glyph->bitmap.rows;
  const std::string family = face->family_name ? face->family_name : "?";
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  if (width == 0 || rows == 0) fail("empty glyph");
  return "font " + family + " A " + std::to_string(width) + "x" + std::to_string(rows);
}

// A tenth of a second of a 440 Hz tone as a WAV file in memory, so that the WAV decoder is exercised
// without any sound file.
std::vector<unsigned char> makeTone() {
  const uint32_t rate = 22050, samples = rate / 10, bytes = samples * 2;
  std::vector<unsigned char> wav;
  auto put = [&wav](uint32_t v, int n) { for (int i = 0; i < n; ++i) wav.push_back((v >> (8 * i)) & 0xff); };
  auto tag = [&wav](const char *t) { wav.insert(wav.end(), t, t + 4); };
  tag("RIFF"); put(36 + bytes, 4); tag("WAVE");
  tag("fmt "); put(16, 4); put(1, 2); put(1, 2); put(rate, 4); put(rate * 2, 4); put(2, 2); put(16, 2);
  tag("data"); put(bytes, 4);
  for (uint32_t i = 0; i < samples; ++i) put(static_cast<uint16_t>(int16_t(8000 * std::sin(i * 2 * M_PI * 440 / rate))), 2);
  return wav;
}

std::string checkAudio() {
  if (SDL_Init(SDL_INIT_AUDIO) != 0) fail(std::string("SDL_Init audio: ") + SDL_GetError());
  // MP3 is loaded on request only; the game's music is MP3.
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) fail(std::string("Mix_Init MP3: ") + Mix_GetError());
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) fail(std::string("Mix_OpenAudio: ") + Mix_GetError());
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);

  std::string decoders;
  bool mp3 = false, wave = false;
  for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) {
    const std::string name = Mix_GetMusicDecoder(i);
    mp3 = mp3 || name == "MP3";
    wave = wave || name == "WAVE";
    decoders += (decoders.empty() ? "" : ",") + name;
  }
  if (!mp3 || !wave) fail("music decoders " + decoders);

  std::vector<unsigned char> tone = makeTone();
  Mix_Chunk *chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(tone.data(), static_cast<int>(tone.size())), 1);
  if (!chunk) fail(std::string("Mix_LoadWAV_RW: ") + Mix_GetError());
  if (Mix_PlayChannel(-1, chunk, 0) < 0) fail(std::string("Mix_PlayChannel: ") + Mix_GetError());

  // Browsers start an AudioContext suspended until the user interacts with the page; say which it is.
  char state[32] = "none";
  EM_ASM({
    var sdl = Module['SDL2'];
    var s = (sdl && sdl.audioContext) ? sdl.audioContext.state : 'none';
    stringToUTF8(s, $0, 32);
  }, state);
  // The chunk stays loaded: the device plays it asynchronously after this function returns.
  return "audio " + std::to_string(frequency) + "Hz " + std::to_string(channels) + "ch context " + state +
         " decoders " + decoders;
}

}  // namespace

int main() {
  GLFWwindow *window = nullptr;
  const std::string facts[] = {checkGraphics(window), checkPhysics(), checkModels(), checkFont(), checkAudio()};
  std::string line = "smoke ok";
  for (const std::string &fact : facts) line += " | " + fact;
  std::printf("%s\n", line.c_str());
  return 0;
}
