/*
 * Wraps the engine's C++ interface for the layer. It turns failure statuses into text, with a
 * German sentence in front for the failures a user meets, and maps column types to field types and
 * message bytes to Values. It also offers small transaction helpers and Statement. Engine calls go
 * through a Status whose wrapper throws FbException; the code here catches it and reports failure
 * as a false or null result, with the text in *error when a pointer is given. Statement::prepare
 * comes first; execute and fetchAll each call bind before they touch the engine, and affectedRows
 * answers for the statement's last execution.
 */
#include "platform/db/Engine.h"

#include "platform/base/Dateifehler.h"
#include "platform/base/Overloaded.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ibase.h>

using namespace Firebird;

namespace db::engine {

namespace {

constexpr unsigned kUtf8 = 4;      // the engine's number of the UTF8 character set
constexpr int kDateOffset = 2400001; // the engine's day 0 is 17.11.1858

// A status that throws FbException on failure, disposed with its scope.
class Status {
public:
    // Each Status takes its own status object from the master interface; the ThrowStatusWrapper
    // around it throws FbException whenever an engine call passed &st reports an error.
    Status() : m_w(master()->getStatus()) {}
    // The status object is disposed when the Status leaves its scope, also while an exception
    // unwinds through it.
    ~Status() { m_w.dispose(); }
    // Overloading unary & lets call sites write &st as they would with a plain wrapper, so the
    // engine gets the ThrowStatusWrapper and never the Status object itself.
    ThrowStatusWrapper* operator&() { return &m_w; }

private:
    ThrowStatusWrapper m_w;
};

// The exception's status is formatted by statusText, so every caught failure gets the same
// German-sentence treatment.
QString errorText(const FbException& e) { return statusText(e.getStatus()); }

// Computes 10 to the power n by repeated multiplication; n of zero or less gives 1, so pow10(2) is
// 100 and pow10(0) is 1.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Copying through memcpy reads a T from any byte position of a message, whatever the alignment of
// the offset the engine's metadata gave.
template <typename T> T load(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The counterpart of load: writes the bytes of v at p without any alignment requirement.
template <typename T> void store(unsigned char* p, T v) { std::memcpy(p, &v, sizeof v); }

} // namespace

// The interface is fetched once, on the first call, and the same pointer is returned afterwards.
IMaster* master()
{
    static IMaster* m = fb_get_master_interface();
    return m;
}

namespace {

// What a status vector says, as far as the German sentence needs it.
struct Failure {
    // Every isc_arg_gds code of the vector, in the order the vector lists them.
    std::vector<intptr_t> codes;
    QString operation; // the first text after an I/O error: "open", "read", "write", "lock", ...
    QStringList texts;
    // Stays 0 when the vector carries no isc_arg_unix entry; germanSentence only names a file
    // reason when it is set.
    int systemError = 0; // errno
};

// Walks the status vector entry by entry until isc_arg_end; a null vector gives an empty Failure.
Failure failureOf(const intptr_t* v)
{
    Failure f;
    bool afterIo = false;
    // An entry is a kind followed by its value; only isc_arg_cstring has two values, a length and
    // then a pointer.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        switch (kind) {
        case isc_arg_gds:
            f.codes.push_back(*v);
            // afterIo holds only while the latest code is isc_io_error, so the operation word is
            // taken from a string that follows an I/O error and not from one after another code.
            afterIo = *v == isc_io_error;
            ++v;
            break;
        case isc_arg_string:
        case isc_arg_interpreted: {
            const QString t = QString::fromUtf8(reinterpret_cast<const char*>(*v++));
            // Only the first such text becomes the operation; later strings are still collected in
            // texts.
            if (afterIo && f.operation.isEmpty())
                f.operation = t;
            f.texts << t;
            break;
        }
        case isc_arg_cstring: {
            // A counted string is not terminated, so its length is passed to the conversion.
            const intptr_t n = *v++;
            f.texts << QString::fromUtf8(reinterpret_cast<const char*>(*v++), qsizetype(n));
            break;
        }
        case isc_arg_unix:
            f.systemError = int(*v++);
            break;
        // Any other kind is taken to carry a single value, which is skipped.
        default:
            ++v;
            break;
        }
    }
    return f;
}

// A German sentence for the failures a user meets; the engine's words follow it. Empty where
// the engine's words are all there is to say.
QString germanSentence(const Failure& f)
{
    // A linear search of the collected codes; vectors are short, so each check scans them again.
    auto has = [&](intptr_t code) { return std::find(f.codes.begin(), f.codes.end(), code) != f.codes.end(); };
    // The lock case is checked first: an I/O error whose operation is "lock" also carries an errno
    // and would otherwise get the file-access sentence below.
    if (has(isc_already_opened) || (has(isc_io_error) && f.operation == QLatin1String("lock")))
        return QStringLiteral("Die Datenbank ist gesperrt: Ein anderes Programm hat sie geöffnet.");
    // Without an errno there is no reason to name, so such I/O errors fall through to the later
    // checks and may end with the engine text alone.
    if (has(isc_io_error) && f.systemError != 0) {
        const QString& op = f.operation;
        // The operation word picks the German participle; "fsync" counts as writing and any other
        // word as "bearbeitet". For example operation "read" with an errno gives "Die
        // Datenbankdatei kann nicht gelesen werden: " followed by fileerrors::reason of that
        // errno.
        const QString was = op == QLatin1String("open")                                   ? QStringLiteral("geöffnet")
                            : op == QLatin1String("read")                                 ? QStringLiteral("gelesen")
                            : op == QLatin1String("write") || op == QLatin1String("fsync") ? QStringLiteral("geschrieben")
                                                                                           : QStringLiteral("bearbeitet");
        return QStringLiteral("Die Datenbankdatei kann nicht %1 werden: %2.").arg(was, fileerrors::reason(f.systemError));
    }
    if (has(isc_bad_db_format))
        return QStringLiteral("Die Datei ist keine Datenbank des Programms, oder sie ist beschädigt.");
    // Lock conflicts, deadlocks, update conflicts and lock timeouts all get one sentence, since
    // the user can only try again.
    if (has(isc_lock_conflict) || has(isc_deadlock) || has(isc_update_conflict) || has(isc_lock_timeout))
        return QStringLiteral("Die Daten werden gerade von einem anderen Vorgang geändert (Sperrkonflikt).");
    // isc_random is a general code, so the sentence is only given when one of the texts mentions
    // "clumplet", in any case.
    if (has(isc_random) && std::any_of(f.texts.begin(), f.texts.end(), [](const QString& t) {
            return t.contains(QLatin1String("clumplet"), Qt::CaseInsensitive);
        }))
        return QStringLiteral("Eine Angabe für die Anmeldung an der Datenbank ist zu lang (der Benutzer oder das Kennwort "
                              "in den Einstellungen).");
    if (has(isc_unique_key_violation))
        return QStringLiteral("Ein Datensatz mit demselben Schlüssel ist bereits vorhanden.");
    if (has(isc_string_truncation))
        return QStringLiteral("Ein Text ist länger, als sein Feld in der Datenbank fassen kann.");
    // An empty result tells statusText to return the engine's text alone.
    return QString();
}

} // namespace

QString statusText(const IStatus* status)
{
    // formatStatus is given one byte less than the buffer, and its answer is clamped again, so the
    // conversion never reads past the buffer.
    char buffer[4096];
    const unsigned n = master()->getUtilInterface()->formatStatus(buffer, sizeof buffer - 1, const_cast<IStatus*>(status));
    QString text = QString::fromUtf8(buffer, int(std::min<unsigned>(n, sizeof buffer - 1))).trimmed();
    // Line breaks become CR, the separator the layer's messages use between lines.
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    // The status is read through const_cast because getErrors is not const in the interface.
    const QString sentence = germanSentence(failureOf(const_cast<IStatus*>(status)->getErrors()));
    if (sentence.isEmpty())
        return text;
    // The result is the German sentence, a CR, a label, then the engine's own text.
    return sentence + QStringLiteral("\rMeldung der Datenbank: ") + text;
}

// Scaled integers decide by scale: scale 0 gives LargeInt for BIGINT and Integer for the shorter
// types, a scale from -Money::kDecimals up to -1 gives Money, and a finer scale gives Double.
bool naturalType(const Column& c, FieldType& type)
{
    switch (c.sqlType) {
    case SQL_TEXT: type = FieldType::FixedChar; return true;
    case SQL_VARYING: type = FieldType::String; return true;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.scale == 0)
            type = c.sqlType == SQL_INT64 ? FieldType::LargeInt : FieldType::Integer;
        else
            type = c.scale >= -Money::kDecimals ? FieldType::Money : FieldType::Double;
        return true;
    case SQL_FLOAT: type = FieldType::Single; return true;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: type = FieldType::Double; return true;
    case SQL_TYPE_DATE: type = FieldType::Date; return true;
    case SQL_TYPE_TIME: type = FieldType::Time; return true;
    case SQL_TIMESTAMP: type = FieldType::Timestamp; return true;
    // BOOLEAN reads as Integer because readColumn delivers it as 0 or 1.
    case SQL_BOOLEAN: type = FieldType::Integer; return true;
    // BLOB and any other type answer false and leave type as it was.
    default: return false;
    }
}

// Names a column's engine type for error messages; scaled integers show their width and their
// decimal places, so SQL_LONG with scale -2 reads "NUMERIC (32 Bit, 2 Stellen)".
QString sqlTypeName(const Column& c)
{
    switch (c.sqlType) {
    case SQL_TEXT: return QStringLiteral("CHAR");
    case SQL_VARYING: return QStringLiteral("VARCHAR");
    case SQL_SHORT: return c.scale ? QStringLiteral("NUMERIC (16 Bit, %1 Stellen)").arg(-c.scale) : QStringLiteral("SMALLINT");
    case SQL_LONG: return c.scale ? QStringLiteral("NUMERIC (32 Bit, %1 Stellen)").arg(-c.scale) : QStringLiteral("INTEGER");
    case SQL_INT64: return c.scale ? QStringLiteral("NUMERIC (64 Bit, %1 Stellen)").arg(-c.scale) : QStringLiteral("BIGINT");
    case SQL_FLOAT: return QStringLiteral("FLOAT");
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return QStringLiteral("DOUBLE PRECISION");
    case SQL_TYPE_DATE: return QStringLiteral("DATE");
    case SQL_TYPE_TIME: return QStringLiteral("TIME");
    case SQL_TIMESTAMP: return QStringLiteral("TIMESTAMP");
    case SQL_BOOLEAN: return QStringLiteral("BOOLEAN");
    case SQL_BLOB: return QStringLiteral("BLOB");
    default: return QStringLiteral("Typ %1").arg(c.sqlType);
    }
}

Value readColumn(const Column& c, const unsigned char* m)
{
    // A nonzero null indicator means NULL whatever the data bytes hold.
    if (load<ISC_SHORT>(m + c.nullOffset))
        return std::monostate{};
    const unsigned char* p = m + c.offset;
    // Scale 0 gives the raw integer. A scale of -Money::kDecimals up to -1 gives Money, the raw
    // value multiplied up to kDecimals places; raw 125 at scale -1 becomes Money::fromRaw(125 ×
    // 10^(kDecimals − 1)). A finer scale gives a double: raw 12345 at scale -4 is 1.2345.
    auto integer = [&](qint64 v) -> Value {
        if (c.scale == 0)
            return v;
        if (c.scale >= -Money::kDecimals)
            return Money::fromRaw(v * pow10(Money::kDecimals + c.scale));
        return double(v) / double(pow10(-c.scale));
    };
    switch (c.sqlType) {
    case SQL_TEXT: {
        // CHAR arrives padded with blanks to its length in bytes; the trailing blanks are cut
        // before decoding.
        int n = int(c.length);
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return QString::fromUtf8(reinterpret_cast<const char*>(p), n);
    }
    case SQL_VARYING: {
        // VARCHAR data starts with a two-byte length, followed by that many UTF-8 bytes.
        const auto n = load<ISC_USHORT>(p);
        return QString::fromUtf8(reinterpret_cast<const char*>(p + 2), n);
    }
    case SQL_SHORT: return integer(load<ISC_SHORT>(p));
    case SQL_LONG: return integer(load<ISC_LONG>(p));
    case SQL_INT64: return integer(load<ISC_INT64>(p));
    case SQL_FLOAT: return double(load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return load<double>(p);
    // The engine's day number plus kDateOffset is the Julian day QDate counts in.
    case SQL_TYPE_DATE: return QDate::fromJulianDay(qint64(load<ISC_DATE>(p)) + kDateOffset);
    // Engine times count tenths of a millisecond, so dividing by 10 gives milliseconds and drops
    // the last digit: 10000 becomes 1000 ms, 00:00:01.
    case SQL_TYPE_TIME: return QTime::fromMSecsSinceStartOfDay(int(load<ISC_TIME>(p) / 10));
    case SQL_TIMESTAMP: {
        const auto ts = load<ISC_TIMESTAMP>(p);
        return QDateTime(QDate::fromJulianDay(qint64(ts.timestamp_date) + kDateOffset),
                         QTime::fromMSecsSinceStartOfDay(int(ts.timestamp_time / 10)));
    }
    // Any nonzero byte reads as 1.
    case SQL_BOOLEAN: return qint64(*p ? 1 : 0);
    // Types the layer does not read come back as NULL.
    default: return std::monostate{};
    }
}

ITransaction* startTransaction(IAttachment* att, bool readOnly, QString* error)
{
    // Read committed without waiting: one program, one user; a lock held by a transaction of
    // our own is reported at once instead of waiting for ever.
    const unsigned char tpb[] = {isc_tpb_version3, static_cast<unsigned char>(readOnly ? isc_tpb_read : isc_tpb_write),
                                 isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
    // The Status lives outside the try, so the engine call reports through it and the catch still
    // runs within its scope.
    Status st;
    try {
        return att->startTransaction(&st, sizeof tpb, tpb);
    } catch (const FbException& e) {
        if (error)
            *error = errorText(e);
        return nullptr;
    }
}

// A null transaction counts as committed. On success the caller's pointer is set to null, and on
// failure rollback nulls it too, so after the call it is null either way.
bool commit(ITransaction*& tx, QString* error)
{
    if (!tx)
        return true;
    Status st;
    try {
        tx->commit(&st);
        tx = nullptr;
        return true;
    } catch (const FbException& e) {
        if (error)
            *error = errorText(e);
        // A failed commit rolls the transaction back, so nothing of it stays open or half done.
        rollback(tx);
        return false;
    }
}

// The transaction stays open after a retaining commit, and the caller keeps its pointer.
bool commitRetaining(ITransaction* tx, QString* error)
{
    Status st;
    try {
        tx->commitRetaining(&st);
        return true;
    } catch (const FbException& e) {
        if (error)
            *error = errorText(e);
        return false;
    }
}

// A rollback failure is swallowed; release then drops the interface, and the caller's pointer
// becomes null in both cases.
void rollback(ITransaction*& tx)
{
    if (!tx)
        return;
    Status st;
    try {
        tx->rollback(&st);
    } catch (const FbException&) {
        tx->release();
    }
    tx = nullptr;
}

// Runs text that has no parameters and no result, within the given transaction.
bool executeImmediate(IAttachment* att, ITransaction* tx, const QString& sql, QString* error)
{
    Status st;
    try {
        const QByteArray text = sql.toUtf8();
        att->execute(&st, tx, 0, text.constData(), SQL_DIALECT_V6, nullptr, nullptr, nullptr, nullptr);
        return true;
    } catch (const FbException& e) {
        if (error)
            *error = errorText(e);
        return false;
    }
}

// Prepares sql and reads its metadata once. Each parameter's described type goes to m_described,
// and each result column with its offsets goes to m_columns. The input metadata is kept for the
// builder in bind, and the output buffer is sized from the output message.
std::unique_ptr<Statement> Statement::prepare(IAttachment* att, ITransaction* tx, const QString& sql, QString* error)
{
    std::unique_ptr<Statement> s(new Statement);
    Status st;
    try {
        const QByteArray text = sql.toUtf8();
        s->m_stmt = att->prepare(&st, tx, 0, text.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        s->m_type = s->m_stmt->getType(&st);
        s->m_inDescribed = s->m_stmt->getInputMetadata(&st);
        const unsigned nIn = s->m_inDescribed->getCount(&st);
        for (unsigned i = 0; i < nIn; ++i) {
            ParamType d;
            // The low bit of a type is the nullability flag; clearing it lets wanted and the
            // callers compare plain SQL_* types.
            d.type = s->m_inDescribed->getType(&st, i) & ~1u;
            d.scale = s->m_inDescribed->getScale(&st, i);
            d.length = s->m_inDescribed->getLength(&st, i);
            d.text = d.type == SQL_TEXT || d.type == SQL_VARYING;
            s->m_described.push_back(d);
        }
        s->m_out = s->m_stmt->getOutputMetadata(&st);
        const unsigned nOut = s->m_out->getCount(&st);
        for (unsigned i = 0; i < nOut; ++i) {
            Column c;
            const char* alias = s->m_out->getAlias(&st, i);
            // A column's alias wins; an empty alias falls back to the field name.
            c.name = QString::fromUtf8(alias && *alias ? alias : s->m_out->getField(&st, i));
            c.sqlType = s->m_out->getType(&st, i) & ~1u;
            c.scale = s->m_out->getScale(&st, i);
            c.length = s->m_out->getLength(&st, i);
            c.offset = s->m_out->getOffset(&st, i);
            c.nullOffset = s->m_out->getNullOffset(&st, i);
            s->m_columns.push_back(c);
        }
        // One output buffer serves all rows; every fetch overwrites it.
        s->m_outBuffer.resize(s->m_out->getMessageLength(&st));
        return s;
    } catch (const FbException& e) {
        if (error)
            *error = errorText(e);
        // On failure the half-built Statement is destroyed on return, and its destructor releases
        // what prepare had already obtained.
        return nullptr;
    }
}

// The metadata interfaces are released first. If free of the statement fails, release still drops
// it.
Statement::~Statement()
{
    Status st;
    if (m_in)
        m_in->release();
    if (m_inDescribed)
        m_inDescribed->release();
    if (m_out)
        m_out->release();
    if (m_stmt) {
        try {
            m_stmt->free(&st);
        } catch (const FbException&) {
            m_stmt->release();
        }
    }
}

bool Statement::isSchemaChange() const { return m_type == isc_info_sql_stmt_ddl; }

// Picks the type a value is sent as. NULL keeps the described type. An integer keeps it when it is
// an unscaled integer type wide enough for the value (or BOOLEAN), and goes as BIGINT otherwise. A
// double keeps FLOAT or DOUBLE and goes as DOUBLE otherwise. Money goes as BIGINT at scale
// -kDecimals, and dates and times go as their own types. The engine converts to the parameter's
// type.
Statement::ParamType Statement::wanted(const ParamType& d, const Value& v, const QByteArray* utf8)
{
    auto make = [](unsigned type, int scale, unsigned length) { return ParamType{type, scale, length, false}; };
    return std::visit(Overloaded{
                          [&](std::monostate) { return d; },
                          [&](qint64 x) {
                              // Example: 70000 bound to a SMALLINT parameter exceeds the 16-bit
                              // range, so it is sent as a BIGINT and left to the engine's
                              // conversion.
                              if (d.scale == 0
                                  && (d.type == SQL_INT64 || (d.type == SQL_LONG && x >= INT32_MIN && x <= INT32_MAX)
                                      || (d.type == SQL_SHORT && x >= INT16_MIN && x <= INT16_MAX) || d.type == SQL_BOOLEAN))
                                  return d;
                              return make(SQL_INT64, 0, 8);
                          },
                          [&](double) {
                              if (d.type == SQL_FLOAT || d.type == SQL_DOUBLE)
                                  return d;
                              return make(SQL_DOUBLE, 0, 8);
                          },
                          [&](const QString&) {
                              const unsigned need = unsigned(utf8->size());
                              // Text goes as UTF-8 VARCHAR of its byte length, with a length of at
                              // least 1 when the string is empty.
                              ParamType s{SQL_VARYING, 0, std::max(need, 1u), true};
                              // When the text fits the described VARCHAR, the described length is
                              // used, so texts of differing lengths keep one format and the
                              // message is not rebuilt. With 40 bytes described, a text of 12
                              // bytes gets length 40, while one of 50 bytes gets 50 and forces a
                              // rebuild.
                              if (d.type == SQL_VARYING && need <= d.length)
                                  s.length = d.length;
                              return s;
                          },
                          [&](Money) {
                              if (d.type == SQL_INT64 && d.scale == -Money::kDecimals)
                                  return d;
                              return make(SQL_INT64, -Money::kDecimals, 8);
                          },
                          [&](const QDate&) { return make(SQL_TYPE_DATE, 0, 4); },
                          [&](const QTime&) { return make(SQL_TYPE_TIME, 0, 4); },
                          [&](const QDateTime&) { return make(SQL_TIMESTAMP, 0, 8); },
                      },
                      v);
}

// Checks the number of values, chooses a type for each, and rebuilds the input message only when
// those types differ from the last message. It then writes null indicators and data into
// m_inBuffer.
bool Statement::bind(const std::vector<const Value*>& params, QString* error)
{
    const std::size_t n = m_described.size();
    if (params.size() != n) {
        if (error)
            *error = QStringLiteral("Die Anweisung erwartet %1 Parameter, es wurden %2 übergeben.").arg(n).arg(params.size());
        return false;
    }
    // m_texts keeps each text's UTF-8 bytes alive from wanted, which needs their size, until the
    // copy step further down.
    m_texts.resize(n);
    // m_scratch is kept between calls, so the type list is not allocated anew on every bind.
    std::vector<ParamType>& formats = m_scratch;
    formats.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Value& v = *params[i];
        // Only string values refresh their slot; other slots keep older bytes, which are never
        // read because only strings are sent as VARYING.
        if (const auto* s = std::get_if<QString>(&v))
            m_texts[i] = s->toUtf8();
        formats[i] = wanted(m_described[i], v, &m_texts[i]);
    }
    Status st;
    try {
        // The builder starts from the described metadata, so only the parameters whose chosen type
        // differs are changed.
        if (!m_in || formats != m_inFormat) {
            IMetadataBuilder* b = m_inDescribed->getBuilder(&st);
            try {
                for (unsigned i = 0; i < n; ++i) {
                    const ParamType& s = formats[i];
                    if (s == m_described[i])
                        continue;
                    b->setType(&st, i, s.type);
                    b->setLength(&st, i, s.length);
                    // Text gets scale 0 and the UTF8 character set, so the engine reads the bytes
                    // as UTF-8.
                    b->setScale(&st, i, s.text ? 0 : s.scale);
                    if (s.text)
                        b->setCharSet(&st, i, kUtf8);
                }
                // The builder is released on both paths; the old message is released only once the
                // new one exists.
                IMessageMetadata* m = b->getMetadata(&st);
                b->release();
                if (m_in)
                    m_in->release();
                m_in = m;
            } catch (...) {
                b->release();
                throw;
            }
            // Offsets, null offsets and a zeroed buffer are taken from the new message and stay
            // valid until the next rebuild.
            m_inFormat = formats;
            m_inOffset.resize(n);
            m_inNullOffset.resize(n);
            for (unsigned i = 0; i < n; ++i) {
                m_inOffset[i] = m_in->getOffset(&st, i);
                m_inNullOffset[i] = m_in->getNullOffset(&st, i);
            }
            m_inBuffer.assign(m_in->getMessageLength(&st), 0);
        }
    } catch (const FbException& e) {
        if (error)
            *error = errorText(e);
        return false;
    }
    unsigned char* m = m_inBuffer.data();
    for (std::size_t i = 0; i < n; ++i) {
        const Value& v = *params[i];
        const ParamType& s = m_inFormat[i];
        unsigned char* p = m + m_inOffset[i];
        const bool null = isNull(v);
        // The null indicator is -1 for NULL and 0 otherwise; a NULL leaves its data bytes
        // untouched.
        store<ISC_SHORT>(m + m_inNullOffset[i], null ? -1 : 0);
        if (null)
            continue;
        switch (s.type) {
        case SQL_VARYING: {
            const QByteArray& t = m_texts[i];
            // Two-byte length, then the bytes; wanted made the format at least as long as the
            // text, so they fit.
            store<ISC_USHORT>(p, ISC_USHORT(t.size()));
            std::memcpy(p + 2, t.constData(), std::size_t(t.size()));
            break;
        }
        case SQL_SHORT: store<ISC_SHORT>(p, ISC_SHORT(std::get<qint64>(v))); break;
        case SQL_LONG: store<ISC_LONG>(p, ISC_LONG(std::get<qint64>(v))); break;
        case SQL_BOOLEAN: *p = std::get<qint64>(v) ? 1 : 0; break;
        case SQL_INT64:
            // A BIGINT slot holds either an amount's raw value or a plain integer, depending on
            // the value bound.
            store<ISC_INT64>(p, std::holds_alternative<Money>(v) ? std::get<Money>(v).raw() : std::get<qint64>(v));
            break;
        // A double sent to a FLOAT parameter is narrowed to float here.
        case SQL_FLOAT: store<float>(p, float(std::get<double>(v))); break;
        case SQL_DOUBLE: store<double>(p, std::get<double>(v)); break;
        // The inverse of readColumn: Julian day minus kDateOffset gives the engine's day number.
        case SQL_TYPE_DATE: store<ISC_DATE>(p, ISC_DATE(std::get<QDate>(v).toJulianDay() - kDateOffset)); break;
        // Milliseconds times 10 give the engine's tenths of a millisecond.
        case SQL_TYPE_TIME: store<ISC_TIME>(p, ISC_TIME(std::get<QTime>(v).msecsSinceStartOfDay()) * 10); break;
        case SQL_TIMESTAMP: {
            const QDateTime& dt = std::get<QDateTime>(v);
            ISC_TIMESTAMP ts;
            ts.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kDateOffset);
            ts.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * 10;
            store(p, ts);
            break;
        }
        // Any other message type is refused, with the parameter numbered from 1.
        default:
            if (error)
                *error = QStringLiteral("Parameter %1 kann nicht übergeben werden.").arg(i + 1);
            return false;
        }
    }
    return true;
}

// Binds, then executes once. A statement without parameters passes a null input buffer, and only
// statements with result columns get the output message, which receives its row in m_outBuffer.
bool Statement::execute(ITransaction* tx, const std::vector<const Value*>& params, QString* error)
{
    if (!bind(params, error))
        return false;
    Status st;
    try {
        m_stmt->execute(&st, tx, m_in, m_inBuffer.empty() ? nullptr : m_inBuffer.data(), hasResult() ? m_out : nullptr,
                        hasResult() ? m_outBuffer.data() : nullptr);
        return true;
    } catch (const FbException& e) {
        if (error)
            *error = errorText(e);
        return false;
    }
}

// Opens a cursor and calls row for each fetched row until the engine reports no further row or row
// answers false. The cursor is closed either way and the result is true. On an engine failure the
// cursor is released without closing, and the result is false.
bool Statement::fetchAll(ITransaction* tx, const std::vector<const Value*>& params,
                         const std::function<bool(const unsigned char*)>& row, QString* error)
{
    if (!bind(params, error))
        return false;
    Status st;
    IResultSet* rs = nullptr;
    try {
        rs = m_stmt->openCursor(&st, tx, m_in, m_inBuffer.empty() ? nullptr : m_inBuffer.data(), m_out, 0);
        // Each row overwrites the same buffer, so row must copy what it needs before it returns.
        while (rs->fetchNext(&st, m_outBuffer.data()) == IStatus::RESULT_OK)
            if (!row(m_outBuffer.data()))
                break;
        rs->close(&st);
        return true;
    } catch (const FbException& e) {
        if (error)
            *error = errorText(e);
        if (rs)
            rs->release();
        return false;
    }
}

// Asks the engine how many records the statement's last execution changed.
bool Statement::affectedRows(quint64& rows, QString* error)
{
    Status st;
    try {
        rows = m_stmt->getAffectedRecords(&st);
        return true;
    } catch (const FbException& e) {
        if (error)
            *error = errorText(e);
        return false;
    }
}

} // namespace db::engine
