// Placeholder until the settings reader and writer land.
#include "app/settings.h"

namespace tarrow {

Result<AppSettings> read_app_settings(std::string_view) { return Error{"not implemented"}; }
Result<std::string> write_app_settings(const AppSettings&) { return Error{"not implemented"}; }

}  // namespace tarrow
