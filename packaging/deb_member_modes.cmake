# Run by cpack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS).
#
# A .deb is an ar archive of three members, and cpack writes each member's mode into its
# header as the file had it on disk, which the umask decides: 644 under umask 022, 664
# under 002. dpkg reads no member's mode; dpkg-deb itself always writes 644. So the
# headers are set to 644 here, and the package's bytes do not depend on the umask of
# whoever made it.
#
# Each member header is 60 characters of text after the 8 of "!<arch>\n": name (16),
# time (12), owner (6), group (6), mode in octal (8), size (10) and "`\n". A member's
# data follow its header, padded to an even length.
set(mode "100644  ")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "[.]deb$")
        continue()
    endif()
    file(SIZE "${package}" length)
    file(READ "${package}" magic LIMIT 8)
    if(NOT magic STREQUAL "!<arch>\n")
        message(FATAL_ERROR "${package} is not an ar archive")
    endif()
    set(replacement "${CPACK_TOPLEVEL_DIRECTORY}/member-mode")
    file(WRITE "${replacement}" "${mode}")
    set(header 8)
    while(header LESS length)
        file(READ "${package}" fields OFFSET ${header} LIMIT 60)
        string(SUBSTRING "${fields}" 58 2 end)
        string(SUBSTRING "${fields}" 40 8 member_mode)
        string(SUBSTRING "${fields}" 48 10 size)
        string(STRIP "${size}" size)
        if(NOT end STREQUAL "`\n" OR NOT size MATCHES "^[0-9]+$")
            message(FATAL_ERROR "${package}: no ar member header at byte ${header}")
        endif()
        if(NOT member_mode STREQUAL mode)
            math(EXPR at "${header} + 40")
            execute_process(COMMAND dd "of=${package}" bs=1 seek=${at} conv=notrunc status=none
                INPUT_FILE "${replacement}" COMMAND_ERROR_IS_FATAL ANY)
        endif()
        math(EXPR header "${header} + 60 + ${size} + ${size} % 2")
    endwhile()
endforeach()
