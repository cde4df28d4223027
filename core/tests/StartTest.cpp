#include "core/Start.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray lies(const QString& p)
{
    QFile f(p);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void schreibe(const QString& p, const QByteArray& b)
{
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}

} // namespace

TEST(Versionsdatei, RecordsThePreviousVersionAndKeepsTheOtherLines)
{
    struct Case { const char* name; QByteArray vorher; const char* version; QByteArray nachher; };
    const Case cases[] = {
        {"missing file", QByteArray(), "0", "VERSION=3570\r\nDBCHARSET=UTF8\r\nBACKUP=ON\r\n"},
        {"3350 with other lines", "VERSION=3350\r\nDBCHARSET=UTF8\r\nBACKUP=OFF\r\nX=\xe4\x81\r\n", "3350",
         "VERSION=3570\r\nDBCHARSET=UTF8\r\nBACKUP=OFF\r\nX=\xe4\x81\r\n"},
        {"no line end at all", "VERSION=3400", "3400", "VERSION=3570\r\n"},
        {"bare line feeds stay", "VERSION=3401\nA\nB", "3401", "VERSION=3570\nA\nB"},
        {"no four digits", "VERSION=35\r\nA\r\n", "0", "VERSION=3570\r\nA\r\n"},
        {"garbage in line 1", "Hallo\r\n", "0", "VERSION=3570\r\n"},
        {"letters", "VERSION=3a50\r\n", "0", "VERSION=3570\r\n"},
        {"empty file", "", "0", "VERSION=3570\r\n"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("Kassenlotse.ini"));
        if (QByteArray(c.name) != "missing file")
            schreibe(p, c.vorher);
        const auto r = start::versionsdateiPruefen(p, QStringLiteral("3570"));
        EXPECT_EQ(r.vorherigeVersion, QString::fromLatin1(c.version)) << c.name;
        EXPECT_TRUE(r.fehler.isEmpty()) << c.name;
        EXPECT_EQ(lies(p), c.nachher) << c.name;
    }
}

TEST(Vorlagedatei, ReadsEveryLineOrNamesTheBadOne)
{
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("KONTENVORLAGE.XQS"));
    QByteArray gut;
    for (int i = 0; i < 120; ++i)
        gut += QByteArray("Andere Vereine\t2\t") + QByteArray::number(100 + i) + "\tKonto M\xfcller\tFinanzkonto\tFxyz\r\n";
    schreibe(p, gut + "\r\n");
    auto r = start::vorlagedateiLesen(p);
    ASSERT_TRUE(std::holds_alternative<std::vector<start::Vorlagezeile>>(r));
    const auto& rows = std::get<std::vector<start::Vorlagezeile>>(r);
    ASSERT_EQ(rows.size(), 120u);
    EXPECT_EQ(rows[0].kontenbezeichnung, QStringLiteral("Konto Müller"));
    EXPECT_EQ(rows[0].bereichKurz, QStringLiteral("F"));
    EXPECT_EQ(rows[119].kontonummer, 219);

    struct Case { QByteArray zeile; const char* teil; };
    const Case bad[] = {
        {"Andere Vereine\tzwei\t100\tKasse\tFinanzkonto\tF", "Vereinsbereiche"},
        {"Andere Vereine\t2\t\tKasse\tFinanzkonto\tF", "Kontonummer"},
        {"Andere Vereine\t2\t1000\tKasse\tFinanzkonto\tF", "Kontonummer"},
        {"Andere Vereine\t2\t100\tKasse", "sechs"},
        {"Andere Vereine\t2\t100\tEine Bezeichnung mit viel zu vielen Zeichen\tFinanzkonto\tF", "Kontenbezeichnung"},
        {"Andere Vereine\t3\t100\tKasse\tFinanzkonto\tF", "Vereinsbereiche"},
        {"Andere Vereine\t2\t100\tKasse\tFinanzkonto\t", "Kürzel"},
    };
    for (const auto& c : bad) {
        schreibe(p, "Andere Vereine\t2\t100\tKasse\tFinanzkonto\tF\r\n\r\n" + c.zeile + "\r\n");
        r = start::vorlagedateiLesen(p);
        ASSERT_TRUE(std::holds_alternative<QString>(r)) << c.zeile.constData();
        const QString msg = std::get<QString>(r);
        EXPECT_TRUE(msg.contains(QStringLiteral("Zeile 3"))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(QString::fromUtf8(c.teil))) << msg.toStdString();
    }
}

TEST(Prozesse, CountsProgramsByNamePrefix)
{
    QTemporaryDir proc;
    QDir d(proc.path());
    const char* names[] = {"QOR_XQ_30", "qor_xq_30", "QOR_X", "bash", "QOR_XQ_KONV"};
    int pid = 100;
    for (const char* n : names) {
        d.mkpath(QString::number(pid));
        schreibe(d.filePath(QString::number(pid) + QStringLiteral("/comm")), QByteArray(n) + "\n");
        ++pid;
    }
    // an ended, not yet reaped instance does not count
    d.mkpath(QStringLiteral("200"));
    schreibe(d.filePath(QStringLiteral("200/comm")), "QOR_XQ_30\n");
    schreibe(d.filePath(QStringLiteral("200/stat")), "200 (QOR_XQ_30) Z 1 200 200 0 -1\n");
    schreibe(d.filePath(QStringLiteral("100/stat")), "100 (QOR_XQ_30) S 1 100 100 0 -1\n");
    d.mkpath(QStringLiteral("self"));
    schreibe(d.filePath(QStringLiteral("self/comm")), "QOR_XQ_30\n");
    EXPECT_EQ(start::zaehleProzesse(QStringLiteral("QOR_XQ"), proc.path()), 3);
    EXPECT_EQ(start::zaehleProzesse(QStringLiteral("QOR_XQ"), proc.filePath(QStringLiteral("fehlt"))), 0);
}
