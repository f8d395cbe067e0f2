# Writes a shader source as the game loads it: each line `#include "<part>"` is replaced by that file (next to
# the source) less its own header, the leading comment lines up to the first empty line. Programs that share
# most of their code keep it once, in a part, and the game still reads plain GLSL.
# Usage: cmake -DSOURCE=<shader file> -DOUTPUT=<file> -P AssembleShader.cmake
file(READ "${SOURCE}" text)
get_filename_component(folder "${SOURCE}" DIRECTORY)
string(REGEX MATCHALL "#include \"[^\"]+\"\n" includes "${text}")
foreach(line IN LISTS includes)
  string(REGEX REPLACE "#include \"([^\"]+)\"\n" "\\1" part "${line}")
  file(READ "${folder}/${part}" content)
  string(REGEX REPLACE "^(//[^\n]*\n)+\n" "" content "${content}")
  string(REPLACE "${line}" "${content}" text "${text}")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
