// The comparison window of one calculator window: a table of every weapon
// with a sort by any column and a name filter, the stamina it is computed
// for, and a plot of swing time against stamina. It shows what the session's
// comparison tells it and hands back the stamina, the selection and Ctrl+C.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <array>
#include <vector>

#include "ui/session/compare.h"

class QLineEdit;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;

namespace tessaloom::session {
class Session;
}

namespace tessaloom::qt {

// The cells as the session last told them, by catalogue row.
class CompareModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void set_cell(int row, session::CompareColumn column, const session::CompareCell& cell);
  void set_form_row(int row);
  int form_row() const { return form_row_; }

 private:
  struct Cell {
    QString text, tooltip;
    double sort = 0;
    bool marked = false;
  };
  std::array<std::array<Cell, session::kCompareColumnCount>, kWeaponCount> cells_{};
  int form_row_ = -1;
};

class ComparePlot;

class CompareWindow final : public QWidget, private session::CompareView {
 public:
  // A top-level window of its own that closes with its parent, the calculator window.
  CompareWindow(session::Session& session, QWidget* parent);
  ~CompareWindow() override;

  QTableView* table() const { return table_; }
  QSpinBox* stamina_box() const { return stamina_; }
  QLineEdit* filter_box() const { return filter_; }
  ComparePlot* plot() const { return plot_; }
  // The catalogue rows shown, top to bottom.
  std::vector<int> shown_rows() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void on_selection_changed();
  void copy_rows();

  // session::CompareView
  void show_cell(int row, session::CompareColumn column, const session::CompareCell& cell) override;
  void show_form_row(int row) override;
  void show_plot(const session::Plot& plot) override;
  void put_on_clipboard(std::string_view text) override;

  session::Session& session_;
  CompareModel model_;
  QSortFilterProxyModel* sorted_ = nullptr;
  QTableView* table_ = nullptr;
  QSpinBox* stamina_ = nullptr;
  QLineEdit* filter_ = nullptr;
  ComparePlot* plot_ = nullptr;
};

}  // namespace tessaloom::qt
