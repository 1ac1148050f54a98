# Fails when a file of an engine module includes a module it does not link (or any game or content
# header). Run by the build before the module compiles:
#   cmake -DROOT=<engine folder> -DMODULE=<name> -DALLOWED=<a|b|c> [-DSTAMP=<file>] -P CheckModuleIncludes.cmake
# ALLOWED is the module itself and every module it reaches through its links.
foreach(var ROOT MODULE ALLOWED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckModuleIncludes: ${var} is not set")
  endif()
endforeach()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
string(REPLACE "|" ";" allowed "${ALLOWED}")

file(GLOB_RECURSE files "${ROOT}/${MODULE}/*.h" "${ROOT}/${MODULE}/*.cpp")
set(problems "")
foreach(file ${files})
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(engine/[A-Za-z0-9_]+|game|content)/")
  foreach(line ${includes})
    string(REGEX MATCH "\"([^\"]+)\"" quoted "${line}")
    set(header "${CMAKE_MATCH_1}")
    if(header MATCHES "^engine/([A-Za-z0-9_]+)/")
      list(FIND allowed "${CMAKE_MATCH_1}" found)
      if(found GREATER_EQUAL 0)
        continue()
      endif()
    endif()
    file(RELATIVE_PATH shown "${ROOT}/.." "${file}")
    string(APPEND problems "  ${shown} includes ${header}\n")
  endforeach()
endforeach()

if(problems)
  string(REPLACE ";" ", " reach "${allowed}")
  message(FATAL_ERROR
    "engine/${MODULE} may include only the modules it links (${reach}), and never game or content:\n"
    "${problems}"
    "Move the code to a module that may see both, or link the module in engine/CMakeLists.txt if the "
    "layers allow it (a module links only modules declared before it).")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
