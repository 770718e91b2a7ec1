#include "Module1.h"
#include "EncodeModule.h"
#include "NumberText.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

Connection Conn;
bool IsServerLogin = true;
int CurUID = 0;
QString CurUserName;
QString CurUserPW;
QString AdminPW;

namespace {
bool adminPWStored = false;

std::optional<QString> storedAdminPW()
{
    const Value stored = LookupValue(QStringLiteral("Info"), QStringLiteral("Valu3"), QStringLiteral("NBR=?"), {4});
    if (stored.isNull() || stored.isEmpty())
        return std::nullopt;
    try {
        return TextFromDecoded(DecodeBase64(stored.toText()));
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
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
    return adminPWStored && typed.trimmed() == AdminPW.trimmed();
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

int NextID(const QString &Table, const QString &Field)
{
    RecordSet rs = Conn.query(joined({u"SELECT max(", Field, u") FROM ", Table}));
    if (!rs.next())
        return 1;
    const Value top = rs.value(0);
    if (top.isNull())
        return 1;
    return (top.toDecimal() + 1).toInt32(Rounding::HalfEven);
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

namespace {
class DigitsOnly : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            // Keys that type nothing (arrows, Delete, Home) are no key presses
            // of a text box and pass.
            if (!text.isEmpty() && DigitKeyFilter(text.at(0).unicode()) == 0)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void AcceptDigitsOnly(QLineEdit *box)
{
    box->installEventFilter(new DigitsOnly(box));
}

int LeadingKey(const QString &itemText)
{
    return ReadNumber(itemText).toInt32(Rounding::TowardZero);
}
