# Cross-builds for 64-bit Windows with Debian's MinGW-w64 (GCC, POSIX threads), against
# the host tools of the Linux Qt 6. Used by scripts/build-qt-mingw.sh for Qt itself and by
# the preset windows of CMakePresets.json for the program, which names the Windows Qt in
# CMAKE_PREFIX_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(HUEWRIGHT_MINGW_TRIPLET x86_64-w64-mingw32)
# The -posix compilers: Qt needs the C++ thread library, which the -win32 ones lack.
set(CMAKE_C_COMPILER ${HUEWRIGHT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HUEWRIGHT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${HUEWRIGHT_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the MinGW root and the Windows Qt (given
# in CMAKE_PREFIX_PATH), never from this Linux machine; pkg-config likewise looks only
# in the MinGW root, where Debian installs no .pc files.
set(CMAKE_FIND_ROOT_PATH /usr/${HUEWRIGHT_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} /usr/${HUEWRIGHT_MINGW_TRIPLET}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# moc, rcc and uic run on this machine: the Linux Qt of the same version provides them.
if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Prefix of the Qt whose tools run on the build machine")
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "CMake packages of that Qt")
endif()

