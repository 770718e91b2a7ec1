#include "Module1.h"
#include "EncodeModule.h"
#include "NumberText.h"
#include "RowAsRead.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

Connection Conn;
bool IsServerLogin = true;
int CurUID = 0;
QString CurUserName;
QString CurUserPW;
QString AdminPW;

namespace {
bool adminPWStored = false;

// The administrator password that a stored value of Valu3 holds; nothing
// when the value is not in the stored form.
std::optional<QString> adminPWFrom(const Value &stored)
{
    // An empty text is the stored form of no password at all (even the empty
    // password is stored as "AA=="): damaged, like NULL.
    if (stored.isNull() || stored.isEmpty() || stored.toText().trimmed().isEmpty())
        return std::nullopt;
    try {
        return TextFromDecoded(DecodeBase64(stored.toText()));
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

std::optional<QString> storedAdminPW()
{
    return adminPWFrom(LookupValue(QStringLiteral("Info"), QStringLiteral("Valu3"), QStringLiteral("NBR=?"), {4}));
}
} // namespace

QString ReadAdminPW()
{
    return storedAdminPW().value_or(QString());
}

void LoadAdminPW()
{
    const std::optional<QString> stored = storedAdminPW();
    adminPWStored = stored.has_value();
    AdminPW = stored.value_or(QString()).trimmed();
}

bool AdminPasswordMatches(const QString &typed)
{
    // An empty entry never opens anything, whatever is stored.
    return adminPWStored && !typed.trimmed().isEmpty() && typed.trimmed() == AdminPW.trimmed();
}

bool AdminPWIsBlank()
{
    return adminPWStored && AdminPW.trimmed().isEmpty();
}

bool ReplaceBlankAdminPW(const QString &password)
{
    if (password.trimmed().isEmpty())
        throw std::invalid_argument("The administrator password must not be empty.");
    const std::optional<RowAsRead> row = RowAsRead::read(Conn, QStringLiteral("Info"), {{QStringLiteral("NBR"), 4}},
                                                         {QStringLiteral("Valu3")});
    const std::optional<QString> stored = row ? adminPWFrom(row->value(QStringLiteral("Valu3"))) : std::nullopt;
    if (!stored || !stored->trimmed().isEmpty()
        || !row->update(Conn, {{QStringLiteral("Valu3"), EncodeBase64(password)}})) {
        // Another workstation chose one meanwhile: the gate compares with it.
        LoadAdminPW();
        return false;
    }
    SetAdminPW(password);
    return true;
}

void SetAdminPW(const QString &password)
{
    AdminPW = password;
    adminPWStored = true;
}

namespace {
// The pieces of a statement joined in one allocation. The pieces are short:
// copied one character at a time, which costs less than a library copy.
QString joined(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (QStringView p : parts)
        size += p.size();
    QString s(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    for (QStringView p : parts) {
        const char16_t *in = p.utf16();
        for (qsizetype i = 0; i < p.size(); ++i)
            *out++ = in[i];
    }
    return s;
}
} // namespace

Value LookupValue(const QString &Table, const QString &Field, const QString &Condition, const Params &params)
{
    // Any failure gives the empty value; inside a transaction it leaves the
    // caller's transaction usable (see Connection::lookup).
    return Conn.lookup(joined({u"SELECT ", Field, u" FROM ", Table, u" WHERE ", Condition}), params);
}

int CountRows(const QString &Table, const QString &Condition, const Params &params)
{
    RecordSet rs = Conn.query(joined({u"SELECT count(*) FROM ", Table, u" WHERE ", Condition}), params);
    return rs.next() ? int(rs.value(0).toInt()) : 0;
}

namespace {
// The highest key of Table plus one, on connection `c`; 1 for an empty table.
int nextKey(Connection &c, const QString &Table, const QString &Field)
{
    RecordSet rs = c.query(joined({u"SELECT max(", Field, u") FROM ", Table}));
    if (!rs.next())
        return 1;
    const Value top = rs.value(0);
    if (top.isNull())
        return 1;
    const Decimal next = top.toDecimal() + 1;
    if (next > Decimal(std::numeric_limits<int32_t>::max()))
        throw std::runtime_error(QStringLiteral("No new number is left in the table %1: its highest number is %2.")
                                     .arg(Table, top.toText())
                                     .toStdString());
    return next.toInt32(Rounding::HalfEven);
}
} // namespace

int NextID(const QString &Table, const QString &Field)
{
    return nextKey(Conn, Table, Field);
}

RecordSet OpenRecordset(const QString &SQL, const Params &params)
{
    return Conn.query(SQL, params);
}

void FillGrid(const QString &SQL, FlexGrid &Grid, const Params &params)
{
    // The grid's old rows are handed over and overwritten cell by cell, so
    // the old and the new rows are never held in full at once; the storage
    // is sized from the old row count (or a thousand rows) and grows
    // geometrically beyond.
    const size_t expectedRows = size_t(std::max(Grid.Rows() - Grid.FixedRows(), 1024));
    std::vector<QString> old = Grid.releaseContents();

    RecordSet rs = OpenRecordset(SQL, params);
    const int fields = rs.fieldCount();
    const size_t cols = size_t(fields) + 1;
    std::vector<QString> cells;
    cells.swap(old);
    const size_t reused = cells.size(); // old texts still to be overwritten
    size_t n = 0;
    auto put = [&](QString &&text) {
        if (n < reused)
            cells[n] = std::move(text);
        else
            cells.push_back(std::move(text));
        ++n;
    };
    cells.reserve((expectedRows + 1) * cols);
    // Row 0 is the header.
    put(QStringLiteral("S.NO"));
    for (int c = 0; c < fields; ++c)
        put(rs.fieldName(c));
    const QString zero = QStringLiteral("0");
    int r = 0;
    while (rs.next()) {
        put(WholeNumberText(++r));
        for (int c = 0; c < fields; ++c)
            put(rs.text(c, zero));
    }
    cells.resize(n); // old texts beyond the new rows
    Grid.setContents(int(cols), std::move(cells));
    Grid.setColWidth(0, 0);
    if (fields > 0)
        Grid.setColWidth(1, 600);
    for (int c = 2; c <= fields; ++c)
        Grid.setColWidth(c, 1500);
}

void FillCombo(const QString &SQL, ComboBox &Combo, const Params &params)
{
    Combo.Clear();
    RecordSet rs = Conn.query(SQL, params);
    const QString gap(6, QLatin1Char(' '));
    QStringList items;
    while (rs.next())
        items << rs.text(0) + gap + (rs.fieldCount() > 1 ? rs.text(1) : QString());
    if (items.isEmpty())
        return;
    Combo.addItems(items);
    Combo.setListIndex(0);
}

int DigitKeyFilter(int KeyAscii)
{
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == 13)
        return KeyAscii;
    return 0;
}

int LeadingKey(const QString &itemText)
{
    return ReadNumber(itemText).toInt32(Rounding::TowardZero);
}

int InsertUnderNewKey(Connection &c, const QString &Table, const QString &Field, const std::function<void(int key)> &write)
{
    // Inside a transaction of the caller's a failed statement cannot be
    // undone alone: one attempt, and its failure goes to the caller.
    const bool retry = !c.inTransaction();
    constexpr int Attempts = 50;
    for (int attempt = 1;; ++attempt) {
        int key = 0;
        try {
            Transaction tx(c);
            key = nextKey(c, Table, Field);
            write(key);
            tx.commit();
            return key;
        } catch (const DbError &e) {
            // Rolled back. Another workstation may have written a row under
            // the same key meanwhile: then the next key is taken. Any other
            // failure is the caller's, a database gone away first of all.
            if (!retry || key == 0 || e.isUnreachable())
                throw;
            RecordSet rs = c.query(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?").arg(Table, Field), {key});
            if (!rs.next() || rs.value(0).toInt() == 0)
                throw;
        }
        if (attempt == Attempts)
            throw std::runtime_error("The record could not be saved: other workstations kept taking its new number "
                                     "meanwhile. Please save it again.");
        // Two workstations that clashed once should not meet again at once.
        QThread::msleep(QRandomGenerator::global()->bounded(1u, 2u + unsigned(std::min(attempt, 20))));
    }
}

// ------------------------------------------------------------------ files --

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {
QString fileErrorText(int number)
{
    switch (number) {
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 53: return QStringLiteral("File not found");
    case 58: return QStringLiteral("File already exists");
    case 70: return QStringLiteral("Permission denied");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// Deletes a file, first making it writable where the file system would
// refuse to delete a read-only file.
void deleteFile(const QString &path)
{
    QFile file(path);
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (!file.remove())
        throw FileError(70);
}
} // namespace

FileError::FileError(int number)
    : FileError(number, fileErrorText(number))
{
}

FileError::FileError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

QString GetTempFile()
{
    // A missing folder of temporary files reads as an empty path, which
    // would put the file in the working folder.
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("perXXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

void RenameFilesInFolder(const QString &Folder, const QString &Find, const QString &ReplaceWith)
{
    QString folder = Folder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    if (Find.isEmpty() || Find == ReplaceWith)
        return;
    const QDir dir(folder);
    QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);

    // The target goes by its exact name: where the file system ignores letter
    // case, a file that differs from it only in case is one of the files to
    // be renamed, and deleting "the target" would delete that file.
    const QString target = ReplaceWith + QStringLiteral(".jpg");
    if (names.removeAll(target) > 0)
        deleteFile(dir.filePath(target));

    for (const QString &name : std::as_const(names)) {
        if (!name.contains(Find, Qt::CaseSensitive))
            continue;
        const QString renamed = QString(name).replace(Find, ReplaceWith, Qt::CaseSensitive);
        if (!QFile::rename(dir.filePath(name), dir.filePath(renamed)))
            throw FileError(QFileInfo::exists(dir.filePath(renamed)) ? 58 : 75);
    }
}
