# A missing compiler or resource compiler stops the configure here, naming its package, before
# CMake's compiler checks run half way and leave their empty results in the cache.
foreach(tool g++-posix gcc-posix windres)
    find_program(vemtar_found_tool ${VEMTAR_TRIPLET}-${tool} NO_CACHE)
    if(NOT vemtar_found_tool)
        message(FATAL_ERROR "${VEMTAR_TRIPLET}-${tool} not found: install the Debian packages "
                            "${VEMTAR_COMPILER_PACKAGES} (as root: tools/install-deps.sh --build-both)")
    endif()
endforeach()
set(CMAKE_C_COMPILER ${VEMTAR_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEMTAR_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VEMTAR_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VEMTAR_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Everything static: the programs import system DLLs only. Unused code of the static runtime
# is dropped section by section, which halves the program's own code.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--gc-sections")
