#include "Connection.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace {

QAtomicInt connectionCounter;

QHash<QString, QString> &canonicalNames()
{
    static QHash<QString, QString> names; // lower case -> proper case
    return names;
}

QString errorText(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = QStringLiteral("The database did not say why.");
    return t;
}

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// PostgreSQL keeps a hidden column "ctid" (a row's physical address) in
// every table, so the program's own column CTID stands there quoted in its
// proper case. Statements name it bare, as on SQLite; this quotes it, leaving
// string literals and quoted names alone.
QString quoteReservedNames(const QString &sql)
{
    static const QString reserved = QStringLiteral("ctid");
    if (!sql.contains(reserved, Qt::CaseInsensitive))
        return sql;
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (isWord(c)) {
            qsizetype j = i;
            while (j < n && isWord(sql.at(j)))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            if (word.compare(reserved, Qt::CaseInsensitive) == 0)
                out += QLatin1String("\"CTID\"");
            else
                out += word;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

ServerAddress ServerAddress::parse(const QString &serverName, const QString &database)
{
    ServerAddress a;
    a.database = database;
    QString s = serverName.trimmed();
    static const QRegularExpression withPort(QStringLiteral("^(.*):(\\d{1,5})$"));
    const auto m = withPort.match(s);
    if (m.hasMatch() && !m.captured(1).isEmpty() && !m.captured(1).endsWith(QLatin1Char(':'))) {
        a.host = m.captured(1);
        a.port = m.captured(2).toInt();
    } else {
        a.host = s;
    }
    return a;
}

Connection::Connection()
    : m_name(QStringLiteral("tabrel-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    // The program closes its connection before it ends (close()); a static
    // connection is not torn down here, since Qt's own registry may already
    // be gone at that point.
}

void Connection::openEmbedded(const QString &filePath)
{
    close();
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(filePath);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    m_engine = Engine::SQLite;
    m_description = QDir::toNativeSeparators(filePath);
    if (!m_db.open()) {
        const QString why = errorText(m_db.lastError());
        close();
        throw DbError(why);
    }
    try {
        applySessionSettings(nullptr);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::openServer(const ServerAddress &address)
{
    close();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    m_db.setHostName(address.host);
    if (address.port > 0)
        m_db.setPort(address.port);
    m_db.setDatabaseName(address.database);
    if (!address.user.isEmpty())
        m_db.setUserName(address.user);
    m_db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    m_engine = Engine::PostgreSQL;
    m_description = address.host + QLatin1Char('/') + address.database;
    if (!m_db.open()) {
        const QString why = errorText(m_db.lastError());
        close();
        throw DbError(why);
    }
    try {
        applySessionSettings(&address);
    } catch (...) {
        close();
        throw;
    }
}

void Connection::applySessionSettings(const ServerAddress *address)
{
    if (m_engine == Engine::SQLite) {
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    } else {
        exec(QStringLiteral("SET client_min_messages TO warning"));
        if (address && !address->schema.isEmpty())
            exec(QStringLiteral("SET search_path TO %1, public").arg(quoteIdentifier(address->schema)));
    }
}

void Connection::close()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_txDepth = 0;
}

bool Connection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

QSqlQuery Connection::prepareAndRun(const QString &statement, const Params &params, bool forwardOnly)
{
    const QString sql = m_engine == Engine::PostgreSQL ? quoteReservedNames(statement) : statement;
    if (!isOpen())
        throw DbError(QStringLiteral("The database connection is not open."), sql);
    QSqlQuery q(m_db);
    q.setForwardOnly(forwardOnly);
    if (m_engine == Engine::PostgreSQL)
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (params.isEmpty()) {
        // Statements without values run directly: PostgreSQL cannot prepare
        // utility statements (SET, SAVEPOINT, CREATE ...).
        if (!q.exec(sql))
            throw DbError(errorText(q.lastError()), sql);
        return q;
    }
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()), sql);
    const bool sqlite = m_engine == Engine::SQLite;
    for (const Value &v : params) {
        switch (v.kind()) {
        case Value::Kind::Empty:
        case Value::Kind::Null: q.addBindValue(QVariant()); break;
        case Value::Kind::Bool: q.addBindValue(v.toBool()); break;
        case Value::Kind::Int: q.addBindValue(qlonglong(v.toInt())); break;
        case Value::Kind::Decimal:
            // SQLite keeps amounts as REAL: a double that reads back exactly
            // once rounded to four places. PostgreSQL takes the exact text.
            if (sqlite)
                q.addBindValue(v.toDecimal().toDouble());
            else
                q.addBindValue(v.toDecimal().toString());
            break;
        case Value::Kind::Text: q.addBindValue(v.toText()); break;
        case Value::Kind::Date:
            if (sqlite)
                q.addBindValue(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            else
                q.addBindValue(v.toDate());
            break;
        case Value::Kind::Time:
            if (sqlite)
                q.addBindValue(v.toTime().toString(QStringLiteral("HH:mm:ss")));
            else
                q.addBindValue(v.toTime());
            break;
        case Value::Kind::Bytes: q.addBindValue(v.toBytes()); break;
        }
    }
    if (!q.exec())
        throw DbError(errorText(q.lastError()), sql);
    return q;
}

int Connection::exec(const QString &sql, const Params &params)
{
    QSqlQuery q = prepareAndRun(sql, params, true);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

int64_t Connection::insertReturningId(const QString &sql, const Params &params, const QString &idColumn)
{
    RecordSet rs = query(sql + QStringLiteral(" RETURNING ") + idColumn, params);
    if (!rs.next())
        throw DbError(QStringLiteral("The database assigned no key."), sql);
    return rs.value(0).toInt();
}

RecordSet Connection::query(const QString &sql, const Params &params)
{
    return RecordSet(this, prepareAndRun(sql, params, true));
}

void Connection::execScript(const QStringList &statements)
{
    for (const QString &s : statements)
        exec(s);
}

void Connection::setCanonicalNames(const QStringList &names)
{
    QHash<QString, QString> &map = canonicalNames();
    for (const QString &n : names)
        map.insert(n.toLower(), n);
}

QString Connection::canonicalName(const QString &raw) const
{
    if (m_engine != Engine::PostgreSQL || raw != raw.toLower())
        return raw;
    return canonicalNames().value(raw, raw);
}

void Connection::begin()
{
    if (m_txDepth++ > 0)
        return;
    try {
        if (m_engine == Engine::SQLite) {
            // Take the write lock at once, so two workstations never both
            // read-then-write inside one transaction and deadlock.
            exec(QStringLiteral("BEGIN IMMEDIATE"));
        } else if (!m_db.transaction()) {
            throw DbError(errorText(m_db.lastError()), QStringLiteral("BEGIN"));
        }
    } catch (...) {
        m_txDepth = 0;
        throw;
    }
}

void Connection::commit()
{
    if (m_txDepth == 0 || --m_txDepth > 0)
        return;
    if (m_engine == Engine::SQLite) {
        exec(QStringLiteral("COMMIT"));
    } else if (!m_db.commit()) {
        const QString why = errorText(m_db.lastError());
        m_db.rollback();
        throw DbError(why, QStringLiteral("COMMIT"));
    }
}

void Connection::rollback()
{
    if (m_txDepth == 0)
        return;
    m_txDepth = 0;
    if (!isOpen())
        return;
    if (m_engine == Engine::SQLite) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        m_db.rollback();
    }
}

Transaction::Transaction(Connection &c)
    : m_conn(c), m_outer(!c.inTransaction())
{
    if (m_outer)
        m_conn.begin();
}

Transaction::~Transaction()
{
    if (m_outer && !m_done)
        m_conn.rollback();
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    if (m_outer)
        m_conn.commit();
}

// ---------------------------------------------------------------------------

RecordSet::RecordSet(Connection *conn, QSqlQuery &&q)
    : m_conn(conn), m_q(std::make_unique<QSqlQuery>(std::move(q)))
{
    const QSqlRecord rec = m_q->record();
    const int n = rec.count();
    m_names.reserve(size_t(n));
    m_kinds.reserve(size_t(n));

    sqlite3_stmt *stmt = nullptr;
    if (conn->engine() == Engine::SQLite) {
        const QVariant h = m_q->result()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    }

    for (int i = 0; i < n; ++i) {
        m_names.push_back(conn->canonicalName(rec.fieldName(i)));
        Col kind = Col::Other;
        if (conn->engine() == Engine::PostgreSQL) {
            switch (rec.field(i).typeID()) {
            case 16: kind = Col::Bool; break;                       // boolean
            case 20: case 21: case 23: kind = Col::Int; break;     // int8, int2, int4
            case 700: case 701: case 1700: kind = Col::Decimal; break; // float4, float8, numeric
            case 1082: kind = Col::Date; break;
            case 1083: kind = Col::Time; break;
            case 17: kind = Col::Bytes; break;
            default: kind = Col::Text; break;
            }
        } else if (stmt) {
            // The declared type of the column the value comes from; absent
            // for computed columns, which are read by the value's own type.
            const char *decl = sqlite3_column_decltype(stmt, i);
            const QByteArray d = decl ? QByteArray(decl).toUpper() : QByteArray();
            if (d.isEmpty())
                kind = Col::Other;
            else if (d.contains("BOOL"))
                kind = Col::Bool;
            else if (d == "DATE")
                kind = Col::Date;
            else if (d == "TIME")
                kind = Col::Time;
            else if (d.contains("INT"))
                kind = Col::Int;
            else if (d.contains("NUMERIC") || d.contains("DECIMAL") || d.contains("REAL")
                     || d.contains("DOUBLE") || d.contains("FLOAT") || d.contains("MONEY"))
                kind = Col::Decimal;
            else if (d.contains("BLOB") || d.contains("BYTEA"))
                kind = Col::Bytes;
            else
                kind = Col::Text;
        }
        m_kinds.push_back(kind);
    }
}

RecordSet::RecordSet(RecordSet &&) noexcept = default;
RecordSet &RecordSet::operator=(RecordSet &&) noexcept = default;
RecordSet::~RecordSet() = default;

int RecordSet::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool RecordSet::next()
{
    if (!m_q)
        return false;
    if (m_q->next())
        return true;
    // The end of the rows and a failure part-way both stop the cursor; a
    // failure must not pass for a shorter result.
    const QSqlError e = m_q->lastError();
    if (e.isValid())
        throw DbError(errorText(e), m_q->lastQuery());
    return false;
}

Value RecordSet::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("The result has no column %1.").arg(name));
    return convert(i);
}

Value RecordSet::value(int i) const
{
    if (i < 0 || i >= fieldCount())
        throw DbError(QStringLiteral("The result has no column %1.").arg(i));
    return convert(i);
}

QString RecordSet::text(int i) const
{
    if (i < 0 || i >= fieldCount())
        throw DbError(QStringLiteral("The result has no column %1.").arg(i));
    // The common kinds straight from the driver's value; the rest through
    // Value, whose text forms these match.
    const QVariant v = m_q->value(i);
    if (v.isNull())
        return {};
    switch (m_kinds[size_t(i)]) {
    case Col::Text:
        return v.toString();
    case Col::Int:
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return QString::number(v.toLongLong());
        break;
    default:
        break;
    }
    return convert(i).toText();
}

bool RecordSet::isNull(int i) const
{
    return m_q->isNull(i);
}

namespace {

Value fromVariant(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return Value(static_cast<long long>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return Value(Decimal::fromDouble(v.toDouble(), 4));
    case QMetaType::QDate: return Value(v.toDate());
    case QMetaType::QTime: return Value(v.toTime());
    case QMetaType::QByteArray: return Value(v.toByteArray());
    default: return Value(v.toString());
    }
}

} // namespace

Value RecordSet::convert(int i) const
{
    const QVariant v = m_q->value(i);
    if (v.isNull())
        return Value::null();
    switch (m_kinds[size_t(i)]) {
    case Col::Bool:
        if (v.typeId() == QMetaType::Bool)
            return Value(v.toBool());
        return Value(v.toLongLong() != 0);
    case Col::Int:
        if (v.typeId() == QMetaType::Double)
            return Value(Decimal::fromDouble(v.toDouble(), 4));
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const qlonglong n = v.toString().toLongLong(&ok);
            return ok ? Value(n) : Value(v.toString());
        }
        return Value(static_cast<long long>(v.toLongLong()));
    case Col::Decimal: {
        if (v.typeId() == QMetaType::QString) {
            Decimal d;
            if (Decimal::parse(v.toString(), &d))
                return Value(d.normalized());
            return Value(v.toString());
        }
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return Value(Decimal::fromDouble(v.toDouble(), 4).normalized());
        return Value(Decimal(static_cast<long long>(v.toLongLong())));
    }
    case Col::Date: {
        if (v.typeId() == QMetaType::QDate)
            return Value(v.toDate());
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? Value(d) : Value(v.toString());
    }
    case Col::Time: {
        if (v.typeId() == QMetaType::QTime)
            return Value(v.toTime());
        const QTime t = QTime::fromString(v.toString(), Qt::ISODate);
        return t.isValid() ? Value(t) : Value(v.toString());
    }
    case Col::Bytes: return Value(v.toByteArray());
    case Col::Text: return Value(v.toString());
    case Col::Other: return fromVariant(v);
    }
    return fromVariant(v);
}
