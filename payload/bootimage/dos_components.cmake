# Finds the third-party DOS components listed in payload/dos-components.txt
# in the directory PELLUCOR_DOS_DIR.
#
# pellucor_find_dos_components() sets in the caller's scope:
#   DOS_COMPONENTS        every name of the list, in its order
#   DOS_MISSING           the names not found (or not usable), same order
#   DOS_PATH_<name>       the full path of a found component
#   DOS_DEST_<name>       where it goes: boot-sector, image or ghost.exe
#   DOS_PROBLEM_<name>    why a component is missing, for the messages
# Names are matched without regard to letter case, as DOS would.

set(PELLUCOR_DOS_COMPONENT_LIST "${CMAKE_CURRENT_LIST_DIR}/../dos-components.txt")

function(pellucor_find_dos_components)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PELLUCOR_DOS_COMPONENT_LIST}")
  file(STRINGS "${PELLUCOR_DOS_COMPONENT_LIST}" lines REGEX "^[^# \t]")

  set(dir "${PELLUCOR_DOS_DIR}")
  if(dir AND IS_DIRECTORY "${dir}")
    # A component added later must reach the build without a manual
    # reconfigure.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dir}")
    if(IS_DIRECTORY "${dir}/NLS")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dir}/NLS")
    endif()
    file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE "${dir}" "${dir}/*")
    foreach(file IN LISTS present)
      string(TOUPPER "${file}" key)
      set("present_${key}" "${file}")
    endforeach()
  endif()

  set(names "")
  set(missing "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^ \t]+)[ \t]+([^ \t]+)")
      message(FATAL_ERROR "${PELLUCOR_DOS_COMPONENT_LIST}: cannot read the line \"${line}\"")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(dest "${CMAKE_MATCH_2}")
    list(APPEND names "${name}")
    set("DOS_DEST_${name}" "${dest}" PARENT_SCOPE)

    string(TOUPPER "${name}" key)
    set(problem "")
    if(NOT DEFINED "present_${key}")
      set(problem "not found")
    else()
      set(path "${dir}/${present_${key}}")
      if(dest STREQUAL "boot-sector")
        file(SIZE "${path}" size)
        file(READ "${path}" signature OFFSET 510 LIMIT 2 HEX)
        if(NOT size EQUAL 512 OR NOT signature STREQUAL "55aa")
          set(problem "not a 512-byte boot sector ending in 55h AAh")
        endif()
      endif()
    endif()

    if(problem)
      list(APPEND missing "${name}")
      set("DOS_PROBLEM_${name}" "${problem}" PARENT_SCOPE)
    else()
      set("DOS_PATH_${name}" "${path}" PARENT_SCOPE)
    endif()
  endforeach()

  set(DOS_COMPONENTS "${names}" PARENT_SCOPE)
  set(DOS_MISSING "${missing}" PARENT_SCOPE)
endfunction()
