#pragma once
// The system's text for an errno value ("No space left on device"), as every
// error of this folder reads that comes from the system.

#include <string>
#include <system_error>

#include "model/result.h"

namespace tarrow {

inline Error system_error_text(int code) { return Error{std::generic_category().message(code)}; }

}  // namespace tarrow
