#pragma once

// The connection's inner state, shared with the queries. Internal to platform/db.

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"

#include <set>

namespace db {

class Query;

struct Connection::Impl {
    Firebird::IAttachment* att = nullptr;
    QString path;
    QString lastError;
    std::set<Query*> queries;

    // the open Transaction scope
    Firebird::ITransaction* scopeTx = nullptr;
    int scopeDepth = 0;
    bool scopeFailed = false;
    QString scopeError;
    int savepoints = 0;

    bool inScope() const { return scopeDepth > 0; }
    void failScope(const QString& error)
    {
        if (!scopeFailed)
            scopeError = error;
        scopeFailed = true;
    }

    // The transaction a statement runs in: the scope's, or one of its own.
    struct Use {
        Firebird::ITransaction* tx = nullptr;
        bool own = false;
    };
    bool begin(Use& use, bool readOnly, QString* error);
    // Ends a transaction of its own: committed when ok, else rolled back. In a scope a
    // failure marks the scope. false when the commit failed (*error).
    bool end(Use& use, bool ok, const QString& failure, QString* error);
};

} // namespace db
