#include "app/tests/Textplatz.h"
#include "app/Unit_System_Frame_System.h"
#include "app/Unit_System_Frame_Verwalten.h"
#include "app/Unit_System_Hilfe.h"
#include "app/Unit_System_Starten.h"
#include "clubs/Unit_System_Pass_aendern.h"
#include "clubs/Unit_System_Registrier.h"
#include "clubs/Unit_System_Verein_wechseln.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Kontext.h"
#include "core/Unit_DataCon.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Widgets.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kNummer = QStringLiteral("3456789012");
const QString kName = QStringLiteral("Förderverein der Freiwilligen Feuerwehr Oberhausen-Rheinhausen e.V. 19");

class Textplatz : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::installFonts();
        ASSERT_TRUE(m_dir.isValid());
        qputenv("QOR_XQ_DATA_DIR", m_dir.path().toLocal8Bit());
        k.StringDatenbank = m_dir.filePath(QStringLiteral("QOR_XQ_X.IB"));
        ASSERT_TRUE(testdb::copyEmptyDatabase(k.StringDatenbank));
        dc = std::make_unique<TForm_DataCon>(k);
        dc->Datenbankeinrichten_Schluessellesen();
        ASSERT_FALSE(k.BooleanDatenbanktreiberNachinstallieren);
        // the longest number and name club creation takes, as the current row of the club list
        db::Query& h = dc->Query_Help;
        h.setSQL(QStringLiteral("INSERT INTO QORXQ_VEREIN_STAMM (VEREINSNUMMER, VERSION, VERSION_RES, VEREINSNAME, AKT_JAHR, "
                                "AKT_FINKO, AKT_SORT, GELADEN) VALUES (:N, '', '0', :NAME, 2026, 0, '', '')"));
        h.setParam(QStringLiteral("N"), kNummer);
        h.setParam(QStringLiteral("NAME"), kName);
        ASSERT_TRUE(h.execSQL());
        db::Query& q = dc->Query_VEREIN_STAMM;
        q.close();
        ASSERT_TRUE(q.open(QStringLiteral("Select * from QORXQ_VEREIN_STAMM")));
        k.StringAktVereinsNummer = kNummer;
        k.StringAktVereinsname = kName;
        k.IntegerAktJahr = 2026;
    }

    void TearDown() override
    {
        dc.reset();
        qunsetenv("QOR_XQ_DATA_DIR");
    }

    Kontext k;
    std::unique_ptr<TForm_DataCon> dc;
    QTemporaryDir m_dir;
    ui::ScriptedMessages meldungen;
};

TEST_F(Textplatz, TexteDerFensterPassenInIhreFlaechen)
{
    struct Fall {
        const char* fenster;
        std::function<QWidget*()> bauen;
        QSize groesse; // for the frames of the main window: the client area they fill
    };
    const Fall faelle[] = {
        {"Splash", [] { return new TForm_System_Starten; }, {}},
        {"Wirtschaftsjahr", [this] { return new TForm_System_Wirtschaftsjahr(*dc, k); }, {}},
        {"Vereinsanlage", [this] { return new TForm_System_Registrier(*dc, k); }, {}},
        {"Vereinswahl", [this] { return new TForm_System_Verein_wechseln(*dc, k); }, {}},
        {"Passwort", [this] { return new TForm_System_Pass_aendern(*dc); }, {}},
        {"Hilfe", [this] { return new TForm_System_Hilfe(k); }, {}},
        {"Verwalten 1024x768", [] { return new TForm_System_Frame_Verwalten; }, {1024, 768 - 154 - 60}},
        {"Verwalten 1280x800", [] { return new TForm_System_Frame_Verwalten; }, {1280, 800 - 154 - 60}},
        {"System 1024x768", [] { return new TFrame_System_Frame_System; }, {1024, 768 - 154 - 60}},
        {"System 1280x800", [] { return new TFrame_System_Frame_System; }, {1280, 800 - 154 - 60}},
        // the narrowest main window: the help texts wrap inside it, never cut at the right
        {"Verwalten 900x768", [] { return new TForm_System_Frame_Verwalten; }, {900, 768 - 154 - 60}},
        {"System 900x768", [] { return new TFrame_System_Frame_System; }, {900, 768 - 154 - 60}},
        {"Verwalten 960x768", [] { return new TForm_System_Frame_Verwalten; }, {960, 768 - 154 - 60}},
        {"System 960x768", [] { return new TFrame_System_Frame_System; }, {960, 768 - 154 - 60}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fenster);
        // a frame of the main window is given the client area, whatever its layout would ask for
        QWidget* w = f.bauen();
        std::unique_ptr<QWidget> fenster(w);
        if (f.groesse.isValid()) {
            fenster.release();
            fenster = std::make_unique<QWidget>();
            fenster->resize(f.groesse);
            w->setParent(fenster.get());
            w->setGeometry(QRect(QPoint(0, 0), f.groesse));
        }
        fenster->show();
        QApplication::processEvents();
        const QStringList cut = textplatz::abgeschnitten(w);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
        // a help panel's heading takes two lines at most
        for (const ui::HelpPanel* p : w->findChildren<ui::HelpPanel*>()) {
            const QLabel* kopf = p->heading();
            EXPECT_LE(kopf->contentsRect().height(), 2 * kopf->fontMetrics().lineSpacing() + 2) << kopf->text().toStdString();
        }
        fenster->hide();
    }
}

} // namespace
