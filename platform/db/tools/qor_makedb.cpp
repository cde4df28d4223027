// Build tool: makes a database file from DDL and data scripts.
//   qor_makedb OUTPUT SCRIPT...
// The file is made under a temporary name and renamed when every script ran, so that a
// failed build leaves no half-made database behind.
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: qor_makedb OUTPUT SCRIPT...\n");
        return 2;
    }
    const QString output = args[1];
    const QString temp = output + QStringLiteral(".neu");
    QFile::remove(temp);
    QString error;
    if (!db::Connection::createDatabase(temp, &error)) {
        std::fprintf(stderr, "qor_makedb: %s: %s\n", qPrintable(temp), qPrintable(error));
        return 1;
    }
    bool ok = true;
    {
        db::Connection c;
        db::Connection::Params p;
        p.database = temp;
        if (!c.open(p)) {
            std::fprintf(stderr, "qor_makedb: %s\n", qPrintable(c.lastError()));
            ok = false;
        }
        for (int i = 2; ok && i < args.size(); ++i) {
            QFile f(args[i]);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "qor_makedb: cannot read %s\n", qPrintable(args[i]));
                ok = false;
                break;
            }
            if (!c.executeScript(QString::fromUtf8(f.readAll()))) {
                std::fprintf(stderr, "qor_makedb: %s: %s\n", qPrintable(args[i]), qPrintable(QString(c.lastError()).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
                ok = false;
            }
        }
        c.close();
    }
    if (ok) {
        QFile::remove(output);
        ok = QFile::rename(temp, output);
    }
    if (!ok)
        QFile::remove(temp);
    return ok ? 0 : 1;
}
