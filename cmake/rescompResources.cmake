# rescomp_add_resources(TARGET <name> CONFIG <TARNOO.INI> [PLATFORM <P>]
#                       [SYMBOLS <symbol>...] [WORKING_DIRECTORY <dir>]
#                       [OUTPUTS <variable>] [VERBOSE])
#
# Compiles the string lists and resource files a configuration names: a
# custom command that runs rescomp in the configuration's folder, whose
# outputs rescheck --plan works out from the configuration when CMake runs,
# and which runs again when any file it read last time changes (its
# dependency file), and a custom target <name>, part of "all", that depends
# on them. OUTPUTS sets the variable to the outputs' full paths, for
# install(FILES). Two calls may not write the same output. rescomp runs
# quiet (RESCOMP_QUIET=1: its warnings and errors only) unless VERBOSE is
# given, which shows its banner and every file it reads and writes.

include_guard(GLOBAL)

# The functions keep these policies whatever the calling project sets; the
# new CMP0116 also keeps CMake from warning about it (the dependency file's
# paths are absolute, so both ways of reading it agree).
cmake_policy(PUSH)
cmake_policy(VERSION 3.16...3.28)

# The outputs of the configuration that the platform picks in the folder
# work, relative to it: the writes of the compile plan that rescheck --plan
# prints, the plan rescomp itself compiles by. Stops when rescomp would
# stop at a language for want of a file name.
function(_rescomp_plan_outputs rescheck work platform out_var)
  execute_process(COMMAND "${rescheck}" --plan --json ${platform} ${ARGN}
                  WORKING_DIRECTORY "${work}"
                  OUTPUT_VARIABLE plan ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(STRIP "${errors}" errors)
    message(FATAL_ERROR "rescomp_add_resources: rescomp would stop on the configuration in ${work}:\n${errors}")
  endif()
  string(JSON count LENGTH "${plan}" writes)
  set(outputs "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON name GET "${plan}" writes ${i})
      list(APPEND outputs "${name}")
    endforeach()
  endif()
  set(${out_var} "${outputs}" PARENT_SCOPE)
endfunction()

function(rescomp_add_resources)
  cmake_parse_arguments(PARSE_ARGV 0 arg "VERBOSE" "TARGET;CONFIG;PLATFORM;WORKING_DIRECTORY;OUTPUTS" "SYMBOLS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "rescomp_add_resources: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TARGET OR NOT arg_CONFIG)
    message(FATAL_ERROR "rescomp_add_resources: TARGET and CONFIG are required")
  endif()
  if(CMAKE_VERSION VERSION_LESS 3.19)
    message(FATAL_ERROR "rescomp_add_resources: the plan is read with string(JSON), which CMake has from 3.19 on")
  endif()
  if(CMAKE_VERSION VERSION_LESS 3.20 AND NOT CMAKE_GENERATOR MATCHES "Ninja")
    message(FATAL_ERROR "rescomp_add_resources: the ${CMAKE_GENERATOR} generator reads a dependency file from CMake 3.20 on")
  endif()

  get_filename_component(config "${arg_CONFIG}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT EXISTS "${config}")
    message(FATAL_ERROR "rescomp_add_resources: ${config} does not exist")
  endif()
  get_filename_component(config_name "${config}" NAME)
  get_filename_component(config_dir "${config}" DIRECTORY)

  # rescomp reads TARNO<first letter of the platform>.INI in its working
  # folder: the platform and the file's name must agree.
  if(NOT config_name MATCHES "^TARNO([ODW])\\.INI$")
    message(FATAL_ERROR "rescomp_add_resources: rescomp reads a configuration named TARNOO.INI, TARNOW.INI or TARNOD.INI, not ${config_name}")
  endif()
  set(letter "${CMAKE_MATCH_1}")
  set(platform "${arg_PLATFORM}")
  if(platform STREQUAL "")
    set(platform "${letter}")
  endif()
  string(TOUPPER "${platform}" upper_platform)
  if(NOT upper_platform MATCHES "^(O|OS2|W|W32|D|D32)$")
    message(FATAL_ERROR "rescomp_add_resources: unknown PLATFORM ${platform} (O, OS2, W, W32, D or D32)")
  endif()
  string(SUBSTRING "${upper_platform}" 0 1 platform_letter)
  if(NOT platform_letter STREQUAL letter)
    message(FATAL_ERROR "rescomp_add_resources: PLATFORM ${platform} reads TARNO${platform_letter}.INI, not ${config_name}")
  endif()

  set(work "${config_dir}")
  if(DEFINED arg_WORKING_DIRECTORY)
    get_filename_component(work "${arg_WORKING_DIRECTORY}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(there "${work}/${config_name}" REALPATH)
    get_filename_component(real_config "${config}" REALPATH)
    if(NOT there STREQUAL real_config)
      message(FATAL_ERROR "rescomp_add_resources: rescomp run in ${work} reads ${work}/${config_name}, which is not ${config}")
    endif()
  endif()

  get_target_property(rescheck rescomp::rescheck IMPORTED_LOCATION)
  _rescomp_plan_outputs("${rescheck}" "${work}" "${platform}" names ${arg_SYMBOLS})
  if(names STREQUAL "")
    message(FATAL_ERROR "rescomp_add_resources: ${config} names no output (no language, or not CR LF line ends)")
  endif()
  set(outputs "")
  foreach(name IN LISTS names)
    get_filename_component(path "${name}" ABSOLUTE BASE_DIR "${work}")
    list(APPEND outputs "${path}")
  endforeach()
  # Two rules for one file would overwrite each other's output.
  foreach(path IN LISTS outputs)
    get_property(owner GLOBAL PROPERTY "_rescomp_output:${path}")
    if(owner)
      message(FATAL_ERROR "rescomp_add_resources: ${path} would be written by two configurations: "
                          "${owner} and ${config} (target ${arg_TARGET})")
    endif()
  endforeach()
  foreach(path IN LISTS outputs)
    set_property(GLOBAL PROPERTY "_rescomp_output:${path}" "${config} (target ${arg_TARGET})")
  endforeach()
  if(arg_OUTPUTS)
    set(${arg_OUTPUTS} "${outputs}" PARENT_SCOPE)
  endif()
  # The outputs come from the configuration: a change to it configures again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${config}")

  set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}.rescomp.d")
  set(quiet "RESCOMP_QUIET=1")
  if(arg_VERBOSE)
    set(quiet "--unset=RESCOMP_QUIET")
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${CMAKE_COMMAND}" -E env "RESCOMP_DEPFILE=${depfile}" ${quiet}
            $<TARGET_FILE:rescomp::rescomp> "${platform}" ${arg_SYMBOLS}
    DEPENDS "${config}" rescomp::rescomp
    DEPFILE "${depfile}"
    WORKING_DIRECTORY "${work}"
    COMMENT "Compiling the resources of ${config}"
    VERBATIM)
  add_custom_target(${arg_TARGET} ALL DEPENDS ${outputs})
endfunction()

cmake_policy(POP)
