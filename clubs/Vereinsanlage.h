// The operation behind the club creation dialog.
#pragma once

#include "core/Ergebnis.h"

#include <QString>
#include <QStringList>
#include <optional>

class TForm_DataCon;
struct Kontext;

// Creating a club: its row, its first chart of accounts from the template of its club type,
// and the new club as the current club of the context.
namespace vereinsanlage {

// The longest club number and name the creation dialog takes.
inline constexpr int NummerLaenge = 10;
inline constexpr int NameLaenge = 70;

// The club types offered; the first entry is the prompt and has no template.
const QStringList& Vereinsarten();

// What the user typed into the creation dialog.
struct Eingaben {
    QString name;
    QString nummer;
    QString jahr;
    QString art; // one of Vereinsarten()
};

// The refusals of the typed values (both duplicates when name and number are taken), empty when
// they may be written; then jahr holds the year. Reads the club list.
QStringList Pruefen(TForm_DataCon& dc, const Eingaben& e, int& jahr);

// The club row, the removal of chart rows left by an earlier club of the number (every year),
// the new club as the current club and its chart: all of it or nothing. On failure the context
// is as before and the caches of the club and chart queries are read anew.
Ergebnis VereinAnlegen(TForm_DataCon& dc, Kontext& k, const QString& name, const QString& nummer, int jahr, const QString& art);

// Copies the template rows of the club type Auswahl into the chart of the current club (the
// caller sets StringAktVereinsNummer first) for the year Jahr, with their change-log rows;
// the area flag follows when Jahr is the current year. Query_KONTENPLAN_LIVE is left open on
// the whole chart table. On failure nothing of it was written.
Ergebnis Kontenplanfuellen(TForm_DataCon& dc, Kontext& k, const QString& Auswahl, const QString& Vereinsnummer, int Jahr);

} // namespace vereinsanlage
