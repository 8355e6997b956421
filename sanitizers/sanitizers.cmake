# Included from a directory that defines tests. In a sanitized build, gives every test
# of that directory the sanitizer options and suppression files, however and wherever
# in the directory's CMakeLists.txt the test was added: the call is deferred to the
# end of the directory, when all its tests exist.
function(huewright_sanitizer_environment)
    get_property(tests DIRECTORY PROPERTY TESTS)
    if(NOT tests)
        return()
    endif()
    set(here ${PROJECT_SOURCE_DIR}/sanitizers)
    # APPEND keeps the ENVIRONMENT a test set for itself (QT_QPA_PLATFORM and such).
    # No strict_string_checks: it takes strndup() of a buffer without a terminating
    # NUL, which is correct C and what libxkbcommon-x11 does at every X11 start, for
    # an overflow.
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
        "UBSAN_OPTIONS=suppressions=${here}/ubsan.supp:print_stacktrace=1:halt_on_error=1")
    # A test whose property HUEWRIGHT_LSAN_MORE names a file of further leak
    # suppressions gets them after the common ones (LeakSanitizer reads one file).
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${here}/lsan.supp)
    file(READ ${here}/lsan.supp common)
    foreach(test IN LISTS tests)
        get_test_property(${test} HUEWRIGHT_LSAN_MORE more)
        set(suppressions ${here}/lsan.supp)
        if(more)
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${more})
            file(READ ${more} extra)
            set(suppressions ${CMAKE_CURRENT_BINARY_DIR}/lsan-${test}.supp)
            file(WRITE ${suppressions} "${common}${extra}")
        endif()
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
            "LSAN_OPTIONS=suppressions=${suppressions}:print_suppressions=0")
    endforeach()
endfunction()

if(HUEWRIGHT_SANITIZE)
    cmake_language(DEFER CALL huewright_sanitizer_environment)
endif()
