// Benchmark support: the raw engine read the layer's reads are measured against.
#pragma once

#include "platform/db/Connection.h"

#include <cstddef>

// The yardstick of the read benchmarks: a statement prepared and fetched through the engine's
// own interface, each row's message copied into memory, in a read-committed read-only
// transaction as the query layer reads. Returns the rows read, at most `hoechstens`.
namespace testdb {

std::size_t rohLesen(db::Connection& verbindung, const char* sql, std::size_t hoechstens);

}
