# Checks src/ against the layering the build declares (cmake/Layers.cmake),
# for what the include roots alone do not stop. Run by CTest:
#
#   cmake -DLAYERS_FILE=<build>/layers/layers.cmake -DCOMPILE_COMMANDS=<file>
#         -DSOURCE_DIR=<dir> -DBINARY_DIR=<dir> -P CheckLayerIncludes.cmake
#
# The include lines of every file under src/: an include of a project header
# names its folder first ("model/configuration.h"), a folder its file's layer
# sees (src/main.cpp, the program, sees every layer), and no include holds a
# "." or ".." step or starts at "/". A quoted include is looked up in the
# including file's own folder before the include roots, and a ".." step
# walks out of a root's link into src/, so "records.h", "../shell/frame.h"
# and "editor/../shell/frame.h" would each compile where the roots alone
# forbid them. An include through a macro cannot be followed and fails too.
#
# The compile commands: every source of a layer, and every header compiled on
# its own, is compiled with the include roots of layers it sees only; no
# compile command has src/ itself on its include path; and each layer's
# include root holds exactly the folders it sees.

cmake_minimum_required(VERSION 3.25)
include(${LAYERS_FILE})

function(starts_with text prefix out)
  string(FIND "${text}" "${prefix}" at)
  if(at EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(failures "")

# The include lines.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${SOURCE_DIR}/src/*)
set(lines_checked 0)
foreach(file ${files})
  if(file MATCHES "\\.md$")
    continue()
  endif()
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  string(REGEX MATCH "^src/([^/]+)/" in_folder "${shown}")
  if(in_folder)
    set(folder ${CMAKE_MATCH_1})
    if(NOT folder IN_LIST TARROW_LAYERS)
      list(APPEND failures "${shown}: src/${folder}/ is no layer of the build")
      continue()
    endif()
    set(sees ${TARROW_LAYER_${folder}_SEES})
  else()
    set(sees ${TARROW_LAYERS})
  endif()

  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    math(EXPR lines_checked "${lines_checked} + 1")
    string(STRIP "${line}" line)
    if(line MATCHES "^#[ \t]*include(_next)?[ \t]*\"([^\"]*)\"")
      set(quoted TRUE)
      set(path "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^#[ \t]*include(_next)?[ \t]*<([^>]*)>")
      set(quoted FALSE)
      set(path "${CMAKE_MATCH_2}")
    else()
      list(APPEND failures "${shown}: ${line}: an include through a macro")
      continue()
    endif()
    string(REPLACE "/" ";" steps "${path}")
    string(REGEX MATCH "^[^/]*" first "${path}")
    if(path MATCHES "^/" OR "." IN_LIST steps OR ".." IN_LIST steps)
      list(APPEND failures "${shown}: ${line}: a path with \".\" or \"..\" steps or from \"/\"")
    elseif(first IN_LIST TARROW_LAYERS)
      if(NOT first IN_LIST sees)
        list(APPEND failures "${shown}: ${line}: src/${first}/ is not seen from here")
      endif()
    elseif(quoted)
      list(APPEND failures "${shown}: ${line}: names no folder of src/")
    endif()
  endforeach()
endforeach()
if(lines_checked EQUAL 0)
  message(FATAL_ERROR "No include line found under ${SOURCE_DIR}/src")
endif()

# The include roots.
foreach(layer ${TARROW_LAYERS})
  file(GLOB links LIST_DIRECTORIES true RELATIVE ${BINARY_DIR}/layers/${layer} ${BINARY_DIR}/layers/${layer}/*)
  list(SORT links)
  set(expected ${TARROW_LAYER_${layer}_SEES})
  list(SORT expected)
  if(NOT links STREQUAL expected)
    list(JOIN links ", " held)
    list(JOIN expected ", " seen)
    list(APPEND failures "the include root of ${layer} holds ${held}, not ${seen}")
  endif()
endforeach()

# The compile commands.
file(READ ${COMPILE_COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(commands_checked 0)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  string(JSON command GET "${commands}" ${i} command)

  set(layer "")
  foreach(candidate ${TARROW_LAYERS})
    starts_with("${file}" "${SOURCE_DIR}/src/${candidate}/" in_source)
    starts_with("${file}" "${BINARY_DIR}/header_checks/${candidate}/" in_checks)
    if(in_source OR in_checks)
      set(layer ${candidate})
    endif()
  endforeach()
  if(layer)
    math(EXPR commands_checked "${commands_checked} + 1")
  endif()

  separate_arguments(args UNIX_COMMAND "${command}")
  set(next_is_path FALSE)
  foreach(arg ${args})
    set(path "")
    if(next_is_path)
      set(path "${arg}")
      set(next_is_path FALSE)
    elseif(arg STREQUAL "-I" OR arg STREQUAL "-isystem" OR arg STREQUAL "-iquote")
      set(next_is_path TRUE)
    elseif(arg MATCHES "^-I(.+)$")
      set(path "${CMAKE_MATCH_1}")
    endif()
    if(path STREQUAL "")
      continue()
    endif()
    if(path STREQUAL "${SOURCE_DIR}/src" OR path STREQUAL "${SOURCE_DIR}/src/")
      list(APPEND failures "${file}: src/ itself is on the include path")
    endif()
    starts_with("${path}" "${BINARY_DIR}/layers/" is_root)
    if(layer AND is_root)
      string(LENGTH "${BINARY_DIR}/layers/" skip)
      string(SUBSTRING "${path}" ${skip} -1 root)
      if(NOT root IN_LIST TARROW_LAYER_${layer}_SEES)
        list(APPEND failures "${file} (layer ${layer}) has the include root of ${root}, which it does not see")
      endif()
    endif()
  endforeach()
endforeach()
if(commands_checked EQUAL 0)
  message(FATAL_ERROR "No compile command of a layer's source found in ${COMPILE_COMMANDS}")
endif()

if(failures)
  list(JOIN failures "\n  " shown)
  message(FATAL_ERROR "The layering of src/ is broken:\n  ${shown}")
endif()
message(STATUS "${lines_checked} include lines under src/ and ${commands_checked} compile commands of the layers reach only what their layer sees")
