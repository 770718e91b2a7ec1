#pragma once
// The database connection over Qt SQL, for both engines: an embedded SQLite
// file and a PostgreSQL server.
//
// Every statement binds its values as parameters ("?" placeholders and a
// list of Values); texts of statements are the program's own constants.
// Failures throw DbError carrying the database's own message.

#include "Value.h"
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &statement = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement) {}
    // The database's (or driver's) description of the failure.
    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
private:
    QString m_message, m_statement;
};

enum class Engine { SQLite, PostgreSQL };

struct ServerAddress {
    QString host;      // host name, address, or a socket folder starting with "/"
    int port = -1;     // -1: the client library's default (PGPORT or 5432)
    QString database;  // "dbzodu" in production
    QString user;      // empty: the operating-system user
    QString schema;    // empty: the default search path; tests use their own
    // Parses "host", "host:port", "/socket/dir" or "/socket/dir:port".
    static ServerAddress parse(const QString &serverName, const QString &database);
};

class RecordSet;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens (creating when missing) an SQLite file: WAL journal,
    // synchronous=FULL, foreign keys off. Throws DbError.
    void openEmbedded(const QString &filePath);
    // Opens a PostgreSQL database. No password is ever passed: the server's
    // rules decide (peer, GSSAPI, trust) or libpq's password file supplies it.
    void openServer(const ServerAddress &address);
    void close();
    bool isOpen() const;
    Engine engine() const { return m_engine; }
    // What the connection reaches, for messages: the file or "host/database".
    QString description() const { return m_description; }

    // Runs a statement; returns the number of rows it changed.
    int exec(const QString &sql, const Params &params = {});
    // Runs an INSERT into a table with an identity column and returns the key
    // that the database assigned.
    int64_t insertReturningId(const QString &sql, const Params &params, const QString &idColumn);
    // Runs a query and returns its rows (forward-only cursor; see RecordSet).
    RecordSet query(const QString &sql, const Params &params = {});
    // Runs several statements of a script in order (no parameters).
    void execScript(const QStringList &statements);

    // Names of the schema in their proper letter case. PostgreSQL hands back
    // unquoted names folded to lower case; result sets map such names back
    // through this table so the windows show "InvNo", not "invno".
    static void setCanonicalNames(const QStringList &names);
    QString canonicalName(const QString &raw) const;

    // Transactions: use the Transaction guard below.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }

    QSqlDatabase &db() { return m_db; }

private:
    friend class RecordSet;
    QSqlQuery prepareAndRun(const QString &sql, const Params &params, bool forwardOnly);
    void applySessionSettings(const ServerAddress *address);

    QSqlDatabase m_db;
    QString m_name;
    Engine m_engine = Engine::SQLite;
    QString m_description;
    int m_txDepth = 0;
};

// A transaction for one window action: begun on construction, rolled back on
// destruction unless commit() was called. Nested guards join the outer one.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
private:
    Connection &m_conn;
    bool m_outer;
    bool m_done = false;
};

// A query's result, read forward from the first row to the last.
// Columns keep the query's order and names; values come typed (see Value).
class RecordSet {
public:
    RecordSet(RecordSet &&) noexcept;
    RecordSet &operator=(RecordSet &&) noexcept;
    ~RecordSet();

    int fieldCount() const { return int(m_names.size()); }
    QString fieldName(int i) const { return m_names[size_t(i)]; }
    int fieldIndex(const QString &name) const; // letter case ignored; -1 when absent

    // Moves to the next row; false after the last one.
    bool next();
    Value value(int i) const;
    Value value(const QString &name) const; // throws DbError for an unknown column
    // The current row's cell as the grids show it (same as value(i).toText(),
    // but quicker for bulk filling).
    QString text(int i) const;
    bool isNull(int i) const;


private:
    friend class Connection;
    RecordSet(Connection *conn, QSqlQuery &&q);
    enum class Col { Int, Bool, Decimal, Text, Date, Time, Bytes, Other };
    Value convert(int i) const;

    Connection *m_conn = nullptr;
    std::unique_ptr<QSqlQuery> m_q;
    std::vector<QString> m_names;
    std::vector<Col> m_kinds;
};
