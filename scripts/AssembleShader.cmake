# Writes a shader source as the game loads it: each line `#include "<part>"` is replaced by that file (next to
# the source) less its own header, the leading comment lines up to the first empty line. Programs that share
# most of their code keep it once, in a part, and the game still reads plain GLSL.
# With -DES=ON the program is written for the browser's WebGL 2: the `#version 330 core` line becomes GLSL ES
# 3.00's, followed by the default precisions ES requires. The sources are kept to the common ground of both
# languages, so the one file serves both builds.
# Usage: cmake -DSOURCE=<shader file> -DOUTPUT=<file> [-DES=ON] -P AssembleShader.cmake
file(READ "${SOURCE}" text)
get_filename_component(folder "${SOURCE}" DIRECTORY)
string(REGEX MATCHALL "#include \"[^\"]+\"\n" includes "${text}")
foreach(line IN LISTS includes)
  string(REGEX REPLACE "#include \"([^\"]+)\"\n" "\\1" part "${line}")
  file(READ "${folder}/${part}" content)
  string(REGEX REPLACE "^(//[^\n]*\n)+\n" "" content "${content}")
  string(REPLACE "${line}" "${content}" text "${text}")
endforeach()
if(ES)
  if(NOT text MATCHES "^#version 330 core\n")
    message(FATAL_ERROR "${SOURCE}: the first line must be `#version 330 core` to be written for GLSL ES")
  endif()
  string(REGEX REPLACE "^#version 330 core\n"
         "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" text "${text}")
endif()
file(WRITE "${OUTPUT}" "${text}")
