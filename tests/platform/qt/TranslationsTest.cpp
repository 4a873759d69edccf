// Qt's own dialogs and standard buttons speak the program's language once the first dialog has
// asked for it.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/qt/QtInternals.h"

namespace rcf::platform::qt {
namespace {

TEST(QtTranslations, StandardButtonsAndTheFileDialogSpeakRussian) {
  ASSERT_TRUE(SpeakTheProgramsLanguage()) << "Qt's Russian translations are not installed";
  EXPECT_TRUE(SpeakTheProgramsLanguage());  // a second call finds them loaded
  struct Row {
    QDialogButtonBox::StandardButton button;
    const char* text;
  };
  const Row rows[] = {{QDialogButtonBox::Save, "Сохранить"},
                      {QDialogButtonBox::Cancel, "Отмена"},
                      {QDialogButtonBox::Open, "Открыть"}};
  QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::Open);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(box.button(row.button)->text().remove(QLatin1Char('&')), QString::fromUtf8(row.text));
  }
  // Qt's own file dialog: its field's caption, which the English build calls "File &name:".
  const QString fileName = QCoreApplication::translate("QFileDialog", "File &name:");
  EXPECT_NE(fileName, QStringLiteral("File &name:"));
}

}  // namespace
}  // namespace rcf::platform::qt
