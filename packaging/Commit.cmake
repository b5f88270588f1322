# What the package takes from the commit it is built from, when the source
# tree is a git work tree of its own (not a folder inside another one):
#   RESCOMP_SOURCE_DATE_EPOCH  SOURCE_DATE_EPOCH if the caller sets it, else
#                              the commit's time (empty without git)
#   RESCOMP_COMMIT_AUTHOR      "NAME <MAIL>" of the commit's author, or empty
set(RESCOMP_SOURCE_DATE_EPOCH "")
set(RESCOMP_COMMIT_AUTHOR "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse --show-toplevel
                  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                  OUTPUT_VARIABLE _rescomp_git_top OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE _rescomp_git_result)
  get_filename_component(_rescomp_source "${CMAKE_SOURCE_DIR}" REALPATH)
  if(_rescomp_git_result EQUAL 0 AND _rescomp_git_top STREQUAL _rescomp_source)
    execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 "--format=%ct%n%an <%ae>"
                    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}"
                    OUTPUT_VARIABLE _rescomp_git_log OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
    if(_rescomp_git_log MATCHES "^([0-9]+)\n(.+)$")
      set(RESCOMP_SOURCE_DATE_EPOCH "${CMAKE_MATCH_1}")
      set(RESCOMP_COMMIT_AUTHOR "${CMAKE_MATCH_2}")
    endif()
  endif()
  unset(_rescomp_git_top)
  unset(_rescomp_git_result)
  unset(_rescomp_git_log)
  unset(_rescomp_source)
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(RESCOMP_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
endif()
