#pragma once
// The routing check: sources that reach no slot, slots that carry an ignored
// source, and slots that are neither assigned nor muted. It reads the open
// configuration and changes nothing.

#include <string>
#include <vector>

#include "ui/icons.h"

namespace tarrow {

struct App;

// The issue texts: unassigned sources (kind order, list order), then slots
// carrying an ignored source, then empty unmuted slots. Empty: no issues.
// The window's texts open with the icon font's glyphs; the plain form, for
// exported files, with their ordinary counterparts.
std::vector<std::string> run_routing_check(const App& app, GlyphForm form = GlyphForm::Window);

// Whether run_routing_check would return anything, without building texts
// (the status line asks this every frame).
bool routing_has_issues(const App& app);

// The Tools menu, Ctrl+Shift+R, the status line's routing item and the
// window's "Refresh Check": a fresh check into routing_check_issues, and the
// results window opens on it, scrolled to the top.
void routing_check_command(App& app);

}  // namespace tarrow
