// Runs the window tests inside one QApplication, offscreen unless the
// environment asks for a real display, with a private runtime directory and
// a wine prefix and a TMPDIR of their own, so that no assistant of the user's
// own sessions answers, on the local socket or under wine (the link tries
// every wine session whose wineserver keeps its directory under TMPDIR).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "ui/qt/fonts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir runtime;
  if (!runtime.isValid() ||
      !QFile::setPermissions(runtime.path(),
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
    return 2;
  }
  qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  qputenv("WINEPREFIX", (runtime.path() + "/wine").toLocal8Bit());
  if (!QDir(runtime.path()).mkdir("tmp")) return 2;
  qputenv("TMPDIR", (runtime.path() + "/tmp").toLocal8Bit());
  QApplication app(argc, argv);
  tessaloom::qt::prepare_fonts();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
