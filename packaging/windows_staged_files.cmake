# Run by cpack once the files of the zip or the installer are staged, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS). The zip keeps each file's time and mode: every staged file
# and folder gets the package's time (SOURCE_DATE_EPOCH, which cpack_options.cmake set)
# and the modes 644 and 755, so that neither the time of the build, nor that of
# stripping, nor the umask changes the zip's bytes. (The installer keeps neither.)
set(staged "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${staged}" OR NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no staged files in '${staged}', or no SOURCE_DATE_EPOCH")
endif()
file(CHMOD_RECURSE "${staged}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                           WORLD_READ WORLD_EXECUTE)
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${staged}/*")
execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} "${staged}" ${entries}
                COMMAND_ERROR_IS_FATAL ANY)
