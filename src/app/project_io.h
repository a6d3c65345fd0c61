#pragma once
// Moving the open configuration between the App and project files: load
// (current format, else legacy, else the exported-report refusal), save,
// save as and the silent auto-save.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "model/configuration.h"
#include "model/project_file.h"

namespace tarrow {

struct App;

// The record that save and auto-save write, built from the App.
NewAudioConfiguration build_save_record(const App& app);

// Loading reads no file larger than app.max_project_file_bytes and opens
// none whose project would save to more; saving and auto-saving write no
// larger file.
void open_configuration_dialog(App& app);
void load_configuration_from_path(App& app, const std::filesystem::path& path);
void save_configuration(App& app);
void save_configuration_as(App& app, const std::optional<std::filesystem::path>& path);
void auto_save(App& app);

}  // namespace tarrow
