#include "Code128.h"

#include <QPainter>

namespace {

// The bar and space widths of the values 0 to 95 of Code 128 (code sets A
// and B share them; set B reads value v as the character U+0020 + v). Each
// entry reads bar, space, bar, space, bar, space, in modules.
constexpr char Patterns[96][7] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", // 0-7    !"#$%&'
    "132212", "221213", "221312", "231212", "112232", "122132", "122231", "113222", // 8-15  ()*+,-./
    "123122", "123221", "223211", "221132", "221231", "213212", "223112", "312131", // 16-23 01234567
    "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", // 24-31 89:;<=>?
    "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313", // 32-39 @ABCDEFG
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", // 40-47 HIJKLMNO
    "313121", "211331", "231131", "213113", "213311", "213131", "311123", "311321", // 48-55 PQRSTUVW
    "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", // 56-63 XYZ[\]^_
    "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114", // 64-71 `abcdefg
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", // 72-79 hijklmno
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", // 80-87 pqrstuvw
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", // 88-95 xyz{|}~ DEL
};

} // namespace

int Code128Value(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x20 && u <= 0x7f ? int(u - 0x20) : -1;
}

QVector<int> Code128Widths(QChar c)
{
    const int v = Code128Value(c);
    if (v < 0)
        return {};
    QVector<int> widths;
    widths.reserve(6);
    for (int i = 0; i < 6; ++i)
        widths.append(Patterns[v][i] - '0');
    return widths;
}

qreal Code128Width(const QString &text, qreal em)
{
    return text.size() * em;
}

void DrawCode128(QPainter &p, const QRectF &box, const QString &text, const QColor &ink)
{
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    const qreal module = box.width() / (text.size() * Code128Modules);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Bars are filled rectangles: no outline that would widen them.
    qreal x = box.left();
    for (const QChar c : text) {
        const int v = Code128Value(c);
        if (v >= 0) {
            qreal at = x;
            for (int i = 0; i < 6; ++i) {
                const qreal w = (Patterns[v][i] - '0') * module;
                if (i % 2 == 0)
                    p.drawRect(QRectF(at, box.top(), w, box.height()));
                at += w;
            }
        }
        x += Code128Modules * module;
    }
    p.restore();
}
