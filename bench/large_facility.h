#pragma once
// A large facility for benchmarks: 64 MADI streams of 64 channels, 8 Dante
// groups of 64, 4 Waves and 4 Milan groups of 128, 32 AES pairs, 16 embedded
// groups of 16, and 200 video channels of 32 slots, every slot assigned.
// Its project file is about 3.3 MB.

#include "model/configuration.h"

namespace tarrow {

struct App;

NewAudioConfiguration make_large_facility();

// Puts the large facility into the App as loading its file would.
void load_large_facility(App& app);

}  // namespace tarrow
