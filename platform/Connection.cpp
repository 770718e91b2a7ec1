#include "Connection.h"

#include "NumberText.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

QString DbError::unreachableText()
{
    return QStringLiteral("The database cannot be reached just now, so nothing of this action was stored.\n"
                          "Please try again in a moment.");
}

DbError DbError::unreachable(const QString &driverText, const QString &statement, int outage)
{
    DbError e(unreachableText(), statement);
    e.m_driverText = driverText;
    e.m_outage = qMax(outage, 1);
    return e;
}

Decimal LargestExactAmount()
{
    return Decimal::fromParts(999999999999999LL, 4);
}

namespace {

QAtomicInt connectionCounter;
int outageCounter = 0; // outages met by any connection of the program
constexpr qint64 SlowAttemptMs = 3000;
constexpr qint64 QuietAfterSlowAttemptMs = 10000;

// What the driver said when the database went away: for the error output,
// never for a message box.
void reportToErrorOutput(const QString &what, const QString &driverText)
{
    const QString line = driverText.trimmed().isEmpty() ? what : what + QStringLiteral(": ") + driverText.trimmed();
    std::fprintf(stderr, "tabrel: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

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

// ---------------------------------------------------------------------------
// Statements kept for reuse, and the columns of their results.

struct RecordSet::Columns {
    enum class Kind { Int, Bool, Decimal, Text, Date, Time, Bytes, Other };
    std::vector<QString> names;
    std::vector<Kind> kinds;
};

struct Connection::Statement {
    explicit Statement(const QSqlDatabase &db) : query(db) {}
    QString text;             // as sent, the key it is kept under
    int session = 0;          // the opening of the connection it belongs to
    int generation = 0;       // the schema's state it was prepared in
    bool prepared = false;    // prepared on the server (released there when it goes)
    bool keep = false;        // one of the connection's kept statements
    bool spoilt = false;      // its plan no longer fits: not to be reused
    bool broken = false;      // its session broke while its result was read
    QSqlQuery query;
    std::shared_ptr<const RecordSet::Columns> columns; // learnt from its first result
    // The kinds of the values with which it last ran through without a failure.
    bool proven = false;
    QList<Value::Kind> provenKinds;
    bool inUse = false;       // its result is being read
    quint64 lastUse = 0;      // when it last ran
    std::list<std::weak_ptr<Statement>>::iterator transientEntry; // when not kept
    // The connection's count of statements sent when this one ran: another
    // statement sent since has made the driver drop what was left of it.
    quint64 sentAt = 0;
};

namespace {

// The statement's first word, upper case ("SELECT", "PRAGMA" ...).
QString firstWord(const QString &sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(')))
        ++i;
    qsizetype j = i;
    while (j < n && sql.at(j).isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

// Statements that both engines prepare; the rest (SET, PRAGMA, SAVEPOINT,
// CREATE ...) run directly and are never kept.
bool isPreparable(const QString &sql)
{
    static const QStringList words{"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "VALUES"};
    return words.contains(firstWord(sql));
}

bool isTransactionControl(const QString &sql)
{
    static const QStringList words{"BEGIN", "COMMIT", "ROLLBACK", "END", "SAVEPOINT", "RELEASE"};
    return words.contains(firstWord(sql));
}

bool sameKinds(const QList<Value::Kind> &kinds, const Params &params)
{
    if (kinds.size() != params.size())
        return false;
    for (qsizetype i = 0; i < kinds.size(); ++i)
        if (kinds[i] != params[i].kind())
            return false;
    return true;
}


// An amount the database handed back as a double: rounded to four places, or
// to fewer where the double is too large for four; DbError when no exact
// decimal holds it.
Value amountFromDouble(double v)
{
    if (std::isfinite(v)) {
        for (int places = 4; places >= 0; --places) {
            try {
                return Value(Decimal::fromDouble(v, places).normalized());
            } catch (const std::overflow_error &) {
            }
        }
    }
    throw DbError(QStringLiteral("The database holds an amount that cannot be read: %1.")
                      .arg(QString::number(v, 'g', 17)));
}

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
    case QMetaType::Float: return amountFromDouble(v.toDouble());
    case QMetaType::QDate: return Value(v.toDate());
    case QMetaType::QTime: return Value(v.toTime());
    case QMetaType::QByteArray: return Value(v.toByteArray());
    default: return Value(v.toString());
    }
}

// A decimal as PostgreSQL writes it ("-12.3400") written as Decimal writes
// it, without the zeros that end its fraction ("-12.34"). False, with `s`
// left alone, for any other form or more than 18 digits: those go through
// Decimal.
bool trimPlainDecimal(QString &s)
{
    const qsizetype n = s.size();
    const QChar *c = s.constData();
    auto digit = [c](qsizetype i) { return c[i] >= u'0' && c[i] <= u'9'; };
    qsizetype i = c[0] == u'-' ? 1 : 0;
    const qsizetype intStart = i;
    while (i < n && digit(i))
        ++i;
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && c[intStart] == u'0'))
        return false;
    qsizetype end = n;
    if (i < n) {
        if (c[i] != u'.')
            return false;
        const qsizetype point = i++;
        const qsizetype fracStart = i;
        while (i < n && digit(i))
            ++i;
        if (i != n || i == fracStart || intDigits + (n - fracStart) > 18)
            return false;
        while (end > fracStart && c[end - 1] == u'0')
            --end;
        if (end == fracStart)
            end = point;
    } else if (intDigits > 18) {
        return false;
    }
    if (end == intStart + 1 && c[intStart] == u'0')
        s = QStringLiteral("0"); // no "-0"
    else
        s.truncate(end);
    return true;
}

// PostgreSQL cannot run a kept statement whose result type changed under it,
// nor one that is gone from the session.
bool planNoLongerFits(const QSqlError &e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("0A000") || code == QLatin1String("26000");
}

} // namespace

// ---------------------------------------------------------------------------

Connection::Connection()
    : m_name(QStringLiteral("tabrel-%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      m_self(std::make_shared<Connection *>(this))
{
}

Connection::~Connection()
{
    *m_self = nullptr;
    // The program's own connection is a static that outlives the application
    // object; by then Qt's drivers may be gone, so what it still holds is
    // left to the end of the process rather than torn down.
    if (QCoreApplication::instance()) {
        close();
    } else {
        new std::unordered_map<QString, StatementPtr, TextHash>(std::move(m_kept));
        new std::vector<StatementPtr>(std::move(m_deferred));
    }
}

void Connection::openEmbedded(const QString &filePath)
{
    close();
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    open(Target{true, filePath, {}});
}

void Connection::openServer(const ServerAddress &address)
{
    close();
    open(Target{false, {}, address});
}

void Connection::open(const Target &target)
{
    try {
        openSession(target);
    } catch (...) {
        m_broken = false;
        m_away = false;
        throw;
    }
    m_target = target;
}

void Connection::openSession(const Target &target)
{
    if (target.embedded) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(target.file);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        m_engine = Engine::SQLite;
        m_description = QDir::toNativeSeparators(target.file);
    } else {
        const ServerAddress &address = target.server;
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
    }
    if (!m_db.open()) {
        const QString why = errorText(m_db.lastError());
        endSession();
        throw DbError(why);
    }
    m_file = target.embedded ? fileIdentity(target.file) : FileIdentity{};
    try {
        applySessionSettings(target.embedded ? nullptr : &target.server);
    } catch (...) {
        endSession();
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
    m_target.reset();
    m_broken = false;
    m_away = false;
    m_quietUntil = QDeadlineTimer(0);
    endSession();
}

void Connection::endSession()
{
    if (!m_db.isValid())
        return;
    if (!m_db.isOpen()) { // the server went away meanwhile
        dropSession();
        m_txDepth = 0;
        return;
    }
    if (m_txDepth > 0 && sessionAlive())
        rollback();
    // The kept statements go while the connection is still open: on
    // PostgreSQL each is released on the server. So do those of results still
    // being read, which then read as ended.
    std::vector<StatementPtr> reading;
    for (const auto &[text, st] : m_kept)
        if (st->inUse)
            reading.push_back(st);
    for (const std::weak_ptr<Statement> &t : std::exchange(m_transient, {}))
        if (StatementPtr st = t.lock())
            reading.push_back(st);
    forgetStatements();
    m_transient.clear();
    m_deferred.clear();
    for (const StatementPtr &st : reading) {
        st->inUse = false;
        st->query = QSqlQuery(QSqlDatabase());
    }
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
    m_txDepth = 0;
    ++m_session;
}

bool Connection::isOpen() const
{
    return m_target.has_value();
}

bool Connection::sessionAlive() const
{
    return !m_broken && m_db.isValid() && m_db.isOpen();
}

bool Connection::breaks(const QSqlError &e)
{
    if (m_engine == Engine::PostgreSQL) {
        // The client library marks a connection whose server went away; the
        // server itself says so when it ends a session (classes 08 and 57P).
        if (!m_db.isOpen())
            return true;
        const QString code = e.nativeErrorCode();
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02")
            || code == QLatin1String("57P03"))
            return true;
        if (!code.isEmpty())
            return false; // the server answered: it refused the statement
        // No answer from the server at all: asked once more, a connection
        // that is gone fails again without one.
        QSqlQuery probe(m_db);
        ++m_sent;
        if (probe.exec(QStringLiteral("SELECT 1")))
            return false;
        return !m_db.isOpen() || probe.lastError().nativeErrorCode().isEmpty();
    }
    // SQLite: the file is locked past the busy wait, cannot be written (read
    // only, disk full, an input/output failure, moved or removed) or opened.
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok) & 0xff;
    return ok
           && (code == SQLITE_BUSY || code == SQLITE_READONLY || code == SQLITE_IOERR || code == SQLITE_FULL
               || code == SQLITE_CANTOPEN || code == SQLITE_PROTOCOL);
}

void Connection::broke(const QString &driverText, const QString &statement)
{
    if (!m_away) {
        m_away = true;
        m_outage = ++outageCounter;
    }
    reportToErrorOutput(QStringLiteral("the connection to %1 broke").arg(m_description), driverText);
    dropSession();
    m_broken = true;
    // A transaction stays counted until its guard ends it: every statement
    // in it until then fails as this one did.
    throw DbError::unreachable(driverText, statement, m_outage);
}

void Connection::dropSession()
{
    // The server's session is gone and with it every statement it prepared:
    // nothing is released there. The driver goes before the statements do,
    // so that they do not try.
    std::vector<StatementPtr> all;
    for (const auto &[text, st] : std::exchange(m_kept, {}))
        all.push_back(st);
    for (const std::weak_ptr<Statement> &t : std::exchange(m_transient, {}))
        if (StatementPtr st = t.lock())
            all.push_back(st);
    for (StatementPtr &st : std::exchange(m_deferred, {}))
        all.push_back(std::move(st));
    for (const StatementPtr &st : all) {
        st->broken = st->inUse;
        st->inUse = false;
        st->keep = false;
    }
    ++m_generation;
    ++m_session;
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    all.clear();
}

void Connection::fail(const QSqlError &e, const QString &statement)
{
    if (m_db.isValid() && breaks(e))
        broke(errorText(e), statement);
    throw DbError(errorText(e), statement);
}

Connection::FileIdentity Connection::fileIdentity(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

void Connection::requireFileInPlace(const QString &statement)
{
    // SQLite goes on writing into a file that was moved or removed under it,
    // whose folder may be gone for good: no write goes there.
    if (m_engine != Engine::SQLite || !m_target || m_file.inode == 0)
        return;
    if (fileIdentity(m_target->file) != m_file)
        broke(QStringLiteral("the database file was moved or removed"), statement);
}

void Connection::ensureSession(const QString &statement)
{
    if (!m_broken && m_db.isValid() && m_db.isOpen())
        return;
    if (!m_target)
        throw DbError(QStringLiteral("The database connection is not open."), statement);
    if (!m_broken)
        broke(errorText(m_db.lastError()), statement); // noticed between statements
    if (m_txDepth > 0)
        throw DbError::unreachable(QStringLiteral("the transaction went with the broken session"), statement,
                                   m_outage);
    if (m_db.isValid()) { // what is left of the broken session
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    // An attempt that failed only after waiting (a server behind a network
    // that drops everything) is not made again at every key the cashier
    // types: for a while the next ones fail at once.
    if (!m_quietUntil.hasExpired())
        throw DbError::unreachable(QStringLiteral("no new attempt yet: the last one waited in vain"), statement,
                                   m_outage);
    QElapsedTimer took;
    took.start();
    const Target target = *m_target;
    m_broken = false;
    try {
        // A file that is gone is not made anew, empty: it stays away until
        // it is back.
        if (target.embedded && !QFileInfo::exists(target.file))
            throw DbError(QStringLiteral("the database file %1 is missing").arg(QDir::toNativeSeparators(target.file)));
        openSession(target);
    } catch (const DbError &e) {
        m_broken = true;
        if (took.elapsed() >= SlowAttemptMs)
            m_quietUntil.setRemainingTime(QuietAfterSlowAttemptMs);
        const QString why = e.driverText().isEmpty() ? e.message() : e.driverText();
        reportToErrorOutput(QStringLiteral("the connection to %1 could not be opened again").arg(m_description), why);
        throw DbError::unreachable(why, statement, m_outage);
    }
    if (m_away) {
        m_away = false;
        reportToErrorOutput(QStringLiteral("the connection to %1 was opened again").arg(m_description), {});
    }
}

void Connection::setStatementCacheLimit(int limit)
{
    m_cacheLimit = qMax(0, limit);
    trimStatements(m_cacheLimit);
}

// Releases the least recently used kept statements that are not in use
// until at most `limit` are kept.
void Connection::trimStatements(int limit)
{
    while (m_kept.size() > size_t(limit)) {
        auto oldest = m_kept.end();
        for (auto it = m_kept.begin(); it != m_kept.end(); ++it)
            if (!it->second->inUse && (oldest == m_kept.end() || it->second->lastUse < oldest->second->lastUse))
                oldest = it;
        if (oldest == m_kept.end())
            return; // all in use
        StatementPtr st = oldest->second;
        m_kept.erase(oldest);
        st->keep = false;
        release(std::move(st));
    }
}

void Connection::forgetStatements()
{
    ++m_generation;
    const auto kept = std::exchange(m_kept, {});
    for (const auto &[text, st] : kept) {
        st->keep = false;
        if (st->inUse) { // it goes when its result is done
            m_transient.push_front(st);
            st->transientEntry = m_transient.begin();
        } else {
            release(st);
        }
    }
}

QString Connection::statementText(const QString &sql) const
{
    return m_engine == Engine::PostgreSQL ? quoteReservedNames(sql) : sql;
}

void Connection::bind(QSqlQuery &q, const Params &params, const QString &text) const
{
    const bool sqlite = m_engine == Engine::SQLite;
    for (int i = 0; i < params.size(); ++i) {
        const Value &v = params[i];
        QVariant b;
        switch (v.kind()) {
        case Value::Kind::Empty:
        case Value::Kind::Null: break;
        case Value::Kind::Bool: b = v.toBool(); break;
        case Value::Kind::Int: b = qlonglong(v.toInt()); break;
        case Value::Kind::Decimal: {
            const Decimal d = v.toDecimal();
            if (!sqlite) {
                b = d.toString(); // PostgreSQL takes the exact text
                break;
            }
            // SQLite: a whole amount as a whole number, exactly; one with a
            // fraction, rounded to the four places that amount columns keep
            // (as PostgreSQL's numeric(19,4) does), as a double, which reads
            // back exactly only up to 15 significant digits.
            const Decimal n = d.rounded(4, Rounding::HalfAwayFromZero).normalized();
            if (n.scale() == 0) {
                b = qlonglong(n.mantissa());
            } else if (n > LargestExactAmount() || n < -LargestExactAmount()) {
                throw DbError(QStringLiteral("The amount %1 cannot be stored: this database keeps amounts with a"
                                             " fraction up to 99,999,999,999.9999.")
                                  .arg(n.toString()),
                              text);
            } else {
                b = n.toDouble();
            }
            break;
        }
        case Value::Kind::Text: b = v.toText(); break;
        case Value::Kind::Date:
            if (sqlite)
                b = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            else
                b = v.toDate();
            break;
        case Value::Kind::Time:
            if (sqlite)
                b = v.toTime().toString(QStringLiteral("HH:mm:ss"));
            else
                b = v.toTime();
            break;
        case Value::Kind::Bytes: b = v.toBytes(); break;
        }
        q.bindValue(i, b);
    }
}

Connection::StatementPtr Connection::run(const QString &text, const Params &params)
{
    const bool alive = sessionAlive();
    try {
        return runOnce(text, params);
    } catch (const DbError &e) {
        // A query that met a session broken meanwhile has changed nothing:
        // outside a transaction it runs once more, on a fresh session.
        if (!e.isUnreachable() || !alive || m_txDepth > 0 || firstWord(text) != QLatin1String("SELECT"))
            throw;
    }
    return runOnce(text, params);
}

Connection::StatementPtr Connection::runOnce(const QString &text, const Params &params)
{
    ensureSession(text);
    if (m_engine == Engine::SQLite && firstWord(text) != QLatin1String("SELECT"))
        requireFileInPlace(text);
    StatementPtr st;
    if (m_cacheLimit > 0) {
        const auto it = m_kept.find(text);
        if (it != m_kept.end() && !it->second->inUse)
            st = it->second;
    }
    if (!st) {
        const bool preparable = !params.isEmpty() || isPreparable(text);
        const bool keep = m_cacheLimit > 0 && preparable && m_kept.count(text) == 0;
        st = std::make_shared<Statement>(m_db);
        st->text = text;
        st->session = m_session;
        st->generation = m_generation;
        st->query.setForwardOnly(true);
        if (m_engine == Engine::PostgreSQL)
            st->query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        m_transient.push_front(st);
        st->transientEntry = m_transient.begin();
        st->inUse = true;
        if (params.isEmpty() && !(m_cacheLimit > 0 && preparable)) {
            // Run directly: PostgreSQL cannot prepare utility statements
            // (SET, SAVEPOINT, CREATE ...), and one used once needs no name.
            const bool ok = st->query.exec(text);
            st->sentAt = ++m_sent;
            if (!ok) {
                const QSqlError e = st->query.lastError();
                done(st);
                fail(e, text);
            }
            // What changes the schema or the session may change what a kept
            // statement means: they are prepared afresh.
            if (!preparable && !isTransactionControl(text))
                forgetStatements();
            return st;
        }
        ++m_sent;
        if (!st->query.prepare(text)) {
            const QSqlError e = st->query.lastError();
            done(st);
            fail(e, text);
        }
        st->prepared = true;
        if (keep) {
            m_transient.erase(st->transientEntry);
            st->keep = true;
            m_kept.emplace(text, st);
            trimStatements(m_cacheLimit);
        }
    }
    st->inUse = true;
    st->lastUse = ++m_uses;
    try {
        bind(st->query, params, text);
    } catch (...) {
        done(st);
        throw;
    }
    const bool ok = st->query.exec();
    st->sentAt = ++m_sent;
    if (!ok) {
        const QSqlError e = st->query.lastError();
        // A failure leaves the statement itself usable, unless its plan no
        // longer fits.
        st->spoilt = planNoLongerFits(e);
        done(st);
        fail(e, text);
    }
    return st;
}

void Connection::done(const StatementPtr &st)
{
    if (!st->inUse || st->session != m_session)
        return; // its connection was closed under it: nothing more to do
    st->inUse = false;
    try {
        QSqlQuery &q = st->query;
        // PostgreSQL: read what is left of the result, so the connection is
        // free at once (unless a later statement made the driver drop it);
        // SQLite: reset, which ends the read transaction.
        if (m_engine == Engine::PostgreSQL && q.isActive() && st->sentAt == m_sent)
            q.nextResult();
        q.finish();
    } catch (...) {
    }
    if (st->keep) {
        if (!st->spoilt && st->generation == m_generation && sessionAlive()) {
            if (m_kept.size() > size_t(m_cacheLimit)) // the limit was lowered while it ran
                trimStatements(m_cacheLimit);
            return; // stays kept, unless the limit took it
        }
        const auto it = m_kept.find(st->text);
        if (it != m_kept.end() && it->second == st)
            m_kept.erase(it);
        st->keep = false;
    } else {
        m_transient.erase(st->transientEntry);
    }
    release(st);
}

void Connection::release(StatementPtr st)
{
    // Inside a transaction PostgreSQL may refuse to release a statement (an
    // aborted transaction refuses everything): that waits for the end of the
    // transaction. Otherwise the last holder's reference releases it.
    if (st->prepared && m_engine == Engine::PostgreSQL && inTransaction() && st->session == m_session
        && sessionAlive())
        m_deferred.push_back(std::move(st));
    else if (st->prepared)
        ++m_sent; // releasing it on the server is one more statement sent
}

void Connection::releaseDeferred()
{
    if (!m_deferred.empty())
        ++m_sent;
    std::vector<StatementPtr> deferred = std::move(m_deferred);
    m_deferred.clear();
}

int Connection::exec(const QString &sql, const Params &params)
{
    const StatementPtr st = run(statementText(sql), params);
    const int n = st->query.numRowsAffected();
    done(st);
    return n;
}

void Connection::runDirect(const QString &text)
{
    done(run(text, {}));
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
    return RecordSet(m_self, run(statementText(sql), params));
}

bool Connection::isProven(const QString &text, const Params &params) const
{
    const auto it = m_kept.find(text);
    return it != m_kept.end() && it->second->proven && sameKinds(it->second->provenKinds, params);
}

Value Connection::lookup(const QString &sql, const Params &params)
{
    const QString text = statementText(sql);
    // On PostgreSQL a failed statement spoils the transaction around it. A
    // statement that already ran here with values of these kinds has shown
    // that its names and syntax are right; any other runs under a savepoint.
    const bool savepoint = m_engine == Engine::PostgreSQL && inTransaction() && !isProven(text, params);
    try {
        if (savepoint)
            runDirect(QStringLiteral("SAVEPOINT lookup_value"));
        Value v;
        StatementPtr st = run(text, params);
        {
            RecordSet rs(m_self, st);
            if (rs.next() && rs.fieldCount() > 0)
                v = rs.value(0);
            while (rs.next()) {
            }
        }
        if (!st->proven || !sameKinds(st->provenKinds, params)) {
            st->proven = true;
            st->provenKinds.clear();
            for (const Value &p : params)
                st->provenKinds.append(p.kind());
        }
        if (savepoint)
            runDirect(QStringLiteral("RELEASE SAVEPOINT lookup_value"));
        return v;
    } catch (const DbError &) {
        if (savepoint) {
            try {
                runDirect(QStringLiteral("ROLLBACK TO SAVEPOINT lookup_value"));
                runDirect(QStringLiteral("RELEASE SAVEPOINT lookup_value"));
            } catch (const DbError &) {
            }
        }
        return Value();
    }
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
    if (m_txDepth > 0) {
        ++m_txDepth;
        return;
    }
    ensureSession(QStringLiteral("BEGIN"));
    m_txDepth = 1;
    try {
        if (m_engine == Engine::SQLite) {
            // Take the write lock at once, so two workstations never both
            // read-then-write inside one transaction and deadlock.
            runDirect(QStringLiteral("BEGIN IMMEDIATE"));
        } else {
            ++m_sent;
            if (!m_db.transaction())
                fail(m_db.lastError(), QStringLiteral("BEGIN"));
        }
    } catch (...) {
        m_txDepth = 0;
        throw;
    }
}

void Connection::commit()
{
    if (m_txDepth == 0)
        return;
    if (m_txDepth > 1) {
        --m_txDepth;
        return;
    }
    if (m_broken) { // the transaction went with the session
        rollback();
        throw DbError::unreachable(QStringLiteral("the transaction went with the broken session"),
                                   QStringLiteral("COMMIT"), m_outage);
    }
    std::optional<DbError> failure;
    if (m_engine == Engine::SQLite) {
        try {
            runDirect(QStringLiteral("COMMIT"));
        } catch (const DbError &e) {
            failure = e;
        }
    } else {
        ++m_sent;
        if (!m_db.commit()) {
            try {
                fail(m_db.lastError(), QStringLiteral("COMMIT"));
            } catch (const DbError &e) {
                failure = e;
            }
        }
    }
    if (!failure) {
        m_txDepth = 0;
        releaseDeferred();
        return;
    }
    // SQLite keeps the transaction open after a failed COMMIT: it is rolled
    // back. PostgreSQL has already ended it (a failed COMMIT rolls back), and
    // a broken session took it along.
    if (m_engine == Engine::SQLite) {
        rollback();
    } else {
        m_txDepth = 0;
        releaseDeferred();
    }
    throw DbError(*failure);
}

void Connection::rollback()
{
    if (m_txDepth == 0)
        return;
    m_txDepth = 0;
    if (sessionAlive()) {
        if (m_engine == Engine::SQLite) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK"));
        } else {
            ++m_sent;
            m_db.rollback();
        }
    }
    releaseDeferred();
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
    if (m_outer)
        m_conn.commit(); // throws when COMMIT fails: not done, nothing stays open
    m_done = true;
}

// ---------------------------------------------------------------------------

namespace {

// The columns of a statement's result: names in their proper case and the
// kind of each, from PostgreSQL's types or SQLite's declared types.
std::shared_ptr<const RecordSet::Columns> describe(const Connection &conn, QSqlQuery &q)
{
    using Kind = RecordSet::Columns::Kind;
    auto columns = std::make_shared<RecordSet::Columns>();
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    columns->names.reserve(size_t(n));
    columns->kinds.reserve(size_t(n));

    sqlite3_stmt *stmt = nullptr;
    if (conn.engine() == Engine::SQLite) {
        const QVariant h = q.result()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    }

    for (int i = 0; i < n; ++i) {
        columns->names.push_back(conn.canonicalName(rec.fieldName(i)));
        Kind kind = Kind::Other;
        if (conn.engine() == Engine::PostgreSQL) {
            switch (rec.field(i).typeID()) {
            case 16: kind = Kind::Bool; break;                          // boolean
            case 20: case 21: case 23: kind = Kind::Int; break;        // int8, int2, int4
            case 700: case 701: case 1700: kind = Kind::Decimal; break; // float4, float8, numeric
            case 1082: kind = Kind::Date; break;
            case 1083: kind = Kind::Time; break;
            case 17: kind = Kind::Bytes; break;
            default: kind = Kind::Text; break;
            }
        } else if (stmt) {
            // The declared type of the column the value comes from; absent
            // for computed columns, which are read by the value's own type.
            const char *decl = sqlite3_column_decltype(stmt, i);
            const QByteArray d = decl ? QByteArray(decl).toUpper() : QByteArray();
            if (d.isEmpty())
                kind = Kind::Other;
            else if (d.contains("BOOL"))
                kind = Kind::Bool;
            else if (d == "DATE")
                kind = Kind::Date;
            else if (d == "TIME")
                kind = Kind::Time;
            else if (d.contains("INT"))
                kind = Kind::Int;
            else if (d.contains("NUMERIC") || d.contains("DECIMAL") || d.contains("REAL")
                     || d.contains("DOUBLE") || d.contains("FLOAT") || d.contains("MONEY"))
                kind = Kind::Decimal;
            else if (d.contains("BLOB") || d.contains("BYTEA"))
                kind = Kind::Bytes;
            else
                kind = Kind::Text;
        }
        columns->kinds.push_back(kind);
    }
    return columns;
}

} // namespace

RecordSet::RecordSet(const std::shared_ptr<Connection *> &conn, std::shared_ptr<Connection::Statement> statement)
    : m_conn(conn), m_statement(std::move(statement))
{
    if (!m_statement->columns)
        m_statement->columns = describe(**conn, m_statement->query);
    m_columns = m_statement->columns;
}

RecordSet::RecordSet(RecordSet &&) noexcept = default;

RecordSet &RecordSet::operator=(RecordSet &&other) noexcept
{
    if (this != &other) {
        finish();
        m_conn = std::move(other.m_conn);
        m_statement = std::move(other.m_statement);
        m_columns = std::move(other.m_columns);
    }
    return *this;
}

RecordSet::~RecordSet()
{
    finish();
}

void RecordSet::finish()
{
    if (!m_statement)
        return;
    std::shared_ptr<Connection::Statement> st = std::move(m_statement);
    m_statement.reset();
    if (Connection *c = m_conn ? *m_conn : nullptr)
        c->done(st);
}

int RecordSet::fieldCount() const
{
    return m_columns ? int(m_columns->names.size()) : 0;
}

QString RecordSet::fieldName(int i) const
{
    return m_columns->names[size_t(i)];
}

int RecordSet::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < m_columns->names.size(); ++i)
        if (m_columns->names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool RecordSet::next()
{
    if (!m_statement)
        return false;
    if (!m_statement->inUse) { // its connection was closed, or its session broke, under it
        const bool broke = m_statement->broken;
        const QString text = m_statement->text;
        finish();
        if (broke)
            if (Connection *c = m_conn ? *m_conn : nullptr)
                throw DbError::unreachable(QStringLiteral("the session broke while the result was read"), text,
                                           c->m_outage);
        return false;
    }
    QSqlQuery &q = m_statement->query;
    if (q.next())
        return true;
    // The end of the rows and a failure part-way both stop the cursor; a
    // failure must not pass for a shorter result.
    const QSqlError e = q.lastError();
    const QString text = m_statement->text;
    Connection *c = m_conn ? *m_conn : nullptr;
    finish();
    if (e.isValid() && c && c->sessionAlive() && c->breaks(e))
        c->broke(errorText(e), text);
    if (e.isValid())
        throw DbError(errorText(e), text);
    return false;
}

QVariant RecordSet::raw(int i) const
{
    return m_statement ? m_statement->query.value(i) : QVariant();
}

Value RecordSet::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("The result has no column %1.").arg(name));
    return convert(i, raw(i));
}

Value RecordSet::value(int i) const
{
    if (i < 0 || i >= fieldCount())
        throw DbError(QStringLiteral("The result has no column %1.").arg(i));
    return convert(i, raw(i));
}

QString RecordSet::text(int i) const
{
    return text(i, QString());
}

QString RecordSet::text(int i, const QString &nullText) const
{
    if (i < 0 || i >= fieldCount())
        throw DbError(QStringLiteral("The result has no column %1.").arg(i));
    // One read of the driver's value; the common kinds written straight
    // from it, the rest through Value, whose text forms these match.
    QVariant v = raw(i);
    if (v.isNull())
        return nullText;
    using Kind = Columns::Kind;
    switch (m_columns->kinds[size_t(i)]) {
    case Kind::Text:
        return v.toString();
    case Kind::Int:
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return WholeNumberText(v.toLongLong());
        break;
    case Kind::Bool:
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case Kind::Decimal:
        if (v.typeId() == QMetaType::QString) {
            QString t = v.toString();
            v.clear(); // the text alone holds its characters: trimmed in place
            Decimal d;
            if (trimPlainDecimal(t))
                return t;
            return Decimal::parse(t, &d) ? d.toString() : t;
        }
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return WholeNumberText(v.toLongLong());
        break;
    default:
        break;
    }
    return convert(i, v).toText();
}

bool RecordSet::isNull(int i) const
{
    return m_statement ? m_statement->query.isNull(i) : true;
}

Value RecordSet::convert(int i, const QVariant &v) const
{
    if (v.isNull())
        return Value::null();
    using Kind = Columns::Kind;
    switch (m_columns->kinds[size_t(i)]) {
    case Kind::Bool:
        if (v.typeId() == QMetaType::Bool)
            return Value(v.toBool());
        return Value(v.toLongLong() != 0);
    case Kind::Int:
        if (v.typeId() == QMetaType::Double)
            return amountFromDouble(v.toDouble());
        if (v.typeId() == QMetaType::QString) {
            bool ok = false;
            const qlonglong n = v.toString().toLongLong(&ok);
            return ok ? Value(n) : Value(v.toString());
        }
        return Value(static_cast<long long>(v.toLongLong()));
    case Kind::Decimal: {
        if (v.typeId() == QMetaType::QString) {
            Decimal d;
            if (Decimal::parse(v.toString(), &d))
                return Value(d.normalized());
            return Value(v.toString());
        }
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return amountFromDouble(v.toDouble());
        return Value(Decimal(static_cast<long long>(v.toLongLong())));
    }
    case Kind::Date: {
        if (v.typeId() == QMetaType::QDate)
            return Value(v.toDate());
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? Value(d) : Value(v.toString());
    }
    case Kind::Time: {
        if (v.typeId() == QMetaType::QTime)
            return Value(v.toTime());
        const QTime t = QTime::fromString(v.toString(), Qt::ISODate);
        return t.isValid() ? Value(t) : Value(v.toString());
    }
    case Kind::Bytes: return Value(v.toByteArray());
    case Kind::Text: return Value(v.toString());
    case Kind::Other: return fromVariant(v);
    }
    return fromVariant(v);
}
