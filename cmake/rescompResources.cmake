# rescomp_add_resources(TARGET <name> CONFIG <TARNOO.INI> [PLATFORM <P>]
#                       [SYMBOLS <symbol>...] [WORKING_DIRECTORY <dir>])
#
# Compiles the string lists and resource files a configuration names: a
# custom command that runs rescomp in the configuration's folder, whose
# outputs are read from the configuration when CMake runs, and which runs
# again when any file it read last time changes (its dependency file), and a
# custom target <name>, part of "all", that depends on them.

include_guard(GLOBAL)

# The functions keep these policies whatever the calling project sets; the
# new CMP0116 also keeps CMake from warning about it (the dependency file's
# paths are absolute, so both ways of reading it agree).
cmake_policy(PUSH)
cmake_policy(VERSION 3.16...3.28)

# Blank-separated words, as rescomp splits a list of names.
function(_rescomp_words text out_var)
  string(ASCII 12 form_feed)
  string(REGEX MATCHALL "[^ \t\n\r${form_feed}]+" words "${text}")
  set(${out_var} "${words}" PARENT_SCOPE)
endfunction()

# Reads the configuration as rescomp does: a line ends at a carriage return
# (with the line feed after it), a section is a "[Name]" line at the start of
# the file or after blank lines and ends at the next blank line, spaces
# around the "=" do not count, names of sections and keys match in any
# letter case, and the first section of a name and first key of it win.
# Sets <prefix>_<SECTION>_<KEY> (upper case) for each key found.
function(_rescomp_read_config config prefix)
  # file(READ) turns CR LF into LF, so a line feed without a carriage return
  # before it is told apart in the bytes: rescomp reads it as part of a line.
  file(READ "${config}" hex HEX)
  string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
  string(REPLACE "0d 0a " "" bare "${bytes}")
  if(bare MATCHES "0a ")
    if(bytes MATCHES "0d ")
      message(FATAL_ERROR "rescomp_add_resources: ${config} has line feeds without a carriage return, "
                          "which rescomp reads as part of a line")
    endif()
    return()  # one line: no section, as rescomp reads it
  endif()
  file(READ "${config}" text)
  # Brackets and semicolons would change how CMake splits the list.
  string(ASCII 1 open)
  string(ASCII 2 close)
  string(ASCII 3 semi)
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  string(REPLACE ";" "${semi}" text "${text}")
  string(REGEX REPLACE "[\r\n]" ";" lines "${text}")
  set(at_start TRUE)
  set(section "")
  set(seen "")
  set(keys "")
  foreach(raw IN LISTS lines)
    if(at_start)
      set(at_start FALSE)
      if(raw MATCHES "^${open}(.*)${close}$")
        string(TOUPPER "${CMAKE_MATCH_1}" section)
        # Only the first section of a name is read.
        if(section IN_LIST seen)
          set(section "${semi}")
        else()
          list(APPEND seen "${section}")
        endif()
        continue()
      endif()
      set(section "${semi}")  # lines without a header: a section no one asks for
    endif()
    string(REGEX REPLACE "^ +| +$" "" line "${raw}")
    if(line STREQUAL "")
      set(at_start TRUE)
      continue()
    endif()
    if(section STREQUAL "${semi}" OR NOT line MATCHES "^([^=]*)=(.*)$")
      continue()
    endif()
    set(key "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    string(REGEX REPLACE " +$" "" key "${key}")
    string(REGEX REPLACE "^ +" "" value "${value}")
    string(TOUPPER "${section}_${key}" name)
    set(name "${prefix}_${name}")
    if(NOT name IN_LIST keys)
      list(APPEND keys "${name}")
      string(REPLACE "${open}" "[" value "${value}")
      string(REPLACE "${close}" "]" value "${value}")
      string(REPLACE "${semi}" ";" value "${value}")
      set("${name}" "${value}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# The outputs of every language of the configuration, relative to the
# folder rescomp runs in: its LngOutput when it compiles its strings
# (ProcessDLs=YES in any case) and its DlgOutput.
function(_rescomp_config_outputs config out_var)
  _rescomp_read_config("${config}" _rc)
  _rescomp_words("${_rc_CONTROLS_LANGUAGES}" languages)
  set(outputs "")
  foreach(language IN LISTS languages)
    string(TOUPPER "${language}" upper)
    string(TOUPPER "${_rc_${upper}_PROCESSDLS}" process)
    if(process STREQUAL "YES")
      if("${_rc_${upper}_LNGINPUT}" STREQUAL "" OR "${_rc_${upper}_LNGOUTPUT}" STREQUAL "")
        message(FATAL_ERROR "rescomp_add_resources: language ${language} of ${config} lacks LngInput or LngOutput")
      endif()
      list(APPEND outputs "${_rc_${upper}_LNGOUTPUT}")
    endif()
    if("${_rc_${upper}_DLGINPUT}" STREQUAL "" OR "${_rc_${upper}_DLGOUTPUT}" STREQUAL "")
      message(FATAL_ERROR "rescomp_add_resources: language ${language} of ${config} lacks DlgInput or DlgOutput")
    endif()
    list(APPEND outputs "${_rc_${upper}_DLGOUTPUT}")
  endforeach()
  list(REMOVE_DUPLICATES outputs)
  set(${out_var} "${outputs}" PARENT_SCOPE)
endfunction()

function(rescomp_add_resources)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET;CONFIG;PLATFORM;WORKING_DIRECTORY" "SYMBOLS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "rescomp_add_resources: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TARGET OR NOT arg_CONFIG)
    message(FATAL_ERROR "rescomp_add_resources: TARGET and CONFIG are required")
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

  _rescomp_config_outputs("${config}" names)
  if(names STREQUAL "")
    message(FATAL_ERROR "rescomp_add_resources: ${config} names no output (no language, or not CR LF line ends)")
  endif()
  set(outputs "")
  foreach(name IN LISTS names)
    get_filename_component(path "${name}" ABSOLUTE BASE_DIR "${work}")
    list(APPEND outputs "${path}")
  endforeach()
  # The outputs come from the configuration: a change to it configures again.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${config}")

  set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}.rescomp.d")
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${CMAKE_COMMAND}" -E env "RESCOMP_DEPFILE=${depfile}" $<TARGET_FILE:rescomp::rescomp> "${platform}" ${arg_SYMBOLS}
    DEPENDS "${config}" rescomp::rescomp
    DEPFILE "${depfile}"
    WORKING_DIRECTORY "${work}"
    COMMENT "Compiling the resources of ${config}"
    VERBATIM)
  add_custom_target(${arg_TARGET} ALL DEPENDS ${outputs})
endfunction()

cmake_policy(POP)
