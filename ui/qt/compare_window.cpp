#include "ui/qt/compare_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/qt/compare_plot.h"
#include "ui/qt/controls.h"
#include "ui/qt/text.h"
#include "ui/session/session.h"

namespace tessaloom::qt {
namespace {

using session::CompareColumn;
using session::kCompareColumns;

// The highlight of the calculator's own weapon, and the colour of a
// requirement above the strength.
const QColor kFormRow(255, 244, 190);
const QColor kMarked(190, 0, 0);

}  // namespace

int CompareModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kWeaponCount;
}

int CompareModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : session::kCompareColumnCount;
}

QVariant CompareModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const Cell& cell =
      cells_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
  const bool numeric = kCompareColumns[static_cast<std::size_t>(index.column())].numeric;
  switch (role) {
    case Qt::DisplayRole:
      return cell.text;
    case Qt::ToolTipRole:
      return cell.tooltip.isEmpty() ? QVariant() : QVariant(cell.tooltip);
    case Qt::UserRole:  // what the sort compares: numbers as numbers
      return numeric ? QVariant(cell.sort) : QVariant(cell.text);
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
  if (orientation != Qt::Horizontal || section < 0 || section >= session::kCompareColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  const session::CompareColumnInfo& info = kCompareColumns[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole) return to_qstring(info.header);
  if (role == Qt::ToolTipRole) return to_qstring(info.tooltip);
  return {};
}

void CompareModel::set_cell(int row, CompareColumn column, const session::CompareCell& cell) {
  Cell& kept = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  kept = {to_qstring(cell.text), to_qstring(cell.tooltip), cell.sort, cell.marked};
  const QModelIndex at = index(row, static_cast<int>(column));
  emit dataChanged(at, at);
}

void CompareModel::set_form_row(int row) {
  const int before = form_row_;
  form_row_ = row;
  for (const int changed : {before, row}) {
    if (changed >= 0) emit dataChanged(index(changed, 0), index(changed, columnCount({}) - 1));
  }
}

CompareWindow::CompareWindow(session::Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session) {
  setObjectName("compare");
  setWindowTitle("Compare weapons - Tessaloom");
  setAttribute(Qt::WA_DeleteOnClose);

  auto* stamina_label = new QLabel("Stamina", this);
  stamina_ = new QSpinBox(this);
  stamina_->setRange(kFirstStamina, kLastStamina);
  stamina_->setValue(session::kStartStamina);
  stamina_->setToolTip("The stamina the swing times are computed for");
  stamina_label->setBuddy(stamina_);
  auto* filter_label = new QLabel("Weapon", this);
  filter_ = new QLineEdit(this);
  filter_->setPlaceholderText("filter by name");
  filter_->setClearButtonEnabled(true);
  filter_label->setBuddy(filter_);

  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(&model_);
  sorted_->setSortRole(Qt::UserRole);
  sorted_->setFilterKeyColumn(static_cast<int>(CompareColumn::kName));
  sorted_->setFilterCaseSensitivity(Qt::CaseInsensitive);

  table_ = new QTableView(this);
  table_->setModel(sorted_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(table_->verticalHeader()->minimumSectionSize());
  table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // catalogue order first
  table_->setSortingEnabled(true);

  plot_ = new ComparePlot(this);

  auto* controls = new QHBoxLayout;
  controls->addWidget(stamina_label);
  controls->addWidget(stamina_);
  controls->addSpacing(fontMetrics().horizontalAdvance("00"));
  controls->addWidget(filter_label);
  controls->addWidget(filter_, 1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(controls);
  column->addWidget(table_, 3);
  column->addWidget(plot_, 2);

  connect(stamina_, &QSpinBox::valueChanged, this, [this](int value) {
    if (session::Comparison* comparison = session_.comparison()) comparison->set_stamina(value);
  });
  connect(filter_, &QLineEdit::textChanged, sorted_, &QSortFilterProxyModel::setFilterFixedString);
  connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { on_selection_changed(); });
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  session_.open_comparison(*this);

  // Wide enough for every column, as tall as a good part of the screen allows.
  table_->resizeColumnsToContents();
  const int frame = 2 * table_->frameWidth();
  const int wide = table_->horizontalHeader()->length() + frame +
                   table_->verticalScrollBar()->sizeHint().width() +
                   column->contentsMargins().left() + column->contentsMargins().right();
  const QRect screen =
      parent && parent->screen() ? parent->screen()->availableGeometry() : QRect(0, 0, 1280, 900);
  resize(std::min(wide, screen.width() * 9 / 10),
         std::min(table_->verticalHeader()->defaultSectionSize() * 26 + plot_->sizeHint().height(),
                  screen.height() * 9 / 10));
}

CompareWindow::~CompareWindow() {
  session_.close_comparison();
}

std::vector<int> CompareWindow::shown_rows() const {
  std::vector<int> rows;
  for (int r = 0; r < sorted_->rowCount(); ++r)
    rows.push_back(sorted_->mapToSource(sorted_->index(r, 0)).row());
  return rows;
}

void CompareWindow::on_selection_changed() {
  std::vector<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
    rows.push_back(sorted_->mapToSource(index).row());
  }
  if (session::Comparison* comparison = session_.comparison()) comparison->select(rows);
}

void CompareWindow::copy_rows() {
  // The selected rows in the order shown, or every row shown.
  std::vector<int> rows;
  const QItemSelectionModel* selection = table_->selectionModel();
  for (int r = 0; r < sorted_->rowCount(); ++r) {
    if (selection->isRowSelected(r, {}))
      rows.push_back(sorted_->mapToSource(sorted_->index(r, 0)).row());
  }
  if (rows.empty()) rows = shown_rows();
  if (session::Comparison* comparison = session_.comparison()) comparison->copy(rows);
}

bool CompareWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
      // A box with selected text copies that itself; anywhere else the rows go.
      const auto* box = qobject_cast<const QLineEdit*>(watched);
      if (box != nullptr && box->hasSelectedText()) return false;
      if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
      }
      copy_rows();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CompareWindow::show_cell(int row, CompareColumn column, const session::CompareCell& cell) {
  model_.set_cell(row, column, cell);
  // Every text whole: a column grows when a new text is wider than it. Only
  // the changed cell is measured, not the whole column again.
  const int section = static_cast<int>(column);
  const int needed =
      table_->sizeHintForIndex(sorted_->mapFromSource(model_.index(row, section))).width();
  if (needed > table_->columnWidth(section)) table_->setColumnWidth(section, needed);
}

void CompareWindow::show_form_row(int row) {
  model_.set_form_row(row);
}

void CompareWindow::show_plot(const session::Plot& plot) {
  plot_->show_plot(plot);
}

void CompareWindow::put_on_clipboard(std::string_view text) {
  QGuiApplication::clipboard()->setText(to_qstring(text));
}

}  // namespace tessaloom::qt
