// The layout's and the session's UTF-8 texts as Qt's strings, and back.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

namespace tessaloom::qt {

inline QString to_qstring(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string to_utf8(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace tessaloom::qt
