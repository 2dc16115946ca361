// Showing a text whole: the widget gets the text and, where the text is too
// wide for its own font, the fitting smaller size of that font. The choice
// is ui/layout/fit.h's; this only measures with Qt and applies the font.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "ui/layout/layout.h"

namespace tessaloom::qt {

// The widths a widget gives its text, in device-independent pixels: what
// the text may take, and what a text takes at a font.
struct TextRoom {
  const QWidget* widget = nullptr;  // the one that draws the text: a combo box's edit
  double drawable = 0;
  double (*needed)(const QWidget* widget, const QFont& font, const QString& text) = nullptr;
};
TextRoom room_for(const QWidget* widget, const layout::Control& control);

// The control's font at the size fit picks for text in widget.
QFont fitting_font(const QWidget* widget, const layout::Control& control, const QString& text);

// Sets the text with the fitting font. A box keeps an equal text untouched
// (the player's cursor stays) but still takes the font for it.
void show_text(QLabel* label, const layout::Control& control, const QString& text);
void show_text(QLineEdit* box, const layout::Control& control, const QString& text);
void show_text(QComboBox* combo, const layout::Control& control, const QString& text);

// Gives a widget just made the font its current text needs.
void fit_current_text(QWidget* widget, const layout::Control& control);

}  // namespace tessaloom::qt
