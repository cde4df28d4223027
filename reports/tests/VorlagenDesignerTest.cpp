// Every one of the thirty templates shown by its runner as in the program, opened in the
// designer through the gesture on "drucken", saved unchanged and closed: the file holds what
// it held, the designer and the preview show the pages shown before, and so does the next run.
#include "reports/tests/Beispielverein.h"

#include "platform/base/Einwegwert.h"
#include "platform/report/Designer.h"
#include "platform/report/Preview.h"
#include "platform/ui/Meldungen.h"
#include "reports/Designerzugang.h"
#include "reports/Unit_Journal_Frame_Haupt.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The texts of each prepared page.
QList<QStringList> seiten(const report::PreparedReport& r)
{
    QList<QStringList> out;
    for (const report::PreparedPage& p : r.pages) {
        QStringList texte;
        for (const report::PreparedObject& o : p.objects)
            if (o.kind == report::PreparedObject::Text)
                texte << o.text;
        out << texte;
    }
    return out;
}

// Where two reports differ first; empty when every page holds the same texts.
QString unterschied(const QList<QStringList>& ist, const QList<QStringList>& soll)
{
    if (ist.size() != soll.size())
        return QStringLiteral("%1 Seiten statt %2").arg(ist.size()).arg(soll.size());
    for (qsizetype p = 0; p < ist.size(); ++p) {
        for (qsizetype i = 0; i < std::min(ist[p].size(), soll[p].size()); ++i)
            if (ist[p][i] != soll[p][i])
                return QStringLiteral("Seite %1, Text %2: „%3“ statt „%4“").arg(p + 1).arg(i).arg(ist[p][i], soll[p][i]);
        if (ist[p].size() != soll[p].size())
            return QStringLiteral("Seite %1: %2 Texte statt %3").arg(p + 1).arg(ist[p].size()).arg(soll[p].size());
    }
    return QString();
}

QByteArray inhalt(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The area digit of a template name; "" for the reports without one.
QString stufe(const QString& name)
{
    for (const char* s : {"_0", "_2", "_4"})
        if (name.contains(QLatin1String(s) + QLatin1Char('_')) || name.contains(QLatin1String(s) + QLatin1Char('.')))
            return QString(QLatin1Char(s[1]));
    return QString();
}

class VorlagenImDesigner : public ::testing::TestWithParam<bool> {
protected:
    ui::ScriptedMessages meldungen;
    beispiel::Verein verein {GetParam()};
    Kontext& k = verein.k;
    QTemporaryDir ordner;
    QByteArray zugang;

    void SetUp() override
    {
        ASSERT_TRUE(verein.gueltig()) << verein.fehler().toStdString();
        ASSERT_TRUE(verein.buchen(beispiel::buchungen(GetParam(), 400))) << verein.fehler().toStdString();
        // The designer writes into the template folder: a copy of the shipped one.
        ASSERT_TRUE(ordner.isValid());
        for (const QString& name : vorlagen::alle())
            ASSERT_TRUE(QFile::copy(QStringLiteral(QOR_BERICHTE_ORDNER) + name, ordner.filePath(name))) << name.toStdString();
        k.StringBerichtsPfad = ordner.path() + QLatin1Char('/');
        zugang = qgetenv("QOR_XQ_DESIGNER_ZUGANGSCODE");
        qputenv("QOR_XQ_DESIGNER_ZUGANGSCODE", einweg::wert(QStringLiteral("Geheim-42"), 1).toUtf8());
        designerzugang::bremse().erfolg();
        designerzugang::warten = [](std::chrono::milliseconds) {};
    }

    void TearDown() override
    {
        designerzugang::warten = nullptr;
        if (zugang.isNull())
            qunsetenv("QOR_XQ_DESIGNER_ZUGANGSCODE");
        else
            qputenv("QOR_XQ_DESIGNER_ZUGANGSCODE", zugang);
    }

    // The template's report as the program shows it: the dialog's load, then the runner.
    void zeigen(TForm_Journal_Frame_Haupt& frame, const QString& name)
    {
        if (name == vorlagen::Leer)
            return frame.Aufruf_Leer();
        if (name == vorlagen::Kontenplan)
            return frame.Aufruf_Kontenplan();
        if (name == vorlagen::Hauptbuch)
            return frame.Aufruf_Hauptbuch();
        if (name.startsWith(QLatin1String("Abschluss_GuV")))
            return frame.Aufruf_Abschluss_GUV();
        if (name == vorlagen::Vermoegen)
            return frame.Aufruf_Abschluss_Vermoegen();
        const berichte::Ergebnis e = beispiel::vorlageLaden(name, *verein.dc, k);
        ASSERT_TRUE(e.ok) << e.fehler.toStdString();
        if (name.startsWith(QLatin1String("Journal_Sach")))
            frame.Aufruf_Journal_SachKonto();
        else if (name.startsWith(QLatin1String("Salden_Sach")))
            frame.Aufruf_Salden_SachKonto();
        else if (name.startsWith(QLatin1String("Journal_Finanz")))
            frame.Aufruf_Journal_FinanzKonto();
        else
            frame.Aufruf_Salden_FinanzKonto();
    }

    // Ctrl + Alt + left click on "drucken" with the code; in the designer "Speichern" as often
    // as asked, then "Schließen". The designer's pages are handed back.
    QList<QStringList> speichernImDesigner(TForm_Journal_Frame_Haupt& frame, int mal)
    {
        QList<QStringList> imDesigner;
        bool offen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<report::Designer*>(QApplication::activeModalWidget());
            if (!d)
                return;
            offen = true;
            imDesigner = seiten(*d->preview()->report());
            for (int i = 0; i < mal; ++i)
                d->findChild<QPushButton*>(QStringLiteral("ButtonSpeichern"))->click();
            d->findChild<QPushButton*>(QStringLiteral("ButtonSchliessen"))->click();
        });
        meldungen->answerInput(QStringLiteral("Geheim-42"));
        frame.SpeedButtonDruckenMouseDown(Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(offen);
        return imDesigner;
    }
};

} // namespace

TEST_P(VorlagenImDesigner, SavingAnUnchangedTemplateKeepsTheFileAndTheReport)
{
    const bool vier = GetParam();
    // The booking tab came first: the bookings query carries the booking view's date order,
    // which the runners switch off for loading and on again after showing.
    verein.dc->Query_BUCHUNGEN.setIndexName(QStringLiteral("DATUM"));
    ASSERT_TRUE(berichte::BuchungsdateiVervollstaendigen(*verein.dc, k).ok);
    TForm_Journal_Frame_Haupt frame(*verein.dc, k);
    frame.ConnectData();
    int gezeigt = 0;
    for (const QString& name : vorlagen::alle()) {
        // the templates of the other number of areas are not this club's
        const QString s = stufe(name);
        if (s == (vier ? QLatin1String("2") : QLatin1String("4")))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QString pfad = ordner.filePath(name);
        const QByteArray vorher = inhalt(pfad);
        zeigen(frame, name);
        ASSERT_EQ(QFileInfo(frame.FrxReportMain().path()).fileName(), name);
        const QList<QStringList> gezeigtVorher = seiten(*frame.FrxReportMain().prepared());
        ASSERT_GE(gezeigtVorher.size(), 1);
        ++gezeigt;

        // Saved twice: the file is the same, and so is the report in the designer and after it;
        // the bookings keep the order the runner left them in.
        const bool buchungsansicht = verein.dc->Query_BUCHUNGEN.indexesActive();
        EXPECT_EQ(unterschied(speichernImDesigner(frame, 2), gezeigtVorher), QString());
        EXPECT_TRUE(inhalt(pfad) == vorher);
        EXPECT_EQ(unterschied(seiten(*frame.FrxReportMain().prepared()), gezeigtVorher), QString());
        EXPECT_EQ(frame.frxPreviewMain->report(), frame.FrxReportMain().prepared());
        EXPECT_EQ(verein.dc->Query_BUCHUNGEN.indexesActive(), buchungsansicht);

        // The next run of the report reads the saved file.
        zeigen(frame, name);
        EXPECT_EQ(unterschied(seiten(*frame.FrxReportMain().prepared()), gezeigtVorher), QString());
        // the access code was asked for, and nothing else was said
        EXPECT_EQ(meldungen->texts(), QStringList {QStringLiteral("Passwort:")});
        meldungen->clear();
    }
    // the four without a digit, the eight without areas and the nine of the club's areas;
    // with the other club, all thirty
    EXPECT_EQ(gezeigt, 21);
}

INSTANTIATE_TEST_SUITE_P(Bereiche, VorlagenImDesigner, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("VierBereiche") : std::string("ZweiBereiche"); });
