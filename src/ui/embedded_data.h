#pragma once
// Files compiled into the program at build time: the fonts and the images.
// Each is a read-only byte span that lives as long as the program.

#include <span>

namespace tarrow::embedded {

using Bytes = std::span<const unsigned char>;

// Fonts
Bytes dejavu_sans();
Bytes dejavu_sans_bold();
Bytes dejavu_sans_oblique();
Bytes dejavu_sans_mono();
Bytes material_icons();

// Images (PNG)
Bytes icon_256();
Bytes icon_128();
Bytes icon_64();
Bytes tarrow_normal();
Bytes tarrow_happy();
Bytes tarrow_listen();
Bytes tarrow_worry();
Bytes logo();

}  // namespace tarrow::embedded
