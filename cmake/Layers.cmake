# The layers of src/, one static library each: tarrow_<layer> from
# src/<layer>/*.cpp. Layers are declared bottom to top, and each sees only
# itself and what lies below it: its include directory is an include root
# of its own, <build>/layers/<layer>/, holding one link per visible folder
# (model, platform, ...). An include of a higher layer's header finds no such
# file and does not compile; the folders' real path, src/, is on no include
# path. (Compiler messages and debuggers show headers under that root.)
#
#   tarrow_layer(<layer> [BELOW <layer below>])
#
# The library links the layer below PUBLIC, so that whoever links a layer
# gets the layers under it too; each layer adds the outside libraries it uses
# itself. With TARROW_TESTS, every header of the layer is also compiled on
# its own in the layer's include root (tarrow_<layer>_headers): a header
# that no source of its layer includes is checked too, and each header must
# bring what it needs.

set(TARROW_LAYERS_DECLARED "")

function(tarrow_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "BELOW" "")
  if(arg_BELOW)
    list(GET TARROW_LAYERS_DECLARED -1 last)
    if(NOT arg_BELOW STREQUAL last)
      message(FATAL_ERROR "Layer ${layer}: the layer below it is the last one declared (${last}), not ${arg_BELOW}")
    endif()
  elseif(TARROW_LAYERS_DECLARED)
    message(FATAL_ERROR "Layer ${layer}: only the first layer lies on nothing")
  endif()
  set(visible ${TARROW_LAYERS_DECLARED} ${layer})

  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  # Links left by an earlier layout go; file(REMOVE) drops a link, never
  # what it points at.
  file(GLOB old_links LIST_DIRECTORIES true ${root}/*)
  foreach(link ${old_links})
    get_filename_component(name ${link} NAME)
    if(NOT name IN_LIST visible)
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(folder ${visible})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  add_library(tarrow_${layer} STATIC ${sources})
  target_include_directories(tarrow_${layer} PUBLIC ${root})
  target_compile_options(tarrow_${layer} PRIVATE ${TARROW_WARNINGS})
  if(arg_BELOW)
    target_link_libraries(tarrow_${layer} PUBLIC tarrow_${arg_BELOW})
  endif()

  if(TARROW_TESTS)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.h)
    set(units "")
    foreach(header ${headers})
      get_filename_component(name ${header} NAME_WE)
      set(unit ${CMAKE_BINARY_DIR}/header_checks/${layer}/${name}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${layer}/${name}.h\"\n")
      list(APPEND units ${unit})
    endforeach()
    add_library(tarrow_${layer}_headers OBJECT ${units})
    target_link_libraries(tarrow_${layer}_headers PRIVATE tarrow_${layer})
    target_compile_options(tarrow_${layer}_headers PRIVATE ${TARROW_WARNINGS})
  endif()

  set(TARROW_LAYERS_DECLARED ${visible} PARENT_SCOPE)
endfunction()
