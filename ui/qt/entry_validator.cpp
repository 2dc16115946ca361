#include "ui/qt/entry_validator.h"

namespace tessaloom::qt {

EntryValidator::EntryValidator(QLineEdit* box, int limit)
    : QValidator(box), box_(box), limit_(limit), previous_(box->text()) {
  // Signals of the box may be blocked while the program writes; write()
  // keeps previous_ then, this keeps it for the player's edits.
  connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { previous_ = text; });
}

QValidator::State EntryValidator::validate(QString& input, int& /*pos*/) const {
  if (writing_ || input.size() <= limit_) return Acceptable;
  // Over the limit the player may only shorten what the program wrote;
  // a plain length check would let typing grow it further.
  return input.size() < previous_.size() ? Acceptable : Invalid;
}

void EntryValidator::write(const QString& text) {
  writing_ = true;
  box_->setText(text);
  writing_ = false;
  previous_ = text;
}

}  // namespace tessaloom::qt
