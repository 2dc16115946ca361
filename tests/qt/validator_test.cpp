// The entry boxes' limit: three typed characters, any text the program writes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "ui/qt/entry_validator.h"

namespace tessaloom::qt {
namespace {

struct EditCase {
  const char* name;
  const char* written;  // the program's text before the player acts
  Qt::Key key;
  const char* expected;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryValidatorTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EntryValidatorTest, PlayerEditAfterAProgramWrite) {
  const EditCase& c = GetParam();
  QLineEdit box;
  // Parented to the box, which deletes it; setValidator takes no ownership.
  auto* validator = new EntryValidator(&box, 3);
  box.setValidator(validator);
  validator->write(c.written);
  EXPECT_EQ(box.text(), c.written) << "the program's text is kept whole";
  box.setFocus();
  // The cursor goes to the end with nothing selected, so a digit is appended and Backspace takes
  // the last character.
  box.end(false);
  QTest::keyClick(&box, c.key);
  EXPECT_EQ(box.text().toStdString(), c.expected);
}

// An over-long text may still be edited if it gets shorter: "12345" becomes "1234", though that is
// over the limit of 3.
INSTANTIATE_TEST_SUITE_P(
    Edits, EntryValidatorTest,
    ::testing::Values(EditCase{"ThirdCharacterFits", "12", Qt::Key_3, "123"},
                      EditCase{"FourthCharacterRefused", "123", Qt::Key_4, "123"},
                      EditCase{"LongProgramTextCannotGrow", "1234", Qt::Key_5, "1234"},
                      EditCase{"LongProgramTextMayShrink", "1234", Qt::Key_Backspace, "123"},
                      EditCase{"ShortenedTextStillStopsAtItsLength", "12345", Qt::Key_Backspace,
                               "1234"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntryValidator, ShortenedLongTextCannotRegrow) {
  QLineEdit box;
  auto* validator = new EntryValidator(&box, 3);
  box.setValidator(validator);
  validator->write("1234");
  box.end(false);
  QTest::keyClick(&box, Qt::Key_Backspace);
  // Backspace has left "123", so the 9 would make "1239" and is refused, although the box held
  // four characters before.
  QTest::keyClick(&box, Qt::Key_9);
  EXPECT_EQ(box.text(), "123");
}

}  // namespace
}  // namespace tessaloom::qt
