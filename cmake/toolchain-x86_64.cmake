# Cross build for 64-bit Windows; the tests run this build under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VEMTAR_TRIPLET x86_64-w64-mingw32)
set(VEMTAR_COMPILER_PACKAGES "g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Test programs always print: one that printed nothing and failed at once never started.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh --retry-unstarted)
