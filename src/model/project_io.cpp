// Placeholder until load and save land.
#include "model/project_io.h"

#include "app/app.h"

namespace tarrow {

NewAudioConfiguration build_save_record(const App&) { return {}; }
void open_configuration_dialog(App&) {}
void load_configuration_from_path(App&, const std::filesystem::path&) {}
void save_configuration(App&) {}
void save_configuration_as(App&, const std::optional<std::filesystem::path>&) {}
void auto_save(App&) {}

}  // namespace tarrow
