# Cross build for 32-bit Windows: the shipped setup program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VEMTAR_TRIPLET i686-w64-mingw32)
set(VEMTAR_COMPILER_PACKAGES "g++-mingw-w64-i686-posix binutils-mingw-w64-i686")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
