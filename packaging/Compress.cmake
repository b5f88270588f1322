# Installed documents compressed as a Debian package wants them: gzip -9n,
# which keeps neither the time nor the file's name, so the bytes depend on
# the text alone. Where gzip is missing the documents are installed as they
# are.
find_program(RESCOMP_GZIP gzip)

# rescomp_gzip(<target> <var> <file>...): a target, part of "all", that makes
# <file>.gz of each file in a folder of its own (so a generated file of the
# same name beside it stays untouched); <var> lists what to install.
function(rescomp_gzip target var)
  if(NOT RESCOMP_GZIP)
    set(${var} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(outputs "")
  foreach(file IN LISTS ARGN)
    get_filename_component(name "${file}" NAME)
    set(copy "${CMAKE_CURRENT_BINARY_DIR}/gzip/${name}")
    add_custom_command(OUTPUT "${copy}.gz"
      COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${copy}"
      COMMAND "${RESCOMP_GZIP}" -9nf "${copy}"
      DEPENDS "${file}"
      VERBATIM)
    list(APPEND outputs "${copy}.gz")
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set(${var} ${outputs} PARENT_SCOPE)
endfunction()

# rescomp_install_man_pages(<page>...): each page into MANDIR/man<section>,
# the section being the page's extension (rescomp.1 goes to man1).
function(rescomp_install_man_pages)
  rescomp_gzip(man_pages_gzip installed ${ARGN})
  foreach(page IN LISTS installed)
    get_filename_component(name "${page}" NAME)
    string(REGEX REPLACE "[.]gz$" "" name "${name}")
    string(REGEX REPLACE "^.*[.]" "" section "${name}")
    install(FILES "${page}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endforeach()
endfunction()
