/*
 * Builds and runs the SQL behind a row as read. read selects the key's row, locked when asked, and
 * keeps the named columns. isStored reads them again under the lock and compares them. write opens
 * a transaction, checks with isStored, then runs the caller's write; update is such a write whose
 * UPDATE names every key and value as read in its WHERE. condition turns columns into the shared
 * WHERE text and appends their values to the parameters in the same order as its placeholders.
 */
#include "RowAsRead.h"

#include <stdexcept>

RowAsRead::RowAsRead(QString table, std::vector<Column> key, std::vector<Column> values)
    : m_table(std::move(table)), m_key(std::move(key)), m_values(std::move(values))
{
    // Every statement's WHERE is built from the key, and read selects key.front() when no columns
    // are asked for, so a row with no key columns is refused here.
    if (m_key.empty())
        throw std::invalid_argument("A row as read needs the columns that name it.");
}

QString RowAsRead::condition(const std::vector<Column> &columns, Params &params)
{
    QStringList terms;
    for (const Column &c : columns) {
        // NULL equals nothing, itself included: a null as read is stated as
        // such.
        if (c.value.isNull() || c.value.isEmpty()) {
            // Both Null and Empty become IS NULL, while an empty text is a value like any other
            // and goes through =? with a parameter.
            terms << c.name + QStringLiteral(" IS NULL");
        } else {
            terms << c.name + QStringLiteral("=?");
            params << c.value;
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

std::optional<RowAsRead> RowAsRead::read(Connection &c, const QString &table, std::vector<Column> key,
                                         const QStringList &columns, bool lock)
{
    Params params;
    const QString where = condition(key, params);
    // With no columns asked, the key's first column is selected only to learn whether the row
    // exists, and the values kept stay empty.
    QString sql = QStringLiteral("SELECT ") + (columns.isEmpty() ? key.front().name : columns.join(QStringLiteral(", ")))
                  + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") + where;
    // SQLite: a write transaction holds the whole database from its BEGIN.
    if (lock && c.engine() == Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    RecordSet rs = c.query(sql, params);
    if (!rs.next())
        return std::nullopt;
    std::vector<Column> values;
    values.reserve(size_t(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
        values.push_back({columns[i], rs.value(i)});
    // A key names one row; a second one would make the row as read a guess.
    if (rs.next())
        throw DbError(QStringLiteral("More than one row of %1 answers to the same key.").arg(table));
    return RowAsRead(table, std::move(key), std::move(values));
}

Value RowAsRead::value(const QString &column) const
{
    for (const auto *columns : {&m_key, &m_values})
        for (const Column &c : *columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.value;
    return {};
}

bool RowAsRead::isStored(Connection &c) const
{
    QStringList names;
    for (const Column &col : m_values)
        names << col.name;
    // The values compare by kind as well as contents: an Int 5 read back where a Decimal 5 was
    // held counts as moved on.
    const std::optional<RowAsRead> now = read(c, m_table, m_key, names, true);
    // Compared exactly, value by value: a text changed only in its letter
    // case is a change too.
    return now && now->m_values == m_values;
}

bool RowAsRead::write(Connection &c, const std::function<bool()> &write) const
{
    Transaction tx(c);
    // The check comes first so that the row is locked before write runs and stays held until the
    // commit; on either false return the transaction is left without a commit.
    if (!isStored(c) || !write())
        return false;
    tx.commit();
    return true;
}

bool RowAsRead::update(Connection &c, const std::vector<Column> &set) const
{
    return write(c, [&] {
        QStringList assignments;
        Params params;
        // The SET values enter params before condition appends the WHERE values, which matches the
        // order of the placeholders in the statement.
        for (const Column &col : set) {
            assignments << col.name + QStringLiteral("=?");
            params << col.value;
        }
        std::vector<Column> asRead = m_key;
        asRead.insert(asRead.end(), m_values.begin(), m_values.end());
        const QString where = condition(asRead, params);
        // Exactly one row must change; any other count returns false, so nothing is committed.
        return c.exec(QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", "))
                          + QStringLiteral(" WHERE ") + where,
                      params)
               == 1;
    });
}
