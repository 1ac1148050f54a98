# The engine's modules: each folder of engine/ is its own library, tumbleyard_engine_<folder>, that links
# only the modules it names. A module may name only modules declared before it, so the graph can have no
# cycle; and before a module compiles, cmake/CheckModuleIncludes.cmake fails the build when one of its
# files includes a module it does not reach through its links (or a game or content header).
#
#   tumbleyard_engine_module(<folder> [DEPENDS <folder>...] [PUBLIC_LIBS <target>...]
#                            [PRIVATE_LIBS <target>...])
#
# PUBLIC_LIBS are third-party libraries the module's headers expose; PRIVATE_LIBS only its sources use.
# A folder without sources becomes an INTERFACE library.
function(tumbleyard_engine_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  set(target tumbleyard_engine_${name})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)

  set(reach ${name})
  set(dep_targets)
  foreach(dep ${ARG_DEPENDS})
    get_property(dep_reach GLOBAL PROPERTY TUMBLEYARD_ENGINE_MODULE_REACH_${dep})
    if(NOT dep_reach)
      message(FATAL_ERROR "engine/${name} depends on engine/${dep}, which is not declared before it "
                          "(modules link only modules below them)")
    endif()
    list(APPEND reach ${dep_reach})
    list(APPEND dep_targets tumbleyard_engine_${dep})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY TUMBLEYARD_ENGINE_MODULE_REACH_${name} ${reach})
  set_property(GLOBAL APPEND PROPERTY TUMBLEYARD_ENGINE_MODULES ${name})

  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC tumbleyard_options ${dep_targets} ${ARG_PUBLIC_LIBS}
                                        PRIVATE ${ARG_PRIVATE_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE tumbleyard_options ${dep_targets} ${ARG_PUBLIC_LIBS})
  endif()

  string(REPLACE ";" "|" allowed "${reach}")
  set(script ${PROJECT_SOURCE_DIR}/cmake/CheckModuleIncludes.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/module-checks/${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_SOURCE_DIR} -DMODULE=${name} -DALLOWED=${allowed}
            -DSTAMP=${stamp} -P ${script}
    DEPENDS ${sources} ${headers} ${script}
    COMMENT "Checking that engine/${name} includes only the modules it links"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stamp})
  if(sources)
    add_dependencies(${target} ${target}_includes)
  else()
    # An interface library builds nothing; its check runs with every build.
    set_property(GLOBAL APPEND PROPERTY TUMBLEYARD_ENGINE_HEADER_CHECKS ${target}_includes)
  endif()
endfunction()
