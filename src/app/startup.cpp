// Placeholder until start-up lands.
#include "app/startup.h"

#include "model/legacy.h"

namespace tarrow {

std::unique_ptr<App> app_new() {
    auto app = std::make_unique<App>();
    app->config_header = new_configuration();
    app->system_visuals = ImGui::GetStyle();
    return app;
}

}  // namespace tarrow
