// Test support: old backups built for the converter's tests.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

// Writes the tables of an old backup with pxlib, laid out as the old version kept them.
namespace altbau {

struct Konto {
    double Ktonr = 0;
    QString Ktobez;
    QString Status;
};

struct Buchung {
    double Belegnr = 0;
    QDate Datum;           // invalid: no date
    double Betrag = 0;
    double Gegenkonto = 0;
    double Iant = 0, Want = 0, Zant = 0, Vant = 0;
    double Ibet = 0, Wbet = 0, Zbet = 0, Vbet = 0;
    QString Kontobez;
    QString Bemerkung;
    double Finkoref = 0;
    double Finkto = 0;
    QString Finktobez;
};

void kontenplan(const QString& ordner, const QList<Konto>& konten);
void finanzkonten(const QString& ordner, const QString& jahr, const QList<double>& konten);
void buchungen(const QString& ordner, const QString& jahr, double konto, const QList<Buchung>& zeilen);

// A backup of the years 2005 and 2006: the chart (with 999 and the expense account 720), the financial accounts
// 101 and 102 in both years, receipts, payments, a transfer, a booking without date, a
// booking on counter account 480 that the chart lacks. With vierBereiche the chart holds 260
// "Vermögensvewaltung".
void zweiJahre(const QString& ordner, bool vierBereiche);

} // namespace altbau
