/*
 * Scans statement text one character at a time. skipQuoted recognises string literals, quoted
 * names and both comment forms, so parseParameters and splitScript copy those spans whole and
 * never look inside them. parseParameters rewrites each :NAME marker to ? and records the name in
 * upper case. splitScript cuts the text at semicolons and then drops pieces that hold nothing but
 * comments.
 */
#include "platform/db/SqlText.h"

namespace db::sqltext {

namespace {

bool nameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool namePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Index just after the literal, quoted name or comment that starts at i, or i when none does.
qsizetype skipQuoted(const QString& s, qsizetype i)
{
    // An unterminated literal or block comment runs to the end of the text, so the caller treats
    // the whole rest as one span.
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // Example: in 'it''s' the two middle quotes are stepped over together, and the
                // scan ends just after the final quote.
                if (j + 1 < n && s[j + 1] == c) { // doubled quote inside
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        const qsizetype e = s.indexOf(QLatin1Char('\n'), i);
        // A line comment ends after its newline, so the newline is copied along with the comment.
        return e < 0 ? n : e + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
        return e < 0 ? n : e + 2;
    }
    return i;
}

} // namespace

Parsed parseParameters(const QString& sql)
{
    Parsed out;
    // The result is never longer than the input, since each :NAME shrinks to a single ?.
    out.positional.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = skipQuoted(sql, i);
        if (skipped != i) {
            out.positional += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        // A colon starts a parameter only when a letter or underscore follows it. For example,
        // WHERE ID = :id yields WHERE ID = ? with names [ID], while ": x" or :1 stays as text.
        if (sql[i] == QLatin1Char(':') && i + 1 < n && nameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            // Digits and $ may appear in a name, but not as its first character.
            while (j < n && namePart(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.positional += QLatin1Char('?');
            i = j;
            continue;
        }
        out.positional += sql[i];
        ++i;
    }
    return out;
}

QStringList splitScript(const QString& script)
{
    QStringList out;
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto flush = [&] {
        const QString t = current.trimmed();
        if (!t.isEmpty())
            out << t;
        current.clear();
    };
    while (i < n) {
        const qsizetype skipped = skipQuoted(script, i);
        if (skipped != i) {
            // comments are kept: the engine ignores them, and a literal must stay whole
            current += QStringView(script).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        // Each semicolon outside literals and comments ends a piece, and flush drops pieces that
        // are blank after trimming.
        if (script[i] == QLatin1Char(';'))
            flush();
        else
            current += script[i];
        ++i;
    }
    // The text after the last semicolon forms the last piece, so a script need not end with a
    // semicolon.
    flush();
    // a piece that holds nothing but comments is no statement
    QStringList statements;
    for (const QString& s : out) {
        // bare keeps literals and quoted names but drops comments. For example, SELECT 1; -- done
        // splits into SELECT 1 and -- done, and the second has an empty bare text and is dropped.
        QString bare;
        for (qsizetype k = 0; k < s.size();) {
            const qsizetype e = skipQuoted(s, k);
            if (e == k) {
                bare += s[k++];
                continue;
            }
            if (s[k] == QLatin1Char('\'') || s[k] == QLatin1Char('"'))
                bare += QStringView(s).mid(k, e - k);
            k = e;
        }
        if (!bare.trimmed().isEmpty())
            statements << s;
    }
    return statements;
}

} // namespace db::sqltext
