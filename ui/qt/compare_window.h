// The comparison window of one calculator window, made from the rows of
// layout::kCompareControls: the stamina box and the filters across the top,
// the table of weapons, the plot. It shows what the session's comparison
// tells it and hands back the player's actions; the order of the rows, the
// stamina box's text and the plot's geometry are the session's.
#pragma once

#include <QAbstractSpinBox>
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QWidget>
#include <array>
#include <bitset>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/layout/compare_layout.h"
#include "ui/session/compare.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;

namespace tessaloom::session {
class Session;
}

namespace tessaloom::qt {

// The session's cells, by catalogue row, read from it as they are drawn. A
// refresh's changed cells are gathered quietly and announced together by
// flush().
class CompareModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void set_cell(int row, session::CompareColumn column, const session::CompareCell& cell);
  // One dataChanged over the cells set since the last flush; the columns
  // they were in, each with its widest new text.
  std::vector<std::pair<int, std::string>> flush();
  void set_form_row(int row);
  // Where the cells come from; the tooltips are worked out as the pointer asks.
  void set_comparison(const session::Comparison* comparison) { comparison_ = comparison; }

 private:
  const session::Comparison* comparison_ = nullptr;
  // Into the session's cells, which stay as they are until the flush.
  std::array<const std::string*, session::kCompareColumnCount> widest_{};
  std::bitset<session::kCompareColumnCount> changed_columns_;
  int first_row_ = kWeaponCount, last_row_ = -1;
  int form_row_ = -1;
};

// The rows the session shows, in its order.
class CompareOrder final : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void set_rows(std::span<const int> rows);

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  std::array<int, kWeaponCount> place_{};  // -1: not shown
};

// A number box with arrows whose text is the session's: typing, an arrow
// step and leaving it are handed on, and nothing is checked here.
class StaminaBox final : public QAbstractSpinBox {
 public:
  explicit StaminaBox(QWidget* parent);
  void set_comparison(session::Comparison* comparison) { comparison_ = comparison; }
  void show_text(std::string_view text);
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  session::Comparison* comparison_ = nullptr;
};

class ComparePlot;

class CompareWindow final : public QWidget, private session::CompareView {
 public:
  // A top-level window of its own that closes with its parent, the calculator window.
  CompareWindow(session::Session& session, QWidget* parent);
  ~CompareWindow() override;

  QTableView* table() const { return table_; }
  StaminaBox* stamina_box() const { return stamina_; }
  QLineEdit* filter_box() const { return filter_; }
  ComparePlot* plot() const { return plot_; }
  // A control by its row's name in layout::kCompareControls, or null.
  QWidget* control(std::string_view name) const;
  // The catalogue rows shown, top to bottom.
  std::vector<int> shown_rows() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void make_controls();
  void on_selection_changed();
  void copy_rows();

  // session::CompareView
  void show_cell(int row, session::CompareColumn column, const session::CompareCell& cell) override;
  void cells_done() override;
  void show_rows(std::span<const int> rows, const session::CompareSort& sort) override;
  void show_form_row(int row) override;
  void show_stamina(std::string_view text) override;
  void show_plot(const session::Plot& plot) override;
  void put_on_clipboard(std::string_view text) override;

  session::Session& session_;
  session::Comparison* comparison_ = nullptr;
  CompareModel model_;
  CompareOrder* order_ = nullptr;
  std::array<QWidget*, layout::kCompareControls.size()> controls_{};
  QTableView* table_ = nullptr;
  StaminaBox* stamina_ = nullptr;
  QLineEdit* filter_ = nullptr;
  ComparePlot* plot_ = nullptr;
  int cell_padding_ = 0;  // a cell's width beyond its text's
  // The width of a cell's text in the table's font.
  int text_width(const std::string& text);
  static constexpr std::size_t kMostWidthsKept = 4096;
  std::unordered_map<std::string, int> widths_;
};

}  // namespace tessaloom::qt
