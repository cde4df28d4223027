/*
 * Maps report choices to template file names. nachToken accepts only the sixteen selector tokens
 * listed here. It replaces "_X_" in a token by "_4_" or "_2_" according to the club's number of
 * areas and appends ".fr3"; tokens with "_0_" keep their name. alle builds the full catalogue
 * once, on first use, from the six fixed templates and the journal and balance-list name patterns.
 */
#include "reports/Vorlagen.h"

#include "core/Steuerung.h"

namespace vorlagen {

namespace {

const QString& endung()
{
    static const QString e = QStringLiteral(".fr3");
    return e;
}

const QStringList& selektoren()
{
    // Text that is not in this list, whether a file name, a path or another spelling, gets
    // nullopt. Only these sixteen names can ever become a template name.
    static const QStringList s = {
        Token::Journal_Sach_0_Einzel, Token::Journal_Sach_X_Einzel, Token::Journal_Sach_0_Gesamt,
        Token::Journal_Sach_X_Gesamt, Token::Salden_Sach_0_Gesamt, Token::Salden_Sach_X_Gesamt,
        Token::Journal_Finanz_0_Einzel, Token::Journal_Finanz_0_Einzel_mit_Salden, Token::Journal_Finanz_X_Einzel,
        Token::Journal_Finanz_X_Einzel_mit_Salden, Token::Journal_Finanz_0_Gesamt, Token::Journal_Finanz_0_Gesamt_mit_Salden,
        Token::Journal_Finanz_X_Gesamt, Token::Journal_Finanz_X_Gesamt_mit_Salden, Token::Salden_Finanz_0_Gesamt,
        Token::Salden_Finanz_X_Gesamt,
    };
    return s;
}

} // namespace

QString GuV(bool vierBereiche)
{
    return vierBereiche ? QStringLiteral("Abschluss_GuV_4.fr3") : QStringLiteral("Abschluss_GuV_2.fr3");
}

std::optional<QString> nachToken(const QString& token, bool vierBereiche)
{
    if (!selektoren().contains(token))
        return std::nullopt;
    QString name = token;
    // For example, the token Journal_Finanz_X_Gesamt_mit_Salden becomes
    // "Journal_Finanz_4_Gesamt_mit_Salden.fr3" for four areas and
    // "Journal_Finanz_2_Gesamt_mit_Salden.fr3" otherwise.
    name.replace(QStringLiteral("_X_"), vierBereiche ? QStringLiteral("_4_") : QStringLiteral("_2_"));
    return name + endung();
}

const QStringList& alle()
{
    // The count works out as follows. Journal_Sach has 2 scopes times 3 digits, giving 6.
    // Salden_Sach gives 3. Journal_Finanz has 2 variants times 2 scopes times 3 digits, giving 12.
    // Salden_Finanz gives 3. That makes 24, plus the six fixed names, 30.
    static const QStringList namen = [] {
        QStringList n = {Leer, Kontenplan, Hauptbuch, GuV(true), GuV(false), Vermoegen};
        for (const QString& art : {QStringLiteral("Journal_Sach"), QStringLiteral("Salden_Sach"),
                                   QStringLiteral("Journal_Finanz"), QStringLiteral("Salden_Finanz")}) {
            const bool journal = art.startsWith(QLatin1String("Journal"));
            const QStringList umfaenge = journal ? QStringList {QStringLiteral("Einzel"), QStringLiteral("Gesamt")}
                                                 : QStringList {QStringLiteral("Gesamt")};
            const QStringList salden = art == QLatin1String("Journal_Finanz") ? QStringList {QString(), QStringLiteral("_mit_Salden")}
                                                                              : QStringList {QString()};
            // The balance variant is the outermost loop, then the scope, then the area digit. For
            // each kind, the "_0_", "_2_" and "_4_" names of one scope therefore come next to each
            // other.
            for (const QString& s : salden)
                for (const QString& u : umfaenge)
                    for (const char* stufe : {"0", "2", "4"})
                        n << art + QLatin1Char('_') + QLatin1String(stufe) + QLatin1Char('_') + u + s + endung();
        }
        return n;
    }();
    return namen;
}

} // namespace vorlagen
