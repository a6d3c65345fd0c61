// Written against Dear ImGui 1.86. Closing what a failed part of the frame
// left open reads and restores about 17 private fields of the toolkit's
// context (imgui_internal.h), none of them its public interface: the stacks
// of windows, fonts, colours, style variables, ids, disabled blocks, item
// flags, groups and focus scopes, the tree depth, the wrap and item widths,
// the current table and tab bar, the drag-and-drop state, the style's alpha
// and the next window's and item's data. On an upgrade, revisit the names and
// meaning of those fields (ImGuiContext, ImGuiWindow::DC, ImGuiStackSizes),
// what ErrorCheckEndWindowRecover recovers by itself, and whether the toolkit
// now offers a recovery of its own that replaces this; the tests of failed
// commands (tests/shell/command_failures_test.cpp) show what must still hold.
#include "shell/command_guard.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/error_report.h"

namespace tarrow {

namespace {

const char* const kTitle = "Unexpected Error";
// What is reported when not even the message can be made (no memory left).
constexpr std::string_view kNoMemoryLine = "The command stopped with an unexpected error.";

std::string exception_text(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        return current_exception_text();
    }
}

// What a user is shown for an exception that ended a command.
std::string failed_command_text(const std::exception_ptr& failure) {
    return "The command stopped with an unexpected error: " + exception_text(failure) +
           "\n\nThe open configuration and its changes are kept.";
}

// Pops the fonts, disabled blocks and item flags pushed above these depths.
// The toolkit's own recovery leaves fonts pushed, and its check at the end of
// a window stops the program for a font too many.
void pop_fonts_and_item_flags(int fonts, int disabled, int item_flags) {
    ImGuiContext& g = *GImGui;
    while (g.DisabledStackSize > disabled) ImGui::EndDisabled();
    while (g.ItemFlagsStack.Size > std::max(item_flags, 1)) ImGui::PopItemFlag();
    while (g.FontStack.Size > fonts) ImGui::PopFont();
}

// Ends the windows (with their popups, tooltips, menus and child windows)
// begun above `windows`, each with what was opened and pushed inside it.
void end_windows_down_to(int windows) {
    ImGuiContext& g = *GImGui;
    while (g.CurrentWindowStack.Size > std::max(windows, 1)) {
        const ImGuiStackSizes begun = g.CurrentWindowStack.back().StackSizesOnBegin;
        pop_fonts_and_item_flags(begun.SizeOfFontStack, begun.SizeOfDisabledStack, begun.SizeOfItemFlagsStack);
        // Tables, tab bars, tree nodes, groups, ids, style colours and
        // variables, focus scopes.
        ImGui::ErrorCheckEndWindowRecover(nullptr);
        const ImGuiWindowFlags flags = g.CurrentWindow->Flags;
        if (flags & ImGuiWindowFlags_Popup)
            ImGui::EndPopup();
        else if (flags & ImGuiWindowFlags_ChildWindow)
            ImGui::EndChild();
        else
            ImGui::End();
    }
}

// Brings every stack of the toolkit back to its depth at `start`, the
// window where the part started included, and drops what the part had set
// for the next window or item.
void close_toolkit_scopes(const FrameStacks& start) noexcept {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context || start.windows == 0 || !context->WithinFrameScope) return;
    ImGuiContext& g = *context;
    end_windows_down_to(start.windows);
    ImGuiWindow* window = g.CurrentWindow;
    while (g.CurrentTable && g.CurrentTable != start.table &&
           (g.CurrentTable->OuterWindow == window || g.CurrentTable->InnerWindow == window))
        ImGui::EndTable();
    while (g.CurrentTabBar && g.CurrentTabBar != start.tab_bar) ImGui::EndTabBar();
    while (window->DC.TreeDepth > start.tree_depth) ImGui::TreePop();
    while (g.GroupStack.Size > start.groups) ImGui::EndGroup();
    while (window->IDStack.Size > std::max(start.ids, 1)) ImGui::PopID();
    while (g.ColorStack.Size > start.colors) ImGui::PopStyleColor();
    while (g.StyleVarStack.Size > start.style_vars) ImGui::PopStyleVar();
    while (g.FocusScopeStack.Size > start.focus_scopes) ImGui::PopFocusScope();
    pop_fonts_and_item_flags(start.fonts, start.disabled, start.item_flags);
    while (window->DC.TextWrapPosStack.Size > start.wrap_widths) ImGui::PopTextWrapPos();
    while (window->DC.ItemWidthStack.Size > start.item_widths) ImGui::PopItemWidth();
    // Disabled blocks and style variables both change the alpha; popped in
    // another order than pushed, they would leave it dimmed.
    g.Style.Alpha = start.alpha;
    if (g.DragDropWithinSource && !start.drag_source) {
        // As the end of a drag source does: a drag without a payload is dropped.
        if (g.DragDropPayload.DataFrameCount == -1) ImGui::ClearDragDrop();
        g.DragDropWithinSource = false;
    }
    if (g.DragDropWithinTarget && !start.drop_target) g.DragDropWithinTarget = false;
    g.NextWindowData.ClearFlags();
    g.NextItemData.ClearFlags();
}

}  // namespace

void report_failed_command(const std::exception_ptr& failure) noexcept {
    try {
        report_error(shown_error(kTitle, failed_command_text(failure)));
    } catch (...) {
        // Not even the message could be made (no memory left): one fixed line.
        report_error(kNoMemoryLine);
    }
}

FrameStacks frame_stacks() noexcept {
    const ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g || !g->CurrentWindow) return {};
    const ImGuiWindow& window = *g->CurrentWindow;
    return {.windows = g->CurrentWindowStack.Size,
            .fonts = g->FontStack.Size,
            .colors = g->ColorStack.Size,
            .style_vars = g->StyleVarStack.Size,
            .ids = window.IDStack.Size,
            .disabled = g->DisabledStackSize,
            .item_flags = g->ItemFlagsStack.Size,
            .groups = g->GroupStack.Size,
            .focus_scopes = g->FocusScopeStack.Size,
            .tree_depth = window.DC.TreeDepth,
            .wrap_widths = window.DC.TextWrapPosStack.Size,
            .item_widths = window.DC.ItemWidthStack.Size,
            .table = g->CurrentTable,
            .tab_bar = g->CurrentTabBar,
            .drag_source = g->DragDropWithinSource,
            .drop_target = g->DragDropWithinTarget,
            .alpha = g->Style.Alpha};
}

void recover_failed_frame_part(App& app, const FrameStacks& start, const std::exception_ptr& failure) noexcept {
    close_toolkit_scopes(start);
    try {
        // Reported once in a run: a part that fails in every frame, or two
        // that fail in turn, would otherwise open a box in every frame.
        const auto [reported, first_time] = app.reported_frame_failures.insert(failed_command_text(failure));
        if (first_time) report_error(shown_error(kTitle, *reported));
    } catch (...) {
        report_error(kNoMemoryLine);
    }
}

}  // namespace tarrow
