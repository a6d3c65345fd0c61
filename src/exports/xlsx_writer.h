#pragma once
// The workbook writer the Excel export uses, over libxlsxwriter: rows and
// columns counted from 1 as the sheets name them (row 1, column A = 1),
// cell styles given by value and made once per workbook, and every write
// checked against the sheet's limits. The first error sticks: later writes
// do nothing and the workbook reports it (status()), so a sheet is written
// straight through and checked once. Texts are always written as text
// cells, never read as formulas.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/result.h"
#include "platform/scratch_file.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace tarrow::xlsx {

using Row = uint64_t;
using Col = uint64_t;
namespace col {
enum : Col { A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N };
}

inline constexpr Row kMaxRow = 1'048'576;
inline constexpr Col kMaxCol = 16'384;

enum class Border : uint8_t { None, Thin, Medium };
enum class Align : uint8_t { Default, Left, Centre };

// A cell style; what it leaves unset keeps the writer's default (11 pt,
// black, no fill, no border, general alignment, no wrapping).
struct Style {
    uint8_t size = 0;               // points; 0: default
    bool bold = false;
    bool italic = false;
    std::optional<uint32_t> color;  // font colour 0xRRGGBB
    std::optional<uint32_t> fill;   // solid fill 0xRRGGBB
    Border border = Border::None;   // all four sides
    Align align = Align::Default;
    bool wrap = false;
    auto operator<=>(const Style&) const = default;
};

inline constexpr uint32_t kWhite = 0xFFFFFF;

class Workbook;

// One worksheet of a workbook; valid while the workbook lives.
class Sheet {
public:
    void text(Row row, Col col, const std::string& text, const Style& style = {});
    void number(Row row, Col col, double value, const Style& style = {});
    // Cells `first` to `last` of one row as one, holding `text`.
    void merge(Row row, Col first, Col last, const std::string& text, const Style& style);
    void width(Col first, Col last, double width);
    void width(Col col, double w) { width(col, col, w); }
    // Rows above `row` and columns left of `col` stay in view.
    void freeze(Row row, Col col);
    // A hyperlink showing its own address, in the default hyperlink style.
    void url(Row row, Col col, const std::string& address);

    bool failed() const;

private:
    friend class Workbook;
    Sheet(Workbook& book, lxw_worksheet* sheet) : book_(&book), sheet_(sheet) {}
    // False after an earlier failure, or when the cells lie beyond the sheet
    // (which is then the failure).
    bool can_write(bool fits);
    Workbook* book_;
    lxw_worksheet* sheet_;
};

class Workbook {
public:
    static Result<std::unique_ptr<Workbook>> create();
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    Result<Sheet> add_sheet(const std::string& name);
    // The first error of any write, else success.
    Status status() const;
    // Writes out the workbook and returns the XLSX file's bytes. Nothing can
    // be added afterwards.
    Result<std::string> finish();

private:
    friend class Sheet;
    Workbook(ScratchFile file, std::string tmpdir);
    lxw_format* format(const Style& style);
    // Keeps the first error; true when `error` is one.
    bool fail(int error);

    ScratchFile file_;
    std::string tmpdir_;
    lxw_workbook* book_ = nullptr;
    std::map<Style, lxw_format*> formats_;
    std::optional<std::string> error_;
};

}  // namespace tarrow::xlsx
