# The layers, bottom up. Each folder is a library of its own, linked only to
# the layer below it, and a file of a layer sees headers only through the
# include folders of its own layer and of those below it: build/layers/<layer>
# holds one link, <layer>, to the source folder, and the source root itself
# is on no include path. An include of a folder above fails to compile.
#
# A header is checked where it is written, not only where it is used: each
# one is compiled once on its own with its layer's include folders (the
# peltrano_<layer>_headers objects), so a header that includes a folder
# above, or one that leans on what its includer included before it, fails
# the build even when only a layer above includes it.
#
# The entry point's main() is no part of the app layer, so that the tests
# link the whole program logic. scripts/check_layers.py checks what the
# compiler cannot see: an include by a relative path, and drawing in
# core/, store/, report/ or stats/.
set(PELTRANO_LAYERS platform core textui store report stats menu app)

# Every layer's sources, for the fuzz build's instrumented copy.
set(PELTRANO_SOURCES)

set(layer_below "")
foreach(layer IN LISTS PELTRANO_LAYERS)
  file(GLOB layer_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  list(REMOVE_ITEM layer_sources ${CMAKE_SOURCE_DIR}/app/main.cpp)
  list(APPEND PELTRANO_SOURCES ${layer_sources})

  set(layer_includes ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${layer_includes})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${layer} ${layer_includes}/${layer} SYMBOLIC)

  add_library(peltrano_${layer} STATIC ${layer_sources})
  target_include_directories(peltrano_${layer} PUBLIC ${layer_includes})
  if(layer_below)
    target_link_libraries(peltrano_${layer} PUBLIC peltrano_${layer_below})
  endif()

  file(GLOB layer_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.h)
  set(header_checks)
  foreach(header IN LISTS layer_headers)
    get_filename_component(header_name ${header} NAME)
    set(check ${CMAKE_BINARY_DIR}/header_checks/${layer}/${header_name}.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${layer}/${header_name}\"\n")
    list(APPEND header_checks ${check})
  endforeach()
  add_library(peltrano_${layer}_headers OBJECT ${header_checks})
  target_link_libraries(peltrano_${layer}_headers PRIVATE peltrano_${layer})

  set(layer_below ${layer})
endforeach()
