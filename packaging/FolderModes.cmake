# Run by cpack once the files are staged: every folder in the package
# rwxr-xr-x. The install asks for that mode, but mkdir takes off what the
# umask masks, so under 077 the folders would be rwx------.
file(GLOB_RECURSE _folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(_folder IN LISTS _folders)
  if(IS_DIRECTORY "${_folder}" AND NOT IS_SYMLINK "${_folder}")
    file(CHMOD "${_folder}" DIRECTORY_PERMISSIONS
         OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
