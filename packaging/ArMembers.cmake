# Run by cpack on the .deb it made: its ar members carry the modes their
# files had, which the umask decides (rw------- under 077). ar packs them
# again in its deterministic mode: rw-r--r--, owner 0, time 0, same order.
if(NOT CPACK_RESCOMP_AR)
  return()
endif()
foreach(_deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _deb MATCHES "[.]deb$")
    continue()
  endif()
  set(_members "${_deb}.members")
  file(REMOVE_RECURSE "${_members}")
  file(MAKE_DIRECTORY "${_members}")
  execute_process(COMMAND "${CPACK_RESCOMP_AR}" t "${_deb}"
                  OUTPUT_VARIABLE _names OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _listed)
  execute_process(COMMAND "${CPACK_RESCOMP_AR}" x "${_deb}"
                  WORKING_DIRECTORY "${_members}" RESULT_VARIABLE _extracted)
  string(REPLACE "\n" ";" _names "${_names}")
  file(REMOVE "${_deb}")
  execute_process(COMMAND "${CPACK_RESCOMP_AR}" rcDS "${_deb}" ${_names}
                  WORKING_DIRECTORY "${_members}" RESULT_VARIABLE _packed)
  if(NOT _listed EQUAL 0 OR NOT _extracted EQUAL 0 OR NOT _packed EQUAL 0)
    message(FATAL_ERROR "${CPACK_RESCOMP_AR} could not pack ${_deb} again")
  endif()
  file(REMOVE_RECURSE "${_members}")
endforeach()
