#pragma once
// The database connection over Qt SQL, for both engines: an embedded SQLite
// file and a PostgreSQL server.
//
// Every statement binds its values as parameters ("?" placeholders and a
// list of Values); texts of statements are the program's own constants.
// Failures throw DbError carrying the database's own message.
//
// A connection whose session broke (the server restarted or ended it, the
// network dropped; on SQLite the file could not be written or was locked
// past the busy wait, or is gone) is opened again with the same settings at
// its next use, its kept statements forgotten with the old session. Such a
// failure throws DbError::unreachable. A transaction that met the break
// fails whole and nothing in it is tried again: every statement until its
// end fails the same way. A query outside a transaction that met the break
// runs once more on a fresh session.
//
// The connection keeps the statements it prepared, by their text, and runs
// them again with new values: a statement with values costs one round trip
// on PostgreSQL and no new preparation on SQLite. A result finishes its
// statement as soon as it ends (read to its end, or dropped), so SQLite keeps
// no read transaction open and PostgreSQL no pending rows. At most
// statementCacheLimit() statements are kept; closing forgets them. On
// PostgreSQL a statement given up inside a transaction is released on the
// server after the transaction ended (an aborted transaction refuses it).
//
// Amounts: SQLite keeps a fraction as a binary double (REAL), which reads
// back exactly for at most 15 significant digits. Writing an amount with a
// fraction beyond +/-99,999,999,999.9999 to SQLite throws DbError; whole
// amounts are stored as whole numbers, exactly; a fraction is rounded to four
// places, as PostgreSQL's amount columns do.

#include "Value.h"
#include <QDeadlineTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

class DbError : public std::runtime_error {
public:
    DbError(const QString &message, const QString &statement = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement) {}
    // The database could not be reached, or the connection broke under a
    // statement (server restarted, network dropped, file not writable):
    // carries the program's own sentence; what the driver said went to the
    // error output. `outage` numbers the time the database stayed away.
    static DbError unreachable(const QString &driverText, const QString &statement, int outage);
    // The sentence shown for a database that cannot be reached.
    static QString unreachableText();
    // The database's (or driver's) description of the failure; the
    // program's own sentence when the database could not be reached.
    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
    bool isUnreachable() const { return m_outage > 0; }
    // The same number for every failure while the database stays away, a
    // new one once it answered again and went away anew; 0 for a statement
    // the database refused.
    int outage() const { return m_outage; }
    QString driverText() const { return m_driverText; }
private:
    QString m_message, m_statement, m_driverText;
    int m_outage = 0;
};

enum class Engine { SQLite, PostgreSQL };

// The largest amount that every engine keeps exactly, either way from zero:
// 99,999,999,999.9999 (SQLite's REAL holds 15 significant digits exactly).
Decimal LargestExactAmount();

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
    // Prepared statements kept by default.
    static constexpr int DefaultStatementCacheLimit = 128;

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
    // Opened and not closed since: also while its session broke and waits to
    // be opened again at the next statement.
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
    // The first column of the first row of a query; the Empty value when it
    // yields no row or fails in any way. A failure inside a transaction leaves
    // the transaction usable: on PostgreSQL the query runs under a savepoint
    // unless it already ran on this connection with values of the same kinds
    // (so its names and syntax are known good).
    Value lookup(const QString &sql, const Params &params = {});
    // Runs several statements of a script in order (no parameters).
    void execScript(const QStringList &statements);

    // Names of the schema in their proper letter case. PostgreSQL hands back
    // unquoted names folded to lower case; result sets map such names back
    // through this table so the windows show "InvNo", not "invno".
    static void setCanonicalNames(const QStringList &names);
    QString canonicalName(const QString &raw) const;

    // Transactions: use the Transaction guard below. commit() throws DbError
    // when COMMIT fails; the transaction is then rolled back.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_txDepth > 0; }

    // How many prepared statements are kept for reuse (0: none, every
    // statement is prepared afresh and released after use).
    int statementCacheLimit() const { return m_cacheLimit; }
    void setStatementCacheLimit(int limit);
    int cachedStatements() const { return int(m_kept.size()); }

    QSqlDatabase &db() { return m_db; }

    struct Statement; // a prepared statement and what is known of its result

private:
    friend class RecordSet;
    using StatementPtr = std::shared_ptr<Statement>;
    // What the connection was opened on, to open it again after a break.
    struct Target {
        bool embedded = true;
        QString file;
        ServerAddress server;
    };
    void open(const Target &target);
    // Opens a session on `target`; on failure no session is left and the
    // driver's DbError is thrown.
    void openSession(const Target &target);
    // Ends the session, releasing its statements on the server.
    void endSession();
    bool sessionAlive() const;
    // Makes sure a session is there: opens a broken one again, outside a
    // transaction; throws DbError::unreachable when that fails or while a
    // transaction that met the break is still open.
    void ensureSession(const QString &statement);
    // Whether a failure means the session is gone or unusable, rather than a
    // statement the database refused.
    bool breaks(const QSqlError &e);
    // The session is gone: drops it without a word to the server and throws
    // DbError::unreachable.
    [[noreturn]] void broke(const QString &driverText, const QString &statement);
    // Drops the session without a word to the server.
    void dropSession();
    // Which file an SQLite connection has open, to notice it moved or gone.
    struct FileIdentity {
        quint64 device = 0, inode = 0;
        bool operator==(const FileIdentity &) const = default;
    };
    static FileIdentity fileIdentity(const QString &path);
    void requireFileInPlace(const QString &statement);
    [[noreturn]] void fail(const QSqlError &e, const QString &statement);
    StatementPtr runOnce(const QString &text, const Params &params);
    QString statementText(const QString &sql) const;
    // Runs a statement: a kept one when there is one for this text.
    StatementPtr run(const QString &text, const Params &params);
    // Runs a statement that is never kept (SET, SAVEPOINT, CREATE ...).
    void runDirect(const QString &text);
    void bind(QSqlQuery &q, const Params &params, const QString &text) const;
    // A statement whose result ended or was dropped: finished, and kept for
    // reuse or released.
    void done(const StatementPtr &statement);
    void release(StatementPtr statement);
    void releaseDeferred();
    void forgetStatements();
    void trimStatements(int limit);
    bool isProven(const QString &text, const Params &params) const;
    void applySessionSettings(const ServerAddress *address);

    QSqlDatabase m_db;
    std::optional<Target> m_target;         // set while open
    FileIdentity m_file;                    // SQLite: the file as it was opened
    bool m_broken = false;                  // the session broke: opened again at the next use
    bool m_away = false;                    // the database stays away (until a session opens again)
    int m_outage = 0;                       // the number of the current or last outage
    QDeadlineTimer m_quietUntil{0};         // no attempt to open again before
    QString m_name;
    Engine m_engine = Engine::SQLite;
    QString m_description;
    int m_txDepth = 0;
    int m_cacheLimit = DefaultStatementCacheLimit;
    int m_session = 0;                      // one more at every close
    int m_generation = 0;                   // one more whenever kept statements are forgotten
    struct TextHash { // quicker than qHash for statement texts
        size_t operator()(const QString &s) const noexcept
        {
            return std::hash<std::u16string_view>{}(
                std::u16string_view(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())));
        }
    };
    std::unordered_map<QString, StatementPtr, TextHash> m_kept; // kept statements by text, in use or not
    quint64 m_uses = 0;                     // statements run so far (orders the kept ones by use)
    std::list<std::weak_ptr<Statement>> m_transient; // not kept, results being read
    std::vector<StatementPtr> m_deferred;   // released after the transaction
    quint64 m_sent = 0;                     // statements sent so far
    std::shared_ptr<Connection *> m_self;   // cleared when the connection goes
};

// A transaction for one window action: begun on construction, rolled back on
// destruction unless commit() was called. Nested guards join the outer one.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    // Commits the outer transaction; when COMMIT fails it throws DbError and
    // the transaction has been rolled back.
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
// After the last row the statement is finished at once; values then read as
// null.
class RecordSet {
public:
    RecordSet(RecordSet &&) noexcept;
    RecordSet &operator=(RecordSet &&) noexcept;
    ~RecordSet();

    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString &name) const; // letter case ignored; -1 when absent

    // Moves to the next row; false after the last one.
    bool next();
    Value value(int i) const;
    Value value(const QString &name) const; // throws DbError for an unknown column
    // The current row's cell as the grids show it (same as value(i).toText(),
    // but quicker for bulk filling: one read of the driver's value).
    QString text(int i) const;
    // The same, with `nullText` for a NULL.
    QString text(int i, const QString &nullText) const;
    bool isNull(int i) const;

    struct Columns; // names and kinds of the result's columns

private:
    friend class Connection;
    RecordSet(const std::shared_ptr<Connection *> &conn, std::shared_ptr<Connection::Statement> statement);
    Value convert(int i, const QVariant &v) const;
    QVariant raw(int i) const;
    void finish();

    std::shared_ptr<Connection *> m_conn;
    std::shared_ptr<Connection::Statement> m_statement; // until the result ends
    std::shared_ptr<const Columns> m_columns;
};
