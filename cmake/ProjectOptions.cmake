# Strict warnings on the project's own code, and the sanitizers of the debug preset. Warnings become errors
# with TUMBLEYARD_WERROR (the presets and scripts/test.sh turn it on), so a plain build with another
# compiler's new warnings still builds.
add_library(tumbleyard_options INTERFACE)
target_compile_options(tumbleyard_options INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers -ffp-contract=off)
# Only gcc has the local-shadowing warning on its own; clang's -Wshadow also flags members.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tumbleyard_options INTERFACE -Wshadow=local)
endif()
if(TUMBLEYARD_WERROR)
  target_compile_options(tumbleyard_options INTERFACE -Werror)
endif()
target_include_directories(tumbleyard_options INTERFACE ${PROJECT_SOURCE_DIR})

if(TUMBLEYARD_SANITIZE)
  target_compile_options(tumbleyard_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tumbleyard_options INTERFACE -fsanitize=address,undefined)
endif()

# Each library globs its folder, so a new file needs no edit here.
function(tumbleyard_library name)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC tumbleyard_options)
endfunction()
