# Windows: huewright.exe with exactly the Qt and MinGW libraries it loads, packed by
# CPack as a zip and as an NSIS installer. Included by CMakeLists.txt here for WIN32
# builds instead of the freedesktop install rules and the Debian package.

install(TARGETS huewright RUNTIME DESTINATION .)

# A library the program loads, into the folder; a stripped install (every package, and
# cmake --install --strip) strips it as CMake strips the program: Debian's MinGW runtime
# and the Qt build keep their symbols and debugging sections, which make most of such a
# library's size.
function(huewright_install_library file name destination)
    install(FILES ${file} DESTINATION ${destination})
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\"
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/${name}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endfunction()

# Qt's libraries and the plugins it loads at start: the windows platform and the
# Windows style (the native look of the controls).
foreach(library IN ITEMS Core Gui Widgets)
    huewright_install_library($<TARGET_FILE:Qt6::${library}> $<TARGET_FILE_NAME:Qt6::${library}> .)
endforeach()
huewright_install_library($<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
                          $<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin> platforms)
huewright_install_library($<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
                          $<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin> styles)
# MinGW's C++, GCC and thread runtimes, as the compiler finds them.
foreach(runtime IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${runtime}")
    endif()
    huewright_install_library(${path} ${runtime} .)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME Huewright)
set(CPACK_PACKAGE_VENDOR ${HUEWRIGHT_DEVELOPER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Huewright-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Huewright)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Huewright)
set(CPACK_PACKAGE_EXECUTABLES huewright Huewright)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# The installer: a 64-bit program goes under "Program Files", with a Start-menu entry
# and an uninstaller listed with its name, version and icon among the system's programs.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer (NSIS's amd64 stubs), which also runs where only 64-bit Windows
# programs can (Debian's wine64).
# The installer keeps no file times (SetDateSave off): the files it writes while it is
# made, such as its page of options, would otherwise stamp it with the time of the build.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n  SetDateSave off")
set(CPACK_NSIS_PACKAGE_NAME Huewright)
set(CPACK_NSIS_DISPLAY_NAME Huewright)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME huewright.exe)
set(CPACK_NSIS_MUI_ICON ${HUEWRIGHT_ICON_DIR}/huewright.ico)
set(CPACK_NSIS_MUI_UNIICON ${HUEWRIGHT_ICON_DIR}/huewright.ico)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_URL_INFO_ABOUT ${HUEWRIGHT_HOMEPAGE})
# The last page offers to start the program ("Run Huewright", ticked).
set(CPACK_NSIS_MUI_FINISHPAGE_RUN huewright.exe)
# The list of programs shows the installed size: the files' size as the installer
# counts them, in KiB.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  SectionGetSize 0 $0
  WriteRegDWORD SHCTX 'Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}' 'EstimatedSize' $0")
# The installer records its folder under Software\<vendor>\Huewright, and CPack's uninstaller
# deletes only that key: the vendor's key goes too once nothing else is in it.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
  DeleteRegKey /ifempty SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}'")
# The packages' bytes depend on nothing but the sources: cpack_options.cmake sets
# SOURCE_DATE_EPOCH, the time that strip writes into each program file's header in
# place of the current one, and the staged files take that time and fixed modes
# (windows_staged_files.cmake) before they are packed.
configure_file(cpack_options.cmake.in ${generated}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${generated}/cpack_options.cmake)
configure_file(restore_manifest.cmake.in ${generated}/restore_manifest.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${generated}/restore_manifest.cmake ${CMAKE_CURRENT_SOURCE_DIR}/windows_staged_files.cmake)
include(CPack)
