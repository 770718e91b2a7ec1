#include "ReportLayout.h"

#include "Clock.h"
#include "NumberText.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHash>

QString sectionName(SectionKind kind)
{
    return QStringLiteral("Section%1").arg(int(kind));
}

// ---------------------------------------------------------------- fonts --
//
// The one place where the layouts' font names meet the faces installed here
// (fonts-liberation, fonts-dejavu-core and fonts-urw-base35):
//
//   Arial, MS Sans Serif       -> Liberation Sans (Arial's metric twin)
//   Verdana                    -> DejaVu Sans (a Verdana-wide face)
//   Arial Narrow               -> Liberation Sans Narrow
//   Arial Black                -> Liberation Sans, bold (no black weight here)
//   Times New Roman            -> Liberation Serif
//   Monotype Corsiva           -> Z003, the chancery script face of the URW
//                                 base 35 set (Liberation Serif italic
//                                 where it is missing)
//   Code 128                   -> the report engine's own barcode face, which
//                                 draws each character as its Code 128 set B
//                                 bars (Code128.h); where only text can be
//                                 shown, Liberation Mono stands for it
//   Traditional Arabic         -> DejaVu Sans, whose Arabic glyphs serve the
//                                 right-to-left texts
//   anything else              -> Liberation Sans
//
// When a preferred face is missing the next one of its list is taken; DejaVu
// Sans closes every list, as fonts-dejavu-core is always there.

namespace {
struct FaceRule {
    QStringList families; // preferred first
    bool forceBold = false;
    bool forceItalic = false;
    QFont::StyleHint hint = QFont::SansSerif;
};

FaceRule ruleFor(const QString &face)
{
    const QString f = face.trimmed().toLower();
    if (f == QLatin1String("arial narrow"))
        return {{"Liberation Sans Narrow", "DejaVu Sans Condensed", "Liberation Sans", "DejaVu Sans"}};
    if (f == QLatin1String("arial black"))
        return {{"Liberation Sans", "DejaVu Sans"}, true};
    if (f == QLatin1String("verdana"))
        return {{"DejaVu Sans", "Liberation Sans"}};
    if (f == QLatin1String("times new roman"))
        return {{"Liberation Serif", "DejaVu Serif", "DejaVu Sans"}, false, false, QFont::Serif};
    if (f == QLatin1String("monotype corsiva"))
        return {{"Z003", "Liberation Serif", "DejaVu Serif", "DejaVu Sans"}, false, true, QFont::Cursive};
    if (f == QLatin1String("traditional arabic"))
        return {{"DejaVu Sans"}};
    if (f == QLatin1String("code 128"))
        return {{"Liberation Mono", "DejaVu Sans Mono", "DejaVu Sans"}, false, false, QFont::Monospace};
    return {{"Liberation Sans", "DejaVu Sans"}};
}

bool familyInstalled(const QString &family)
{
    static QHash<QString, bool> known;
    auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    const bool has = QFontDatabase::hasFamily(family);
    known.insert(family, has);
    return has;
}
} // namespace

bool IsBarcodeFace(const QString &face)
{
    return face.trimmed().compare(QLatin1String("code 128"), Qt::CaseInsensitive) == 0;
}

QString ReportFontFamily(const QString &face)
{
    const FaceRule rule = ruleFor(face);
    for (const QString &family : rule.families)
        if (familyInstalled(family))
            return family;
    return rule.families.last();
}

QFont ReportFont(const FontSpec &spec)
{
    const FaceRule rule = ruleFor(spec.face);
    QFont font(ReportFontFamily(spec.face));
    font.setStyleHint(rule.hint, QFont::PreferMatch);
    // One pixel of the font is one twip; a point is 20 twips.
    font.setPixelSize(qMax(1, qRound(spec.size * 20.0)));
    font.setBold(spec.bold || rule.forceBold);
    font.setItalic(spec.italic || rule.forceItalic);
    // The same glyph advances on screen, on paper and in a PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

// ------------------------------------------------------------- formats --

QString DataFormat::apply(const Value &v) const
{
    if (v.isNull() || v.isEmpty())
        return QString();
    switch (kind) {
    case Kind::None:
    case Kind::General:
        return v.toText();
    case Kind::Number:
        switch (v.kind()) {
        case Value::Kind::Int:
        case Value::Kind::Decimal:
        case Value::Kind::Bool:
            return FormatNumber(v.toDecimal(), pattern);
        case Value::Kind::Text: {
            Decimal d;
            if (Decimal::parse(v.toText(), &d))
                return FormatNumber(d, pattern);
            return v.toText(); // not a number: printed as it is
        }
        default:
            return v.toText();
        }
    case Kind::Date:
        if (v.kind() == Value::Kind::Date)
            return FormatDate(v.toDate(), pattern);
        if (v.kind() == Value::Kind::Text) {
            const QDate d = QDate::fromString(v.toText().left(10), Qt::ISODate);
            if (d.isValid())
                return FormatDate(d, pattern);
        }
        return v.toText();
    }
    return v.toText();
}

// --------------------------------------------------------------- items --

namespace Rpt {
ReportItem Label(const QString &name, const TwipRect &r, const QString &caption)
{
    ReportItem i;
    i.name = name;
    i.kind = ItemKind::Label;
    i.rect = r;
    i.caption = caption;
    return i;
}

ReportItem TextBox(const QString &name, const TwipRect &r, const QString &dataField)
{
    ReportItem i;
    i.name = name;
    i.kind = ItemKind::TextBox;
    i.rect = r;
    i.dataField = dataField;
    return i;
}

ReportItem Sum(const QString &name, const TwipRect &r, const QString &dataField)
{
    ReportItem i;
    i.name = name;
    i.kind = ItemKind::Function;
    i.function = FunctionKind::Sum;
    i.rect = r;
    i.dataField = dataField;
    return i;
}

ReportItem RowCount(const QString &name, const TwipRect &r, const QString &dataField)
{
    ReportItem i = Sum(name, r, dataField);
    i.function = FunctionKind::RowCount;
    return i;
}

ReportItem Line(const QString &name, const TwipRect &r)
{
    ReportItem i;
    i.name = name;
    i.kind = ItemKind::Line;
    i.rect = r;
    return i;
}

ReportItem RoundedBox(const QString &name, const TwipRect &r)
{
    ReportItem i;
    i.name = name;
    i.kind = ItemKind::RoundedBox;
    i.rect = r;
    return i;
}

ReportItem Band(const QString &name, const TwipRect &r, const QColor &fill)
{
    ReportItem i;
    i.name = name;
    i.kind = ItemKind::Band;
    i.rect = r;
    i.backColor = fill;
    return i;
}
} // namespace Rpt

// ---------------------------------------------------------------- data --

int ReportData::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// -------------------------------------------------------------- layout --

ReportLayout::ReportLayout(const QString &name, const QString &caption, int width,
                           const FontSpec &defaultFont)
    : m_name(name), m_caption(caption), m_width(width), m_font(defaultFont)
{
    for (int k = 1; k <= 5; ++k)
        m_sections[size_t(k - 1)].kind = SectionKind(k);
}

ReportLayout::~ReportLayout()
{
    // Widgets may only go while the application that made them still runs;
    // at the program's end the application has already taken its windows down.
    if (m_preview && QCoreApplication::instance())
        delete m_preview.data();
}

QPageLayout ReportLayout::pageLayout() const
{
    const QMarginsF &m = m_margins; // twips; a point is 20 twips
    return QPageLayout(m_pageSize, QPageLayout::Portrait,
                       QMarginsF(m.left() / 20, m.top() / 20, m.right() / 20, m.bottom() / 20), QPageLayout::Point);
}

ReportSection &ReportLayout::section(SectionKind kind, int height)
{
    ReportSection &s = section(kind);
    s.height = height;
    return s;
}

bool ReportLayout::hasItem(const QString &name) const
{
    for (const ReportSection &s : m_sections)
        for (const ReportItem &i : s.items)
            if (i.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

const ReportItem &ReportLayout::item(const QString &name) const
{
    for (const ReportSection &s : m_sections)
        for (const ReportItem &i : s.items)
            if (i.name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
    throw ReportError(QStringLiteral("The report %1 has no control named %2.").arg(m_name, name));
}

ReportItem &ReportLayout::item(const QString &name)
{
    return const_cast<ReportItem &>(static_cast<const ReportLayout *>(this)->item(name));
}

int ReportLayout::detailTextBoxCount() const
{
    int n = 0;
    for (const ReportItem &i : section(SectionKind::Detail).items)
        if (i.kind == ItemKind::TextBox)
            ++n;
    return n;
}

void ReportLayout::bindByPosition(const QStringList &columns)
{
    const int boxes = detailTextBoxCount();
    if (columns.size() < boxes)
        throw ReportError(QStringLiteral("The report %1 shows %2 columns in its detail section, "
                                         "but its query returns only %3.")
                              .arg(m_name).arg(boxes).arg(columns.size()));
    int next = 0;
    for (ReportItem &i : section(SectionKind::Detail).items)
        if (i.kind == ItemKind::TextBox)
            i.dataField = columns[next++];
}

void ReportLayout::setData(ReportData data)
{
    if (!data.date.isValid())
        data.date = Clock::today();
    m_data = std::move(data);
}

void ReportLayout::setData(const QStringList &columns, const std::vector<std::vector<Value>> &rows,
                           const QDate &date)
{
    ReportData d;
    d.columns = columns;
    d.date = date;
    for (const std::vector<Value> &row : rows) {
        if (row.size() != size_t(columns.size()))
            throw ReportError(QStringLiteral("A row of the report %1 has %2 values for %3 columns.")
                                  .arg(m_name).arg(row.size()).arg(columns.size()));
        d.appendRow([&row](int i) { return row[size_t(i)]; });
    }
    setData(std::move(d));
}
