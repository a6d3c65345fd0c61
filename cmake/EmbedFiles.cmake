# Compiles files into a static library as read-only data. Each file becomes
# the pair of symbols tarrow_embedded_<name> / tarrow_embedded_<name>_end,
# emitted by the assembler's .incbin, so megabyte-sized fonts cost no
# generated source and build in milliseconds.
#
#   tarrow_embed_files(<target> <name> <file> [<name> <file> ...])
function(tarrow_embed_files target)
  set(pairs ${ARGN})
  list(LENGTH pairs count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "tarrow_embed_files: expected <name> <file> pairs")
  endif()
  set(sources)
  while(pairs)
    list(POP_FRONT pairs name file)
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "File to embed is missing: ${file}")
    endif()
    set(asm "${CMAKE_CURRENT_BINARY_DIR}/embedded/${name}.S")
    file(CONFIGURE OUTPUT "${asm}" @ONLY CONTENT
"    .section .rodata.tarrow_embedded_@name@,\"a\",@progbits
    .global tarrow_embedded_@name@
    .global tarrow_embedded_@name@_end
    .balign 16
tarrow_embedded_@name@:
    .incbin \"@file@\"
tarrow_embedded_@name@_end:
    .byte 0
    .section .note.GNU-stack,\"\",@progbits
")
    set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
    list(APPEND sources "${asm}")
  endwhile()
  add_library(${target} STATIC ${sources})
endfunction()
