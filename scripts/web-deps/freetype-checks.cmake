# The configure check answers of freetype for the browser build, recorded by
# `scripts/web-deps.sh --record-checks BUILD_DIR`; loaded with cmake -C, so CMake skips those checks.
# key: freetype=2.12.1+dfsg emscripten=3.1.6~dfsg-5 options=c69176e97980965e
set(HAVE_FCNTL_H "1" CACHE INTERNAL "Have include fcntl.h")
set(HAVE_UNISTD_H "1" CACHE INTERNAL "Have include unistd.h")
