#include "ui/embedded_data.h"

// The symbols come from the assembler files that the build writes for every
// embedded file (cmake/EmbedFiles.cmake): the first byte and one past the last.
#define TARROW_EMBEDDED(name)                                              \
    extern "C" const unsigned char tarrow_embedded_##name[];               \
    extern "C" const unsigned char tarrow_embedded_##name##_end[];         \
    namespace tarrow::embedded {                                           \
    Bytes name() {                                                         \
        return {tarrow_embedded_##name, tarrow_embedded_##name##_end};     \
    }                                                                      \
    }

TARROW_EMBEDDED(dejavu_sans)
TARROW_EMBEDDED(dejavu_sans_bold)
TARROW_EMBEDDED(dejavu_sans_oblique)
TARROW_EMBEDDED(dejavu_sans_mono)
TARROW_EMBEDDED(material_icons)
TARROW_EMBEDDED(icon_256)
TARROW_EMBEDDED(icon_128)
TARROW_EMBEDDED(icon_64)
TARROW_EMBEDDED(tarrow_normal)
TARROW_EMBEDDED(tarrow_happy)
TARROW_EMBEDDED(tarrow_listen)
TARROW_EMBEDDED(tarrow_worry)
TARROW_EMBEDDED(logo)
