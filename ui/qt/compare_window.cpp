/*
 * Shows the weapon comparison as a Qt window that decides little itself. Typing, filters, header
 * clicks and selections go to the session's comparison, and the show functions put rows, cells,
 * stamina and plot on the widgets. Cell texts stay in the comparison: the model reads them on
 * demand, and a proxy puts the rows in the order it is given. The window, its model and its
 * stamina box each hold a pointer to the comparison, set once it is open and cleared before it is
 * closed, and their handlers check it for null.
 */
#include "ui/qt/compare_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

#include "ui/qt/compare_plot.h"
#include "ui/qt/text.h"
#include "ui/session/session.h"

namespace tessaloom::qt {
namespace {

using layout::CompareKind;
using session::CompareColumn;
using session::kCompareColumns;

// The highlight of the calculator's own weapon, and the warning colour.
const QColor kFormRow(255, 244, 190);
const QColor kMarked(190, 0, 0);

QString tip(session::Words words) {
  return words.english.empty() ? QString() : to_qstring(session::both(words));
}

}  // namespace

int CompareModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, and cells have no children.
  return parent.isValid() ? 0 : kWeaponCount;
}

int CompareModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : session::kCompareColumnCount;
}

QVariant CompareModel::data(const QModelIndex& index, int role) const {
  // Without a comparison every cell is empty, so the table may still ask before one is set or
  // after it is cleared.
  if (!index.isValid() || comparison_ == nullptr) return {};
  const auto column = static_cast<CompareColumn>(index.column());
  // The session's UTF-8, turned into Qt's text only when a cell is drawn.
  const session::CompareCell& cell = comparison_->cell(index.row(), column);
  const bool numeric = kCompareColumns[static_cast<std::size_t>(index.column())].numeric;
  switch (role) {
    case Qt::DisplayRole:
      return to_qstring(cell.text);
    case Qt::ToolTipRole: {
      const QString tooltip = to_qstring(comparison_->tooltip(index.row(), column));
      // An invalid variant tells Qt there is no tooltip at all.
      return tooltip.isEmpty() ? QVariant() : QVariant(tooltip);
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(numeric ? Qt::AlignRight | Qt::AlignVCenter
                                                       : Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ForegroundRole:
      return cell.marked ? QVariant(kMarked) : QVariant();
    case Qt::BackgroundRole:
      return index.row() == form_row_ ? QVariant(kFormRow) : QVariant();
    default:
      return {};
  }
}

QVariant CompareModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers and sections out of range go to the base class, so the index into kCompareColumns
  // below is always valid.
  if (orientation != Qt::Horizontal || section < 0 || section >= session::kCompareColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const session::CompareColumnInfo& info = kCompareColumns[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return to_qstring(info.header);
  if (role == Qt::ToolTipRole) return tip(info.tooltip);
  return {};
}

// Only notes the change; nothing is repainted until flush. The column keeps a pointer to the
// cell's text, not a copy, so that text must stay in place until then.
void CompareModel::set_cell(int row, CompareColumn column, const session::CompareCell& cell) {
  const auto c = static_cast<std::size_t>(column);
  // The first change in a column since the last flush replaces the old pointer without reading it,
  // as its text may be gone. Length is counted in UTF-8 bytes, with no font measured: a kana
  // counts 3, a digit 1.
  if (!changed_columns_[c] || cell.text.size() > widest_[c]->size()) widest_[c] = &cell.text;
  changed_columns_.set(c);
  first_row_ = std::min(first_row_, row);
  last_row_ = std::max(last_row_, row);
}

// Announces all noted changes with a single signal for the rectangle around them, and returns each
// changed column with its longest new text. Changes at row 3, column 2 and row 10, column 5 signal
// rows 3 to 10 and columns 2 to 5, but return columns 2 and 5 only.
std::vector<std::pair<int, std::string>> CompareModel::flush() {
  std::vector<std::pair<int, std::string>> columns;
  if (last_row_ < 0) return columns;
  int first = session::kCompareColumnCount, last = 0;
  for (int c = 0; c < session::kCompareColumnCount; ++c) {
    if (!changed_columns_[static_cast<std::size_t>(c)]) continue;
    first = std::min(first, c);
    last = c;
    columns.emplace_back(c, *widest_[static_cast<std::size_t>(c)]);
  }
  emit dataChanged(index(first_row_, first), index(last_row_, last));
  // Back to an empty range, first above last, so that the next set_cell's min and max both take
  // its row.
  changed_columns_.reset();
  first_row_ = kWeaponCount;
  last_row_ = -1;
  return columns;
}

// Both the old and the new row are repainted, or the old one would keep its highlight. The member
// changes before the signals, since data() reads it when the table repaints. A negative row means
// no highlight.
void CompareModel::set_form_row(int row) {
  const int before = form_row_;
  form_row_ = row;
  for (const int changed : {before, row}) {
    if (changed >= 0) emit dataChanged(index(changed, 0), index(changed, columnCount({}) - 1));
  }
}

// Turns the list of rows into a place for each weapon, -1 for hidden. Rows {7, 2} give weapon 7
// place 0 and weapon 2 place 1, and all others are filtered out.
void CompareOrder::set_rows(std::span<const int> rows) {
  place_.fill(-1);
  for (std::size_t k = 0; k < rows.size(); ++k)
    place_[static_cast<std::size_t>(rows[k])] = static_cast<int>(k);
  // The proxy's dynamic sorting is off, so a new order shows only after these two calls:
  // invalidate applies the filter again, and sort orders what is left. Column 0 is as good as any
  // other, as lessThan looks only at rows.
  invalidate();
  sort(0);
}

bool CompareOrder::filterAcceptsRow(int row, const QModelIndex&) const {
  return place_[static_cast<std::size_t>(row)] >= 0;
}

// Compares places in the given order, never cell texts; how a column sorts is the session's
// decision.
bool CompareOrder::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  return place_[static_cast<std::size_t>(left.row())] <
         place_[static_cast<std::size_t>(right.row())];
}

StaminaBox::StaminaBox(QWidget* parent) : QAbstractSpinBox(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // textEdited reports only the user's edits, not setText, so a text put in by show_text is not
  // sent back to the session as typing.
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    if (comparison_ != nullptr) comparison_->type_stamina(to_utf8(text));
  });
  // Comes when Enter is pressed or the focus leaves, the point at which typing is over.
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
    if (comparison_ != nullptr) comparison_->leave_stamina();
  });
}

void StaminaBox::show_text(std::string_view text) {
  const QString shown = to_qstring(text);
  // Setting even the same text would move the cursor to the end and drop the selection and undo
  // history while the user types.
  if (lineEdit()->text() != shown) lineEdit()->setText(shown);
}

// The box computes no value itself; the session takes the step, negative for down. Selecting comes
// last, because a new text set on the way would clear the selection.
void StaminaBox::stepBy(int steps) {
  if (comparison_ != nullptr) comparison_->step_stamina(steps);
  selectAll();
}

// At the most stamina only the step down is enabled, at the least only the step up.
QAbstractSpinBox::StepEnabled StaminaBox::stepEnabled() const {
  if (comparison_ == nullptr) return StepNone;
  StepEnabled enabled = StepNone;
  if (comparison_->stamina() < session::kMostStamina) enabled |= StepUpEnabled;
  if (comparison_->stamina() > session::kLeastStamina) enabled |= StepDownEnabled;
  return enabled;
}

CompareWindow::CompareWindow(session::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
  setObjectName("compare");
  setWindowTitle(to_qstring(session::compare_words::kTitle));
  // Closing deletes the window, and the destructor then closes the comparison. The window must
  // therefore be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  make_controls();

  // The widgets must exist by now, as the comparison is given this window to show itself in. The
  // stamina box and the model get their pointer only after the call returns.
  comparison_ = &session_.open_comparison(*this);
  stamina_->set_comparison(comparison_);
  model_.set_comparison(comparison_);
  // The texts of the first state set the widths once; a refresh then checks
  // only the columns whose texts it changed.
  table_->resizeColumnsToContents();
  const QModelIndex first = order_->index(0, static_cast<int>(CompareColumn::kName));
  // What a cell needs beyond its text: a size hint of 90 for a text 82 wide gives 8. cells_done
  // adds this to each text it measures.
  cell_padding_ = table_->sizeHintForIndex(first).width() -
                  table_->fontMetrics().horizontalAdvance(first.data().toString());

  // Wide enough for every column, as tall as a good part of the screen allows.
  const int wide = table_->horizontalHeader()->length() + 2 * table_->frameWidth() +
                   table_->verticalScrollBar()->sizeHint().width() +
                   2 * layout::kCompareMargin / layout::kTwipsPerPixel;
  // Without a parent's screen to ask, a size of 1280 by 900 is assumed.
  const QRect screen =
      parent && parent->screen() ? parent->screen()->availableGeometry() : QRect(0, 0, 1280, 900);
  const session::TextSize least = session::least_plot_size(1.0, [this](std::string_view text) {
    const QFontMetricsF metrics(plot_->font());
    return session::TextSize{metrics.horizontalAdvance(to_qstring(text)), metrics.height()};
  });
  const int least_wide = std::max<int>(layout::kCompareLeastWidth / layout::kTwipsPerPixel,
                                       static_cast<int>(least.width) + 20);
  const int least_high = std::max<int>(layout::kCompareLeastHeight / layout::kTwipsPerPixel,
                                       static_cast<int>(least.height * 5 / 2));
  setMinimumSize(least_wide, least_high);
  // std::clamp needs its lower bound not to exceed the upper one, which the inner max ensures: on
  // a screen 800 wide, nine tenths are 720, and a least width of 760 then becomes the upper bound
  // too.
  resize(std::clamp(wide, least_wide, std::max(least_wide, screen.width() * 9 / 10)),
         std::clamp(table_->verticalHeader()->defaultSectionSize() * 26 +
                        static_cast<int>(least.height) * 3 / 2,
                    least_high, std::max(least_high, screen.height() * 9 / 10)));
}

// Builds one widget per row of kCompareControls and stores it at the row's index. The buddies, the
// tab order, control() and resizeEvent all rely on that shared index.
void CompareWindow::make_controls() {
  for (std::size_t k = 0; k < layout::kCompareControls.size(); ++k) {
    const layout::CompareControl& row = layout::kCompareControls[k];
    const session::ControlWords words = session::compare_control_words(row.name);
    QWidget* made = nullptr;
    switch (row.kind) {
      case CompareKind::kLabel:
        made = new QLabel(to_qstring(words.caption.japanese), this);
        break;
      case CompareKind::kSpinBox:
        made = stamina_ = new StaminaBox(this);
        break;
      case CompareKind::kTextBox:
        made = filter_ = new QLineEdit(this);
        filter_->setPlaceholderText(to_qstring(words.caption.japanese));
        filter_->setClearButtonEnabled(true);
        connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
          if (comparison_ != nullptr) comparison_->filter_name(to_utf8(text));
        });
        break;
      case CompareKind::kCombo: {
        auto* combo = new QComboBox(this);
        const bool groups = row.list == layout::CompareList::kGroups;
        for (const std::string& entry :
             groups ? session::group_filter_entries() : session::hands_filter_entries()) {
          combo->addItem(to_qstring(entry));
        }
        // Connected after the entries are in, because the first addItem moves the current index
        // from -1 to 0 and signals it. groups is captured by value, as the handler outlives this
        // pass of the loop.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, groups](int entry) {
          if (comparison_ == nullptr) return;
          groups ? comparison_->filter_group(entry) : comparison_->filter_hands(entry);
        });
        made = combo;
        break;
      }
      case CompareKind::kCheckBox: {
        auto* check = new QCheckBox(to_qstring(words.caption.japanese), this);
        connect(check, &QCheckBox::toggled, this, [this](bool on) {
          if (comparison_ != nullptr) comparison_->filter_wieldable(on);
        });
        made = check;
        break;
      }
      case CompareKind::kTable:
        made = table_ = new QTableView(this);
        break;
      case CompareKind::kPlot:
        made = plot_ = new ComparePlot(this);
        break;
    }
    made->setObjectName(to_qstring(row.name));
    if (!words.hint.english.empty()) made->setToolTip(tip(words.hint));
    if (row.tab < 0)
      made->setFocusPolicy(row.kind == CompareKind::kLabel ? Qt::NoFocus : made->focusPolicy());
    controls_[k] = made;
  }
  // Each label names the control after it, for its buddy's mnemonic and for a screen reader.
  for (std::size_t k = 0; k + 1 < controls_.size(); ++k) {
    if (auto* label = qobject_cast<QLabel*>(controls_[k])) label->setBuddy(controls_[k + 1]);
  }
  // The tab order of the table's rows; the table itself is one stop.
  std::vector<QWidget*> stops;
  // Tab numbers must run from 0 without a gap, since the first one missing ends the search: with
  // 0, 1 and 3, the control numbered 3 would be left out.
  for (int tab = 0;; ++tab) {
    const auto found =
        std::find_if(layout::kCompareControls.begin(), layout::kCompareControls.end(),
                     [tab](const layout::CompareControl& c) { return c.tab == tab; });
    if (found == layout::kCompareControls.end()) break;
    stops.push_back(controls_[static_cast<std::size_t>(found - layout::kCompareControls.begin())]);
  }
  for (std::size_t k = 0; k + 1 < stops.size(); ++k) setTabOrder(stops[k], stops[k + 1]);

  order_ = new CompareOrder(this);
  order_->setSourceModel(&model_);
  // Otherwise changed cells could make the proxy filter and sort again by itself; rows are to move
  // only through set_rows.
  order_->setDynamicSortFilter(false);
  table_->setModel(order_);
  // Tab then leaves the table instead of moving from cell to cell.
  table_->setTabKeyNavigation(false);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(table_->verticalHeader()->minimumSectionSize());
  QHeaderView* header = table_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(false);
  // Qt's own sorting stays off. A click only passes the column to the session, and the order and
  // the header's arrow are set in show_rows.
  connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
    if (comparison_ != nullptr) comparison_->sort_by(static_cast<CompareColumn>(section));
  });
  // Must follow setModel, which gives the table a new selection model; a connection made earlier
  // would listen to the old one.
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { on_selection_changed(); });
  plot_->setFocusPolicy(Qt::NoFocus);
  // The search goes through all levels, so it also reaches the line edit inside the stamina box
  // and the table's viewport. It comes last because a widget made later would not be watched.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// The child widgets outlive this body and may still send signals while they are destroyed.
// Clearing the pointers first makes the handlers do nothing instead of reaching a closed
// comparison.
CompareWindow::~CompareWindow() {
  comparison_ = nullptr;
  stamina_->set_comparison(nullptr);
  model_.set_comparison(nullptr);
  session_.close_comparison();
}

QWidget* CompareWindow::control(std::string_view name) const {
  for (std::size_t k = 0; k < layout::kCompareControls.size(); ++k) {
    if (layout::kCompareControls[k].name == name) return controls_[k];
  }
  return nullptr;
}

void CompareWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Worked out afresh from the whole window size at each resize; rectangle k belongs to the
  // control at index k.
  const auto rects = layout::compare_rects(width(), height(), double{layout::kTwipsPerPixel});
  for (std::size_t k = 0; k < rects.size(); ++k) {
    const layout::Rect& r = rects[k];
    controls_[k]->setGeometry(r.left, r.top, r.width, r.height);
  }
}

std::vector<int> CompareWindow::shown_rows() const {
  std::vector<int> rows;
  // Turns places on screen into weapon rows: after set_rows({7, 2}) the result is 7, 2.
  for (int r = 0; r < order_->rowCount(); ++r)
    rows.push_back(order_->mapToSource(order_->index(r, 0)).row());
  return rows;
}

void CompareWindow::on_selection_changed() {
  std::vector<int> rows;
  // The view's indexes belong to the proxy, so each is mapped back to its weapon row. selectedRows
  // promises no order, which is why copy_rows walks the shown rows instead.
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
    rows.push_back(order_->mapToSource(index).row());
  }
  if (comparison_ != nullptr) comparison_->select(rows);
}

void CompareWindow::copy_rows() {
  // The selected rows in the order shown; with none, the session copies every row shown.
  std::vector<int> rows;
  const QItemSelectionModel* selection = table_->selectionModel();
  for (int r = 0; r < order_->rowCount(); ++r) {
    if (selection->isRowSelected(r, {}))
      rows.push_back(order_->mapToSource(order_->index(r, 0)).row());
  }
  if (comparison_ != nullptr) comparison_->copy(rows);
}

void CompareWindow::keyPressEvent(QKeyEvent* event) {
  // No control of the window takes Escape for itself: it closes the window.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool CompareWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      // A box with selected text copies that itself; anywhere else the rows go.
      const auto* box = qobject_cast<const QLineEdit*>(watched);
      if (box != nullptr && box->hasSelectedText()) return false;
      // Qt first offers the key as a ShortcutOverride. Accepting it makes the key arrive as an
      // ordinary KeyPress rather than set off a shortcut, and only that second event copies, so
      // one press copies once.
      if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
      }
      copy_rows();
      // Stops the event here, or the table would handle the key too and put its current cell alone
      // on the clipboard.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Takes effect only with the next cells_done, so a run of changed cells must end with that call.
void CompareWindow::show_cell(int row, CompareColumn column, const session::CompareCell& cell) {
  model_.set_cell(row, column, cell);
}

void CompareWindow::cells_done() {
  // Every text whole: a column grows when its widest new text is wider
  // than it, measured once per column.
  for (const auto& [section, widest] : model_.flush()) {
    // With a padding of 8, a text 75 wide needs 83: a column at 80 grows to 83, one at 90 stays.
    // Columns never shrink here, so they do not jump about as the values change.
    const int needed = text_width(widest) + cell_padding_;
    if (needed > table_->columnWidth(section)) table_->setColumnWidth(section, needed);
  }
}

// The text alone is the key, so a kept width holds only as long as the table's font stays the
// same.
int CompareWindow::text_width(const std::string& text) {
  // The texts of a column come back again and again: each is measured once.
  const auto known = widths_.find(text);
  if (known != widths_.end()) return known->second;
  // Past the limit everything is dropped at once, which bounds the memory used; texts still in use
  // are simply measured again.
  if (widths_.size() > kMostWidthsKept) widths_.clear();
  const int width = table_->fontMetrics().horizontalAdvance(to_qstring(text));
  widths_.emplace(text, width);
  return width;
}

// The rows settle both which weapons are shown and in what order; sort only sets the header's
// arrow, which is hidden when no column is sorted by.
void CompareWindow::show_rows(std::span<const int> rows, const session::CompareSort& sort) {
  order_->set_rows(rows);
  QHeaderView* header = table_->horizontalHeader();
  header->setSortIndicatorShown(sort.column.has_value());
  if (sort.column) {
    header->setSortIndicator(static_cast<int>(*sort.column),
                             sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  }
}

void CompareWindow::show_form_row(int row) {
  model_.set_form_row(row);
}

void CompareWindow::show_stamina(std::string_view text) {
  stamina_->show_text(text);
}

void CompareWindow::show_plot(const session::Plot& plot) {
  plot_->show_plot(plot);
}

void CompareWindow::put_on_clipboard(std::string_view text) {
  QGuiApplication::clipboard()->setText(to_qstring(text));
}

}  // namespace tessaloom::qt
