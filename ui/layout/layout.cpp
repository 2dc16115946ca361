/*
 * Answers questions about the constant control and font tables: lookups by name, field or font
 * mark, a list's entries, the stacking order and a control's place in the client area. The lookups
 * scan from the start and take the first match. An unknown control name gives null, while a field
 * or mark without a row throws std::out_of_range. Controls and fonts are handed out as pointers or
 * references into the tables, so callers never own them.
 */
#include "ui/layout/layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace tessaloom::layout {

const Control* find_control(std::string_view name) {
  const auto* it = std::find_if(kControls.begin(), kControls.end(),
                                [name](const Control& c) { return c.name == name; });
  return it == kControls.end() ? nullptr : &*it;
}

const Control& control_for(Field field) {
  for (const Control& c : kControls) {
    if (c.field == field) return c;
  }
  throw std::out_of_range("no control shows field " + std::string(info_of(field).name));
}

const FontSpec& font_spec(FontMark mark) {
  for (const FontSpec& font : kFonts) {
    if (font.mark == mark) return font;
  }
  throw std::out_of_range("unknown font mark");
}

std::vector<std::string_view> list_entries(const Control& control) {
  std::vector<std::string_view> entries;
  switch (control.list) {
    case ListSource::kNone:
      break;
    case ListSource::kWeaponGroup: {
      const auto names = group_list(control.list_arg);
      entries.assign(names.begin(), names.end());
      break;
    }
    case ListSource::kSpeedIncrease:
      entries.assign(kSpeedIncreaseList.begin(), kSpeedIncreaseList.end());
      break;
    case ListSource::kCatalogueColumn:
      for (const WeaponRow& row : kWeaponCatalogue) {
        const std::array<std::string_view, 7> columns = {
            row.name, row.spm1, row.spm2, row.req_str, row.min_dmg, row.max_dmg, row.speed};
        // at() throws for a list_arg outside 0 to 6 instead of reading past the seven columns.
        entries.push_back(columns.at(static_cast<std::size_t>(control.list_arg)));
      }
      break;
  }
  // Compares texts, not numbers: "100" sorts before "20".
  if (control.sorted) std::sort(entries.begin(), entries.end());
  return entries;
}

const std::vector<const Control*>& drawing_order() {
  static const std::vector<const Control*> order = [] {
    // Beneath first: a layer, then a place within it, the row's own index
    // where a later row lies over an earlier one, its negation where an
    // earlier one lies on top.
    auto key = [](const Control& c) {
      // Works only for a row inside kControls, since the index is a pointer difference. The
      // frames, rows 0 to 3, get second keys 0 to -3, so row 3 is drawn first and row 0 ends on
      // top of them. No two rows share a key, so the order is fully determined.
      const int index = static_cast<int>(row_index(c));
      switch (c.kind) {
        case Kind::kFrame:
          return std::pair{0, -index};
        case Kind::kSlider:
          return std::pair{2, -index};
        case Kind::kTextBox:
          return std::pair{3, -index};
        case Kind::kLabel:
          if (!c.field) return std::pair{1, index};
          break;
        default:
          break;
      }
      return std::pair{4, index};
    };
    std::vector<const Control*> rows;
    for (const Control& c : kControls) rows.push_back(&c);
    std::sort(rows.begin(), rows.end(),
              [&](const Control* a, const Control* b) { return key(*a) < key(*b); });
    return rows;
  }();
  return order;
}

Rect client_rect(const Control& control) {
  // Adds one level of frame only: lbl(8) at 120, 480 in frm(3) at 4560, 0 comes out at 4680, 480.
  Rect r = control.rect;
  if (!control.frame.empty()) {
    const Control* frame = find_control(control.frame);
    if (frame == nullptr) throw std::out_of_range("unknown frame " + std::string(control.frame));
    r.left += frame->rect.left;
    r.top += frame->rect.top;
  }
  return r;
}

}  // namespace tessaloom::layout
