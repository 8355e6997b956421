# Compiler and linker flags of a build that is not sanitized.
#
# Release builds take the distribution's hardening flags from dpkg-buildflags where it
# exists and builds for this machine (not in a cross build, whose target it does not
# know): fortified functions, the stack protector, read-only relocations bound at
# start-up, and position-independent code. The build type keeps its own optimisation and
# debug options.

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
set(release_types Release RelWithDebInfo MinSizeRel)
if(DPKG_BUILDFLAGS_EXECUTABLE AND CMAKE_BUILD_TYPE IN_LIST release_types AND NOT CMAKE_CROSSCOMPILING)
    foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env
                "DEB_BUILD_MAINT_OPTIONS=hardening=+all"
                "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
                ${DPKG_BUILDFLAGS_EXECUTABLE} --get ${kind}
            # The folder it maps out of file names is the one it runs in: the source
            # tree, wherever CMake was started.
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        set(HUEWRIGHT_${kind} ${flags})
    endforeach()
    add_compile_options(${HUEWRIGHT_CPPFLAGS} ${HUEWRIGHT_CXXFLAGS})
    add_link_options(${HUEWRIGHT_LDFLAGS})
    list(JOIN HUEWRIGHT_CPPFLAGS " " cpp)
    list(JOIN HUEWRIGHT_CXXFLAGS " " cxx)
    list(JOIN HUEWRIGHT_LDFLAGS " " ld)
    message(STATUS "Hardening flags of dpkg-buildflags: ${cpp} ${cxx} ${ld}")
endif()
