// The main window's controls as plain data, shared by every front-end.
//
// One row per control; drawing_order() says which of two overlapping rows
// lies on top. Positions are twips relative to the container: the client area for the
// frames, the frame for everything else. Texts are UTF-8. The texts of the
// calculator's fields and the slider settings are taken from calc/fields.h,
// so the window and the core cannot disagree about the first state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/catalogue.h"
#include "calc/fields.h"

namespace tessaloom::layout {

inline constexpr std::string_view kWindowName = "frm_TSLM";
inline constexpr std::string_view kCaption = "Tessaloom ver0.2";
inline constexpr int kClientWidth = 6660;  // twips
inline constexpr int kClientHeight = 3270;
inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

enum class Kind : std::uint8_t { kFrame, kLabel, kTextBox, kSlider, kCombo, kButton, kList };
enum class Align : std::uint8_t { kLeft, kRight, kCentre };

// kWindow is the window's own font, used where a control names none.
enum class FontMark : std::uint8_t { kWindow, G9, G12, G15B, P9B, P11B, P14B };

struct FontSpec {
  FontMark mark;
  std::string_view face;  // the Windows face; front-ends substitute where it is missing
  double points;
  int weight;   // 400 regular, 700 bold
  int charset;  // 128: Japanese
};

inline constexpr std::string_view kGothic = "ＭＳ ゴシック";     // fixed pitch
inline constexpr std::string_view kPGothic = "ＭＳ Ｐゴシック";  // proportional

// The window font is the one a Japanese desktop gives a new window.
inline constexpr std::array<FontSpec, 7> kFonts = {{
    {FontMark::kWindow, kPGothic, 9, 400, 128},
    {FontMark::G9, kGothic, 9, 400, 128},
    {FontMark::G12, kGothic, 12, 400, 128},
    {FontMark::G15B, kGothic, 15.75, 700, 128},
    {FontMark::P9B, kPGothic, 9, 700, 128},
    {FontMark::P11B, kPGothic, 11.25, 700, 128},
    {FontMark::P14B, kPGothic, 14.25, 700, 128},
}};

enum class Border : std::uint8_t {
  kNone,
  kPlain,   // the frames: a plain rectangle without a caption
  kFlat,    // a flat single line (the bonus boxes)
  kSunken,  // the platform's normal text-box border
};

enum class Colour : std::uint8_t {
  kNormal,      // whatever the control's kind normally has
  kWindow,      // system colour 5, window background
  kWindowText,  // system colour 8, window text
  kPureRed,     // red 255, green 0, blue 0
};

enum class ListSource : std::uint8_t {
  kNone,
  kWeaponGroup,     // list_arg: group 1..8, catalogue order
  kSpeedIncrease,   // kSpeedIncreaseList, sorted
  kCatalogueColumn  // list_arg: WeaponRow member 0..6 (name … speed), all 52 rows
};

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// Whether the two rectangles share any area.
constexpr bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

struct Control {
  std::string_view name;
  Kind kind = Kind::kLabel;
  std::string_view frame;  // empty for the frames themselves
  Rect rect;
  std::string_view text;  // initial text or caption
  Align align = Align::kLeft;
  FontMark font = FontMark::kWindow;
  Border border = Border::kNone;
  Colour fore = Colour::kNormal;
  Colour back = Colour::kNormal;
  int max_length = 0;  // 0: no limit
  std::optional<Field> field;
  std::optional<Slider> slider;
  ListSource list = ListSource::kNone;
  int list_arg = 0;
  bool sorted = false;
  bool visible = true;    // the catalogue lists exist but are never shown or enabled
  bool wraps = false;     // text breaks onto a second line inside the height
  std::string_view hint;  // English tooltip for players who do not read the caption
};

namespace detail {

constexpr Control make_frame(std::string_view name, Rect r) {
  Control c;
  c.name = name;
  c.kind = Kind::kFrame;
  c.rect = r;
  c.border = Border::kPlain;
  return c;
}

constexpr Control make_caption(std::string_view name, std::string_view frame, Rect r,
                               std::string_view text, FontMark font, Align align = Align::kLeft,
                               std::string_view hint = {}) {
  Control c;
  c.name = name;
  c.frame = frame;
  c.rect = r;
  c.text = text;
  c.font = font;
  c.align = align;
  c.hint = hint;
  return c;
}

// A label that shows one of the calculator's fields.
constexpr Control make_shown(Field field, std::string_view frame, Rect r, FontMark font,
                             Align align = Align::kLeft) {
  Control c = make_caption(info_of(field).name, frame, r, info_of(field).initial, font, align);
  c.field = field;
  return c;
}

constexpr Control make_bonus(Field field, Rect r, std::string_view hint) {
  Control c = make_shown(field, "frm(2)", r, FontMark::G9, Align::kRight);
  c.border = Border::kFlat;
  c.back = Colour::kWindow;
  c.fore = Colour::kWindowText;
  c.hint = hint;
  return c;
}

constexpr Control make_box(Field field, Rect r, FontMark font) {
  Control c = make_shown(field, "frm(2)", r, font, Align::kRight);
  c.kind = Kind::kTextBox;
  c.border = Border::kSunken;
  c.max_length = info_of(field).kind == FieldKind::kEntry ? 3 : 0;
  return c;
}

constexpr Control make_slider(Slider slider, int top) {
  Control c;
  c.name = info_of(slider).name;
  c.kind = Kind::kSlider;
  c.frame = "frm(2)";
  c.rect = {1080, top, 975, 255};
  c.slider = slider;
  return c;
}

constexpr Control make_weapon_box(int group) {
  Control c =
      make_shown(weapon_combo_field(group), "frm(0)", {30, 240 * group, 1755, 300}, FontMark::G9);
  c.kind = Kind::kCombo;
  c.list = ListSource::kWeaponGroup;
  c.list_arg = group;
  return c;
}

constexpr Control make_catalogue_list(std::string_view name, int column, int left, int top) {
  Control c;
  c.name = name;
  c.kind = Kind::kList;
  c.frame = "frm(0)";
  c.rect = {left, top, 495, 240};
  c.list = ListSource::kCatalogueColumn;
  c.list_arg = column;
  c.visible = false;
  return c;
}

constexpr Control make_speed_box() {
  Control c = make_shown(Field::Combo1, "frm(2)", {780, 2760, 675, 300}, FontMark::kWindow);
  c.kind = Kind::kCombo;
  c.list = ListSource::kSpeedIncrease;
  c.sorted = true;
  c.hint = "Swing speed increase, percent";
  return c;
}

constexpr Control make_button() {
  Control c =
      make_caption("Command1", "frm(2)", {1560, 2760, 855, 375}, "data get", FontMark::kWindow);
  c.kind = Kind::kButton;
  c.hint = "Read STR, DEX, INT, Tactics, Anatomy and Lumberjacking from UOAssist";
  return c;
}

// A stamina or seconds cell takes its whole column, centred where a 255-twip
// cell at 240 + 360 × column would stand: three digits ("123") or "99.5" do not
// fit 255 twips in the Gothic faces and would be clipped. Column 0 also
// reaches into the free space at the frame's left edge: it alone can hold a
// negative time ("-181.5", from an increase such as -102).
constexpr Control make_cell(Field field, int column, int top, std::string_view hint) {
  const int left = 240 + 360 * column - 52;
  const int widen = column == 0 ? 150 : 0;
  Control c = make_shown(field, "frm(4)", {left - widen, top, 360 + widen, 255}, FontMark::kWindow,
                         Align::kCentre);
  c.hint = hint;
  return c;
}

constexpr Control borderless(Control c) {
  c.border = Border::kNone;
  return c;
}

constexpr Control wrapping(Control c) {
  c.wraps = true;
  return c;
}

constexpr Control red(Control c) {
  c.fore = Colour::kPureRed;
  return c;
}

// The six entry boxes reach left into the space their captions leave free,
// so that a six-character value from "data get" ("-32768") fits at 7 points.
constexpr int kEntryLeft = 555;
constexpr int kEntryWidth = 540;

using enum FontMark;
using enum Field;
using enum Slider;
constexpr Align kR = Align::kRight;
constexpr Align kC = Align::kCentre;

// clang-format off
inline constexpr std::array kFixedControls = {
    make_frame("frm(2)", {0, 0, 2535, 3255}),
    make_frame("frm(0)", {2640, 0, 1815, 2295}),
    make_frame("frm(3)", {4560, 0, 2055, 2295}),
    make_frame("frm(4)", {2640, 2280, 3975, 975}),

    // The character panel.
    make_caption("lbl(0)", "frm(2)", {120, 240, 495, 255}, "STR", G9),
    make_box(txt_myStr, {kEntryLeft, 240, kEntryWidth, 270}, G9),
    make_slider(sld_myStr, 240),
    make_bonus(lbl_myStrDMG, {2100, 240, 350, 255}, "Damage bonus from strength, percent"),
    make_caption("lbl(1)", "frm(2)", {120, 480, 615, 255}, "DEX", G9),
    make_box(txt_myDex, {kEntryLeft, 480, kEntryWidth, 270}, G9),
    make_slider(sld_myDex, 480),
    make_caption("lbl(2)", "frm(2)", {120, 720, 375, 255}, "INT", G9),
    make_box(txt_myInt, {kEntryLeft, 720, kEntryWidth, 270}, G9),
    make_slider(sld_myInt, 720),
    make_caption("lbl(3)", "frm(2)", {120, 1080, 375, 255}, "TAC", G9),
    make_box(txt_myTAC, {kEntryLeft, 1080, kEntryWidth, 270}, G9),
    make_slider(sld_myTAC, 1080),
    make_bonus(lbl_myTACDMG, {2100, 1080, 350, 255}, "Damage bonus from Tactics, percent"),
    make_caption("lbl(4)", "frm(2)", {120, 1320, 375, 255}, "ANA", G9),
    make_box(txt_myANA, {kEntryLeft, 1320, kEntryWidth, 270}, G9),
    make_slider(sld_myANA, 1320),
    make_bonus(lbl_myANADMG, {2100, 1320, 350, 255}, "Damage bonus from Anatomy, percent"),
    make_caption("lbl(5)", "frm(2)", {120, 1560, 375, 255}, "LBJ", G9),
    make_box(txt_myLBJ, {kEntryLeft, 1560, kEntryWidth, 270}, G9),
    make_slider(sld_myLBJ, 1560),
    make_bonus(lbl_myLBJDMG, {2100, 1560, 350, 255},
              "Damage bonus from Lumberjacking (axes only), percent"),
    make_caption("lbl(7)", "frm(2)", {120, 1920, 855, 255}, "DMG増加", G9, Align::kLeft,
                "Damage increase from items, percent"),
    make_slider(sld_myDMGup, 1920),
    make_box(txt_myDMGup, {2040, 1920, 420, 270}, G9),
    make_caption("Label1", "frm(2)", {240, 2400, 1335, 255}, "ダメージ増加率", P9B, kR,
                "Total damage increase, percent"),
    // The setting the total alone carries switched off is its border: without it the
    // three bold digits of a total like 100 fit the box in the Gothic faces. It keeps
    // its tab stop, as the tab order lists it.
    borderless(make_box(txt_myTotalDMG, {1590, 2280, 705, 375}, P14B)),
    make_caption("Label2", "frm(2)", {2280, 2400, 135, 255}, "%", P9B, kR),
    make_caption("Label3", "frm(2)", {40, 2805, 855, 255}, "速度増加", P9B, Align::kLeft,
                "Swing speed increase, percent"),
    make_speed_box(),
    make_caption("Label4", "frm(2)", {1440, 2805, 735, 255}, "%", kWindow),
    make_button(),

    // The weapon groups and the hidden catalogue columns.
    make_weapon_box(1), make_weapon_box(2), make_weapon_box(3), make_weapon_box(4),
    make_weapon_box(5), make_weapon_box(6), make_weapon_box(7), make_weapon_box(8),
    make_catalogue_list("lst_WepMinDMG", 4, 120, 2520),
    make_catalogue_list("lst_WepMaxDMG", 5, 600, 2520),
    make_catalogue_list("lst_WepSpeed", 6, 1080, 2520),
    make_catalogue_list("lst_WepReqSTR", 3, 120, 2880),
    make_catalogue_list("lst_WepSpm1", 1, 600, 2880),
    make_catalogue_list("lst_WepSpm2", 2, 1080, 2880),

    // The chosen weapon.
    make_shown(lbl_myWepName, "frm(3)", {120, 240, 1695, 255}, P11B, kC),
    make_caption("lbl(8)", "frm(3)", {120, 480, 495, 255}, "Req :", G9),
    make_shown(lbl_myWepReq, "frm(3)", {600, 480, 255, 255}, G9, kR),
    make_caption("lbl(14)", "frm(3)", {120, 720, 495, 255}, "SPD :", G9),
    red(make_shown(lbl_myWepSPD2, "frm(3)", {570, 720, 375, 255}, G9, kR)),
    make_caption("Label5", "frm(3)", {960, 720, 135, 255}, "/", kWindow),
    make_shown(lbl_myWepSPD, "frm(3)", {1080, 720, 255, 255}, G9, kR),
    make_caption("lbl(10)", "frm(3)", {120, 960, 495, 255}, "Spm1:", G9),
    make_shown(lbl_myWepSpm1, "frm(3)", {600, 960, 1335, 255}, kWindow),
    make_caption("lbl(11)", "frm(3)", {120, 1200, 495, 255}, "Spm2:", G9),
    make_shown(lbl_myWepSpm2, "frm(3)", {600, 1200, 1335, 255}, kWindow),
    wrapping(make_caption("lbl(9)", "frm(3)", {120, 1440, 495, 375}, "Base DMG :", G9)),
    make_shown(lbl_myWepMinDMG, "frm(3)", {600, 1560, 375, 255}, G12, kR),
    make_caption("lbl(6)", "frm(3)", {960, 1560, 255, 135}, "～", G9),
    make_shown(lbl_myWepMaxDMG, "frm(3)", {1200, 1560, 375, 255}, G12),
    make_shown(lbl_myWepMinDMG2, "frm(3)", {600, 1920, 375, 255}, G15B, kR),
    make_shown(lbl_myWepMaxDMG2, "frm(3)", {1200, 1920, 375, 255}, G15B),
    make_caption("lbl(12)", "frm(3)", {120, 2040, 495, 225}, "DMG :", G9),
    make_caption("lbl(13)", "frm(3)", {960, 2040, 255, 225}, "～", G9),
};
// clang-format on

inline constexpr int kColumns = 10;

}  // namespace detail

// Every control, the stamina table's twenty cells last (column by column,
// upper row first).
inline constexpr auto kControls = [] {
  std::array<Control, detail::kFixedControls.size() + 2 * detail::kColumns> all{};
  std::size_t n = 0;
  for (const Control& c : detail::kFixedControls) all[n++] = c;
  for (int i = 0; i < detail::kColumns; ++i) {
    all[n++] = detail::make_cell(spd_field(i), i, 240, "stamina");
    all[n++] = detail::make_cell(spd_at_field(i), i, 600, "swing time in seconds");
  }
  return all;
}();

// Where Tab moves the focus, in order; Tab from the last returns to the first.
// The first also holds the focus when the window opens.
inline constexpr std::array<std::string_view, 25> kTabOrder = {
    "txt_myStr",      "sld_myStr",    "txt_myDex",    "sld_myDex",    "txt_myInt",
    "sld_myInt",      "txt_myTAC",    "sld_myTAC",    "txt_myANA",    "sld_myANA",
    "txt_myLBJ",      "sld_myLBJ",    "sld_myDMGup",  "txt_myDMGup",  "Command1",
    "txt_myTotalDMG", "cmb_myWepon1", "cmb_myWepon4", "cmb_myWepon6", "cmb_myWepon2",
    "cmb_myWepon3",   "cmb_myWepon5", "cmb_myWepon7", "cmb_myWepon8", "Combo1",
};

// Every row from the bottom of the pile to the top, as every window stacks
// them where they overlap. The frames lie beneath what they hold, the first
// frame on top, so that the upper frames' bottom edges stay whole where the
// stamina table's frame meets them. Over them the captions, a later over an
// earlier; the sliders and then the text boxes, each over the one below it,
// so that a slider's ticks and a box's lower edge stay whole; and on top the
// rest, a later row over an earlier one (Command1 over Label4, each weapon
// box over the one above it). A text that changes, a box's or a result's, is
// so drawn in one plain rectangle, never with a caption's or a slider's
// corner cut out of it.
const std::vector<const Control*>& drawing_order();

// The row's place in kControls, for tables kept in its order.
inline std::size_t row_index(const Control& row) {
  return static_cast<std::size_t>(&row - kControls.data());
}

// The longest text a box or a combo box's edit takes from the player, in
// UTF-16 code units, as both toolkits count: Qt's own limit for a line edit.
// A window lets its boxes take one unit more, so that a paste this limit cuts
// reaches the session whole enough to be seen, and is cut there, at the same
// length in both windows. The three-character entry boxes keep their own.
inline constexpr int kLongestBoxText = 32767;
inline constexpr int kBoxLimitForToolkit = kLongestBoxText + 1;

// The row of a control by name, or null.
const Control* find_control(std::string_view name);

// The control that shows a calculator field.
const Control& control_for(Field field);

// The font a mark stands for.
const FontSpec& font_spec(FontMark mark);

// The entries of a combo box or list, in the order the control keeps them.
std::vector<std::string_view> list_entries(const Control& control);

// The control's rectangle relative to the client area.
Rect client_rect(const Control& control);

}  // namespace tessaloom::layout
