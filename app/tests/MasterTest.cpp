/*
 * Covers the main window through its start sequence, club and year changes, tab switching,
 * backups, reports, deletion and program end. The user's answers come from scripted dialogs
 * (Drehbuch, Regie) and scripted messages. MasterTest adds to the MasterAufbau fixture a count of
 * the window's beendet signal and helpers that seed clubs, charts and bookings. ProgrammEndeTest
 * also installs the real end dialog and backup writer, and records in ablauf the order of prompts
 * and backups. Most tests loop over cases and call TearDown and SetUp between them, so each case
 * gets a fresh database copy.
 */
#include "app/tests/Drehbuch.h"
#include "app/Unit_Master.h"
#include "app/tests/MasterAufbau.h"
#include "app/Unit_System_Frame_System.h"
#include "app/Unit_System_Frame_Verwalten.h"
#include "app/Unit_System_ProgrammEnde.h"
#include "bookings/Unit_Buchung_Frame_Haupt.h"
#include "clubs/Loeschung.h"
#include "clubs/Passwort.h"
#include "clubs/Unit_System_Wirtschaftsjahr.h"
#include "core/Kontext.h"
#include "core/Steuerung.h"
#include "core/Unit_DataCon.h"
#include "core/Unit_System_Geduld.h"
#include "core/format/Sicherungsdatei.h"
#include "datasafety/Unit_System_Datensicherung.h"
#include "platform/base/Einwegwert.h"
#include "platform/base/Win1252.h"
#include "platform/ui/Meldungen.h"
#include "platform/ui/Starten.h"
#include "reports/Unit_Journal_Finanz_Journal.h"
#include "reports/Unit_Journal_Finanz_Salden.h"
#include "reports/Unit_Journal_Frame_Haupt.h"
#include "reports/Unit_Journal_Sach_Journal.h"
#include "reports/Unit_Journal_Sach_Salden.h"
#include "tests/support/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Fenster;

// Readable texts in the failure reports.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The expected text of the message that ends a cancelled start; "\r\r" separates its paragraphs.
const QString abgebrochen = QStringLiteral("Die Funktion wurde abgebrochen. \r\rDas Programm wird daher geschlossen. ");

// The main window as after the program's start-up, counting its ends.
class MasterTest : public MasterAufbau {
protected:
    // An ASSERT in the base SetUp only returns from that function, so without this check the
    // connect below would run on a null master.
    void SetUp() override
    {
        MasterAufbau::SetUp();
        if (HasFatalFailure())
            return;
        beendet = 0;
        // beendet counts end signals, so tests can tell between no end, one end and a repeated
        // end.
        QObject::connect(master, &TForm_Master::beendet, [this] { ++beendet; });
    }

    // Financial accounts 101 and 104, an income account and 999, with the club's number of areas.
    void kontenplan(const QString& nummer, int jahr, const QString& bereiche)
    {
        const std::vector<std::tuple<int, QString, QString>> konten = {
            {101, QStringLiteral("Girokonto"), QStringLiteral("F")},
            {104, QStringLiteral("Barkasse"), QStringLiteral("F")},
            {200, QStringLiteral("Mitgliedsbeiträge"), QStringLiteral("I")},
            {999, QStringLiteral("Kontoeröffnung"), QStringLiteral("S")}};
        for (const auto& [konto, name, kurz] : konten)
            ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_KONTENPLAN_LIVE (SCHLUESSEL, VEREINSNUMMER, JAHR, KONTONUMMER, "
                                           "KONTENBEZEICHNUNG, VEREINSBEREICH_KURZ, ANZAHL_BEREICHE, GEAENDERT_VON) "
                                           "VALUES (:K, :N, :J, :KTO, :NAME, :KURZ, :B, 'Januar')"),
                            {{QStringLiteral("K"), qint64(m_schluessel++)},
                             {QStringLiteral("N"), nummer},
                             {QStringLiteral("J"), qint64(jahr)},
                             {QStringLiteral("KTO"), qint64(konto)},
                             {QStringLiteral("NAME"), name},
                             {QStringLiteral("KURZ"), kurz},
                             {QStringLiteral("B"), bereiche}}));
    }

    // One booking per call: voucher 1 on the first of March, counter account 200, amount 10, each
    // with the next seed key.
    void buchung(const QString& nummer, int jahr, int finko)
    {
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, JAHR, VEREINSNUMMER, BELEGNUMMER, DATUM, "
                                       "FINANZKONTONUMMER, GEGENKONTONUMMER, BETRAG) VALUES (:K, :J, :N, 1, :D, :F, 200, 10)"),
                        {{QStringLiteral("K"), qint64(m_schluessel++)},
                         {QStringLiteral("J"), qint64(jahr)},
                         {QStringLiteral("N"), nummer},
                         {QStringLiteral("D"), QDate(jahr, 3, 1)},
                         {QStringLiteral("F"), qint64(finko)}}));
    }

    // Reads the GELADEN column of the club. The tests expect "X" after the working context was
    // written, and ProgrammEndeTest clears the column beforehand to see that.
    QString geladenMarke(const QString& nummer)
    {
        db::Query& h = Form_DataCon->Query_Help;
        h.close();
        h.setSQL(QStringLiteral("SELECT GELADEN FROM QORXQ_VEREIN_STAMM WHERE VEREINSNUMMER = :N"));
        h.setParam(QStringLiteral("N"), nummer);
        EXPECT_TRUE(h.open());
        const QString g = h.field(QStringLiteral("GELADEN")).asString();
        h.close();
        return g;
    }

    // A club with bookings in 2023 on account 101, loaded as the start does it.
    void vereinGeladen(const QString& nummer = QStringLiteral("10001"), const QString& name = QStringLiteral("Turnverein"))
    {
        verein(nummer, name, 2023, 101);
        kontenplan(nummer, 2023, QStringLiteral("2"));
        buchung(nummer, 2023, 101);
        waehlen(nummer, name, 2023, 101);
        master->Verein_aufrufen();
    }

    // isHidden only looks at the widget's own flag. The test window is never put on screen, and
    // isVisible would then be false for every child.
    bool zeigt(QWidget* w) const { return !w->isHidden(); }

    int beendet = 0;
};

} // namespace

// With no club in the database the start opens club registration. Cancelling it ends at once, with
// no message and without the end dialog.
TEST_F(MasterTest, ErsterStartOhneVereinOeffnetDieVereinsanlage_AbbruchBeendetSofort)
{
    ui::ScriptedMessages meldungen;
    Drehbuch buch(k, Antworten{{Form_System_Registrier, {Token::System_Registrier_Abgebrochen}}});
    master->FormShow();
    EXPECT_EQ(buch.gezeigt, std::vector<QString>{Form_System_Registrier});
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(k.BooleanFestschreibenProgrammEnde);
    EXPECT_TRUE(meldungen->texts().isEmpty());
}

TEST_F(MasterTest, StartNachAlterVersionPaartUmbuchungenNeuUndEntferntDoppelteKonten)
{
    // For each case all bookings and chart rows are emptied first, because the cases share one
    // fixture. The loop variable k below hides the context k only inside its own loop.
    struct Fall { const char* vorher; int paarung; };
    // below 3400 the pairing is rebuilt; from 3400 on it stays as stored
    for (const Fall& f : {Fall{"3350", 1}, Fall{"3400", 99}, Fall{"0", 1}}) {
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_BUCHUNGEN")));
        ASSERT_TRUE(sql(QStringLiteral("DELETE FROM QORXQ_KONTENPLAN_LIVE")));
        // Two transfer rows pointing at each other carry the stored pairing 99. Below 3400 the
        // start is expected to rebuild it to 1, and the version "0" counts as below.
        for (int k : {1, 2})
            ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, VEREINSNUMMER, JAHR, DATUM, BEMERKUNG, "
                                           "FINANZKONTONUMMER, GEGENKONTONUMMER, BETRAG, FINGEGENKTO) VALUES (:K, '12345', 2024, "
                                           "'2024-03-01', 'Umbuchung', :F, :G, :B, 99)"),
                            {{QStringLiteral("K"), qint64(k)},
                             {QStringLiteral("F"), qint64(k == 1 ? 101 : 104)},
                             {QStringLiteral("G"), qint64(k == 1 ? 104 : 101)},
                             {QStringLiteral("B"), Money::fromCents(k == 1 ? -5000 : 5000)}}));
        // The chart is seeded twice, eight rows. In every case the start is expected to leave four
        // of them.
        kontenplan(QStringLiteral("12345"), 2024, QStringLiteral("2"));
        kontenplan(QStringLiteral("12345"), 2024, QStringLiteral("2"));
        k.StringVorgerigeVersion = QString::fromLatin1(f.vorher);
        ui::ScriptedMessages meldungen;
        // The start ends at the cancelled registration; only the upgrade work done before it is
        // checked.
        Drehbuch buch(k, Antworten{{Form_System_Registrier, {Token::System_Registrier_Abgebrochen}}});
        master->FormShow();
        db::Query& h = Form_DataCon->Query_Help;
        h.close();
        ASSERT_TRUE(h.open(QStringLiteral("SELECT MIN(FINGEGENKTO), MAX(FINGEGENKTO) FROM QORXQ_BUCHUNGEN")));
        EXPECT_EQ(h.fieldAt(0).asInteger(), f.paarung) << f.vorher;
        EXPECT_EQ(h.fieldAt(1).asInteger(), f.paarung) << f.vorher;
        h.close();
        ASSERT_TRUE(h.open(QStringLiteral("SELECT COUNT(*) FROM QORXQ_KONTENPLAN_LIVE")));
        EXPECT_EQ(h.fieldAt(0).asInteger(), 4) << f.vorher; // the duplicates are gone in every case
        h.close();
    }
}

TEST_F(MasterTest, StartsequenzJeNachUpdateUndVereinswahl)
{
    // The message expected when the update service cannot be reached.
    const QString keinNetz = QStringLiteral(
        "Das Programm prüft beim Programmstart, ob ein neues Update zur Verfügung steht.\r\r"
        "Diese Prüfung konnte nicht durchgeführt werden, da das Programm keinen Zugriff auf das Internet hat.\r\r"
        "Bitte führen Sie in regelmäßigen Abständen eine manuelle Updateprüfung durch.\r\r"
        "Die manuelle Updateprüfung wird über den Button \"Update prüfen\" im Reiter \"DATENSICHERUNG UND "
        "SYSTEMFUNKTIONEN\" aufgerufen.");
    struct Fall {
        const char* name;
        // As the cases name them: 1 offers an update, 2 finds none newer, 3 has no connection, 4
        // is a refused address already told to the user.
        int update;           // result of the update check; 0: no update service
        Antworten antworten;
        std::vector<QString> gezeigt;
        QStringList meldungen;
        bool endet;
    };
    const Fall faelle[] = {
        {"club choice cancelled", 0, {{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Abbrechen}}},
         {Form_System_Verein_wechseln}, {abgebrochen}, true},
        {"club loaded", 2, {{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}}},
         {Form_System_Verein_wechseln}, {}, false},
        {"no connection to the update service: the start goes on", 3,
         {{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}}}, {Form_System_Verein_wechseln},
         {keinNetz}, false},
        {"refused address, already told: the start goes on without a second message", 4,
         {{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}}}, {Form_System_Verein_wechseln}, {},
         false},
        {"update offered and started: the program ends at once", 1,
         {{Form_System_Update, {Token::System_Update_Programm_Beenden}}}, {Form_System_Update}, {}, true},
        {"update offered and declined: the club choice follows", 1,
         {{Form_System_Update, {QString()}}, {Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}}},
         {Form_System_Update, Form_System_Verein_wechseln}, {}, false},
    };
    // Each case gets a fresh fixture with one loaded club. Only the update result and the answers
    // change from case to case.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        verein(QStringLiteral("10001"), QStringLiteral("Turnverein"), 2023, 101);
        kontenplan(QStringLiteral("10001"), 2023, QStringLiteral("2"));
        buchung(QStringLiteral("10001"), 2023, 101);
        ui::ScriptedMessages meldungen;
        Drehbuch buch(k, f.antworten);
        // When the club choice is shown, the context is filled as a real choice would fill it.
        buch.beimZeigen(Form_System_Verein_wechseln, [this] { waehlen(QStringLiteral("10001"), QStringLiteral("Turnverein"), 2023, 101); });
        // For 0 the check is left at its default, which the first case calls "no update service".
        if (f.update)
            master->Updatepruefen = [&f] { return f.update; };
        master->FormShow();
        EXPECT_EQ(buch.gezeigt, f.gezeigt);
        EXPECT_EQ(meldungen->texts(), f.meldungen);
        EXPECT_EQ(beendet, f.endet ? 1 : 0);
        // The flag is true when the start went on and false when it ended, so it is checked
        // against each case's end.
        EXPECT_EQ(k.BooleanFestschreibenProgrammEnde, !f.endet);
        if (!f.endet) {
            // A start that goes on must show the club in the title, tab 1 over a frame 154 pixels
            // high, and the booking frame instead of the welcome panel.
            EXPECT_EQ(master->windowTitle(), QStringLiteral("QOR - Kassenlotse 3.57 / Geladener Verein: Turnverein"));
            EXPECT_EQ(fenster.RectTabMain->height(), 154);
            EXPECT_TRUE(zeigt(fenster.RectTabMain));
            EXPECT_EQ(aktiverReiter(), 1);
            EXPECT_TRUE(zeigt(fenster.FFrame_Buchung_Frame_Haupt));
            EXPECT_TRUE(fenster.Rect_Start->isHidden());
        }
    }
}

// A second instance or a database that failed to open must end the start before any dialog and
// without end processing. Only the second instance gets a message.
TEST_F(MasterTest, StartOhneDatenbankOderAlsZweiteInstanzEndetOhneDatenZuBeruehren)
{
    struct Fall {
        const char* name;
        bool zweiteInstanz;
        QStringList meldungen;
    };
    const Fall faelle[] = {
        {"second instance", true,
         {QStringLiteral("Das Progranmm läuft bereits auf Ihrem Rechner. Dieser Programmaufruf wird daher beendet.")}},
        {"database could not be opened", false, {}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        verein(QStringLiteral("10001"), QStringLiteral("Turnverein"), 2023, 101, QStringLiteral("X"));
        k.BooleanAndereInstanzLaeuft = f.zweiteInstanz;
        // One flag is true in each case: another instance, or a failed database start.
        k.BooleanDatenbanktreiberNachinstallieren = !f.zweiteInstanz;
        ui::ScriptedMessages meldungen;
        Drehbuch buch(k, Antworten{});
        master->FormShow();
        EXPECT_TRUE(buch.gezeigt.empty());
        EXPECT_EQ(meldungen->texts(), f.meldungen);
        EXPECT_EQ(beendet, 1);
        EXPECT_FALSE(k.BooleanFestschreibenProgrammEnde);
        // No end processing: the marker of the club loaded last is still there.
        k.BooleanDatenbanktreiberNachinstallieren = false;
        EXPECT_EQ(geladenMarke(QStringLiteral("10001")), QStringLiteral("X"));
    }
}

// The club stores no account and its booking names none, so the chooser opens. Cancelling it ends
// the start with the cancel message.
TEST_F(MasterTest, KontowahlBeimStartAbgebrochenBeendetMitMeldung)
{
    // Bookings that name no financial account leave the choice to the user.
    verein(QStringLiteral("10001"), QStringLiteral("Turnverein"), 2023, 0);
    kontenplan(QStringLiteral("10001"), 2023, QStringLiteral("2"));
    buchung(QStringLiteral("10001"), 2023, 0);
    ui::ScriptedMessages meldungen;
    Drehbuch buch(k, Antworten{{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}},
                   {Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Abbrechen}}});
    buch.beimZeigen(Form_System_Verein_wechseln, [this] { waehlen(QStringLiteral("10001"), QStringLiteral("Turnverein"), 2023, 0); });
    master->FormShow();
    EXPECT_EQ(buch.gezeigt, (std::vector<QString>{Form_System_Verein_wechseln, Form_Buchung_FinKto_Wechsel}));
    EXPECT_EQ(meldungen->texts(), QStringList{abgebrochen});
    EXPECT_EQ(beendet, 1);
    EXPECT_FALSE(k.BooleanFestschreibenProgrammEnde);
}

// The stored account is 0, and the bookings of 2023 are on 104 and 101, so the fallback picks 101.
// Account 100 is only booked in 2022 and is not taken. A stored 104 is kept as it is. Neither case
// opens the chooser.
TEST_F(MasterTest, KontorueckfallNimmtDasNiedrigsteBebuchteKontoOhneKontowahl)
{
    const QString nr = QStringLiteral("10001");
    verein(nr, QStringLiteral("Turnverein"), 2023, 0);
    kontenplan(nr, 2023, QStringLiteral("2"));
    buchung(nr, 2023, 104);
    buchung(nr, 2023, 101);
    buchung(nr, 2022, 100);
    struct Fall {
        int gespeichert;
        int erwartet;
        const char* bezeichnung;
    };
    for (const Fall& f : {Fall{0, 101, "Girokonto"}, Fall{104, 104, "Barkasse"}}) {
        SCOPED_TRACE(f.gespeichert);
        // The chooser has no answers. A showing would still be listed in gezeigt, which must stay
        // empty.
        Drehbuch buch(k, Antworten{{Form_Buchung_FinKto_Wechsel, {}}});
        waehlen(nr, QStringLiteral("Turnverein"), 2023, f.gespeichert);
        master->Verein_aufrufen();
        EXPECT_TRUE(buch.gezeigt.empty());
        EXPECT_EQ(k.IntegerAktFinKto, f.erwartet);
        EXPECT_EQ(k.StringAktFinKtoBez, QString::fromUtf8(f.bezeichnung));
        EXPECT_EQ(aktiverReiter(), 1);
        EXPECT_TRUE(zeigt(fenster.FFrame_Buchung_Frame_Haupt));
        EXPECT_FALSE(Form_System_Geduld->isVisible());
    }
}

// A club with no bookings and no year opens on the current year. It takes four areas from a chart
// seeded with "4", shows the welcome panel and keeps all four frames hidden.
TEST_F(MasterTest, VereinOhneBuchungenZeigtDenWillkommensbereichMitSeinenBereichen)
{
    const QString nr = QStringLiteral("10001");
    verein(nr, QStringLiteral("Heidegilde"), 0, 0);
    kontenplan(nr, QDate::currentDate().year(), QStringLiteral("4"));
    waehlen(nr, QStringLiteral("Heidegilde"), 0, 0);
    // The flag is set to false first, so a true after the load can only come from the chart.
    k.BooelanVierBereiche = false;
    master->Verein_aufrufen();

    EXPECT_EQ(k.IntegerAktJahr, QDate::currentDate().year());
    EXPECT_TRUE(k.BooelanVierBereiche);
    EXPECT_TRUE(zeigt(fenster.Rect_Start));
    EXPECT_TRUE(fenster.RectTabMain->isHidden());
    for (QWidget* f : std::initializer_list<QWidget*>{fenster.FFrame_Buchung_Frame_Haupt, fenster.FFrame_Journal_Frame_Haupt,
                                                     fenster.FFrame_System_Frame_Verwalten, fenster.FFrame_System_Frame_System})
        EXPECT_TRUE(f->isHidden()) << f->objectName().toStdString();

    {
        SCOPED_TRACE("chooser cancelled: the panel stays");
        // A cancelled chooser leaves the welcome panel in place.
        Drehbuch buch(k, Antworten{{Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Abbrechen}}});
        fenster.CornerButton_StartFiKo->click();
        EXPECT_EQ(buch.gezeigt.size(), 1u);
        EXPECT_TRUE(fenster.RectTabMain->isHidden());
        EXPECT_TRUE(fenster.FFrame_Buchung_Frame_Haupt->isHidden());
    }
    {
        SCOPED_TRACE("account opened and taken: tab 1 over the panel");
        // The chooser asks to open an account, the opening dialog is cancelled, and the chooser's
        // second answer books. That makes three showings, and tab 1 then covers the panel.
        Drehbuch buch(k, Antworten{{Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Kto_Eroeffnen, Token::FinKto_Wechsel_Kto_Bebuchen}},
                       {Form_Buchung_Konto_Eroeffnen, {Token::Konto_Eroeffnen_Abbrechen}}});
        fenster.CornerButton_StartFiKo->click();
        EXPECT_EQ(buch.gezeigt.size(), 3u);
        EXPECT_TRUE(zeigt(fenster.RectTabMain));
        EXPECT_TRUE(zeigt(fenster.FFrame_Buchung_Frame_Haupt));
        EXPECT_EQ(aktiverReiter(), 1);
        // covered by the booking frame, its buttons would still be stops of Tab that no one sees
        EXPECT_FALSE(zeigt(fenster.Rect_Start));
    }
    EXPECT_EQ(beendet, 0);
    // The welcome panel's cancel button ends the program, counted once.
    fenster.CornerButton_Abbrech_Start->click();
    EXPECT_EQ(beendet, 1);
}

// The statements remove the JAHR column, so the next load fails while reading. The test expects
// one message that gives the engine's reason, after which the program keeps running.
TEST_F(MasterTest, FehlgeschlagenesLesenImKnopfWirdGemeldetUndDasProgrammLaeuftWeiter)
{
    vereinGeladen();
    // the years of the club can no longer be read: the engine refuses the statement
    for (const char* statement : {"DROP INDEX IX_BUCHUNGEN_FINKTO", "DROP INDEX IX_BUCHUNGEN_GEGENKTO",
                                  "ALTER TABLE QORXQ_BUCHUNGEN DROP JAHR"})
        ASSERT_TRUE(sql(QString::fromLatin1(statement))) << Form_DataCon->Query_Help.lastError().toStdString();
    ui::ScriptedMessages meldungen;
    Drehbuch buch(k, Antworten{{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}}});
    fenster.SpeedButtonVereinWechseln->click();

    // Exactly one message; if there are more, all texts are printed with the failure.
    ASSERT_EQ(meldungen->shown.size(), 1u) << meldungen->texts().join(QStringLiteral(" | ")).toStdString();
    const QString text = meldungen->lastText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Daten des Vereins konnten nicht geladen werden.\r\rDie Daten konnten nicht "
                                               "gelesen werden.\r\rGrund: ")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("JAHR"))) << text.toStdString();
    // the program goes on: the window is not closed and its tabs still switch
    EXPECT_EQ(beendet, 0);
    // Switching to tab 3 still works after the failed load and raises no further message.
    master->MenuControl(3);
    EXPECT_EQ(aktiverReiter(), 3);
    EXPECT_EQ(meldungen->shown.size(), 1u);
}

// The automatic backup runs before the club choice. When the choice is cancelled, the previous
// club is loaded again, and its marker shows that the context was written.
TEST_F(MasterTest, VereinswechselAbgebrochenLaedtDenVorigenVereinNachDerSicherung)
{
    vereinGeladen();
    verein(QStringLiteral("10002"), QStringLiteral("Schützenverein"), 2023, 101);
    std::vector<QString> ablauf;
    // The backup is replaced by a recorder, so the test can check that it comes before the dialog.
    master->Backup = [&] {
        ablauf.push_back(QStringLiteral("Backup"));
        return Ergebnis();
    };
    Drehbuch buch(k, Antworten{{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Abbrechen}}});
    buch.beimZeigen(Form_System_Verein_wechseln, [&] { ablauf.push_back(Form_System_Verein_wechseln); });
    fenster.SpeedButtonVereinWechseln->click();

    EXPECT_EQ(ablauf, (std::vector<QString>{QStringLiteral("Backup"), Form_System_Verein_wechseln}));
    EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("10001"));
    EXPECT_EQ(master->windowTitle(), QStringLiteral("QOR - Kassenlotse 3.57 / Geladener Verein: Turnverein"));
    EXPECT_EQ(aktiverReiter(), 1);
    // The working context was saved before the choice.
    EXPECT_EQ(geladenMarke(QStringLiteral("10001")), QStringLiteral("X"));
    EXPECT_EQ(beendet, 0);
}

TEST_F(MasterTest, EinFehlerDerAutomatischenSicherungVorDemVereinswechselWirdGemeldet)
{
    vereinGeladen();
    ui::ScriptedMessages meldungen;
    // A failing backup shows its message, and the club choice still follows it.
    master->Backup = [] { return Ergebnis::Fehler(QStringLiteral("Die Sicherung kann nicht geschrieben werden.")); };
    Drehbuch buch(k, Antworten{{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Abbrechen}}});
    fenster.SpeedButtonVereinWechseln->click();
    EXPECT_EQ(meldungen->texts(), QStringList{QStringLiteral("Die Sicherung kann nicht geschrieben werden.")});
    EXPECT_EQ(buch.gezeigt, std::vector<QString>{Form_System_Verein_wechseln});
}

// Both buttons show a hint, then a save dialog that proposes a file in the home directory. The
// file is written only after a choice. The club name "A.&B. e.V." shows up in the proposals as "AB
// eV".
TEST_F(MasterTest, SichernUndExportierenSchlagenDenNamenVorUndSchreibenErstNachDerWahl)
{
    struct Fall {
        const char* name;
        TSpeedButton* Mastersicht::*knopf;
        QString hinweis;
        QString vorschlag;
        QString ersteZeile;
        bool gewaehlt;
    };
    const QString hinweisSichern = QStringLiteral("Bitte legen Sie im folgenden Fenster den Dateiname und den Pfad für die "
                                                  "Datensicherung fest.");
    const QString hinweisExport = QStringLiteral("Bitte legen Sie im folgenden Fenster den Dateiname und den Pfad für die "
                                                 "Exportdatei fest.");
    const QString kopf = QStringLiteral("Sicherungsdatei QOR Software / Kassenlotse");
    const Fall faelle[] = {
        {"sichern", &Mastersicht::SpeedButtonDatenSichern, hinweisSichern, QStringLiteral("XQ Sicherungsdatei AB eV.XQS"), kopf, true},
        {"sichern abgebrochen", &Mastersicht::SpeedButtonDatenSichern, hinweisSichern,
         QStringLiteral("XQ Sicherungsdatei AB eV.XQS"), kopf, false},
        {"exportieren", &Mastersicht::SpeedButtonExport, hinweisExport, QStringLiteral("XQ_Datenexport_AB eV.TXT"),
         QStringLiteral("Belenummer\tDatum\tBetrag"), true},
        {"exportieren abgebrochen", &Mastersicht::SpeedButtonExport, hinweisExport, QStringLiteral("XQ_Datenexport_AB eV.TXT"),
         QString(), false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        vereinGeladen(QStringLiteral("10001"), QStringLiteral("A.&B. e.V."));
        // The dialog lives in a unique_ptr for the case, and the global pointer is cleared at the
        // end so it does not dangle.
        auto dialog = std::make_unique<TForm_System_Datensicherung>(*Form_DataCon, k);
        ::Form_System_Datensicherung = dialog.get();
        QTemporaryDir ziele;
        const QString ziel = ziele.filePath(f.vorschlag);
        ui::ScriptedMessages meldungen;
        // Either a target file is answered, or the next prompt is cancelled.
        if (f.gewaehlt)
            meldungen->answerFile(ziel);
        else
            meldungen->cancelNext();
        // The button sits on tab 4, so that tab is activated first.
        master->RectTabButtonDatensicherungClick();
        (fenster.*f.knopf)->click();

        // Message 0 is the hint and message 1 the save dialog; a success message may follow.
        ASSERT_GE(meldungen->shown.size(), 2u);
        EXPECT_EQ(meldungen->shown[0].text, f.hinweis);
        EXPECT_EQ(meldungen->shown[1].kind, ui::Kind::SaveFile);
        EXPECT_EQ(meldungen->shown[1].value, QDir::home().filePath(f.vorschlag));
        if (f.gewaehlt) {
            EXPECT_EQ(meldungen->texts().mid(2), QStringList{QStringLiteral("Sicherung wurde erfolgreich durchgeführt.")});
            const auto zeilen = textfile::readLines(ziel);
            ASSERT_TRUE(zeilen);
            EXPECT_TRUE(zeilen->value(0).startsWith(f.ersteZeile)) << zeilen->value(0).toStdString();
        } else {
            EXPECT_EQ(meldungen->shown.size(), 2u);
            EXPECT_FALSE(QFile::exists(ziel));
        }
        // No working file may be left in the data directory, whether the file was chosen or not.
        EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("XQ_DATENSICHERUNG.XQ"))));
        ::Form_System_Datensicherung = nullptr;
    }
}

// While the restore dialog is open, the chart changes its start month to April. After the restore
// the fiscal year must run from April 2023 to March 2024, not from January.
TEST_F(MasterTest, NachDemWiederherstellenGeltenDieGrenzenDesWirtschaftsjahres)
{
    vereinGeladen();
    ASSERT_EQ(k.WirtschaftsJahresbegin, QDate(2023, 1, 1));
    Drehbuch buch(k, Antworten{{Fenster::Form_System_Datensicherung, {QString()}}});
    // the restored chart brings another start month
    buch.beimZeigen(Fenster::Form_System_Datensicherung,
                    [&] { ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_KONTENPLAN_LIVE SET GEAENDERT_VON = 'April'"))); });
    master->RectTabButtonDatensicherungClick();
    fenster.SpeedButtonWiederherstellen->click();
    EXPECT_EQ(buch.gezeigt, std::vector<QString>{Fenster::Form_System_Datensicherung});
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2023, 4, 1));
    EXPECT_EQ(k.WirtschaftsJahresende, QDate(2024, 3, 31));
}

// The second club has four areas and no account, so the chooser opens. Cancelling it must restore
// all of the first club: number, name, year, account, two areas, fiscal year, title and tab.
TEST_F(MasterTest, KontowahlNachVereinswechselAbgebrochenZeigtWiederDenVorigenVerein)
{
    vereinGeladen();
    const QString b = QStringLiteral("10002");
    verein(b, QStringLiteral("Schützenverein"), 2021, 0);
    kontenplan(b, 2021, QStringLiteral("4"));
    buchung(b, 2021, 0);
    Drehbuch buch(k, Antworten{{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}},
                   {Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Abbrechen}}});
    buch.beimZeigen(Form_System_Verein_wechseln, [&] { waehlen(b, QStringLiteral("Schützenverein"), 2021, 0); });
    fenster.SpeedButtonVereinWechseln->click();

    EXPECT_EQ(buch.gezeigt, (std::vector<QString>{Form_System_Verein_wechseln, Form_Buchung_FinKto_Wechsel}));
    EXPECT_EQ(k.StringAktVereinsNummer, QStringLiteral("10001"));
    EXPECT_EQ(k.StringAktVereinsname, QStringLiteral("Turnverein"));
    EXPECT_EQ(k.IntegerAktJahr, 2023);
    EXPECT_EQ(k.IntegerAktFinKto, 101);
    EXPECT_FALSE(k.BooelanVierBereiche);
    EXPECT_EQ(k.WirtschaftsJahresbegin, QDate(2023, 1, 1));
    EXPECT_EQ(master->windowTitle(), QStringLiteral("QOR - Kassenlotse 3.57 / Geladener Verein: Turnverein"));
    EXPECT_TRUE(zeigt(fenster.RectTabMain));
    EXPECT_TRUE(zeigt(fenster.FFrame_Buchung_Frame_Haupt));
    EXPECT_EQ(aktiverReiter(), 1);
    EXPECT_EQ(beendet, 0);
}

// The registration callback creates and selects a new club without bookings. After the choice is
// left, the welcome panel and the title both show the new club.
TEST_F(MasterTest, NeuerVereinOhneBuchungenNenntSichImFenstertitel)
{
    vereinGeladen();
    const QString b = QStringLiteral("10002");
    // The creation makes the new club current; the choice is then left.
    Drehbuch buch(k, Antworten{{Form_System_Registrier, {Token::System_Registrier_Erfolgreich}},
                   {Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Abbrechen}}});
    buch.beimZeigen(Form_System_Registrier, [&] {
        verein(b, QStringLiteral("Schützenverein"), 2025, 0);
        kontenplan(b, 2025, QStringLiteral("2"));
        waehlen(b, QStringLiteral("Schützenverein"), 2025, 0);
    });
    fenster.SpeedButtonNeuerVerein->click();
    EXPECT_EQ(buch.gezeigt, (std::vector<QString>{Form_System_Registrier, Form_System_Verein_wechseln}));
    EXPECT_TRUE(zeigt(fenster.Rect_Start));
    EXPECT_EQ(master->windowTitle(), QStringLiteral("QOR - Kassenlotse 3.57 / Geladener Verein: Schützenverein"));
}

// Leaving the year switch keeps tab 3 and the year. Creating a year and then opening it runs the
// chooser on tab 1 and takes four areas from the chart of 2024.
TEST_F(MasterTest, JahresschleifeLaedtNurBeiJahrAufrufen)
{
    vereinGeladen();
    kontenplan(QStringLiteral("10001"), 2024, QStringLiteral("4"));
    {
        SCOPED_TRACE("year switch left: tab 3 stays");
        master->MenuControl(3);
        Drehbuch buch(k, Antworten{{Form_System_Jahr_wechseln, {Token::Jahr_Abbrechen}}, {Form_Buchung_FinKto_Wechsel, {}}});
        fenster.SpeedButtonBuchungsjahrWechseln->click();
        EXPECT_EQ(buch.gezeigt, std::vector<QString>{Form_System_Jahr_wechseln});
        EXPECT_EQ(aktiverReiter(), 3);
        EXPECT_EQ(k.IntegerAktJahr, 2023);
    }
    {
        SCOPED_TRACE("new year created and opened: the account is chosen on tab 1");
        Drehbuch buch(k, Antworten{{Form_System_Neues_Jahr, {Token::Jahr_wechseln}},
                       {Form_System_Jahr_wechseln, {Token::Jahr_Aufrufen}},
                       {Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Kto_Bebuchen}}});
        // The context's year is moved to 2024 as the year dialog would move it, so the four-area
        // chart of 2024 applies.
        buch.beimZeigen(Form_System_Jahr_wechseln, [this] { k.IntegerAktJahr = 2024; });
        fenster.SpeedButtonBuchungsjahrNeu->click();
        EXPECT_EQ(buch.gezeigt, (std::vector<QString>{Form_System_Neues_Jahr, Form_System_Jahr_wechseln, Form_Buchung_FinKto_Wechsel}));
        EXPECT_EQ(aktiverReiter(), 1);
        EXPECT_TRUE(k.BooelanVierBereiche);
    }
}

// Every reload of the booking view writes the account band anew, so a mark in it shows
// whether the view was loaded since.
TEST_F(MasterTest, NachJahrAufrufenLaedtNurDieKontowahlDieBuchungsansichtNeu)
{
    vereinGeladen();
    const QString marke = QStringLiteral("nicht neu geladen");
    sicht.TextFinKto->setText(marke);

    // With the token set, MenuControl(1) leaves the view as it is and clears the token; the next
    // call reloads, so the band changes.
    k.StringAbbruchSteuerung = Token::Jahr_Aufrufen;
    master->MenuControl(1);
    EXPECT_EQ(sicht.TextFinKto->text(), marke);
    EXPECT_TRUE(k.StringAbbruchSteuerung.isEmpty());
    master->MenuControl(1);
    EXPECT_NE(sicht.TextFinKto->text(), marke);

    sicht.TextFinKto->setText(marke);
    // Through the year switch, the chooser's answer is expected to reload the booking view.
    master->MenuControl(3);
    Drehbuch buch(k, Antworten{{Form_System_Jahr_wechseln, {Token::Jahr_Aufrufen}},
                            {Form_Buchung_FinKto_Wechsel, {Token::FinKto_Wechsel_Kto_Bebuchen}}});
    fenster.SpeedButtonBuchungsjahrWechseln->click();
    EXPECT_NE(sicht.TextFinKto->text(), marke);
    EXPECT_EQ(aktiverReiter(), 1);
}

// Each case deletes a year or a club through the deletion module inside the dialog's callback. An
// only year ends the program without a backup or end dialog. Another club ends with a backup of
// the loaded club and the end dialog. A year with another left, or a cancel, keeps the program
// running on tab 1.
TEST_F(MasterTest, LoeschenEndetNurNachEinemGeloeschtenVereinUndSichertNurDenGeladenen)
{
    enum class Was { EinzigesJahr, AndererVerein, JahrMitRest, Abbruch };
    struct Fall {
        const char* name;
        Was was;
        QString modus;
        bool endet;
        std::vector<QString> gesichert;
        bool endeDialog;
    };
    const QString geladen = QStringLiteral("10001");
    for (const Fall& f : std::vector<Fall>{{"only year", Was::EinzigesJahr, Token::Jahr_loeschen, true, {}, false},
                                           {"another club", Was::AndererVerein, Token::Verein_loeschen, true, {geladen}, true},
                                           {"a year of two", Was::JahrMitRest, Token::Jahr_loeschen, false, {}, true},
                                           {"cancelled", Was::Abbruch, Token::Verein_loeschen, false, {}, true}}) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        vereinGeladen();
        verein(QStringLiteral("20002"), QStringLiteral("Schützenverein"));
        // The stored value is the one the password module derives for a club without a password,
        // so the deletion below is given an empty password.
        ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_VEREIN_STAMM SET VERSION_RES = :W WHERE VEREINSNUMMER = '20002'"),
                        {{QStringLiteral("W"), QString::number(*passwort::keinPasswortWert(QStringLiteral("Schützenverein"),
                                                                                          QStringLiteral("20002")))}}));
        kontenplan(QStringLiteral("20002"), 2023, QStringLiteral("2"));
        if (f.was == Was::JahrMitRest) {
            // A second year with a booking on 104 and four areas gives the program a year to move
            // to once 2023 is gone.
            kontenplan(geladen, 2024, QStringLiteral("4"));
            buchung(geladen, 2024, 104);
        }
        std::vector<QString> gesichert;
        // The recorder logs the club number current at each backup, so the test can check that
        // only the loaded club was saved.
        master->Backup = [&] {
            gesichert.push_back(k.StringAktVereinsNummer);
            return Ergebnis();
        };
        master->MenuControl(3);
        Drehbuch buch(k, Antworten{{Form_System_loeschen_Verein_Jahr, {QString()}}, {Form_Buchung_FinKto_Wechsel, {}}});
        QString modus;
        buch.beimZeigen(Form_System_loeschen_Verein_Jahr, [&] {
            // The mode token tells which of the two delete buttons opened the dialog.
            modus = k.StringAbbruchSteuerung;
            bool geloescht = false, falsch = false;
            Ergebnis e;
            if (f.was == Was::EinzigesJahr || f.was == Was::JahrMitRest)
                e = loeschung::JahrLoeschen(*Form_DataCon, k, 2023, geloescht);
            else if (f.was == Was::AndererVerein)
                e = loeschung::VereinLoeschen(*Form_DataCon, k, QStringLiteral("20002"), QString(), falsch);
            // For another club, a successful VereinLoeschen counts as a deletion.
            geloescht = geloescht || (f.was == Was::AndererVerein && e);
            EXPECT_TRUE(e) << e.meldung().toStdString();
            // The context flag carries the deletion's result back to the main window, as the
            // dialog would.
            k.BooleanLoeschungDurchgefuehrt = geloescht;
        });
        (f.modus == Token::Jahr_loeschen ? fenster.SpeedButtonJahrLoeschen : fenster.SpeedButtonVereinLoeschen)->click();
        EXPECT_EQ(modus, f.modus);
        EXPECT_EQ(beendet, f.endet ? 1 : 0);
        EXPECT_EQ(gesichert, f.gesichert);
        EXPECT_EQ(k.BooleanFestschreibenProgrammEnde, f.endeDialog);
        if (!f.endet) {
            EXPECT_EQ(aktiverReiter(), 1);
        }
        if (f.was == Was::JahrMitRest) {
            // After 2023 is deleted, the program moves to 2024 on its booked account 104 with four
            // areas.
            EXPECT_EQ(k.IntegerAktJahr, 2024);
            EXPECT_EQ(k.IntegerAktFinKto, 104);
            EXPECT_TRUE(k.BooelanVierBereiche);
        }
    }
}

TEST_F(MasterTest, WirtschaftsjahrUndEroeffnungKnopfZeigenIhrenDialog)
{
    {
        // Each of the two buttons only has to show its dialog.
        Drehbuch buch(k, Antworten{{Fenster::Form_System_Eroefnung_Aktualisieren, {QString()}}});
        fenster.SpeedButtonEroeffnungAktualisieren->click();
        EXPECT_EQ(buch.gezeigt, std::vector<QString>{Fenster::Form_System_Eroefnung_Aktualisieren});
    }
    Drehbuch buch(k, Antworten{{Fenster::Form_System_Wirtschaftsjahr, {QString()}}});
    fenster.SpeedButton_Wirtschaftsjahr->click();
    EXPECT_EQ(buch.gezeigt, std::vector<QString>{Fenster::Form_System_Wirtschaftsjahr});
}

TEST_F(MasterTest, UpdateKnopfJeNachErgebnisDerPruefung)
{
    // The sentence naming the download area, added to the no-connection message when the variable
    // is set.
    const QString satz = QStringLiteral(
        "Sie können das Update auch im Downloadbereich unserer Internetseite herunterladen: https://www.example.org/download");
    const QString keinNetz = QStringLiteral("Es konnte keine Internetverbindung zur Updateprüfung hergestellt werden.");
    struct Fall {
        const char* name;
        int update;
        bool downloadbereich;
        Antworten antworten;
        QStringList meldungen;
        bool endet;
    };
    const Fall faelle[] = {
        {"no update service set up", 0, false, {},
         {QStringLiteral("Für die Updateprüfung ist keine Updatequelle eingerichtet. Die Updateprüfung ist daher "
                         "ausgeschaltet.")},
         false},
        {"no newer version", 2, false, {},
         {QStringLiteral("Es wurde eine Updateprüfung durchgeführt.\r\rEs liegt kein neues Update für den QOR Kassenlotse vor.")},
         false},
        {"no connection", 3, false, {}, {keinNetz}, false},
        {"refused address, already told", 4, false, {}, {}, false},
        {"no connection, with the download area", 3, true, {}, {keinNetz + QStringLiteral("\r\r") + satz}, false},
        {"update offered and declined", 1, false, {{Form_System_Update, {QString()}}}, {}, false},
        {"update offered and started: the program ends", 1, false,
         {{Form_System_Update, {Token::System_Update_Programm_Beenden}}}, {}, true},
    };
    // HOME points into a temporary directory for the whole loop and is set back after it, so the
    // cases run against an empty home directory.
    QTemporaryDir home;
    const QByteArray alterHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        vereinGeladen();
        // The variable decides whether the no-connection message gets the download sentence.
        if (f.downloadbereich)
            qputenv("QOR_XQ_DOWNLOADBEREICH", "https://www.example.org/download");
        else
            qunsetenv("QOR_XQ_DOWNLOADBEREICH");
        master->Updatepruefen = [&f] { return f.update; };
        // The progress window is shown before the click; when an update is offered, it must be
        // hidden again.
        Form_System_Geduld->zeigen();
        ui::ScriptedMessages meldungen;
        Drehbuch buch(k, f.antworten);
        fenster.SpeedButtonUpdate->click();
        EXPECT_EQ(meldungen->texts(), f.meldungen);
        // One showing is expected for each scripted dialog.
        EXPECT_EQ(buch.gezeigt.size(), f.antworten.size());
        EXPECT_EQ(beendet, f.endet ? 1 : 0);
        EXPECT_EQ(k.BooleanFestschreibenProgrammEnde, !f.endet);
        if (f.update == 1) {
            EXPECT_FALSE(Form_System_Geduld->isVisible());
        }
    }
    qunsetenv("QOR_XQ_DOWNLOADBEREICH");
    qputenv("HOME", alterHome);
}

// For each tab, only that tab's toolbar and frame are shown and enabled, and tab 1's toolbar
// returns to display mode. The order 2, 3, 4, 1 ends back on tab 1. The active header is white
// with black text, the inactive ones dark red with white text.
TEST_F(MasterTest, ReiterwechselZeigtKopfLeisteUndRahmenDesReiters)
{
    vereinGeladen();
    const std::vector<QWidget*> leisten = {fenster.RectTabBuchungen, fenster.RectTabJournale, fenster.RectTabWechseln,
                                           fenster.RectTabDatensicherung};
    const std::vector<QWidget*> rahmen = {fenster.FFrame_Buchung_Frame_Haupt, fenster.FFrame_Journal_Frame_Haupt,
                                          fenster.FFrame_System_Frame_Verwalten, fenster.FFrame_System_Frame_System};
    for (int tab : {2, 3, 4, 1}) {
        SCOPED_TRACE(tab);
        k.StringAbbruchSteuerung = Token::Jahr_Aufrufen;
        // The toolbar is put into entry mode before each switch, so the checks show that switching
        // resets it.
        master->ButtonSetzenBuchenBeginnen();
        EXPECT_EQ(master->MenuControl(tab), 0);
        EXPECT_EQ(aktiverReiter(), tab);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(zeigt(leisten[i]), i + 1 == tab) << i;
            EXPECT_EQ(zeigt(rahmen[i]), i + 1 == tab) << i;
            EXPECT_EQ(rahmen[i]->isEnabled(), i + 1 == tab) << i;
        }
        // Leaving or entering a tab puts tab 1's toolbar back to display mode.
        EXPECT_FALSE(fenster.SpeedButtonBuchungAbbrechen->isEnabled());
        EXPECT_EQ(fenster.SpeedButtonBuchen->text(), QStringLiteral("Buchungen erfassen"));
        // The Jahr_Aufrufen token is used up only when tab 1 is entered; on the other tabs it
        // stays set.
        EXPECT_EQ(k.StringAbbruchSteuerung.isEmpty(), tab == 1);
    }
    const QPalette aktiv = fenster.RectTabButtonBuchungen->palette();
    const QPalette inaktiv = fenster.RectTabButtonJournale->palette();
    EXPECT_EQ(aktiv.color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(fenster.RectTabButtonBuchungen->text()->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(inaktiv.color(QPalette::Window), QColor(0x8B, 0x00, 0x00));
    EXPECT_EQ(fenster.RectTabButtonJournale->text()->palette().color(QPalette::WindowText), QColor(Qt::white));
}

// The grid is 5 pixels narrower than its frame, up to a cap: 1180 with four areas, 1000 with two.
// Examples: 1190 gives 1185, 1191 gives the cap 1180, 1010 gives 1005, and 900 gives 895.
TEST_F(MasterTest, GitterbreiteAnDenGrenzen)
{
    struct Fall {
        bool vier;
        int rahmen;
        int gitter;
    };
    for (const Fall& f : {Fall{true, 1191, 1180}, Fall{true, 1190, 1185}, Fall{false, 1011, 1000}, Fall{false, 1010, 1005},
                          Fall{true, 1500, 1180}, Fall{false, 900, 895}}) {
        SCOPED_TRACE(f.rahmen);
        k.BooelanVierBereiche = f.vier;
        sicht.RectBase->resize(f.rahmen, 400);
        master->FormResize();
        EXPECT_EQ(sicht.StringGridBuch->width(), f.gitter);
    }
}

// A booking with a lock stamp can only be cancelled, not deleted, and the status line says it is
// locked. An empty or blank stamp is no lock. In entry mode every editing and navigation button is
// disabled, help excepted.
TEST_F(MasterTest, FestgeschriebeneBuchungErlaubtNurStornieren)
{
    master->ButtonSetzenBuchenAbschliessen();
    QLineEdit* fest = sicht.EditFestgeschrieben;
    QLabel* status = sicht.TextStatus1;
    fest->setText(QStringLiteral("Erika Kassenwart"));
    EXPECT_FALSE(fenster.SpeedButtonBuchungLoeschen->isEnabled());
    EXPECT_TRUE(fenster.SpeedButtonBuchungstornieren->isEnabled());
    EXPECT_EQ(status->text(), QStringLiteral("Buchungen anzeigen: Buchung festgeschrieben"));
    fest->clear();
    EXPECT_TRUE(fenster.SpeedButtonBuchungLoeschen->isEnabled());
    EXPECT_FALSE(fenster.SpeedButtonBuchungstornieren->isEnabled());
    EXPECT_EQ(status->text(), QStringLiteral("Buchungen anzeigen: Buchung noch nicht festgeschrieben"));
    // a stamp of blanks, as a backup keeps it, is no lock
    fest->setText(QStringLiteral("Erika Kassenwart"));
    // The stamp is first set to a name so that the change to blanks is a real change the window
    // reacts to.
    fest->setText(QStringLiteral("   "));
    EXPECT_TRUE(fenster.SpeedButtonBuchungLoeschen->isEnabled());
    EXPECT_FALSE(fenster.SpeedButtonBuchungstornieren->isEnabled());
    EXPECT_EQ(status->text(), QStringLiteral("Buchungen anzeigen: Buchung noch nicht festgeschrieben"));

    master->ButtonSetzenBuchenBeginnen();
    EXPECT_EQ(fenster.SpeedButtonBuchen->text(), QStringLiteral("Buchung speichern"));
    EXPECT_TRUE(fenster.SpeedButtonBuchungAbbrechen->isEnabled());
    for (QWidget* b : std::initializer_list<QWidget*>{fenster.SpeedButtonBuchungAendern, fenster.SpeedButtonBuchungLoeschen,
                                                     fenster.SpeedButtonBuchungstornieren, fenster.SpeedButtonFinanzkonto,
                                                     fenster.SpeedButtonKontenplan, fenster.SpeedButtonBuchungenSortieren,
                                                     fenster.SpeedButtonFestschreiben})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(fenster.SpeedButtonHelp->isEnabled());
}

// All four tab toolbars have an end button; each one ends once, runs one backup and writes the
// working context.
TEST_F(MasterTest, JederProgrammBeendenKnopfSchliesstUndSichertDenArbeitskontext)
{
    for (const char* knopf : {"SpeedButtonBuchungenBeenden", "SpeedButtonJournaleBeenden", "SpeedButtonVerwaltenBeenden",
                              "SpeedButtonSystemBeenden"}) {
        SCOPED_TRACE(knopf);
        TearDown();
        SetUp();
        vereinGeladen();
        int gesichert = 0;
        master->Backup = [&] {
            ++gesichert;
            return Ergebnis();
        };
        // The buttons are found by object name, so a renamed button fails here and not at the
        // click.
        auto* b = master->findChild<QToolButton*>(QString::fromLatin1(knopf));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QStringLiteral("Programm beenden"));
        b->click();
        EXPECT_EQ(beendet, 1);
        EXPECT_EQ(gesichert, 1);
        EXPECT_EQ(geladenMarke(QStringLiteral("10001")), QStringLiteral("X"));
    }
}

// The direct report buttons load their template at once, and one of them warns once about the
// report. The selection buttons load a template only when their dialog is left through the report
// button, not Abbrechen.
TEST_F(MasterTest, BerichtsknoepfeZeigenIhrenBerichtUndNachDerAuswahlNurOhneAbbruch)
{
    ui::ScriptedMessages meldungen;
    vereinGeladen();
    master->MenuControl(2);
    TForm_Journal_Frame_Haupt* rahmen = fenster.FFrame_Journal_Frame_Haupt;
    // Only the file name of the loaded template is compared, not its directory.
    const auto vorlage = [rahmen] { return QFileInfo(rahmen->FrxReportMain().path()).fileName(); };
    EXPECT_EQ(vorlage(), QStringLiteral("leer.fr3"));
    EXPECT_TRUE(rahmen->datenquellen().Vereinsdaten.enabled());

    struct Direkt {
        TSpeedButton* knopf;
        const char* vorlage;
    };
    for (const Direkt& d : {Direkt {fenster.SpeedButtonVermoegen, "Abschluss_Vermoegen.fr3"},
                            Direkt {fenster.SpeedButtonGuV, "Abschluss_GuV_2.fr3"},
                            Direkt {fenster.SpeedButtonKontenplanDrucken, "Kontenplan.fr3"},
                            Direkt {fenster.SpeedButtonHauptbuch, "Hauptbuch.fr3"}}) {
        d.knopf->click();
        EXPECT_EQ(vorlage(), QLatin1String(d.vorlage));
    }
    EXPECT_EQ(meldungen->texts(), QStringList {QStringLiteral("Sie sollten diesen Bericht dem Finanzamt nur dann vorlegen, wenn "
                                                              "Sie nach der GoBD- Fähigkeit des Programms gefragt werden.")});

    // The selection dialogs, answered from a timer while they are shown.
    Form_Journal_Finanz_Salden = new TForm_Journal_Finanz_Salden(*Form_DataCon, k, master);
    Form_Journal_Finanz_Journal = new TForm_Journal_Finanz_Journal(*Form_DataCon, k, master);
    Form_Journal_Sach_Salden = new TForm_Journal_Sach_Salden(*Form_DataCon, k, master);
    Form_Journal_Sach_Journal = new TForm_Journal_Sach_Journal(*Form_DataCon, k, master);
    struct Auswahl {
        TSpeedButton* knopf;
        QPushButton* abbrechen;
        QPushButton* bericht;
        const char* vorlage;
    };
    const Auswahl auswahl[] = {
        {fenster.SpeedButtonFinSalden, Form_Journal_Finanz_Salden->CornerButtonAbbrechen, Form_Journal_Finanz_Salden->CornerButtonSaldenliste,
         "Salden_Finanz_2_Gesamt.fr3"},
        {fenster.SpeedButtonFinJournale, Form_Journal_Finanz_Journal->CornerButtonAbbrechen, Form_Journal_Finanz_Journal->CornerButtonAlleKonten,
         "Journal_Finanz_2_Gesamt.fr3"},
        {fenster.SpeedButtonSaldenSalden, Form_Journal_Sach_Salden->CornerButtonAbbrechen, Form_Journal_Sach_Salden->CornerButtonSaldenliste,
         "Salden_Sach_2_Gesamt.fr3"},
        {fenster.SpeedButtonJSachJournale, Form_Journal_Sach_Journal->CornerButtonAbbrechen, Form_Journal_Sach_Journal->CornerButtonAlleKonten,
         "Journal_Sach_2_Gesamt.fr3"},
    };
    for (const Auswahl& a : auswahl) {
        SCOPED_TRACE(a.vorlage);
        for (QPushButton* antwort : {a.abbrechen, a.bericht}) {
            // Aufruf_Leer resets to the empty template, so a cancelled dialog must leave leer.fr3
            // in place.
            rahmen->Aufruf_Leer();
            // The zero timer fires inside the dialog's modal loop, which starts with the button
            // click, and presses the answer button there.
            QTimer::singleShot(0, antwort, [antwort] { antwort->click(); });
            a.knopf->click();
            EXPECT_EQ(vorlage(), antwort == a.abbrechen ? QStringLiteral("leer.fr3") : QLatin1String(a.vorlage));
        }
    }
    EXPECT_TRUE(dialoge::vorhanden(Fenster::Form_Journal_Drucken_Frei_1));
    // The dialogs were created by this test and not by master, so they are deleted and their
    // global pointers cleared here.
    delete Form_Journal_Finanz_Salden;
    delete Form_Journal_Finanz_Journal;
    delete Form_Journal_Sach_Salden;
    delete Form_Journal_Sach_Journal;
    Form_Journal_Finanz_Salden = nullptr;
    Form_Journal_Finanz_Journal = nullptr;
    Form_Journal_Sach_Salden = nullptr;
    Form_Journal_Sach_Journal = nullptr;
}

// Runs the built program with the access-code option and types the code twice. Matching codes must
// exit with 0 and print the setting line with the one-way value. A mismatch or empty input must
// exit with 1 and print nothing.
TEST(Designerzugang, DasProgrammGibtDieEinstellungsZeileMitDemEinwegwertDesCodesAus)
{
    // The build directory comes from the environment; without the binary the test stops with its
    // path.
    const QString programm = qEnvironmentVariable("QOR_TEST_BINARY_DIR") + QStringLiteral("/bin/QOR_XQ_30");
    ASSERT_TRUE(QFileInfo::exists(programm)) << programm.toStdString();
    struct Fall {
        QByteArray eingabe;
        bool eingerichtet;
    };
    for (const Fall& f : {Fall {"Geheim-42\nGeheim-42\n", true}, Fall {"Geheim-42\nGeheim-43\n", false}, Fall {"\n\n", false}}) {
        QProcess p;
        p.start(programm, {QStringLiteral("--designer-zugangscode")});
        ASSERT_TRUE(p.waitForStarted());
        p.write(f.eingabe);
        p.closeWriteChannel();
        // Waits at most 60 seconds, so a program that keeps waiting for input fails the test
        // instead of hanging it.
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString aus = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        EXPECT_EQ(p.exitCode(), f.eingerichtet ? 0 : 1);
        if (!f.eingerichtet) {
            EXPECT_TRUE(aus.isEmpty());
            continue;
        }
        ASSERT_TRUE(aus.startsWith(QStringLiteral("DESIGNER_ZUGANGSCODE=P"))) << aus.toStdString();
        // the line holds the one-way value, never the code
        EXPECT_FALSE(aus.contains(QStringLiteral("Geheim")));
        // The value starts after the first '='. It must check against the code typed and not
        // against a different code.
        const QString wert = aus.mid(aus.indexOf(QLatin1Char('=')) + 1);
        EXPECT_TRUE(einweg::pruefen(QStringLiteral("Geheim-42"), wert));
        EXPECT_FALSE(einweg::pruefen(QStringLiteral("Geheim-43"), wert));
    }
}

namespace {

// Runs aktion once the dialog is shown (from within its modal loop).
void wennSichtbar(QDialog* dialog, std::function<void()> aktion)
{
    // The timer polls every 5 ms because exec() blocks the caller. It stops and deletes itself on
    // the first tick with the dialog visible, so the action runs once. As a child of the dialog,
    // it is removed with the dialog if that is never shown.
    auto* t = new QTimer(dialog);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, dialog, [t, dialog, aktion] {
        if (!dialog->isVisible())
            return;
        t->stop();
        t->deleteLater();
        aktion();
    });
    t->start();
}

// The program end of a loaded club with bookings, with the real program-end dialog.
class ProgrammEndeTest : public MasterTest {
protected:
    // Besides the loaded club, SetUp seeds two 2023 bookings. Key 900 is unlocked with an empty
    // stamp and a NULL date, and key 901 was locked before. It also adds a 2022 booking and a
    // second club with one booking. That makes five bookings, two of them unlocked in club 10001's
    // 2023.
    void SetUp() override
    {
        MasterTest::SetUp();
        ablauf.clear();
        ::Form_System_ProgrammEnde = new TForm_System_ProgrammEnde(master);
        vereinGeladen();
        // Unlocked as NULL and as an empty text, and one locked before; another year and another club.
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, JAHR, VEREINSNUMMER, BELEGNUMMER, DATUM, "
                                       "FINANZKONTONUMMER, GEGENKONTONUMMER, BETRAG, FESTGESCHRIEBEN_VON, FESTGESCHRIEBEN_DATUM) "
                                       "VALUES (900, 2023, '10001', 2, '2023-04-01', 101, 200, 5, '', NULL)")));
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, JAHR, VEREINSNUMMER, BELEGNUMMER, DATUM, "
                                       "FINANZKONTONUMMER, GEGENKONTONUMMER, BETRAG, FESTGESCHRIEBEN_VON, FESTGESCHRIEBEN_DATUM) "
                                       "VALUES (901, 2023, '10001', 3, '2023-05-01', 104, 200, 7, 'Alt', '2023-06-30')")));
        buchung(QStringLiteral("10001"), 2022, 101);
        verein(QStringLiteral("10002"), QStringLiteral("Schützenverein"), 2023, 101);
        buchung(QStringLiteral("10002"), 2023, 101);
        // The marker shows whether the working context was written at the end.
        ASSERT_TRUE(sql(QStringLiteral("UPDATE QORXQ_VEREIN_STAMM SET GELADEN = ''")));
        // The real writer and rolling backup.
        m_sicherung = std::make_unique<TForm_System_Datensicherung>(*Form_DataCon, k);
        ::Form_System_Datensicherung = m_sicherung.get();
        // The recorder logs the step and then calls the real rolling backup, so ablauf shows the
        // order and the file count shows the result.
        master->Backup = [this] {
            ablauf.push_back(QStringLiteral("Backup"));
            return ::Form_System_Datensicherung->Backup();
        };
    }

    // The global pointer is cleared before its object goes, and the base TearDown then deletes
    // master.
    void TearDown() override
    {
        ::Form_System_Datensicherung = nullptr;
        m_sicherung.reset();
        MasterTest::TearDown();
    }

    // The rolling-backup slots of club 10001.
    int rollendeSicherungen() const
    {
        // Counts the files named after club 10001 in the data directory's Backup folder.
        return int(QDir(m_dir.filePath(QStringLiteral("Backup"))).entryList({QStringLiteral("10001_*")}, QDir::Files).size());
    }

    // COALESCE counts a NULL stamp and an empty stamp alike as unlocked.
    int offen(const QString& nummer, int jahr)
    {
        db::Query& h = Form_DataCon->Query_Help;
        h.close();
        h.setSQL(QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN WHERE VEREINSNUMMER = :N AND JAHR = :J AND "
                                "COALESCE(FESTGESCHRIEBEN_VON, '') = ''"));
        h.setParam(QStringLiteral("N"), nummer);
        h.setParam(QStringLiteral("J"), qint64(jahr));
        EXPECT_TRUE(h.open());
        const int n = h.fieldAt(0).asInteger();
        h.close();
        return n;
    }

    // Records the messages and file dialogs into ablauf.
    void mitschreiben(ui::ScriptedMessages& meldungen)
    {
        meldungen->onPrompt = [this](const ui::Prompt& p) {
            ablauf.push_back(p.kind == ui::Kind::SaveFile ? QStringLiteral("Speichern unter ") + p.value : p.text);
        };
    }

    std::vector<QString> ablauf;
    std::unique_ptr<TForm_System_Datensicherung> m_sicherung;
};

const QString festgeschrieben = QStringLiteral("Die Buchungsdaten wurden erfolgreich festgeschrieben.");
const QString dateiwahl =
    QStringLiteral("Bitte legen Sie im folgenden Fenster den Dateiname und den Pfad für die Datensicherung fest.");

} // namespace

// Each case first sets both answers to Ja; the dialog must still open on Nein. Closing through the
// window's close box counts like the OK button and keeps the choices made.
TEST_F(MasterTest, ProgrammEndeDialogStehtBeimZeigenAufNeinUndDerSchliessknopfGiltWieOk)
{
    TForm_System_ProgrammEnde dialog(master);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Form_System_ProgrammEnde"));
    EXPECT_EQ(dialog.size(), QSize(832, 441));
    EXPECT_EQ(dialog.CornerButtonAbbrechen->text(), QStringLiteral("OK / Programm beenden"));
    struct Fall {
        const char* name;
        bool sicherung, festschreiben;
        bool schliessknopf;
    };
    const Fall faelle[] = {
        {"both Ja, close box", true, true, true},
        {"both Ja, button", true, true, false},
        {"backup only, close box", true, false, true},
        {"lock only, button", false, true, false},
        {"nothing chosen, close box", false, false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        // What the last end chose does not carry over.
        dialog.RadioButton_Sicherung_Ja->setChecked(true);
        dialog.RadioButton_festschreiben_Ja->setChecked(true);
        bool voreingestellt = false;
        wennSichtbar(&dialog, [&] {
            voreingestellt = dialog.RadioButton_Sicherung_Nein->isChecked() && dialog.RadioButton_festschreiben_Nein->isChecked();
            (f.sicherung ? dialog.RadioButton_Sicherung_Ja : dialog.RadioButton_Sicherung_Nein)->click();
            (f.festschreiben ? dialog.RadioButton_festschreiben_Ja : dialog.RadioButton_festschreiben_Nein)->click();
            if (f.schliessknopf)
                dialog.close();
            else
                dialog.CornerButtonAbbrechen->click();
        });
        dialog.exec();
        EXPECT_TRUE(voreingestellt);
        EXPECT_EQ(dialog.Sicherung(), f.sicherung);
        EXPECT_EQ(dialog.Festschreiben(), f.festschreiben);
    }
}

// Return and Enter press the focused button of the program-end dialog as Space does; with the
// focus on a choice they press "OK / Programm beenden" after the arrow keys moved the choice.
TEST_F(MasterTest, ProgrammEndeDialogEndetMitEnterUndLeertasteAufDemFokus)
{
    TForm_System_ProgrammEnde dialog(master);
    struct Fall {
        const char* name;
        QRadioButton* TForm_System_ProgrammEnde::*wahl; // nullptr: the focus is on the button
        std::vector<Qt::Key> pfeile; // keys before the last one
        Qt::Key taste;
        bool sicherung, festschreiben;
    };
    const Fall faelle[] = {
        {"Return on the button", nullptr, {}, Qt::Key_Return, false, false},
        {"Enter of the keypad on the button", nullptr, {}, Qt::Key_Enter, false, false},
        {"Space on the button", nullptr, {}, Qt::Key_Space, false, false},
        {"backup chosen by arrow, Return", &TForm_System_ProgrammEnde::RadioButton_Sicherung_Nein, {Qt::Key_Left}, Qt::Key_Return,
         true, false},
        {"lock chosen by arrow, Enter", &TForm_System_ProgrammEnde::RadioButton_festschreiben_Nein, {Qt::Key_Up}, Qt::Key_Enter,
         false, true},
        {"there and back, Return", &TForm_System_ProgrammEnde::RadioButton_festschreiben_Nein, {Qt::Key_Left, Qt::Key_Right},
         Qt::Key_Return, false, false},
        {"Tab from the first choice to the second, lock by arrow", &TForm_System_ProgrammEnde::RadioButton_Sicherung_Nein,
         {Qt::Key_Tab, Qt::Key_Left}, Qt::Key_Return, false, true},
    };
    // The arrows move within a radio group. Example: with the focus on the backup's Nein, Left
    // chooses its Ja, and Return then ends with a backup and no lock. In the Tab case the focus
    // moves to the lock group before the arrow.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        bool haengt = false;
        QWidget* erster = nullptr;
        wennSichtbar(&dialog, [&] {
            // Key events only reach the focus widget of the active window, so the dialog is made
            // active first.
            QApplication::setActiveWindow(&dialog);
            erster = QApplication::focusWidget();
            QWidget* ziel = f.wahl ? static_cast<QWidget*>(dialog.*f.wahl) : dialog.CornerButtonAbbrechen;
            ziel->setFocus(Qt::TabFocusReason);
            for (Qt::Key p : f.pfeile)
                QTest::keyClick(QApplication::focusWidget(), p);
            QTest::keyClick(QApplication::focusWidget(), f.taste);
            // a dialog that stays open would leave the test waiting for ever
            QTimer::singleShot(200, &dialog, [&] {
                if (dialog.isVisible()) {
                    haengt = true;
                    dialog.reject();
                }
            });
        });
        dialog.exec();
        // On show the focus must sit on the preset answer of the first group, not on whatever
        // widget comes first.
        EXPECT_EQ(erster, dialog.RadioButton_Sicherung_Nein); // the chosen answer, not the first
        EXPECT_FALSE(haengt);
        EXPECT_EQ(dialog.Sicherung(), f.sicherung);
        EXPECT_EQ(dialog.Festschreiben(), f.festschreiben);
    }
}

// Depending on the answers, the order is lock message, then the file choice and success message,
// then the rolling backup. A rolling backup is always written. The entry in progress is dropped,
// the old lock of key 901 stays, and the chosen file holds the year as it stands after the lock:
// three bookings, with three or one locked.
TEST_F(ProgrammEndeTest, JeNachAntwortFestschreibenDannSichernDannRollierendeSicherung)
{
    const QString vorschlag = QDir::home().filePath(QStringLiteral("XQ Sicherungsdatei Turnverein.XQS"));
    const QString ziel = m_dir.filePath(QStringLiteral("stick/Turnverein.XQS"));
    const QString erfolg = QStringLiteral("Sicherung wurde erfolgreich durchgeführt.");
    struct Fall {
        const char* name;
        bool festschreiben, sichern, schliessknopf;
        bool dateiGewaehlt;
        std::vector<QString> ablauf;
    };
    const Fall faelle[] = {
        {"both Ja: lock message, then the backup's file choice, then the rolling backup", true, true, true, true,
         {festgeschrieben, dateiwahl, QStringLiteral("Speichern unter ") + vorschlag, erfolg, QStringLiteral("Backup")}},
        {"both Ja, file choice cancelled: nothing written but the rolling backup", true, true, false, false,
         {festgeschrieben, dateiwahl, QStringLiteral("Speichern unter ") + vorschlag, QStringLiteral("Backup")}},
        {"both Nein (the preset): only the working context and the rolling backup", false, false, false, false,
         {QStringLiteral("Backup")}},
        {"lock only", true, false, true, false, {festgeschrieben, QStringLiteral("Backup")}},
        {"backup only", false, true, false, true,
         {dateiwahl, QStringLiteral("Speichern unter ") + vorschlag, erfolg, QStringLiteral("Backup")}},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        QDir().mkpath(m_dir.filePath(QStringLiteral("stick")));
        QFile::remove(ziel);
        const int vorher = rollendeSicherungen();
        // The end comes in the middle of an entry: dropped without a question.
        fenster.SpeedButtonBuchen->click();
        ASSERT_TRUE(fenster.SpeedButtonBuchungAbbrechen->isEnabled());
        ui::ScriptedMessages meldungen;
        mitschreiben(meldungen);
        if (f.sichern) {
            if (f.dateiGewaehlt)
                meldungen->answerFile(ziel);
            else
                meldungen->cancelNext();
        }
        // The end dialog is the global one that SetUp created.
        TForm_System_ProgrammEnde* d = ::Form_System_ProgrammEnde;
        wennSichtbar(d, [&] {
            if (f.festschreiben)
                d->RadioButton_festschreiben_Ja->click();
            if (f.sichern)
                d->RadioButton_Sicherung_Ja->click();
            if (f.schliessknopf)
                d->close();
            else
                d->CornerButtonAbbrechen->click();
        });
        fenster.SpeedButtonBuchungenBeenden->click();

        EXPECT_EQ(beendet, 1);
        EXPECT_EQ(ablauf, f.ablauf);
        EXPECT_TRUE(meldungen->allAnswersUsed());
        EXPECT_EQ(geladenMarke(QStringLiteral("10001")), QStringLiteral("X"));
        EXPECT_FALSE(fenster.SpeedButtonBuchungAbbrechen->isEnabled());
        EXPECT_EQ(rollendeSicherungen(), vorher + 1);
        // Every unlocked booking of the club and year, and nothing else.
        EXPECT_EQ(offen(QStringLiteral("10001"), 2023), f.festschreiben ? 0 : 2);
        EXPECT_EQ(offen(QStringLiteral("10001"), 2022), 1);
        EXPECT_EQ(offen(QStringLiteral("10002"), 2023), 1);
        db::Query& h = Form_DataCon->Query_Help;
        h.close();
        ASSERT_TRUE(h.open(QStringLiteral("SELECT COUNT(*) FROM QORXQ_BUCHUNGEN")));
        // Five rows as seeded; the interrupted entry added nothing.
        EXPECT_EQ(h.fieldAt(0).asInteger(), 5); // the entry was not saved
        h.close();
        ASSERT_TRUE(h.open(QStringLiteral("SELECT FESTGESCHRIEBEN_VON, FESTGESCHRIEBEN_DATUM FROM QORXQ_BUCHUNGEN WHERE SCHLUESSEL = 901")));
        EXPECT_EQ(h.fieldAt(0).asString(), QStringLiteral("Alt"));
        EXPECT_EQ(h.fieldAt(1).asDate(), QDate(2023, 6, 30));
        h.close();
        if (f.festschreiben) {
            // All newly locked rows share one stamp, with the current user and today's date.
            ASSERT_TRUE(h.open(QStringLiteral("SELECT DISTINCT FESTGESCHRIEBEN_VON, FESTGESCHRIEBEN_DATUM FROM QORXQ_BUCHUNGEN "
                                              "WHERE VEREINSNUMMER = '10001' AND JAHR = 2023 AND SCHLUESSEL <> 901")));
            EXPECT_EQ(h.recordCount(), 1);
            EXPECT_EQ(h.fieldAt(0).asString(), QStringLiteral("Erika Kassenwart"));
            EXPECT_EQ(h.fieldAt(1).asDate(), QDate::currentDate());
            h.close();
        }
        // The chosen backup holds the year as it stands after the lock.
        ASSERT_EQ(QFile::exists(ziel), f.sichern && f.dateiGewaehlt);
        if (QFile::exists(ziel)) {
            const sicherung::GelesenesJahr gelesen = sicherung::leseJahrAusDatei(ziel, QStringLiteral("10001"), 2023);
            ASSERT_TRUE(gelesen.daten) << gelesen.meldung.toStdString();
            int gesperrt = 0;
            for (const auto& b : gelesen.daten->jahr.buchungen)
                gesperrt += b.FESTGESCHRIEBEN_VON.isEmpty() ? 0 : 1;
            EXPECT_EQ(gelesen.daten->jahr.buchungen.size(), 3);
            EXPECT_EQ(gesperrt, f.festschreiben ? 3 : 1);
        }
    }
}

// When master is closed with either start failure, the end dialog, the backups and the context
// write are all skipped. The marker stays empty and both 2023 bookings stay unlocked.
TEST_F(ProgrammEndeTest, ZweiteInstanzOderFehlgeschlageneDatenbankBeendenOhneJedeEndverarbeitung)
{
    for (const bool zweiteInstanz : {true, false}) {
        SCOPED_TRACE(zweiteInstanz ? "second instance" : "database could not be opened");
        TearDown();
        SetUp();
        k.BooleanAndereInstanzLaeuft = zweiteInstanz;
        k.BooleanDatenbanktreiberNachinstallieren = !zweiteInstanz;
        ui::ScriptedMessages meldungen;
        mitschreiben(meldungen);
        Drehbuch buch(k, Antworten{{Fenster::Form_System_ProgrammEnde, {}}});
        const int vorher = rollendeSicherungen();
        master->close();
        EXPECT_EQ(beendet, 1);
        EXPECT_TRUE(buch.gezeigt.empty());
        EXPECT_TRUE(ablauf.empty());
        EXPECT_EQ(rollendeSicherungen(), vorher);
        // The flags are cleared before the read-back, after the behaviour under test has run.
        k.BooleanAndereInstanzLaeuft = k.BooleanDatenbanktreiberNachinstallieren = false;
        EXPECT_EQ(geladenMarke(QStringLiteral("10001")), QString());
        EXPECT_EQ(offen(QStringLiteral("10001"), 2023), 2);
    }
}

// When the loaded club was deleted, the end shows no dialog and writes no backup, whether or not
// its number is still in the context. Deleting another club leaves the end as usual.
TEST_F(ProgrammEndeTest, NachDemLoeschenDesGeladenenVereinsWederDialogNochSicherung)
{
    struct Fall {
        const char* name;
        QString geloescht;  // the club the delete dialog removed
        bool nummerGeleert; // the deletion cleared the club from the working context
        bool wieImmer;
    };
    const Fall faelle[] = {
        {"loaded club deleted, context cleared", QStringLiteral("10001"), true, false},
        {"loaded club deleted, its number still in the context", QStringLiteral("10001"), false, false},
        {"another club deleted: the end runs as usual", QStringLiteral("10002"), false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        TearDown();
        SetUp();
        // The club's rows are removed from the three tables, as the deletion would remove them.
        for (const char* tabelle : {"QORXQ_BUCHUNGEN", "QORXQ_KONTENPLAN_LIVE", "QORXQ_VEREIN_STAMM"})
            ASSERT_TRUE(sql(QStringLiteral("DELETE FROM %1 WHERE VEREINSNUMMER = :N").arg(QLatin1String(tabelle)),
                            {{QStringLiteral("N"), f.geloescht}}));
        k.BooleanLoeschungDurchgefuehrt = true;
        if (f.nummerGeleert)
            k.StringAktVereinsNummer.clear();
        ui::ScriptedMessages meldungen;
        mitschreiben(meldungen);
        Drehbuch buch(k, Antworten{{Fenster::Form_System_ProgrammEnde, {QString()}}});
        const int vorher = rollendeSicherungen();
        fenster.SpeedButtonVerwaltenBeenden->click();
        EXPECT_EQ(beendet, 1);
        EXPECT_EQ(rollendeSicherungen(), vorher + (f.wieImmer ? 1 : 0));
        EXPECT_EQ(buch.gezeigt.size(), f.wieImmer ? 1u : 0u);
        EXPECT_EQ(ablauf, f.wieImmer ? std::vector<QString>{QStringLiteral("Backup")} : std::vector<QString>{});
        if (f.wieImmer) {
            EXPECT_EQ(geladenMarke(QStringLiteral("10001")), QStringLiteral("X"));
        }
    }
}

TEST_F(MasterTest, HilfeKnopfZeigtDasHilfefenster)
{
    Drehbuch buch(k, Antworten{{Form_System_Hilfe, {QString()}}});
    fenster.SpeedButtonHelp->click();
    EXPECT_EQ(buch.gezeigt, std::vector<QString>{Form_System_Hilfe});
}

// The remote-support program in the data directory's help folder starts only after a yes, and with
// no arguments. If the file is missing, a message gives its path with native separators.
TEST_F(MasterTest, FernwartungStartetErstNachJaDasProgrammDesHilfeordners)
{
    const QString frage = QStringLiteral(
        "Diese Funktion bietet Ihnen eine Fernwartungsunterstützung durch den Progammhersteller. \r\r"
        "Bitte rufen Sie diese Funktion nur auf, wenn Sie von der Anwenderhotline des Programmherstellers dazu aufgefordert "
        "werden.\r\rWollen Sie fortfahren?");
    const QString programm = m_dir.filePath(QStringLiteral("Hilfe/QOR_Support.exe"));
    struct Fall {
        const char* name;
        bool ja;
        bool vorhanden;
        size_t gestartet;
        int meldungen; // after the question
    };
    const Fall faelle[] = {
        {"No: nothing", false, true, 0, 0},
        {"Yes: started", true, true, 1, 0},
        {"Yes, but not installed: the message names the file", true, false, 0, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QFile::remove(programm);
        if (f.vorhanden) {
            QDir().mkpath(m_dir.filePath(QStringLiteral("Hilfe")));
            QFile datei(programm);
            // An empty file is enough, because the start itself is recorded instead of run.
            ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        }
        ui::ScriptedMessages meldungen;
        meldungen->answerQuestion(f.ja);
        // Starts are only recorded here, so the test can check the program and its arguments.
        ui::RecordedStarts starts;
        fenster.SpeedButtonFernwartung->click();
        // The question is always the first message; only the missing-file case adds a second.
        ASSERT_EQ(meldungen->shown.size(), size_t(1 + f.meldungen));
        EXPECT_EQ(meldungen->shown[0].kind, ui::Kind::Question);
        EXPECT_EQ(meldungen->shown[0].text, frage);
        if (f.meldungen) {
            EXPECT_TRUE(meldungen->lastText().contains(QDir::toNativeSeparators(programm)));
        }
        ASSERT_EQ(starts->starts.size(), f.gestartet);
        if (f.gestartet) {
            EXPECT_EQ(starts->starts[0].program, programm);
            EXPECT_TRUE(starts->starts[0].arguments.isEmpty());
        }
    }
}

namespace {

// Gives the middle page of a table's data (index < 0) or of one of its indexes a wrong page
// type in the closed database file, as a damaged disk would: the engine refuses the page when
// a read reaches it. false: no such page was found, nothing changed.
bool seiteBeschaedigen(const QString& datei, int seitengroesse, int relation, int index)
{
    // The database file is opened for reading and writing so that a single byte can be replaced in
    // place.
    QFile f(datei);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    // Reads a 16-bit little-endian number; for example, the bytes 0x2A and 0x01 give 298.
    const auto zahl = [](const QByteArray& b, int at) { return uchar(b.at(at)) | uchar(b.at(at + 1)) << 8; };
    std::vector<qint64> seiten;
    // Steps through whole pages only; a short header at the end stops the scan.
    for (qint64 pos = 0; pos + seitengroesse <= f.size(); pos += seitengroesse) {
        f.seek(pos);
        const QByteArray kopf = f.read(40);
        if (kopf.size() < 40)
            break;
        // a data page (type 5) names its table at byte 20; an index page (type 7) its table at
        // byte 28 and its index at byte 32
        const bool treffer = index < 0 ? kopf.at(0) == 5 && zahl(kopf, 20) == relation
                                       : kopf.at(0) == 7 && zahl(kopf, 28) == relation && uchar(kopf.at(32)) == index;
        // Every page matching the table, or the table and index, is collected, so the middle one
        // can be picked.
        if (treffer)
            seiten.push_back(pos);
    }
    if (seiten.empty())
        return false;
    // The middle match is damaged, e.g. the third of five pages. Its first byte gets the other
    // page type, 7 for a data page and 5 for an index page.
    f.seek(seiten[seiten.size() / 2]);
    return f.write(QByteArray(1, index < 0 ? '\x07' : '\x05')) == 1;
}

} // namespace

// A damaged page, met at the start or in the middle of a club load, is told once with the
// engine's reason; then the start ends as after a failed database start, while after a failed
// load the program goes on.
TEST_F(MasterTest, BeschaedigteSeiteWirdEinmalGemeldet)
{
    struct Fall {
        const char* tabelle;
        const char* index; // nullptr: a data page
        bool start;
    };
    const Fall faelle[] = {
        {"QORXQ_KONTENPLAN_LIVE", nullptr, true}, // the upgrade check fails before the start does
        {"QORXQ_BUCHUNGEN", nullptr, true},
        {"QORXQ_AUDITLOG", nullptr, true},
        {"QORXQ_VEREIN_STAMM", nullptr, true},
        {"QORXQ_KONTENPLAN_LIVE", nullptr, false},
        {"QORXQ_BUCHUNGEN", nullptr, false},
        {"QORXQ_BUCHUNGEN", "IX_BUCHUNGEN_FINKTO", false}, // only the booking view reads it
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.tabelle) + (f.index ? std::string(" ") + f.index : std::string()) + (f.start ? " start" : " load"));
        TearDown();
        SetUp();
        vereinGeladen();
        // enough rows for several pages of each kind
        ASSERT_TRUE(sql(QStringLiteral(
            "INSERT INTO QORXQ_BUCHUNGEN (SCHLUESSEL, JAHR, VEREINSNUMMER, BELEGNUMMER, DATUM, FINANZKONTONUMMER, "
            "GEGENKONTONUMMER, BETRAG, BEMERKUNG) "
            "WITH RECURSIVE R (N) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT N + 1 FROM R WHERE N < 1000) "
            "SELECT 1000 + N, 2023, '10001', N, DATE '2023-03-01', 101, 200, 10, 'Beitrag Nummer ' || N FROM R")))
            << Form_DataCon->Query_Help.lastError().toStdString();
        // A single audit row gives that table at least one data page.
        ASSERT_TRUE(sql(QStringLiteral("INSERT INTO QORXQ_AUDITLOG (SCHLUESSEL, VEREINNUMMER, JAHR) VALUES (1, '10001', 2023)")));
        db::Query& h = Form_DataCon->Query_Help;
        h.close();
        // One query reads the page size, the table's relation number and the index number, which
        // is the engine's index id minus one; for a data page the last column is not used.
        ASSERT_TRUE(h.open(QStringLiteral("SELECT (SELECT MON$PAGE_SIZE FROM MON$DATABASE), R.RDB$RELATION_ID, "
                                          "(SELECT I.RDB$INDEX_ID - 1 FROM RDB$INDICES I WHERE I.RDB$INDEX_NAME = '%2') "
                                          "FROM RDB$RELATIONS R WHERE R.RDB$RELATION_NAME = '%1'")
                               .arg(QLatin1String(f.tabelle), QLatin1String(f.index ? f.index : ""))));
        const int seitengroesse = int(h.fieldAt(0).asLargeInt());
        const int relation = int(h.fieldAt(1).asLargeInt());
        const int index = f.index ? int(h.fieldAt(2).asLargeInt()) : -1;
        h.close();
        // The connection is closed so that the file can be changed without the engine holding it.
        Form_DataCon->FDConnection_QORXQ.close();
        ASSERT_TRUE(seiteBeschaedigen(k.StringDatenbank, seitengroesse, relation, index));

        ui::ScriptedMessages meldungen;
        Drehbuch buch(k, Antworten{{Form_System_Verein_wechseln, {Token::System_Verein_wechslen_Verein_laden}}});
        buch.beimZeigen(Form_System_Verein_wechseln, [this] { waehlen(QStringLiteral("10001"), QStringLiteral("Turnverein"), 2023, 101); });
        if (f.start) {
            // The start cases run the database setup again and then the start. The load cases only
            // reopen the connection and switch clubs.
            Form_DataCon->Datenbankeinrichten_Schluessellesen();
            master->FormShow();
        } else {
            ASSERT_TRUE(Form_DataCon->FDConnection_QORXQ.open({k.StringDatenbank}));
            fenster.SpeedButtonVereinWechseln->click();
        }
        ASSERT_EQ(meldungen->shown.size(), 1u) << meldungen->texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(meldungen->lastText().contains(QLatin1String("wrong page type"))) << meldungen->lastText().toStdString();
        EXPECT_EQ(meldungen->lastText().contains(QLatin1String("Das Programm wird beendet.")), f.start);
        EXPECT_EQ(beendet, f.start ? 1 : 0);
        // The failed-database flag is set only when the damage is met at the start.
        EXPECT_EQ(k.BooleanDatenbanktreiberNachinstallieren, f.start);
    }
}
