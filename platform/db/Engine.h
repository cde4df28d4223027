#pragma once

// The layer's thin wrapper around the engine's C++ interface. Internal to platform/db.

#include "platform/db/Value.h"

#include <firebird/Interface.h>
#include <functional>
#include <memory>
#include <vector>

namespace db::engine {

Firebird::IMaster* master();

// The engine's text of a failure status, lines separated by CR; for the failures a user meets
// (a lock, a full disk, a file that is no database, a value too long) a German sentence comes
// first.
QString statusText(const Firebird::IStatus* status);

// A column of a result as the engine delivers it.
struct Column {
    QString name;
    unsigned sqlType = 0; // SQL_* without the null bit
    int scale = 0;
    unsigned length = 0;  // bytes in the message
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// The field type a column has when no field definitions say otherwise; false when the layer
// cannot read it.
bool naturalType(const Column& c, FieldType& type);
QString sqlTypeName(const Column& c);
Value readColumn(const Column& c, const unsigned char* message);

Firebird::ITransaction* startTransaction(Firebird::IAttachment* att, bool readOnly, QString* error);
bool commit(Firebird::ITransaction*& tx, QString* error);
bool commitRetaining(Firebird::ITransaction* tx, QString* error);
void rollback(Firebird::ITransaction*& tx);
bool executeImmediate(Firebird::IAttachment* att, Firebird::ITransaction* tx, const QString& sql, QString* error);

// A prepared statement. Parameter values are bound in a message whose types follow the
// values (the engine converts to the parameters' own types), rebuilt only when they change.
class Statement {
public:
    static std::unique_ptr<Statement> prepare(Firebird::IAttachment* att, Firebird::ITransaction* tx, const QString& sql,
                                              QString* error);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    unsigned type() const { return m_type; } // isc_info_sql_stmt_*
    bool isSchemaChange() const;
    bool hasResult() const { return !m_columns.empty(); }
    const std::vector<Column>& columns() const { return m_columns; }
    unsigned paramCount() const { return unsigned(m_described.size()); }

    bool execute(Firebird::ITransaction* tx, const std::vector<const Value*>& params, QString* error);
    // row is called with every fetched row's message; when it answers false the fetch ends
    // there (and fetchAll returns true).
    bool fetchAll(Firebird::ITransaction* tx, const std::vector<const Value*>& params,
                  const std::function<bool(const unsigned char*)>& row, QString* error);
    // The rows the last execute changed; false (*error) when the engine cannot tell.
    bool affectedRows(quint64& rows, QString* error);

private:
    struct ParamType {
        unsigned type = 0;
        int scale = 0;
        unsigned length = 0;
        bool text = false;
        bool operator==(const ParamType&) const = default;
    };
    Statement() = default;
    bool bind(const std::vector<const Value*>& params, QString* error);
    static ParamType wanted(const ParamType& described, const Value& v, const QByteArray* utf8);

    Firebird::IStatement* m_stmt = nullptr;
    Firebird::IMessageMetadata* m_inDescribed = nullptr;
    Firebird::IMessageMetadata* m_in = nullptr;
    Firebird::IMessageMetadata* m_out = nullptr;
    unsigned m_type = 0;
    std::vector<ParamType> m_described;
    std::vector<ParamType> m_inFormat; // the types of the input message built last
    std::vector<ParamType> m_scratch;
    std::vector<unsigned> m_inOffset, m_inNullOffset;
    std::vector<unsigned char> m_inBuffer, m_outBuffer;
    std::vector<Column> m_columns;
    std::vector<QByteArray> m_texts;
};

} // namespace db::engine
