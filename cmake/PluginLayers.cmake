# The plug-in's layers as static libraries, and the include check that every
# one of them waits for: a build with an include against the layering fails
# before anything of the plug-in compiles.
set(VLMR_LAYER_RULES_ONLY ON)
include(${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake)
unset(VLMR_LAYER_RULES_ONLY)

set(vlmr_layer_globs "")
foreach(layer ${VLMR_LAYERS})
  list(APPEND vlmr_layer_globs ${CMAKE_SOURCE_DIR}/${layer}/*.h ${CMAKE_SOURCE_DIR}/${layer}/*.hpp
    ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
endforeach()
file(GLOB_RECURSE vlmr_layer_files CONFIGURE_DEPENDS ${vlmr_layer_globs})
set(vlmr_layering_stamp ${CMAKE_BINARY_DIR}/layering.stamp)
add_custom_command(OUTPUT ${vlmr_layering_stamp}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${vlmr_layering_stamp}
    -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake ${vlmr_layer_files}
  COMMENT "Checking the plug-in's includes against its layering" VERBATIM)
add_custom_target(vlmr_layering DEPENDS ${vlmr_layering_stamp})

# vlmr_add_layer(NAME SOURCES...): one layer's library; the unit tests link it
# to reach the layer's internals.
function(vlmr_add_layer name)
  add_library(${name} STATIC ${ARGN})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  add_dependencies(${name} vlmr_layering)
endfunction()
