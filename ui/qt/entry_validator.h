// Three typed characters at most, yet room for a longer text the program
// writes: a maximum length would cut the program's text as well.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace tessaloom::qt {

class EntryValidator : public QValidator {
 public:
  EntryValidator(QLineEdit* box, int limit);

  State validate(QString& input, int& pos) const override;

  // Writes the program's own text into the box, whatever its length.
  void write(const QString& text);

 private:
  QLineEdit* box_;
  int limit_;
  bool writing_ = false;
  QString previous_;  // the box's text before the edit being validated
};

}  // namespace tessaloom::qt
