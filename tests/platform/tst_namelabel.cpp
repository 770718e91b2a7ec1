// The name label: a stored name shows whole in the room its window gives it
// (at its font, a little smaller, or on more lines), or as its beginning
// ending in "…" with the whole name in a tooltip; aligned and coloured as the
// window sets it.

#include "NameLabel.h"
#include "TestSupport.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

using namespace TestSupport;

namespace {

const QString Waiter = QStringLiteral("Maria Gonzalez Fernandez de la Cruz");

// A window holding one name label, "name", in a bold font: its room is
// `share` of the name's width at that font, its height `lines` lines.
struct NameWindow : WindowDriver {
    QWidget window;
    NameLabel *label;
    NameWindow(const QString &name, double share, int lines, Qt::Alignment alignment)
        : label(new NameLabel(name, &window))
    {
        w = &window;
        label->setObjectName(QStringLiteral("name"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(alignment);
        label->setLines(lines);
        const int room = int(QFontMetrics(bold).horizontalAdvance(name) * share);
        label->setFixedSize(room, label->sizeHint().height());
        label->move(10, 10);
        window.resize(room + 20, label->height() + 20);
        show();
    }
};

// The first and last columns of `image` with a dark pixel, as -1 when none.
std::pair<int, int> inkedColumns(const QImage &image)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

} // namespace

class TstNameLabel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { requireUsableFont(); }

    void showsTheNameWholeOrItsBeginning_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("share"); // the room, as a share of the name's width
        QTest::addColumn<int>("lines");    // the label's height, in lines
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("form"); // font, smaller, lines or beginning
        const int centre = int(Qt::AlignCenter), left = int(Qt::AlignLeft | Qt::AlignVCenter),
                  right = int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("fits") << Waiter << 1.02 << 1 << centre << "font";
        QTest::newRow("a little wider: smaller") << Waiter << 0.85 << 1 << centre << "smaller";
        QTest::newRow("one word a little wider: smaller") << "Kensington" << 0.78 << 1 << left << "smaller";
        QTest::newRow("two lines") << Waiter << 0.6 << 2 << centre << "lines";
        QTest::newRow("two lines, at the right") << Waiter << 0.6 << 2 << right << "lines";
        QTest::newRow("one line too narrow") << Waiter << 0.4 << 1 << centre << "beginning";
        QTest::newRow("one line too narrow, at the left") << Waiter << 0.4 << 1 << left << "beginning";
        QTest::newRow("two lines too narrow") << "Garden Terrace Corner Table Beside the Old Olive Tree by Gate"
                                              << 0.2 << 2 << centre << "beginning";
        QTest::newRow("one word too narrow") << "Kensington" << 0.5 << 1 << right << "beginning";
    }
    void showsTheNameWholeOrItsBeginning()
    {
        QFETCH(QString, name);
        QFETCH(double, share);
        QFETCH(int, lines);
        QFETCH(int, alignment);
        QFETCH(QString, form);
        NameWindow win(name, share, lines, Qt::Alignment(alignment));
        QCOMPARE(cutName(win, "name"), QString());
        QCOMPARE(win.label->text(), name);

        const WholeText::Fit shown = win.label->shown();
        const double size = win.label->font().pointSizeF();
        const QString joined = shown.lines.join(u' ');
        if (form == "font") {
            QCOMPARE(shown.lines, QStringList{name});
            QCOMPARE(shown.font.pointSizeF(), size);
        } else if (form == "smaller") {
            QCOMPARE(shown.lines, QStringList{name});
            QVERIFY2(shown.font.pointSizeF() < size, qPrintable(QString::number(shown.font.pointSizeF())));
        } else if (form == "lines") {
            QCOMPARE(shown.lines.size(), 2);
            QCOMPARE(joined, name);
        } else {
            QCOMPARE(shown.lines.size(), lines);
            QVERIFY2(shown.lines.last().endsWith(u'…'), qPrintable(joined));
            QVERIFY2(name.startsWith(joined.chopped(1)), qPrintable(joined));
            QCOMPARE(shown.font, win.label->font());
        }
        QCOMPARE(win.label->shortened(), form == "beginning");

        // Drawn where the alignment puts it.
        const QImage image = win.label->grab().toImage();
        const auto [first, last] = inkedColumns(image);
        QVERIFY(first >= 0);
        const int before = first, after = image.width() - 1 - last;
        if (alignment & Qt::AlignLeft)
            QVERIFY2(before <= 2, qPrintable(QString::number(before)));
        else if (alignment & Qt::AlignRight)
            QVERIFY2(after <= 2, qPrintable(QString::number(after)));
        else
            QVERIFY2(qAbs(before - after) <= 3, qPrintable(QStringLiteral("%1 | %2").arg(before).arg(after)));
    }

    // The whole name in a tooltip when only its beginning shows; a name
    // that shows whole has none, and a tooltip the window set stays.
    void tooltipHoldsAShortenedName()
    {
        NameWindow win(Waiter, 0.4, 1, Qt::AlignCenter);
        const auto tipAt = [&win] {
            // A tooltip goes a moment after it is told to.
            QToolTip::hideText();
            QTest::qWaitFor([] { return !QToolTip::isVisible(); });
            const QPoint at = win.label->rect().center();
            QHelpEvent help(QEvent::ToolTip, at, win.label->mapToGlobal(at));
            QApplication::sendEvent(win.label, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(), Waiter);
        win.label->setText(QStringLiteral("Ali"));
        QCOMPARE(tipAt(), QString());
        QCOMPARE(win.label->shownLines(), QStringList{"Ali"});
        win.label->setText(Waiter);
        win.label->setToolTip(QStringLiteral("Waiter"));
        QCOMPARE(tipAt(), QStringLiteral("Waiter"));
        QToolTip::hideText();
    }

    // Its colours and frame are the window's.
    void drawsInTheWindowsColours()
    {
        NameWindow win(Waiter, 0.6, 2, Qt::AlignCenter);
        QPalette p = win.label->palette();
        p.setColor(QPalette::WindowText, QColor(200, 0, 0));
        p.setColor(QPalette::Window, QColor(0, 0, 90));
        win.label->setPalette(p);
        win.label->setAutoFillBackground(true);
        const QImage image = win.label->grab().toImage();
        QCOMPARE(image.pixelColor(0, 0), QColor(0, 0, 90));
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.red() > 150 && c.green() < 60)
                    ++red;
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
        QCOMPARE(cutName(win, "name"), QString());
    }

    // A window may make it narrower than its name: a long name does not
    // widen its window.
    void narrowerThanItsName()
    {
        QWidget window;
        auto *label = new NameLabel(QString(60, u'W'), &window);
        QVERIFY(label->minimumSizeHint().width() < label->sizeHint().width() / 4);
        QCOMPARE(label->minimumSizeHint().height(), label->sizeHint().height());
        label->setLines(2);
        QVERIFY(label->minimumSizeHint().height() >= 2 * label->fontMetrics().lineSpacing());
    }
};

QTEST_MAIN(TstNameLabel)
#include "tst_namelabel.moc"
