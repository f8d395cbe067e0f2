# The autopilot's page beside the game's: autopilot.html with tonalwayfarer-autopilot.js, .wasm and .data, the
# same game playing itself (or drawing one fixed view), its arguments taken from the page's address:
#   autopilot.html?--droid&--size&320&200            autopilot.html?--view&rock&--shot&rock.png
# The game's code is compiled once: the autopilot links the game target's objects but its main, with the
# game's flags and libraries, and its data packed the same way.
file(COPY /usr/include/stb/stb_image_write.h DESTINATION ${TW_HOST_HEADERS})

set(TW_AUTOPILOT_DIR ${CMAKE_SOURCE_DIR}/tools/autopilot)
add_executable(tonalwayfarer-autopilot
               ${TW_AUTOPILOT_DIR}/main.cpp ${TW_AUTOPILOT_DIR}/Autopilot.cpp ${TW_AUTOPILOT_DIR}/FixedView.cpp
               ${TW_AUTOPILOT_DIR}/FrameTimes.cpp ${TW_AUTOPILOT_DIR}/Routes.cpp ${TW_AUTOPILOT_DIR}/RunFolder.cpp
               ${TW_AUTOPILOT_DIR}/Screenshot.cpp ${TW_AUTOPILOT_DIR}/StbWrite.cpp ${TW_AUTOPILOT_DIR}/WorldSpeed.cpp
               ${TW_AUTOPILOT_DIR}/IterationTimes.cpp
               "$<FILTER:$<TARGET_OBJECTS:tonalwayfarer>,EXCLUDE,/src/core/main\\.cpp\\.o$>")
add_dependencies(tonalwayfarer-autopilot tonalwayfarer)
set_target_properties(tonalwayfarer-autopilot PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES LINK_OPTIONS LINK_DEPENDS)
  get_target_property(value tonalwayfarer ${property})
  set_property(TARGET tonalwayfarer-autopilot PROPERTY ${property} "${value}")
endforeach()
# The autopilot starts up all at once: its data is one package, all of res/ with the shaders, preloaded before it
# runs, instead of the game's two parts.
get_target_property(TW_AUTOPILOT_LINK tonalwayfarer-autopilot LINK_OPTIONS)
list(REMOVE_ITEM TW_AUTOPILOT_LINK ${TW_MENU_DATA_OPTIONS})
set_property(TARGET tonalwayfarer-autopilot PROPERTY LINK_OPTIONS ${TW_AUTOPILOT_LINK}
             "SHELL:--preload-file ${TW_GAME_DATA}/res@/res" "SHELL:--preload-file ${TW_WEB_SHADER_DIR}@/shader")
# The libraries' headers stay system headers, as for the game, so that their warnings are not ours.
get_target_property(TW_AUTOPILOT_INCLUDES tonalwayfarer INCLUDE_DIRECTORIES)
list(REMOVE_ITEM TW_AUTOPILOT_INCLUDES ${CMAKE_SOURCE_DIR}/src)
target_include_directories(tonalwayfarer-autopilot PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(tonalwayfarer-autopilot SYSTEM PRIVATE ${TW_AUTOPILOT_INCLUDES})
# A test fetches the fixed views' pictures out of the page's file system.
target_link_options(tonalwayfarer-autopilot PRIVATE -sEXPORTED_RUNTIME_METHODS=FS)

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/autopilot.html
                   COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/autopilot.html
                           ${CMAKE_BINARY_DIR}/autopilot.html
                   DEPENDS ${CMAKE_CURRENT_LIST_DIR}/autopilot.html)
add_custom_target(autopilot_page ALL DEPENDS ${CMAKE_BINARY_DIR}/autopilot.html)
