# huewright_add_test(<name> LABEL <tier>
#                    [SOURCES <file>... [LIBRARIES <library>...]]
#                    [COMMAND <program> [<argument>...]]
#                    [OFFSCREEN] [ENVIRONMENT <NAME=value>...]
#                    [TIMEOUT <seconds>] [SKIP_RETURN_CODE <code>]
#                    [PROPERTIES <property> <value>...])
#
# Adds the CTest test <name>; every test of the project is added through it.
#   LABEL       its tier, exactly one of those in HUEWRIGHT_TEST_TIERS below, which
#               the test presets of CMakePresets.json run (ctest --preset unit, ...):
#                 unit       the core, no display, no widgets: the loop run while editing
#                 widget     the windows offscreen (or on the Windows platform)
#                 e2e        the built program on a real display server
#                 packaging  install, package, desktop files, man page, README, scripts
#                 windows    Windows only, under Wine (tests/windows/)
#                 lint       the style checks: clang-format, clang-tidy, shellcheck
#   SOURCES     a Qt Test program made of these files, named after the first of them
#               without its extension (tst_contrast.cpp gives tst_contrast), linked
#               with LIBRARIES and Qt6::Test; without COMMAND the test runs it
#               alone. More settings go on that target afterwards as on any other.
#   COMMAND     what the test runs, as add_test(COMMAND) takes it: a target's name
#               stands for its file, generator expressions are allowed.
#   OFFSCREEN   runs it on Qt's offscreen platform (QT_QPA_PLATFORM=offscreen, put
#               before ENVIRONMENT's variables): widgets without a display. On Linux
#               it also gets the run's private home and runtime folder (HOME, the XDG
#               folders and XDG_RUNTIME_DIR, in HUEWRIGHT_TEST_TMPDIR below), as the
#               end-to-end tests make their own.
#   ENVIRONMENT variables set for the test only.
#   TIMEOUT     seconds after which CTest ends it as failed, where the suite's default
#               (DART_TESTING_TIMEOUT in the top CMakeLists.txt) does not fit.
#   SKIP_RETURN_CODE  the exit status that means "skipped" (the scripts use 77).
#   PROPERTIES  any further test properties, as set_tests_properties takes them.
# In a sanitized build sanitizers/sanitizers.cmake adds its own variables to every
# test afterwards. A test added with add_test itself has no tier: configuring fails
# and names it.
set(HUEWRIGHT_TEST_TIERS unit widget e2e packaging windows lint)

# The temporary folder of a run of this build folder's suite, every test's TMPDIR
# (tests/CMakeLists.txt): made afresh by its first test and removed by its last one. Its
# name is this build folder's own, so that the suites of two build folders can run at
# the same time, and short: the Unix sockets that tests make far below it (sway's, in
# the folder of a test run as another user) must fit into 108 bytes.
string(SHA1 HUEWRIGHT_TEST_TMPDIR "${PROJECT_BINARY_DIR}")
string(SUBSTRING ${HUEWRIGHT_TEST_TMPDIR} 0 8 HUEWRIGHT_TEST_TMPDIR)
set(HUEWRIGHT_TEST_TMPDIR /tmp/hwt-${HUEWRIGHT_TEST_TMPDIR})

function(huewright_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "OFFSCREEN" "LABEL;TIMEOUT;SKIP_RETURN_CODE"
                          "SOURCES;LIBRARIES;COMMAND;ENVIRONMENT;PROPERTIES")
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "huewright_add_test(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT arg_LABEL IN_LIST HUEWRIGHT_TEST_TIERS)
        message(FATAL_ERROR "huewright_add_test(${name}): LABEL '${arg_LABEL}' is none of ${HUEWRIGHT_TEST_TIERS}")
    endif()
    if(arg_LIBRARIES AND NOT arg_SOURCES)
        message(FATAL_ERROR "huewright_add_test(${name}): LIBRARIES without SOURCES")
    endif()

    if(arg_SOURCES)
        list(GET arg_SOURCES 0 first)
        get_filename_component(program ${first} NAME_WE)
        add_executable(${program} ${arg_SOURCES})
        target_link_libraries(${program} PRIVATE ${arg_LIBRARIES} Qt6::Test)
        if(NOT arg_COMMAND)
            set(arg_COMMAND ${program})
        endif()
    elseif(NOT arg_COMMAND)
        message(FATAL_ERROR "huewright_add_test(${name}): neither SOURCES nor COMMAND")
    endif()
    add_test(NAME ${name} COMMAND ${arg_COMMAND})

    set_property(TEST ${name} PROPERTY LABELS ${arg_LABEL})
    if(arg_OFFSCREEN)
        if(NOT WIN32)
            set(home ${HUEWRIGHT_TEST_TMPDIR}/home)
            list(PREPEND arg_ENVIRONMENT HOME=${home} XDG_CONFIG_HOME=${home}/.config XDG_CACHE_HOME=${home}/.cache
                 XDG_DATA_HOME=${home}/.local/share XDG_STATE_HOME=${home}/.local/state
                 XDG_RUNTIME_DIR=${HUEWRIGHT_TEST_TMPDIR}/runtime)
        endif()
        list(PREPEND arg_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
    if(arg_ENVIRONMENT)
        set_property(TEST ${name} PROPERTY ENVIRONMENT ${arg_ENVIRONMENT})
    endif()
    foreach(property IN ITEMS TIMEOUT SKIP_RETURN_CODE)
        if(DEFINED arg_${property})
            set_property(TEST ${name} PROPERTY ${property} ${arg_${property}})
        endif()
    endforeach()
    if(arg_PROPERTIES)
        set_tests_properties(${name} PROPERTIES ${arg_PROPERTIES})
    endif()
    set_property(GLOBAL APPEND PROPERTY HUEWRIGHT_TIERED_TESTS ${name})
endfunction()

# huewright_directories(<top> <variable>): <top> and every directory added below it,
# in the order CMake added them, into <variable>.
function(huewright_directories top variable)
    set(found "")
    set(pending ${top})
    while(pending)
        list(POP_FRONT pending directory)
        list(APPEND found ${directory})
        get_property(below DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
        list(APPEND pending ${below})
    endwhile()
    set(${variable} ${found} PARENT_SCOPE)
endfunction()

# At the end of the directory that includes this file (the top one), after all others:
# every test in the tree was added with a tier.
function(huewright_check_test_tiers)
    get_property(tiered GLOBAL PROPERTY HUEWRIGHT_TIERED_TESTS)
    huewright_directories(${CMAKE_CURRENT_SOURCE_DIR} directories)
    foreach(directory IN LISTS directories)
        get_property(tests DIRECTORY ${directory} PROPERTY TESTS)
        foreach(test IN LISTS tests)
            if(NOT test IN_LIST tiered)
                list(APPEND untiered ${test})
            endif()
        endforeach()
    endforeach()
    if(untiered)
        list(JOIN untiered ", " untiered)
        message(SEND_ERROR "tests without a tier: ${untiered}; add them with huewright_add_test "
                           "(cmake/huewright_add_test.cmake)")
    endif()
endfunction()
cmake_language(DEFER CALL huewright_check_test_tiers)
