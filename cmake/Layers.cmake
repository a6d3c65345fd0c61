# The layers of src/, one static library each: tarrow_<layer> from
# src/<layer>/*.cpp. A layer is declared after the layers it stands on, and
# sees only itself and what it stands on, directly or through them: its
# include directory is an include root of its own, <build>/layers/<layer>/,
# holding one link per visible folder (model, platform, ...). An include of a
# header the layer does not see finds no such file and does not compile; the
# folders' real path, src/, is on no include path. (Compiler messages and
# debuggers show headers under that root.)
#
#   tarrow_layer(<layer> [ON <layer>...])
#
# The library links the layers it stands on PUBLIC, so that whoever links a
# layer gets everything it sees too; each layer adds the outside libraries it
# uses itself. With TARROW_TESTS, every header of the layer is also compiled
# on its own in the layer's include root (tarrow_<layer>_headers): a header
# that no source of its layer includes is checked too, and each header must
# bring what it needs.
#
# Every declaration is also written to TARROW_LAYERS_FILE, a CMake script
# that sets TARROW_LAYERS (the layers in declaration order) and, per layer,
# TARROW_LAYER_<layer>_SEES (the folders it sees), for the check of the
# include lines and compile commands (cmake/CheckLayerIncludes.cmake).

set(TARROW_LAYERS_DECLARED "")
set(TARROW_LAYERS_FILE ${CMAKE_BINARY_DIR}/layers/layers.cmake)
set(TARROW_LAYERS_FILE_CONTENT "# Written by cmake/Layers.cmake: the layers of src/ and what each sees.\n")

function(tarrow_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ON")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "Layer ${layer}: unexpected arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(layer IN_LIST TARROW_LAYERS_DECLARED)
    message(FATAL_ERROR "Layer ${layer} is declared twice")
  endif()
  if(NOT arg_ON AND TARROW_LAYERS_DECLARED)
    message(FATAL_ERROR "Layer ${layer}: only the first layer stands on nothing")
  endif()
  # What a layer sees, in declaration order: itself and whatever the layers
  # it stands on see. Those must be declared already, so no layer ever sees
  # one that sees it.
  set(seen ${layer})
  foreach(below ${arg_ON})
    if(NOT below IN_LIST TARROW_LAYERS_DECLARED)
      message(FATAL_ERROR "Layer ${layer} stands on ${below}, which is not declared before it")
    endif()
    list(APPEND seen ${TARROW_LAYER_${below}_SEES})
  endforeach()
  set(visible "")
  foreach(candidate ${TARROW_LAYERS_DECLARED} ${layer})
    if(candidate IN_LIST seen)
      list(APPEND visible ${candidate})
    endif()
  endforeach()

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
  foreach(below ${arg_ON})
    target_link_libraries(tarrow_${layer} PUBLIC tarrow_${below})
  endforeach()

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

  set(declared ${TARROW_LAYERS_DECLARED} ${layer})
  string(APPEND TARROW_LAYERS_FILE_CONTENT "set(TARROW_LAYER_${layer}_SEES ${visible})\n")
  file(CONFIGURE OUTPUT ${TARROW_LAYERS_FILE}
    CONTENT "${TARROW_LAYERS_FILE_CONTENT}set(TARROW_LAYERS ${declared})\n")
  set(TARROW_LAYERS_FILE_CONTENT "${TARROW_LAYERS_FILE_CONTENT}" PARENT_SCOPE)
  set(TARROW_LAYER_${layer}_SEES ${visible} PARENT_SCOPE)
  set(TARROW_LAYERS_DECLARED ${declared} PARENT_SCOPE)
endfunction()
