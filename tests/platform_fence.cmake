# The fence around the platform code, run as a test (cmake -P):
#   cmake -DSOURCE_DIR=<checkout> -DLINKS=<file written by tests/CMakeLists.txt> -P platform_fence.cmake
# src/app/platform/ is the only code of the program, its benchmarks and its tools that
# includes the headers of a window system or of the font configuration (xcb, Xlib,
# wayland-client and the Wayland protocols, xkbcommon, fontconfig, windows.h, and the
# platform's own xcb_reply.h), and huewright_platform is the only target that links
# those packages, and passes none of them on to what links it. The platform in turn
# includes no header of the windows above it: its quoted includes name its own files.
# The programs of their own listed below talk to the display server from outside the
# program, as a user's tools do: they may include and link those packages, but link
# none of the program's libraries.
cmake_minimum_required(VERSION 3.25)

set(outside_programs huewright_startup_probe huewright_layout_keyboard)
set(outside_program_sources bench/startup_probe.cpp)

# A header of those packages, by its name in an #include, in lower case.
set(fenced_header "^(xcb/|x11/|xkbcommon/|fontconfig/|wayland-|windows\\.h$|xcb_reply\\.h$)|-client-protocol\\.h$")
# A library of those packages, by its name on a link line, in lower case: a path, a
# CMake target of their own (X11::xcb, Fontconfig::Fontconfig) or -l<name>.
set(fenced_library "(^|/|::|-l)(lib)?(xcb|x11|wayland-client|xkbcommon|fontconfig)([-._]|$)")

set(faults "")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/src/* ${SOURCE_DIR}/bench/* ${SOURCE_DIR}/tools/*)
foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(c|cc|cpp|cxx|h|hh|hpp|hxx|in)$" OR source IN_LIST outside_program_sources)
        continue()
    endif()
    if(source MATCHES "^src/app/platform/")
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
            if(NOT EXISTS ${SOURCE_DIR}/src/app/platform/${header} AND NOT header MATCHES "^[^/]*-client-protocol\\.h$")
                list(APPEND faults "${source} includes \"${header}\", which is not the platform's own")
            elseif(header MATCHES "(^|/)\\.\\.(/|$)")
                list(APPEND faults "${source} includes \"${header}\", from outside the platform")
            endif()
        endforeach()
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
        string(TOLOWER "${header}" header)
        if(header MATCHES "${fenced_header}")
            list(APPEND faults "${source} includes <${header}>: only src/app/platform/ may")
        endif()
    endforeach()
endforeach()

# Each line of LINKS: a target, "links" or "passes-on", then its items, resolved as
# tests/CMakeLists.txt describes.
file(STRINGS ${LINKS} lines)
if(NOT lines)
    message(FATAL_ERROR "${LINKS} lists no targets")
endif()
foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(POP_FRONT fields target kind)
    set(fenced "")
    set(program_libraries "")
    foreach(item IN LISTS fields)
        string(TOLOWER "${item}" lowered)
        if(lowered MATCHES "${fenced_library}")
            list(APPEND fenced ${item})
        elseif(item MATCHES "^huewright_")
            list(APPEND program_libraries ${item})
        endif()
    endforeach()
    list(JOIN fenced ", " fenced)
    list(JOIN program_libraries ", " program_libraries)
    if(kind STREQUAL "passes-on" AND fenced)
        list(APPEND faults "${target} passes ${fenced} on to what links it: link it PRIVATE")
    elseif(target IN_LIST outside_programs)
        if(program_libraries)
            list(APPEND faults "${target}, a program of its own outside the fence, links ${program_libraries}")
        endif()
    elseif(fenced AND NOT target STREQUAL "huewright_platform")
        list(APPEND faults "${target} links ${fenced}: only huewright_platform may")
    endif()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The platform fence is broken:\n  ${text}")
endif()
message(STATUS "The platform fence holds")
