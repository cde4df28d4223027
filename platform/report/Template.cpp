/*
 * Turns the lines of a report template into a Template, or into a list of faults each tagged with
 * its line number. Each non-blank, non-# line is split into a keyword and attributes, then
 * dispatched to a handler that checks the attributes and fills page settings, page bands, data
 * bands, groups or objects. The parser remembers which band is open, so that text and line objects
 * go into the band written last. Once every line is read, texts without their own font take the
 * values of the single font statement. loadTemplate wraps this for a file on disk, and
 * newTemplateText supplies the lines a fresh template starts with.
 */
#include "platform/report/Template.h"

#include "platform/base/Win1252.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <set>

namespace report {

namespace {

// One attribute of a statement; the name is lower-cased by splitLine, while the value keeps its
// case and has quotes and doubled quotes already resolved.
struct Attr {
    QString name;
    QString value;
    bool flag = false; // written without "=value"
};

// One parsed line: the lower-cased first word plus its attributes in written order, duplicates
// included, since duplicates are rejected later by allowed().
struct Statement {
    QString keyword;
    std::vector<Attr> attrs;
};

QString lineError(int line, const QString& what) { return QStringLiteral("Zeile %1: %2").arg(line).arg(what); }

// Splits a line into its keyword and attributes; false and *error for an open quote.
bool splitLine(const QString& text, Statement& st, QString* error)
{
    const int n = text.size();
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i].isSpace())
            ++i;
    };
    // A word ends at whitespace or at '=', so "size=10" yields the name "size" and leaves i on the
    // '='.
    auto word = [&] {
        const int start = i;
        while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('='))
            ++i;
        return text.mid(start, i - start);
    };
    skipBlanks();
    // A line starting with '=' gets an empty keyword, and the loop below then reports the nameless
    // '='.
    st.keyword = word().toLower();
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        Attr a;
        a.name = word().toLower();
        if (a.name.isEmpty()) {
            *error = QStringLiteral("Ein „=“ steht ohne Namen davor.");
            return false;
        }
        // A name without '=' is a flag such as "bold"; a name with '=' takes a quoted or bare
        // value.
        if (i < n && text[i] == QLatin1Char('=')) {
            ++i;
            if (i < n && text[i] == QLatin1Char('"')) {
                ++i;
                bool closed = false;
                while (i < n) {
                    if (text[i] == QLatin1Char('"')) {
                        // Two quotes in a row inside a quoted value stand for one quote, so "a""b"
                        // gives a"b; a single quote closes the value.
                        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                            a.value += QLatin1Char('"');
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    a.value += text[i++];
                }
                if (!closed) {
                    *error = QStringLiteral("Ein Anführungszeichen ist nicht geschlossen.");
                    return false;
                }
            } else {
                // A bare value runs to the next whitespace and may itself contain '=' or quotes,
                // e.g. key=a=b gives the value a=b.
                const int start = i;
                while (i < n && !text[i].isSpace())
                    ++i;
                a.value = text.mid(start, i - start);
            }
        } else {
            // A flag with no value; needsValue() rejects it wherever a value is required, and
            // flag() reads it as yes.
            a.flag = true;
        }
        st.attrs.push_back(a);
    }
    return true;
}

// The explicitly written parts of a text style; the rest comes from the "font" statement.
struct FontGiven {
    // Set only for text objects in objectStmt and read in finish(); true means finish() leaves
    // that part of the style alone.
    bool family = false, size = false, bold = false, italic = false;
};

// Holds all parse state for one run; a fresh parser is meant for each call of run(), as
// parseTemplate does.
class TemplateParser {
public:
    // Keeps going after most faults so that one pass reports as many lines as possible; only a
    // first statement other than "report" stops the loop.
    ParseResult run(const QStringList& lines)
    {
        ParseResult r;
        bool started = false;
        for (int i = 0; i < lines.size(); ++i) {
            m_line = i + 1;
            // Trimming happens before the comment test, so an indented "# ..." line is a comment
            // too.
            const QString trimmed = lines[i].trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
                continue;
            Statement st;
            QString why;
            if (!splitLine(trimmed, st, &why)) {
                error(why);
                continue;
            }
            // The first real statement must be "report"; a line that fails to split before it
            // reports its own fault and the search continues with the next line.
            if (!started) {
                if (st.keyword != QLatin1String("report")) {
                    error(QStringLiteral("Die Datei ist keine Berichtsvorlage dieses Programms („report version=1“ fehlt)."));
                    break;
                }
                started = true;
            }
            statement(st);
        }
        if (!started && m_errors.isEmpty())
            m_errors << lineError(1, QStringLiteral("Die Datei ist keine Berichtsvorlage dieses Programms („report version=1“ fehlt)."));
        finish();
        // The template is handed out only when no fault was recorded; otherwise templ keeps its
        // default and only the faults are returned.
        if (m_errors.isEmpty())
            r.templ = std::move(m_t);
        r.errors = m_errors;
        return r;
    }

private:
    Template m_t;
    QStringList m_errors;
    int m_line = 0;
    // Each of report, page and font may appear once; a second one is reported and ignored.
    bool m_seenReport = false, m_seenPage = false, m_seenFont = false;
    // Filled by the font statement and copied into texts by finish(); values not written there
    // keep Style's defaults.
    Style m_defaultFont;
    // Where objects go and what may come next.
    Band* m_band = nullptr;
    // Open data band, or null outside one; groupheader, detail and groupfooter require it.
    DataBand* m_data = nullptr;
    // Set by detail in the open data band; group headers must come before it and group footers
    // after it.
    bool m_detailSeen = false;
    // Footers already written in the open data band; used to pair each footer with a header from
    // the innermost outward.
    int m_footers = 0;
    // Lower-cased names of data bands and groups, so names must differ regardless of case across
    // the whole template.
    std::set<QString> m_names;
    // Pointers into vectors are taken only once the vectors stop growing.
    struct ObjectRef {
        // Index into m_t.data of the band that holds the object.
        int dataIndex;  // -1: a band of the page
        // Index of the group within that data band.
        int group;      // -1 detail / page band
        bool footer;
        BandKind pageBand;
        std::size_t index;
        FontGiven given;
    };
    // One entry per accepted object, in file order, so finish() can find each object again after
    // all vectors are filled.
    std::vector<ObjectRef> m_refs;
    // Location of the band currently taking objects; copied into each new ObjectRef.
    struct BandRef {
        int dataIndex;
        int group;
        bool footer;
        BandKind pageBand;
    } m_current {};

    // Uses m_line, so it must run while the line being checked is current.
    void error(const QString& what) { m_errors << lineError(m_line, what); }

    // Dispatch on the lower-cased keyword; text and line share one handler that tells them apart.
    void statement(const Statement& st)
    {
        const QString& k = st.keyword;
        if (k == QLatin1String("report"))
            reportStmt(st);
        else if (k == QLatin1String("page"))
            pageStmt(st);
        else if (k == QLatin1String("font"))
            fontStmt(st);
        else if (k == QLatin1String("title"))
            pageBand(st, BandKind::Title, m_t.title);
        else if (k == QLatin1String("pageheader"))
            pageBand(st, BandKind::PageHeader, m_t.pageHeader);
        else if (k == QLatin1String("summary"))
            pageBand(st, BandKind::Summary, m_t.summary);
        else if (k == QLatin1String("pagefooter"))
            pageBand(st, BandKind::PageFooter, m_t.pageFooter);
        else if (k == QLatin1String("data"))
            dataStmt(st);
        else if (k == QLatin1String("groupheader"))
            groupHeaderStmt(st);
        else if (k == QLatin1String("detail"))
            detailStmt(st);
        else if (k == QLatin1String("groupfooter"))
            groupFooterStmt(st);
        else if (k == QLatin1String("text") || k == QLatin1String("line"))
            objectStmt(st);
        else
            error(QStringLiteral("Unbekannte Angabe „%1“.").arg(st.keyword));
    }

    // Checks that only known attributes are written; false after reporting the first other one.
    bool allowed(const Statement& st, std::initializer_list<const char*> names)
    {
        // First pass rejects unknown names, second pass rejects repeats, so a statement with both
        // faults reports only the unknown name.
        for (const Attr& a : st.attrs) {
            bool ok = false;
            for (const char* n : names)
                ok = ok || a.name == QLatin1String(n);
            if (!ok) {
                error(QStringLiteral("„%1“ ist bei „%2“ nicht erlaubt.").arg(a.name, st.keyword));
                return false;
            }
        }
        std::set<QString> seen;
        for (const Attr& a : st.attrs) {
            if (!seen.insert(a.name).second) {
                error(QStringLiteral("„%1“ steht bei „%2“ zweimal.").arg(a.name, st.keyword));
                return false;
            }
        }
        return true;
    }

    // Returns the first attribute with that name; allowed() has already ruled out repeats in the
    // handlers that call it.
    static const Attr* find(const Statement& st, const char* name)
    {
        for (const Attr& a : st.attrs) {
            if (a.name == QLatin1String(name))
                return &a;
        }
        return nullptr;
    }

    // Reports a value-less flag where a value is needed, e.g. "height" without "=".
    bool needsValue(const Attr& a)
    {
        if (a.flag) {
            error(QStringLiteral("Bei „%1“ fehlt der Wert („%1=…“).").arg(a.name));
            return false;
        }
        return true;
    }

    // nullopt means absent or faulty; only a required absent attribute is reported here, a faulty
    // one by needsValue().
    std::optional<QString> text(const Statement& st, const char* name, bool required)
    {
        const Attr* a = find(st, name);
        if (!a) {
            if (required)
                error(QStringLiteral("Bei „%1“ fehlt „%2=…“.").arg(st.keyword, QLatin1String(name)));
            return std::nullopt;
        }
        if (!needsValue(*a))
            return std::nullopt;
        return a->value;
    }

    // A length or size: digits with an optional decimal point or comma, not negative.
    bool number(const Statement& st, const char* name, double& out, bool required = false, bool allowNegative = false)
    {
        // An absent optional number returns true and leaves out unchanged, so callers pre-set
        // defaults in out.
        const Attr* a = find(st, name);
        if (!a) {
            if (required) {
                error(QStringLiteral("Bei „%1“ fehlt „%2=…“.").arg(st.keyword, QLatin1String(name)));
                return false;
            }
            return true;
        }
        if (!needsValue(*a))
            return false;
        QString v = a->value.trimmed();
        // A decimal comma is accepted: "12,5" becomes "12.5" and then 12.5.
        v.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = !v.isEmpty();
        for (int i = 0; ok && i < v.size(); ++i) {
            const QChar c = v[i];
            ok = c.isDigit() || c == QLatin1Char('.') || (allowNegative && i == 0 && c == QLatin1Char('-'));
        }
        const double d = ok ? v.toDouble(&ok) : 0;
        // Values above 10000 are rejected along with unreadable ones.
        if (!ok || d > 10000) {
            error(QStringLiteral("„%1=%2“: Erwartet wird eine Zahl in Millimetern oder Punkten, z. B. 12.5.").arg(a->name, a->value));
            return false;
        }
        out = d;
        return true;
    }

    bool colour(const Statement& st, const char* name, QColor& out)
    {
        const Attr* a = find(st, name);
        if (!a)
            return true;
        if (!needsValue(*a))
            return false;
        // Exactly six hex digits after '#', so #8B0000 passes while #8B0 and 8B0000 do not.
        static const QRegularExpression re(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!re.match(a->value).hasMatch()) {
            error(QStringLiteral("„%1=%2“: Eine Farbe schreibt man #RRGGBB, z. B. #8B0000.").arg(a->name, a->value));
            return false;
        }
        out = QColor(a->value);
        return true;
    }

    // Accepts yes/true/1 and no/false/0 in any case; a bare flag with no value means true.
    bool flag(const Statement& st, const char* name, bool& out)
    {
        const Attr* a = find(st, name);
        if (!a)
            return true;
        if (!a->flag) {
            const QString v = a->value.toLower();
            if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1"))
                out = true;
            else if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
                out = false;
            else {
                error(QStringLiteral("„%1=%2“: Erwartet wird yes oder no.").arg(a->name, a->value));
                return false;
            }
            return true;
        }
        out = true;
        return true;
    }

    // A second report line sets off a fault; the version must be 1 after trimming, so " 1 " inside
    // quotes still counts.
    void reportStmt(const Statement& st)
    {
        if (m_seenReport) {
            error(QStringLiteral("„report“ steht zweimal in der Vorlage."));
            return;
        }
        m_seenReport = true;
        if (!allowed(st, {"version"}))
            return;
        const auto v = text(st, "version", true);
        if (v && v->trimmed() != QLatin1String("1"))
            error(QStringLiteral("Die Vorlage hat die Version %1; dieses Programm liest Version 1.").arg(*v));
    }

    // Only A4 is accepted; orientation swaps the page to 297 by 210 mm and margins follow.
    void pageStmt(const Statement& st)
    {
        if (m_seenPage) {
            error(QStringLiteral("„page“ steht zweimal in der Vorlage."));
            return;
        }
        m_seenPage = true;
        if (!allowed(st, {"size", "orientation", "left", "top", "right", "bottom"}))
            return;
        if (const auto s = text(st, "size", false); s && s->compare(QLatin1String("A4"), Qt::CaseInsensitive) != 0)
            error(QStringLiteral("„size=%1“: Das Papierformat ist A4.").arg(*s));
        if (const auto o = text(st, "orientation", false)) {
            const QString v = o->toLower();
            // Portrait leaves the page size as Template sets it; only landscape writes width and
            // height here.
            if (v == QLatin1String("landscape")) {
                m_t.landscape = true;
                m_t.pageWidth = 297;
                m_t.pageHeight = 210;
            } else if (v != QLatin1String("portrait")) {
                error(QStringLiteral("„orientation=%1“: Erwartet wird portrait oder landscape.").arg(*o));
            }
        }
        number(st, "left", m_t.marginLeft);
        number(st, "top", m_t.marginTop);
        number(st, "right", m_t.marginRight);
        number(st, "bottom", m_t.marginBottom);
        // Margins must leave more than 10 mm in each direction; in landscape, left 140 and right
        // 150 give 290, not below 287, so this fails.
        if (m_t.marginLeft + m_t.marginRight >= m_t.pageWidth - 10 || m_t.marginTop + m_t.marginBottom >= m_t.pageHeight - 10)
            error(QStringLiteral("Die Ränder lassen auf der Seite keinen Platz."));
    }

    // Stores the template-wide text style; a bad value is reported and the rest still read.
    void fontStmt(const Statement& st)
    {
        if (m_seenFont) {
            error(QStringLiteral("„font“ steht zweimal in der Vorlage."));
            return;
        }
        m_seenFont = true;
        if (!allowed(st, {"family", "size", "bold", "italic"}))
            return;
        if (const auto f = text(st, "family", false))
            m_defaultFont.family = *f;
        number(st, "size", m_defaultFont.sizePt);
        flag(st, "bold", m_defaultFont.bold);
        flag(st, "italic", m_defaultFont.italic);
        // Checked even when size is not written, against whatever Style's default size is.
        if (m_defaultFont.sizePt < 1)
            error(QStringLiteral("Die Schriftgröße muss mindestens 1 Punkt sein."));
    }

    // Height is required; a band taller than the printable height fails, e.g. landscape with top
    // 10 and bottom 10 leaves 190 mm.
    bool height(const Statement& st, Band& band)
    {
        if (!number(st, "height", band.height, true))
            return false;
        // Uses the margins in effect now, so a page statement written after a band does not
        // re-check that band.
        const double room = m_t.pageHeight - m_t.marginTop - m_t.marginBottom;
        if (band.height > room) {
            error(QStringLiteral("Der Bereich ist %1 mm hoch; auf die Seite passen %2 mm.").arg(band.height).arg(room));
            return false;
        }
        return true;
    }

    // Handles title, pageheader, summary and pagefooter, each of which may appear once.
    void pageBand(const Statement& st, BandKind kind, std::optional<Band>& slot)
    {
        // Any page band ends the open data band, so a following groupheader or detail is out of
        // place.
        m_data = nullptr;
        m_band = nullptr;
        // After a repeated band m_band stays null, so each object below it reports that it stands
        // in no band.
        if (slot) {
            error(QStringLiteral("„%1“ steht zweimal in der Vorlage.").arg(st.keyword));
            return;
        }
        // A band with a faulty attribute still takes its objects, so that they add no faults.
        Band b;
        b.kind = kind;
        b.line = m_line;
        if (allowed(st, {"height"}))
            height(st, b);
        slot = b;
        // Points into the optional, which never moves, so objects can be added through it
        // directly.
        m_band = &*slot;
        m_current = {-1, -1, false, kind};
    }

    // An empty name is allowed and not recorded; others must be an identifier and new.
    bool uniqueName(const QString& name)
    {
        if (name.isEmpty())
            return true;
        static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!re.match(name).hasMatch()) {
            error(QStringLiteral("„%1“: Ein Name besteht aus Buchstaben ohne Umlaute, Ziffern und „_“.").arg(name));
            return false;
        }
        // Lower-casing makes "Kunde" and "kunde" the same name.
        if (!m_names.insert(name.toLower()).second) {
            error(QStringLiteral("Der Name „%1“ ist schon vergeben.").arg(name));
            return false;
        }
        return true;
    }

    // Opens a new data band; objects are refused until a groupheader or detail follows, since
    // m_band is cleared.
    void dataStmt(const Statement& st)
    {
        m_band = nullptr;
        DataBand d;
        d.line = m_line;
        d.detail.kind = BandKind::Detail;
        d.detail.line = m_line;
        // The band is kept even when faulty, so that its groups and detail add no faults.
        m_t.data.push_back(DataBand());
        // m_data points into m_t.data and is used only until the next data or page band statement
        // resets it.
        m_data = &m_t.data.back();
        m_detailSeen = false;
        m_footers = 0;
        if (allowed(st, {"name", "dataset", "filter", "sort"}))
            dataAttributes(st, d);
        *m_data = std::move(d);
    }

    // Stops at the first fault, so later attributes of the same line are not checked; the dataset
    // is required.
    void dataAttributes(const Statement& st, DataBand& d)
    {
        const auto ds = text(st, "dataset", true);
        if (!ds)
            return;
        d.dataset = ds->trimmed();
        if (const auto n = text(st, "name", false)) {
            if (!uniqueName(n->trimmed()))
                return;
            d.name = n->trimmed();
        }
        if (const auto f = text(st, "filter", false)) {
            QString why;
            d.filter = expr::parse(*f, &why);
            if (!d.filter) {
                error(QStringLiteral("Im Filter „%1“: %2").arg(*f, why));
                return;
            }
            if (expr::containsAggregate(*d.filter) || expr::containsPageNumbers(*d.filter)) {
                error(QStringLiteral("Im Filter „%1“ sind Summen und Seitenzahlen nicht erlaubt.").arg(*f));
                return;
            }
        }
        if (const auto s = text(st, "sort", false)) {
            // "name asc, date desc" gives two keys; a missing direction is ascending, and empty
            // parts between commas are skipped.
            for (const QString& part : s->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QStringList words = part.simplified().split(QLatin1Char(' '));
                DataBand::SortKey key;
                key.field = words.value(0);
                const QString dir = words.value(1).toLower();
                // More than two words, or a second word other than asc or desc, rejects the whole
                // sort.
                if (words.size() > 2 || (!dir.isEmpty() && dir != QLatin1String("asc") && dir != QLatin1String("desc"))) {
                    error(QStringLiteral("„sort=%1“: Erwartet werden Feldnamen, je mit asc oder desc, durch Kommas getrennt.").arg(*s));
                    return;
                }
                key.descending = dir == QLatin1String("desc");
                d.sort.push_back(key);
            }
        }
    }

    // Reports the statement when no data band is open.
    bool insideData(const Statement& st)
    {
        if (!m_data) {
            error(QStringLiteral("„%1“ steht nur nach „data“.").arg(st.keyword));
            return false;
        }
        return true;
    }

    // Group headers nest in written order: the first is the outermost group.
    void groupHeaderStmt(const Statement& st)
    {
        m_band = nullptr;
        if (!insideData(st))
            return;
        if (m_detailSeen) {
            error(QStringLiteral("„groupheader“ gehört vor „detail“."));
            return;
        }
        Group g;
        g.line = m_line;
        g.header.kind = BandKind::GroupHeader;
        g.header.line = m_line;
        // Attribute checks may fail, yet the group is still added below so footer pairing by count
        // stays right.
        if (allowed(st, {"name", "key", "height", "outline", "repeat"}))
            groupAttributes(st, g);
        // Kept even when faulty, so that its footer and objects pair as written.
        m_data->groups.push_back(std::move(g));
        m_band = &m_data->groups.back().header;
        // Indices rather than pointers, because later pushes into groups or data may move the
        // group.
        m_current = {static_cast<int>(m_t.data.size()) - 1, static_cast<int>(m_data->groups.size()) - 1, false, BandKind::GroupHeader};
    }

    // The key is required and must parse without sums or page numbers; name, outline, repeat and
    // height follow, stopping at the first fault.
    void groupAttributes(const Statement& st, Group& g)
    {
        const auto key = text(st, "key", true);
        if (!key)
            return;
        QString why;
        auto node = expr::parse(*key, &why);
        if (!node) {
            error(QStringLiteral("Im Gruppenwechsel „%1“: %2").arg(*key, why));
            return;
        }
        if (expr::containsAggregate(*node) || expr::containsPageNumbers(*node)) {
            error(QStringLiteral("Im Gruppenwechsel „%1“ sind Summen und Seitenzahlen nicht erlaubt.").arg(*key));
            return;
        }
        g.key = std::move(*node);
        if (const auto n = text(st, "name", false)) {
            if (!uniqueName(n->trimmed()))
                return;
            g.name = n->trimmed();
        }
        if (const auto o = text(st, "outline", false)) {
            // outlined is true for any non-empty outline text, even before that text is checked.
            g.outlined = !o->isEmpty();
            if (!expr::parseText(*o, g.outline, &why)) {
                error(why);
                return;
            }
        }
        if (!flag(st, "repeat", g.repeat))
            return;
        height(st, g.header);
    }

    // Only one detail per data band; it switches footers on and group headers off.
    void detailStmt(const Statement& st)
    {
        m_band = nullptr;
        if (!insideData(st))
            return;
        if (m_detailSeen) {
            error(QStringLiteral("„detail“ steht zweimal in einem Datenbereich."));
            return;
        }
        m_detailSeen = true;
        // The detail band's line moves from the data statement to the detail statement.
        m_data->detail.line = m_line;
        if (allowed(st, {"height"}))
            height(st, m_data->detail);
        m_band = &m_data->detail;
        m_current = {static_cast<int>(m_t.data.size()) - 1, -1, false, BandKind::Detail};
    }

    // Footers pair from the inside out: with three headers, the first footer belongs to group 2,
    // the second to 1, the third to 0, and a fourth has no header.
    void groupFooterStmt(const Statement& st)
    {
        m_band = nullptr;
        if (!insideData(st))
            return;
        if (!m_detailSeen) {
            error(QStringLiteral("„groupfooter“ gehört hinter „detail“."));
            return;
        }
        // Counting footers already written gives the innermost group still without one.
        const int level = static_cast<int>(m_data->groups.size()) - 1 - m_footers;
        if (level < 0) {
            error(QStringLiteral("Zu „groupfooter“ fehlt ein „groupheader“."));
            return;
        }
        ++m_footers;
        Band b;
        b.kind = BandKind::GroupFooter;
        b.line = m_line;
        if (allowed(st, {"height"}))
            height(st, b);
        Group& g = m_data->groups[static_cast<std::size_t>(level)];
        // The footer is set even if its height was faulty, so that its objects still land in it.
        g.footer = b;
        m_band = &*g.footer;
        m_current = {static_cast<int>(m_t.data.size()) - 1, level, true, BandKind::GroupFooter};
    }

    // Adds a text or line to the open band; any fault drops the object but keeps the band.
    void objectStmt(const Statement& st)
    {
        if (!m_band) {
            error(QStringLiteral("„%1“ steht nicht in einem Bereich (title, pageheader, detail, …).").arg(st.keyword));
            return;
        }
        Object o;
        o.line = m_line;
        FontGiven given;
        // A line is stored as a box from its start point: x1=10, x2=50 gives x=10, w=40; w or h
        // may be negative.
        if (st.keyword == QLatin1String("line")) {
            o.kind = Object::Line;
            if (!allowed(st, {"x1", "y1", "x2", "y2", "width", "color"}))
                return;
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (!number(st, "x1", x1, true) || !number(st, "y1", y1, true) || !number(st, "x2", x2, true)
                || !number(st, "y2", y2, true) || !number(st, "width", o.style.lineWidth)
                || !colour(st, "color", o.style.color))
                return;
            o.x = x1;
            o.y = y1;
            o.w = x2 - x1;
            o.h = y2 - y1;
        } else {
            if (!allowed(st, {"x", "y", "w", "h", "text", "align", "valign", "font", "size", "bold", "italic",
                              "underline", "wrap", "color", "fill", "frame", "framewidth", "framecolor", "grow",
                              "maxlines", "shrink"}))
                return;
            if (!number(st, "x", o.x, true) || !number(st, "y", o.y, true) || !number(st, "w", o.w, true)
                || !number(st, "h", o.h, true))
                return;
            Style& s = o.style;
            if (const auto f = text(st, "font", false)) {
                s.family = *f;
                given.family = true;
            }
            // Size is checked only when written, so the default font size can fill it later.
            if (find(st, "size")) {
                if (!number(st, "size", s.sizePt))
                    return;
                if (s.sizePt < 1) {
                    error(QStringLiteral("Die Schriftgröße muss mindestens 1 Punkt sein."));
                    return;
                }
                given.size = true;
            }
            // Presence counts as given even for bold=no, so finish() keeps an explicit no rather
            // than the font's bold.
            given.bold = find(st, "bold") != nullptr;
            given.italic = find(st, "italic") != nullptr;
            if (!flag(st, "bold", s.bold) || !flag(st, "italic", s.italic) || !flag(st, "underline", s.underline)
                || !flag(st, "wrap", s.wrap) || !colour(st, "color", s.color) || !colour(st, "fill", s.fill)
                || !colour(st, "framecolor", s.frameColor) || !number(st, "framewidth", s.frameWidth)
                || !flag(st, "grow", o.grow) || !number(st, "shrink", o.shrinkPt))
                return;
            double lines = 0;
            if (!number(st, "maxlines", lines))
                return;
            // Fractions and values over 100 are rejected: maxlines=2.5 fails, 0 or absent means no
            // limit.
            if (lines != static_cast<int>(lines) || lines > 100) {
                error(QStringLiteral("„maxlines“ ist eine ganze Zahl von Zeilen, z. B. 2."));
                return;
            }
            o.maxLines = static_cast<int>(lines);
            // Growth and a line limit only make sense with wrapping; this test follows the flags
            // read above.
            if ((o.grow || o.maxLines > 0) && !s.wrap) {
                error(QStringLiteral("„grow“ und „maxlines“ gelten nur mit „wrap“."));
                return;
            }
            // A shrink value below 1 point is rejected only when shrink is written.
            if (find(st, "shrink") && o.shrinkPt < 1) {
                error(QStringLiteral("Die Schriftgröße muss mindestens 1 Punkt sein."));
                return;
            }
            if (const auto a = text(st, "align", false)) {
                const QString v = a->toLower();
                if (v == QLatin1String("left")) s.align = HAlign::Left;
                else if (v == QLatin1String("center")) s.align = HAlign::Center;
                else if (v == QLatin1String("right")) s.align = HAlign::Right;
                else {
                    error(QStringLiteral("„align=%1“: Erwartet wird left, center oder right.").arg(*a));
                    return;
                }
            }
            if (const auto a = text(st, "valign", false)) {
                const QString v = a->toLower();
                if (v == QLatin1String("top")) s.valign = VAlign::Top;
                else if (v == QLatin1String("center")) s.valign = VAlign::Center;
                else if (v == QLatin1String("bottom")) s.valign = VAlign::Bottom;
                else {
                    error(QStringLiteral("„valign=%1“: Erwartet wird top, center oder bottom.").arg(*a));
                    return;
                }
            }
            // Letters combine, so "lb" frames left and bottom; "none" leaves the frame as Style
            // set it, and repeated letters do no harm.
            if (const auto f = text(st, "frame", false)) {
                const QString v = f->toLower();
                if (v == QLatin1String("all"))
                    s.frame = FrameLeft | FrameTop | FrameRight | FrameBottom;
                else if (v != QLatin1String("none")) {
                    for (QChar c : v) {
                        switch (c.unicode()) {
                        case 'l': s.frame |= FrameLeft; break;
                        case 't': s.frame |= FrameTop; break;
                        case 'r': s.frame |= FrameRight; break;
                        case 'b': s.frame |= FrameBottom; break;
                        default:
                            error(QStringLiteral("„frame=%1“: Erwartet werden die Seiten l, t, r, b, all oder none.").arg(*f));
                            return;
                        }
                    }
                }
            }
            // An absent text gives an empty source, which is still parsed into pieces.
            o.source = text(st, "text", false).value_or(QString());
            QString why;
            if (!expr::parseText(o.source, o.pieces, &why)) {
                error(why);
                return;
            }
        }
        // The object goes last in the band, so its index is size minus one.
        m_band->objects.push_back(std::move(o));
        m_refs.push_back({m_current.dataIndex, m_current.group, m_current.footer, m_current.pageBand,
                          m_band->objects.size() - 1, given});
    }

    // Finds an object's band from its stored indices; for page bands the kind picks the slot, and
    // every other kind falls to the page footer.
    Band* bandOf(const ObjectRef& r)
    {
        if (r.dataIndex < 0) {
            switch (r.pageBand) {
            case BandKind::Title: return &*m_t.title;
            case BandKind::PageHeader: return &*m_t.pageHeader;
            case BandKind::Summary: return &*m_t.summary;
            default: return &*m_t.pageFooter;
            }
        }
        DataBand& d = m_t.data[static_cast<std::size_t>(r.dataIndex)];
        if (r.group < 0)
            return &d.detail;
        Group& g = d.groups[static_cast<std::size_t>(r.group)];
        return r.footer ? &*g.footer : &g.header;
    }

    // Runs only on a fault-free parse, so every index in m_refs is valid and each referenced
    // optional holds a band.
    void finish()
    {
        if (!m_errors.isEmpty())
            return;
        // The default font reaches every text that does not name its own.
        for (const ObjectRef& r : m_refs) {
            Object& o = bandOf(r)->objects[r.index];
            if (o.kind != Object::Text)
                continue;
            if (!r.given.family)
                o.style.family = m_defaultFont.family;
            // E.g. font size=12 and a text without size gives 12, while a text with size=8 keeps
            // 8.
            if (!r.given.size)
                o.style.sizePt = m_defaultFont.sizePt;
            if (!r.given.bold)
                o.style.bold = m_defaultFont.bold;
            if (!r.given.italic)
                o.style.italic = m_defaultFont.italic;
        }
    }
};

} // namespace

// Builds a parser per call, so no state carries over between templates.
ParseResult parseTemplate(const QStringList& lines)
{
    TemplateParser p;
    return p.run(lines);
}

// A missing file sets only missing; a read or parse fault sets error; on success templ is filled.
LoadResult loadTemplate(const QString& path)
{
    LoadResult r;
    const QFileInfo info(path);
    if (!info.exists()) {
        r.missing = true;
        return r;
    }
    const QString name = info.fileName();
    // A CR alone ends a line, as it does in the designer's editor.
    const auto lines = textfile::readLinesAnyEnd(path);
    if (!lines) {
        r.error = QStringLiteral("Die Berichtsvorlage „%1“ kann nicht gelesen werden.").arg(name);
        return r;
    }
    // The raw text is kept for every file that could be read, even when parsing fails.
    r.text = lines->join(QLatin1Char('\n'));
    ParseResult p = parseTemplate(*lines);
    if (!p.templ) {
        // Faults are joined with CR, one per line after the file's name.
        r.error = QStringLiteral("Die Berichtsvorlage „%1“ ist fehlerhaft:\r%2").arg(name, p.errors.join(QLatin1Char('\r')));
        return r;
    }
    r.templ = std::move(p.templ);
    return r;
}

// The smallest template that parses: the required header, a portrait page with 10 mm margins and a
// default font.
QString newTemplateText()
{
    return QStringLiteral("report version=1\n"
                          "page orientation=portrait left=10 top=10 right=10 bottom=10\n"
                          "font family=\"Arial\" size=10\n");
}

} // namespace report
