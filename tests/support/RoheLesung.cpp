/*
 * Reads up to `hoechstens` rows of a query directly through the Firebird interface, for comparison
 * with the query layer. It uses the connection's attachment to start a read-only, read-committed,
 * nowait transaction. It then prepares the statement, opens a cursor that uses the output metadata
 * as its message format, and fetches each row into its own slot of one buffer. Finally it closes
 * the cursor, releases the metadata, frees the statement and commits.
 */
#include "tests/support/RoheLesung.h"

#include "platform/db/ConnectionImpl.h"

#include <ibase.h>
#include <vector>

namespace testdb {

std::size_t rohLesen(db::Connection& verbindung, const char* sql, std::size_t hoechstens)
{
    using namespace Firebird;
    IAttachment* att = verbindung.impl().att;
    ThrowStatusWrapper st(db::engine::master()->getStatus());
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};
    ITransaction* tx = att->startTransaction(&st, sizeof tpb, tpb);
    IStatement* stmt = att->prepare(&st, tx, 0, sql, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    const unsigned laenge = meta->getMessageLength(&st);
    IResultSet* rs = stmt->openCursor(&st, tx, nullptr, nullptr, meta, 0);
    // One slot per row, so every fetched row stays in memory: 1000 rows of 64 bytes need 64000
    // bytes.
    std::vector<unsigned char> speicher(hoechstens * laenge);
    std::size_t n = 0;
    // Stops at the limit or at the first result other than RESULT_OK, such as the end of the data.
    while (n < hoechstens && rs->fetchNext(&st, speicher.data() + n * laenge) == IStatus::RESULT_OK)
        ++n;
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    tx->commit(&st);
    st.dispose();
    return n;
}

} // namespace testdb
