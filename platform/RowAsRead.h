#pragma once
// A row as a window read it, and the writes that hold only while it is so.
//
// Another workstation may pay, cancel, move or save again a row after this
// one read it, or clear a table and store a new row under the same number. A
// write that must not undo such work states the row it expects: the columns
// that name it (its key and whatever else tells it apart from a later row of
// the same key, an invoice's date and time say) and the values it showed.
// The write happens in one transaction, only while the row is stored exactly
// so; the statement's own condition names every value as read as well.
// Otherwise nothing is written, and the caller says so.
//
// While the check and the write run, the row is held: a row lock on
// PostgreSQL (SELECT ... FOR UPDATE), SQLite's write lock, which its write
// transactions take when they begin. A write at another workstation waits
// for it, or it waits for that write and then sees its outcome.

#include "Connection.h"
#include "Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class RowAsRead {
public:
    struct Column {
        QString name;
        Value value;
        bool operator==(const Column &) const = default;
    };

    // `key`: the columns that name the row, with their values; `values`: the
    // other columns, as read.
    RowAsRead(QString table, std::vector<Column> key, std::vector<Column> values = {});

    // The row of `table` that `key` names, with `columns` as stored now;
    // nothing when there is none. `lock` holds it for a write in the
    // caller's transaction.
    static std::optional<RowAsRead> read(Connection &c, const QString &table, std::vector<Column> key,
                                         const QStringList &columns, bool lock = false);

    const QString &table() const { return m_table; }
    const std::vector<Column> &key() const { return m_key; }
    const std::vector<Column> &values() const { return m_values; }
    // The value of a column as read (key or not); Empty for a column not read.
    Value value(const QString &column) const;

    // Whether the table holds the row exactly as read now, read under the
    // row's lock: inside a transaction it stays so until the transaction ends.
    bool isStored(Connection &c) const;

    // Runs `write` in one transaction while the row is stored as read, and
    // commits what it wrote unless it returns false. True when it ran and
    // returned true; when the row moved on, nothing is written and `write`
    // does not run.
    bool write(Connection &c, const std::function<bool()> &write) const;
    // Sets columns of the row, only while it is stored as read.
    bool update(Connection &c, const std::vector<Column> &set) const;

    bool operator==(const RowAsRead &) const = default;

private:
    // "a=? AND b IS NULL AND ..." for the columns, and their values.
    static QString condition(const std::vector<Column> &columns, Params &params);

    QString m_table;
    std::vector<Column> m_key, m_values;
};
