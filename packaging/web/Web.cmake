# The browser build: the whole of src/ for WebAssembly and WebGL 2, with the platform's shared files and those of
# src/platform/web (src/platform/desktop holds the desktop's), written as one page into the build folder:
# index.html with its page.js, tonalwayfarer.js, .wasm and .data (the menu's files and the shaders, preloaded) and
# rooms.data with rooms.js (the rest of res/, fetched while the menu shows); page.js downloads them all. The
# page's scripts live beside the web platform code, in src/platform/web/page.
# Configured by scripts/build-web.sh, which says where the wasm libraries and the generated data are:
#   TW_WEB_PREFIX  the libraries of scripts/web-deps.sh (include/, lib/)
#   TW_GAME_DATA   a desktop build's game folder, whose res/ the assets target made
set(TW_WEB_PREFIX "" CACHE PATH "The wasm libraries built by scripts/web-deps.sh")
set(TW_GAME_DATA "" CACHE PATH "A desktop build's game folder holding the generated res/")
if(NOT EXISTS "${TW_WEB_PREFIX}/lib/libassimp.a" OR NOT IS_DIRECTORY "${TW_GAME_DATA}/res")
  message(FATAL_ERROR "The web build needs TW_WEB_PREFIX (scripts/web-deps.sh) and TW_GAME_DATA with res/ "
                      "(the desktop build's assets target); scripts/build-web.sh sets both")
endif()

file(GLOB_RECURSE TW_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER TW_SOURCES EXCLUDE REGEX "/src/platform/desktop/")

# The header-only libraries are copied out of the host's include folder, so no other host header can be
# picked up by the wasm compiler.
set(TW_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
file(COPY /usr/include/glm DESTINATION ${TW_HOST_HEADERS})
file(COPY /usr/include/stb/stb_image.h DESTINATION ${TW_HOST_HEADERS})
file(COPY /usr/include/nlohmann DESTINATION ${TW_HOST_HEADERS})

# GLSL ES forms of the same shader files the desktop reads (scripts/AssembleShader.cmake with ES=ON).
set(TW_WEB_SHADER_DIR ${CMAKE_BINARY_DIR}/shader)
file(GLOB TW_SHADERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shader/*.vs ${CMAKE_SOURCE_DIR}/shader/*.fs)
file(GLOB TW_SHADER_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shader/parts/*)
set(TW_SHADER_COPIES)
foreach(src ${TW_SHADERS})
  get_filename_component(name ${src} NAME)
  add_custom_command(OUTPUT ${TW_WEB_SHADER_DIR}/${name}
                     COMMAND ${CMAKE_COMMAND} -DSOURCE=${src} -DOUTPUT=${TW_WEB_SHADER_DIR}/${name} -DES=ON
                             -P ${CMAKE_SOURCE_DIR}/scripts/AssembleShader.cmake
                     DEPENDS ${src} ${TW_SHADER_PARTS} ${CMAKE_SOURCE_DIR}/scripts/AssembleShader.cmake)
  list(APPEND TW_SHADER_COPIES ${TW_WEB_SHADER_DIR}/${name})
endforeach()
add_custom_target(shaders ALL DEPENDS ${TW_SHADER_COPIES})

set(TW_PAGE_SCRIPTS ${CMAKE_SOURCE_DIR}/src/platform/web/page)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/page.js
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/index.html ${TW_PAGE_SCRIPTS}/page.js
                           ${CMAKE_BINARY_DIR}
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/index.html ${TW_PAGE_SCRIPTS}/page.js)
add_custom_target(page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/page.js)
# The Module fields both sides use are held to their one list (page-names.json) before the page is linked: a
# name the game and the page spell differently fails the build rather than a play.
file(GLOB_RECURSE TW_PAGE_NAME_USERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/* ${CMAKE_SOURCE_DIR}/packaging/web/*.html
     ${CMAKE_SOURCE_DIR}/tests/web/*.py)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page-names.checked
                   COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-page-names.py ${CMAKE_SOURCE_DIR}
                   COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page-names.checked
                   DEPENDS ${TW_PAGE_NAME_USERS} ${CMAKE_SOURCE_DIR}/scripts/check-page-names.py)
add_custom_target(page_names ALL DEPENDS ${CMAKE_BINARY_DIR}/page-names.checked)

# SDL2's Web Audio callback calls dynCall, which Emscripten 3.1.6 leaves out unless asked. Named in a file, since
# CMake's link script would keep the escape of the `$` that the name begins with.
set(TW_LIBRARY_FUNCTIONS ${CMAKE_BINARY_DIR}/library-functions.json)
file(WRITE ${TW_LIBRARY_FUNCTIONS} "[\"$dynCall\"]\n")

add_executable(tonalwayfarer ${TW_SOURCES})
set_target_properties(tonalwayfarer PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(tonalwayfarer shaders page_names)
target_include_directories(tonalwayfarer PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(tonalwayfarer SYSTEM PRIVATE ${TW_HOST_HEADERS} ${TW_WEB_PREFIX}/include
                           ${TW_WEB_PREFIX}/include/bullet ${TW_WEB_PREFIX}/include/SDL2
                           ${TW_WEB_PREFIX}/include/freetype2)
target_compile_definitions(tonalwayfarer PRIVATE GLM_FORCE_RADIANS GLFW_INCLUDE_NONE TW_VERSION="${PROJECT_VERSION}")
# Assimp reports a failed import by a throw it catches itself: without exceptions a bad file would abort.
target_compile_options(tonalwayfarer PRIVATE -Wall -Wextra -fexceptions)
# By path, not -l: emcc takes -lSDL2 and a few other names as a request for its own downloaded port.
set(TW_WEB_LIBRARIES)
foreach(lib libassimp.a libminizip.a libBulletDynamics.a libBulletCollision.a libLinearMath.a libfreetype.a
            libSDL2_mixer.a libSDL2.a libz.a)
  list(APPEND TW_WEB_LIBRARIES ${TW_WEB_PREFIX}/lib/${lib})
endforeach()
target_link_libraries(tonalwayfarer PRIVATE ${TW_WEB_LIBRARIES})
target_link_options(tonalwayfarer PRIVATE -fexceptions -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
                    -sALLOW_MEMORY_GROWTH=1
                    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TW_LIBRARY_FUNCTIONS}
                    "SHELL:--pre-js ${TW_PAGE_SCRIPTS}/sdl2-audio-resume.js"
                    "SHELL:--pre-js ${TW_PAGE_SCRIPTS}/player-storage.js"
                    -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS)
# The data in two parts, so that the menu shows before the rooms' files have come: the window's, the text's,
# the menu's and the shaders' in tonalwayfarer.data, preloaded before the game runs; the rest of res/ in
# rooms.data with its loader rooms.js, which the page runs once the game is running (start-up's steps past the
# menu wait for it, platform/RoomFiles).
set(TW_MENU_DATA_OPTIONS "SHELL:--preload-file ${TW_GAME_DATA}/res/SHOWG.ttf@/res/SHOWG.ttf"
                         "SHELL:--preload-file ${TW_GAME_DATA}/res/BLENDER/GUI@/res/BLENDER/GUI"
                         "SHELL:--preload-file ${TW_WEB_SHADER_DIR}@/shader")
target_link_options(tonalwayfarer PRIVATE ${TW_MENU_DATA_OPTIONS})
file(GLOB_RECURSE TW_GAME_RES CONFIGURE_DEPENDS ${TW_GAME_DATA}/res/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/rooms.data ${CMAKE_BINARY_DIR}/rooms.js
                   COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py rooms.data
                           --preload ${TW_GAME_DATA}/res@/res
                           --exclude "*/res/SHOWG.ttf" "*/res/BLENDER/GUI" "*/res/BLENDER/GUI/*"
                           --js-output=rooms.js
                   WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
                   DEPENDS ${TW_GAME_RES})
add_custom_target(rooms_data ALL DEPENDS ${CMAKE_BINARY_DIR}/rooms.data ${CMAKE_BINARY_DIR}/rooms.js)
# The menu's part of the data is packed at link time: a changed model, texture, sound or shader relinks the page.
set_target_properties(tonalwayfarer PROPERTIES LINK_DEPENDS
                      "${TW_SHADER_COPIES};${TW_GAME_RES};${TW_PAGE_SCRIPTS}/sdl2-audio-resume.js;${TW_PAGE_SCRIPTS}/player-storage.js")

include(${CMAKE_CURRENT_LIST_DIR}/Autopilot.cmake)
