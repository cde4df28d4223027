/*
 * Turns report expressions and text templates into Node trees. `tokenize` splits the source into
 * tokens that always end with one End token. A recursive-descent parser then builds nodes, with
 * precedence from loosest to tightest: or, and, not, comparison, plus/minus, unary sign, primary.
 * A failure leaves a German message in `m_error`, which is copied to the caller's `error`, and the
 * result is `std::nullopt`. `parseText` cuts a template into literal pieces and bracketed
 * expressions with an optional "|format". The tree walkers below it look for fields, aggregates or
 * page numbers.
 */
#include "platform/report/Expression.h"

namespace report::expr {

namespace {

// End closes every token list, so `peek` never reads past the last token.
enum class Tok { End, Ident, Int, Decimal, Text, LParen, RParen, Comma, Dot, Plus, Minus, Eq, Ne, Lt, Le, Gt, Ge };

// `pos` is the source index where the token starts. For Text tokens `text` holds the unquoted
// content; for other tokens it holds the source spelling. End has an empty `text` and `pos` equal
// to the source length.
struct Token {
    Tok kind = Tok::End;
    QString text;
    int pos = 0;
};

// '#' counts as part of a name, so "Page#" and "TotalPages#" are single identifiers. A leading
// digit is caught earlier as a number, so a name never starts with a digit.
bool identChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); }

class Parser {
public:
    // Only a reference to the source is kept, so the parser must not outlive the string; `parse`
    // keeps both inside one call.
    explicit Parser(const QString& src) : m_src(src) {}

    // A list holding only End means empty or blank input. After one or-expression every token must
    // be used up, so "1 2" fails with "Unerwartet: „2“".
    std::optional<Node> run(QString* error)
    {
        if (!tokenize())
            return fail(error);
        if (m_tokens.size() == 1) {
            m_error = QStringLiteral("Der Ausdruck ist leer.");
            return fail(error);
        }
        std::optional<Node> n = orExpr();
        if (n && peek().kind != Tok::End) {
            m_error = QStringLiteral("Unerwartet: „%1“.").arg(peek().text);
            n.reset();
        }
        if (!n)
            return fail(error);
        return n;
    }

private:
    const QString& m_src;
    std::vector<Token> m_tokens;
    // Index of the next token; `take` never moves it past the End token.
    std::size_t m_at = 0;
    QString m_error;

    std::optional<Node> fail(QString* error)
    {
        if (error)
            *error = m_error;
        return std::nullopt;
    }

    // Inside quotes, a doubled quote gives one quote character, so 'it''s' becomes it's. A letter
    // or underscore right after a number is an error: "12ab" reports "„12a“ ist keine Zahl.".
    bool tokenize()
    {
        int i = 0;
        const int n = m_src.size();
        while (i < n) {
            const QChar c = m_src[i];
            if (c.isSpace()) {
                ++i;
                continue;
            }
            Token t;
            t.pos = i;
            if (c == QLatin1Char('\'')) {
                QString s;
                ++i;
                bool closed = false;
                while (i < n) {
                    if (m_src[i] == QLatin1Char('\'')) {
                        if (i + 1 < n && m_src[i + 1] == QLatin1Char('\'')) {
                            s += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        closed = true;
                        ++i;
                        break;
                    }
                    s += m_src[i++];
                }
                if (!closed) {
                    m_error = QStringLiteral("Ein Text in Hochkommas ist nicht geschlossen.");
                    return false;
                }
                t.kind = Tok::Text;
                t.text = s;
            } else if (c.isDigit()) {
                int j = i;
                while (j < n && m_src[j].isDigit())
                    ++j;
                t.kind = Tok::Int;
                // A dot only starts a fraction when a digit follows. "3.5" is one Decimal, while
                // "3." gives an Int and then a Dot, which the parser then rejects.
                if (j + 1 < n && m_src[j] == QLatin1Char('.') && m_src[j + 1].isDigit()) {
                    ++j;
                    while (j < n && m_src[j].isDigit())
                        ++j;
                    t.kind = Tok::Decimal;
                }
                t.text = m_src.mid(i, j - i);
                i = j;
                if (i < n && (m_src[i].isLetter() || m_src[i] == QLatin1Char('_'))) {
                    m_error = QStringLiteral("„%1“ ist keine Zahl.").arg(t.text + m_src[i]);
                    return false;
                }
            } else if (identChar(c)) {
                int j = i;
                while (j < n && identChar(m_src[j]))
                    ++j;
                t.kind = Tok::Ident;
                t.text = m_src.mid(i, j - i);
                i = j;
            } else {
                // At the end of the source `d` is a null QChar, so '<' and '>' stay
                // single-character operators.
                const QChar d = i + 1 < n ? m_src[i + 1] : QChar();
                int len = 1;
                switch (c.unicode()) {
                case '(': t.kind = Tok::LParen; break;
                case ')': t.kind = Tok::RParen; break;
                case ',': t.kind = Tok::Comma; break;
                case '.': t.kind = Tok::Dot; break;
                case '+': t.kind = Tok::Plus; break;
                case '-': t.kind = Tok::Minus; break;
                case '=': t.kind = Tok::Eq; break;
                // "<>" is not-equal and "<=" is less-or-equal; any other '<' is less-than.
                case '<':
                    if (d == QLatin1Char('>')) { t.kind = Tok::Ne; len = 2; }
                    else if (d == QLatin1Char('=')) { t.kind = Tok::Le; len = 2; }
                    else t.kind = Tok::Lt;
                    break;
                case '>':
                    if (d == QLatin1Char('=')) { t.kind = Tok::Ge; len = 2; }
                    else t.kind = Tok::Gt;
                    break;
                // Any other character, such as '*', '/' or '"', stops tokenizing.
                default:
                    m_error = QStringLiteral("Das Zeichen „%1“ ist hier nicht erlaubt.").arg(c);
                    return false;
                }
                t.text = m_src.mid(i, len);
                i += len;
            }
            m_tokens.push_back(t);
        }
        Token end;
        end.pos = n;
        m_tokens.push_back(end);
        return true;
    }

    const Token& peek() const { return m_tokens[m_at]; }
    // Returns a copy and advances, except at End, where it keeps returning End. Code that takes a
    // token without checking therefore never runs off the list.
    Token take() { return m_tokens[m_at < m_tokens.size() - 1 ? m_at++ : m_at]; }
    // Keywords are ordinary identifiers compared case-insensitively, so "AND", "And" and "and" are
    // the same.
    bool isWord(const Token& t, const char* w) const
    {
        return t.kind == Tok::Ident && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    static Node binary(Op op, Node a, Node b)
    {
        Node n;
        n.op = op;
        n.args.push_back(std::move(a));
        n.args.push_back(std::move(b));
        return n;
    }

    // Left-associative: "a or b or c" becomes Or(Or(a,b),c). A failed right side discards the
    // whole result.
    std::optional<Node> orExpr()
    {
        auto a = andExpr();
        while (a && isWord(peek(), "or")) {
            take();
            auto b = andExpr();
            if (!b)
                return std::nullopt;
            a = binary(Op::Or, std::move(*a), std::move(*b));
        }
        return a;
    }

    std::optional<Node> andExpr()
    {
        auto a = notExpr();
        while (a && isWord(peek(), "and")) {
            take();
            auto b = notExpr();
            if (!b)
                return std::nullopt;
            a = binary(Op::And, std::move(*a), std::move(*b));
        }
        return a;
    }

    // Right-recursive, so "not not x" nests twice. Because comparison binds tighter, "not a = b"
    // means Not(Eq(a,b)).
    std::optional<Node> notExpr()
    {
        if (isWord(peek(), "not")) {
            take();
            auto a = notExpr();
            if (!a)
                return std::nullopt;
            Node n;
            n.op = Op::Not;
            n.args.push_back(std::move(*a));
            return n;
        }
        return comparison();
    }

    // Only one comparison is allowed. In "1 < 2 < 3" the second '<' is left over, and `run`
    // reports it as unexpected.
    std::optional<Node> comparison()
    {
        auto a = additive();
        if (!a)
            return std::nullopt;
        Op op;
        switch (peek().kind) {
        case Tok::Eq: op = Op::Eq; break;
        case Tok::Ne: op = Op::Ne; break;
        case Tok::Lt: op = Op::Lt; break;
        case Tok::Le: op = Op::Le; break;
        case Tok::Gt: op = Op::Gt; break;
        case Tok::Ge: op = Op::Ge; break;
        default: return a;
        }
        take();
        auto b = additive();
        if (!b)
            return std::nullopt;
        return binary(op, std::move(*a), std::move(*b));
    }

    // Left-associative: "5 - 2 - 1" becomes Sub(Sub(5,2),1), which is 2, not 4.
    std::optional<Node> additive()
    {
        auto a = unary();
        while (a && (peek().kind == Tok::Plus || peek().kind == Tok::Minus)) {
            const Op op = take().kind == Tok::Plus ? Op::Add : Op::Sub;
            auto b = unary();
            if (!b)
                return std::nullopt;
            a = binary(op, std::move(*a), std::move(*b));
        }
        return a;
    }

    // Minus wraps its operand in Neg and may repeat ("--x"). A plus sign is dropped and adds no
    // node.
    std::optional<Node> unary()
    {
        if (peek().kind == Tok::Minus) {
            take();
            auto a = unary();
            if (!a)
                return std::nullopt;
            Node n;
            n.op = Op::Neg;
            n.args.push_back(std::move(*a));
            return n;
        }
        if (peek().kind == Tok::Plus) {
            take();
            return unary();
        }
        return primary();
    }

    // The message names the missing token and either the token found in its place or the end of
    // input.
    bool expect(Tok kind, const QString& what)
    {
        if (peek().kind == kind) {
            take();
            return true;
        }
        m_error = peek().kind == Tok::End ? QStringLiteral("„%1“ fehlt am Ende.").arg(what)
                                          : QStringLiteral("„%1“ fehlt vor „%2“.").arg(what, peek().text);
        return false;
    }

    // Exactly one token is consumed first. Names and parentheses then read on from the tokens that
    // follow.
    std::optional<Node> primary()
    {
        const Token t = take();
        Node n;
        switch (t.kind) {
        case Tok::Int: {
            bool ok = false;
            // `toLongLong` fails only when the digits exceed the qint64 range.
            const qint64 v = t.text.toLongLong(&ok);
            if (!ok) {
                m_error = QStringLiteral("Die Zahl „%1“ ist zu groß.").arg(t.text);
                return std::nullopt;
            }
            n.literal = v;
            return n;
        }
        // At most four fraction digits are allowed, so "1.23456" is refused. The dot is turned
        // into a comma ("12.5" becomes "12,5") before `Money::parse` with 4 places.
        case Tok::Decimal: {
            const QString frac = t.text.section(QLatin1Char('.'), 1);
            if (frac.size() > 4) {
                m_error = QStringLiteral("Die Zahl „%1“ hat mehr als vier Nachkommastellen.").arg(t.text);
                return std::nullopt;
            }
            QString german = t.text;
            german.replace(QLatin1Char('.'), QLatin1Char(','));
            const auto m = Money::parse(german, 4);
            if (!m) {
                m_error = QStringLiteral("Die Zahl „%1“ ist zu groß.").arg(t.text);
                return std::nullopt;
            }
            n.literal = *m;
            return n;
        }
        case Tok::Text:
            n.literal = t.text;
            return n;
        // Parentheses only group and produce no node of their own: "(1+2)" yields the Add node
        // itself.
        case Tok::LParen: {
            auto inner = orExpr();
            if (!inner || !expect(Tok::RParen, QStringLiteral(")")))
                return std::nullopt;
            return inner;
        }
        case Tok::Ident:
            return identifier(t);
        // Input that stops where a value is expected, such as "1 +", ends up here.
        case Tok::End:
            m_error = QStringLiteral("Der Ausdruck ist unvollständig.");
            return std::nullopt;
        default:
            m_error = QStringLiteral("Unerwartet: „%1“.").arg(t.text);
            return std::nullopt;
        }
    }

    // IIF(cond, a, b); the opening parenthesis is next.
    std::optional<Node> choice(const Token& t)
    {
        // Consumes the '(' that `identifier` saw. Missing commas keep the message from `expect`. A
        // missing ')' (for example a fourth argument) is reported as the three-part rule instead.
        take();
        Node n;
        n.op = Op::If;
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !expect(Tok::Comma, QStringLiteral(",")))
                return std::nullopt;
            auto arg = orExpr();
            if (!arg)
                return std::nullopt;
            n.args.push_back(std::move(*arg));
        }
        if (!expect(Tok::RParen, QStringLiteral(")"))) {
            m_error = QStringLiteral("„%1“ hat drei Teile: IIF(Bedingung, Wert, sonst Wert).").arg(t.text);
            return std::nullopt;
        }
        return n;
    }

    // Three forms are handled. "Name.FIELD" becomes a Field node, "Name(" a function call, and
    // anything else must be one of the fixed words.
    std::optional<Node> identifier(const Token& t)
    {
        Node n;
        if (peek().kind == Tok::Dot) {
            take();
            const Token f = take();
            if (f.kind != Tok::Ident) {
                m_error = QStringLiteral("Nach „%1.“ fehlt der Name eines Feldes.").arg(t.text);
                return std::nullopt;
            }
            n.op = Op::Field;
            n.dataset = t.text;
            n.field = f.text;
            return n;
        }
        if (peek().kind == Tok::LParen) {
            // Function names are matched case-insensitively; IIF is handed to `choice` before its
            // '(' is consumed.
            const QString name = t.text.toUpper();
            Op op;
            if (name == QLatin1String("SUM"))
                op = Op::Sum;
            else if (name == QLatin1String("COUNT"))
                op = Op::Count;
            else if (name == QLatin1String("RUNSUM"))
                op = Op::RunSum;
            else if (name == QLatin1String("IIF"))
                return choice(t);
            else {
                m_error = QStringLiteral("Die Funktion „%1“ gibt es nicht.").arg(t.text);
                return std::nullopt;
            }
            take();
            n.op = op;
            // COUNT takes no value expression, only an optional scope name.
            if (op != Op::Count) {
                auto arg = orExpr();
                if (!arg)
                    return std::nullopt;
                // An aggregate inside an aggregate, such as SUM(SUM(O.X)), is refused.
                if (containsAggregate(*arg)) {
                    m_error = QStringLiteral("In „%1“ darf keine weitere Summe stehen.").arg(t.text);
                    return std::nullopt;
                }
                n.args.push_back(std::move(*arg));
            }
            // COUNT's scope name follows '(' directly, as in COUNT(Details). For SUM and RUNSUM it
            // follows a comma, as in SUM(O.AMOUNT, Group1). The comma is consumed only in the
            // second case.
            const bool wantsName = op == Op::Count ? peek().kind == Tok::Ident : peek().kind == Tok::Comma;
            if (wantsName) {
                if (op != Op::Count)
                    take();
                const Token s = take();
                if (s.kind != Tok::Ident) {
                    m_error = QStringLiteral("In „%1“ fehlt der Name der Gruppe oder des Datenbereichs.").arg(t.text);
                    return std::nullopt;
                }
                n.scope = s.text;
            }
            if (!expect(Tok::RParen, QStringLiteral(")")))
                return std::nullopt;
            return n;
        }
        // A bare name without '(' or '.' must be Page#, TotalPages# or Date, in any letter case.
        if (t.text.compare(QLatin1String("Page#"), Qt::CaseInsensitive) == 0)
            n.op = Op::PageNo;
        else if (t.text.compare(QLatin1String("TotalPages#"), Qt::CaseInsensitive) == 0)
            n.op = Op::PageCount;
        else if (t.text.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
            n.op = Op::Today;
        else {
            m_error = QStringLiteral("„%1“ ist unbekannt; ein Feld schreibt man Datenquelle.FELD.").arg(t.text);
            return std::nullopt;
        }
        return n;
    }
};

} // namespace

// Each call builds a new parser over `text`, so no state carries over from one call to the next.
std::optional<Node> parse(const QString& text, QString* error)
{
    Parser p(text);
    return p.run(error);
}

// Pre-order walk that appends pointers into `node` itself. They stay valid only as long as that
// tree is alive and unchanged.
void collectFields(const Node& node, std::vector<const Node*>& out)
{
    if (node.op == Op::Field)
        out.push_back(&node);
    for (const Node& a : node.args)
        collectFields(a, out);
}

// Used by `identifier` to reject nested aggregates; it searches every depth.
bool containsAggregate(const Node& node)
{
    if (node.op == Op::Sum || node.op == Op::Count || node.op == Op::RunSum)
        return true;
    for (const Node& a : node.args) {
        if (containsAggregate(a))
            return true;
    }
    return false;
}

bool containsPageNumbers(const Node& node)
{
    if (node.op == Op::PageNo || node.op == Op::PageCount)
        return true;
    for (const Node& a : node.args) {
        if (containsPageNumbers(a))
            return true;
    }
    return false;
}

namespace {

// Blanks and case are ignored, so " Money " gives Format::Money. An unknown name gives nullopt.
std::optional<Format> formatByName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("money"))
        return Format::Money;
    if (n == QLatin1String("currency"))
        return Format::Currency;
    if (n == QLatin1String("int"))
        return Format::Int;
    if (n == QLatin1String("date"))
        return Format::Date;
    return std::nullopt;
}

} // namespace

// `out` is cleared first and may hold some pieces when parsing fails. "[[" gives a literal '[',
// and a ']' outside brackets stays literal. Example: "Summe: [SUM(O.X)|money] €" gives "Summe: ",
// an expression piece with Format::Money, then " €".
bool parseText(const QString& text, std::vector<Piece>& out, QString* error)
{
    out.clear();
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) {
            Piece p;
            p.literal = literal;
            out.push_back(std::move(p));
            literal.clear();
        }
    };
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        if (i + 1 < n && text[i + 1] == QLatin1Char('[')) {
            literal += c;
            i += 2;
            continue;
        }
        // Find the closing bracket; quoted texts inside may hold brackets and bars.
        int j = i + 1;
        bool quoted = false;
        int bar = -1;
        for (; j < n; ++j) {
            const QChar d = text[j];
            // Each quote toggles the quoted state, so a doubled quote leaves the state unchanged.
            // Only the first bar outside quotes counts; a later bar ends up in the format name and
            // is refused there.
            if (d == QLatin1Char('\''))
                quoted = !quoted;
            else if (!quoted && d == QLatin1Char('|') && bar < 0)
                bar = j;
            else if (!quoted && d == QLatin1Char(']'))
                break;
        }
        if (j >= n) {
            if (error)
                *error = QStringLiteral("„[“ ohne schließendes „]“ in „%1“.").arg(text);
            return false;
        }
        // The expression text excludes both brackets and the "|format" part.
        const QString inner = text.mid(i + 1, (bar >= 0 ? bar : j) - i - 1);
        Piece p;
        if (bar >= 0) {
            const QString fname = text.mid(bar + 1, j - bar - 1);
            const auto f = formatByName(fname);
            if (!f) {
                if (error)
                    *error = QStringLiteral("Das Format „%1“ gibt es nicht (money, currency, int, date).").arg(fname.trimmed());
                return false;
            }
            p.format = *f;
        }
        QString why;
        p.expr = parse(inner, &why);
        if (!p.expr) {
            if (error)
                *error = QStringLiteral("Im Ausdruck „%1“: %2").arg(inner.trimmed(), why);
            return false;
        }
        // Pending literal text is pushed before the expression piece, so the pieces keep the
        // template's order.
        flush();
        out.push_back(std::move(p));
        i = j + 1;
    }
    flush();
    return true;
}

} // namespace report::expr
