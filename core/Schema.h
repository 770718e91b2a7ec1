#pragma once
// The database's tables, view, indexes and required rows, for both engines.

#include "Connection.h"
#include <QString>
#include <QStringList>

namespace Schema {

// The version this program's tables have; recorded in SchemaVersion.
constexpr int Version = 2;
// The PostgreSQL database's name; the embedded file's name.
inline const QString ServerDatabase = QStringLiteral("dbzodu");
inline const QString EmbeddedFileName = QStringLiteral("DBZodu.sqlite");

// Every table, view and column name in its proper letter case.
QStringList names();
// Tells the connection layer the proper names (PostgreSQL folds them).
void registerNames();

// True when the database holds the program's tables (SchemaVersion exists).
bool isPrepared(Connection &conn);
// The recorded schema version, 0 when the database is not prepared.
int version(Connection &conn);

// Creates what is missing: every table, the view, the indexes and the
// required rows (settings rows 4 and 5, table 0), in one transaction. The
// first administrator password is written into settings row 4 only when that
// row is created. Running it again changes nothing.
void prepare(Connection &conn, const QString &firstAdminPassword);

// Brings a database prepared by an older release up to this version: creates
// what is missing (tables, the view, indexes) and records the version, in
// one transaction. Rows are left as they are.
void upgrade(Connection &conn);

// Makes the database number the next invoice 1 again (after the invoice
// headers were deleted).
void restartInvoiceNumbers(Connection &conn);

// The PostgreSQL role of the login type "Client".
inline const QString ClientRole = QStringLiteral("sa");
// Grants the role "sa" what the login type "Client" needs on a prepared
// PostgreSQL database, and nothing more: to connect, to read and write the
// rows of every table, to read the view, the schema version and the invoice
// numbering. False, with nothing granted, when the role does not exist.
bool grantClientRights(Connection &conn);

} // namespace Schema
