# find_package(rescomp): the installed programs as imported targets
# (rescomp::rescomp, rescomp::resdump, rescomp::rescheck) and
# rescomp_add_resources() for a build that compiles its resources.
# Found from where this file is installed, so the whole tree may move.

get_filename_component(_rescomp_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
foreach(_rescomp_program IN ITEMS rescomp resdump rescheck)
  if(NOT EXISTS "${_rescomp_prefix}/bin/${_rescomp_program}")
    set(rescomp_FOUND FALSE)
    set(rescomp_NOT_FOUND_MESSAGE "${_rescomp_prefix}/bin/${_rescomp_program} is missing")
    return()
  endif()
  if(NOT TARGET rescomp::${_rescomp_program})
    add_executable(rescomp::${_rescomp_program} IMPORTED)
    set_target_properties(rescomp::${_rescomp_program} PROPERTIES
      IMPORTED_LOCATION "${_rescomp_prefix}/bin/${_rescomp_program}")
  endif()
endforeach()
unset(_rescomp_program)
unset(_rescomp_prefix)

include("${CMAKE_CURRENT_LIST_DIR}/rescompResources.cmake")
