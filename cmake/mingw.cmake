# The product is i686. x86_64 serves machines that cannot run 32-bit code; see scripts/common.sh.
set(LW_ARCH i686 CACHE STRING "i686 or x86_64")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LW_ARCH)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${LW_ARCH})

# The posix-thread variant: the win32 one has no std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER ${LW_ARCH}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${LW_ARCH}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${LW_ARCH}-w64-mingw32-windres)

# SSE maths: creating a Direct3D 9 device drops the thread's x87 precision to 24 bits.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -ffp-contract=off")
if(LW_ARCH STREQUAL "i686")
    # Windows aligns a callback's stack to 4 bytes only, too little for SSE.
    string(APPEND CMAKE_CXX_FLAGS_INIT " -mstackrealign")
endif()
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_FIND_ROOT_PATH /usr/${LW_ARCH}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run" ABSOLUTE)
