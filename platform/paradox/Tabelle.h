// The access to the old version's Paradox tables, for the converter.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <cstdio>
#include <optional>
#include <variant>

struct px_doc;

// The tables of the old version: Paradox files read and written record by record through
// pxlib, in place of the old database engine.
namespace paradox {

// Starts the engine; the folder is the session's network-control folder and must exist. False (and a German reason) when the engine cannot be used.
bool sitzungStarten(const QString& netzOrdner, QString* fehler);
void sitzungBeenden();

// The file of that name in the folder, the case of the name not counting (the old program ran
// where case did not matter); the exact name wins. Empty when there is none.
QString dateiFinden(const QString& ordner, const QString& name);

enum class Feldtyp { Alpha, Zahl, Datum, Anderer };

struct Feld {
    QString name;
    Feldtyp typ = Feldtyp::Anderer;
    int pxTyp = 0;
    int laenge = 0;     // bytes in the record
    int versatz = 0;    // offset in the record
};

using Feldwert = std::variant<double, QString, QDate>;

class Tabelle {
public:
    enum class Modus { Lesen, Schreiben };

    Tabelle() = default;
    ~Tabelle();
    Tabelle(const Tabelle&) = delete;
    Tabelle& operator=(const Tabelle&) = delete;

    // Opens the file at the path (its name found regardless of case) after its structure was
    // checked, and reads every record. False with fehler() when the file is missing, damaged,
    // or pxlib refuses it.
    bool oeffnen(const QString& pfad, Modus modus = Modus::Lesen);
    void schliessen();
    bool offen() const { return m_doc != nullptr; }
    const QString& fehler() const { return m_fehler; }
    const QString& pfad() const { return m_pfad; }

    const QList<Feld>& felder() const { return m_felder; }
    // -1 when the table has no such field (the case of the name does not count).
    int feldIndex(const QString& name) const;
    // True when every named field is there with its type; otherwise false with fehler().
    bool hatFelder(const QList<std::pair<QString, Feldtyp>>& erwartet);

    int anzahl() const { return int(m_saetze.size()); }
    void erster() { m_pos = 0; }
    void naechster() { ++m_pos; }
    bool ende() const { return m_pos >= m_saetze.size(); }
    int position() const { return int(m_pos); }

    // Values of the current record. An empty number field reads as 0, an empty date (all zero
    // bytes) as no date, an alpha field up to its first zero byte as Windows-1252.
    double zahl(int feld) const;
    std::optional<QDate> datum(int feld) const;
    QString text(int feld) const;

    // Writes one alpha field of the current record, cut to the field's length as the old
    // engine did. Unchanged text writes nothing.
    bool textSchreiben(int feld, const QString& text);
    // Appends a record with the given fields (the others empty); alpha texts are cut to their
    // field's length. The cursor stays where it was.
    bool anhaengen(const QList<std::pair<int, Feldwert>>& werte);

    // The bytes of an alpha field as they are stored: Windows-1252, at most laenge bytes.
    static QByteArray alphaBytes(const QString& text, int laenge);

private:
    bool scheitern(const QString& grund);
    bool einlesen();

    px_doc* m_doc = nullptr;
    FILE* m_datei = nullptr;
    QByteArray m_inhalt;        // the file's bytes while it is open for reading
    Modus m_modus = Modus::Lesen;
    QString m_pfad;
    QString m_fehler;
    QString m_pxFehler;
    QList<Feld> m_felder;
    QList<QByteArray> m_saetze;
    QList<long> m_positionen;   // file offset of each record
    qsizetype m_pos = 0;
    int m_satzlaenge = 0;

    friend void pxFehlerMerken(px_doc*, int, const char*, void*);
};

} // namespace paradox
