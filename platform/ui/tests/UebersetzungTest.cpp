/*
 * Checks that loading Qt's own translation into the running application gives the standard buttons
 * of a QDialogButtonBox their German captions.
 */
#include "platform/ui/Uebersetzung.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

// The standard buttons of Qt's own dialogs read German once the translation is loaded.
TEST(QtUebersetzung, StandardknoepfeDeutsch)
{
    ASSERT_TRUE(ui::qtUebersetzungLaden(*qApp));
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open | QDialogButtonBox::Save);
    const struct {
        QDialogButtonBox::StandardButton knopf;
        const char* text;
    } faelle[] = {
        {QDialogButtonBox::Cancel, "Abbrechen"},
        {QDialogButtonBox::Open, "Öffnen"},
        {QDialogButtonBox::Save, "Speichern"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(box.button(f.knopf)->text().remove(QLatin1Char('&')), QString::fromUtf8(f.text));
}
