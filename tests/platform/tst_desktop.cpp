// The keys and looks every window shares: Enter on a focused button presses
// it, a focused button shows its mark, a disabled picture looks disabled.

#include "Desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

class TstDesktop : public QObject {
    Q_OBJECT

    // A window of its own with a box, a push button, a tool button and a
    // check box.
    struct Window {
        QWidget w;
        QLineEdit *box = new QLineEdit(&w);
        QPushButton *push = new QPushButton(QStringLiteral("&Save"), &w);
        QToolButton *tool = new QToolButton(&w);
        QCheckBox *check = new QCheckBox(QStringLiteral("Show"), &w);
        Window()
        {
            auto *l = new QVBoxLayout(&w);
            for (QWidget *c : {static_cast<QWidget *>(box), static_cast<QWidget *>(push),
                               static_cast<QWidget *>(tool), static_cast<QWidget *>(check)})
                l->addWidget(c);
            tool->setFocusPolicy(Qt::StrongFocus);
            w.show();
            w.activateWindow();
        }
    };

    static QPixmap colourful()
    {
        QPixmap pm(24, 24);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.fillRect(QRect(2, 2, 20, 20), QColor(220, 30, 30));
        return pm;
    }

private slots:
    void initTestCase()
    {
        Desktop::install();
        Desktop::install(); // a second call changes nothing
        QVERIFY(Desktop::installed());
    }

    void keysOnAFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("onToolButton");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
        QTest::newRow("Enter on a tool button") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    }
    void keysOnAFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, onToolButton);
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        QAbstractButton *b = onToolButton ? static_cast<QAbstractButton *>(win.tool) : win.push;
        QSignalSpy clicks(b, &QAbstractButton::clicked);
        b->setFocus();
        QTest::keyClick(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicks.count(), 1);
    }

    // Held down, Enter presses once; a disabled button, a check box and the
    // Enter of a text box are left alone; Ctrl+Enter is not a press.
    void enterPressesOnlyWhatItShould()
    {
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        QSignalSpy clicks(win.push, &QAbstractButton::clicked);
        win.push->setFocus();
        QTest::keyPress(win.push, Qt::Key_Return);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(win.push, &repeat);
        }
        QTest::keyRelease(win.push, Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);

        QTest::keyClick(win.push, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicks.count(), 1);
        win.push->setEnabled(false);
        QTest::keyClick(win.push, Qt::Key_Return);
        QCOMPARE(clicks.count(), 1);
        win.push->setEnabled(true);

        win.check->setFocus();
        QTest::keyClick(win.check, Qt::Key_Return);
        QVERIFY(!win.check->isChecked());

        QSignalSpy entered(win.box, &QLineEdit::returnPressed);
        win.box->setFocus();
        QTest::keyClick(win.box, Qt::Key_Return);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(clicks.count(), 1);
    }

    // The picture of a disabled button is grey and faint; the enabled one
    // keeps its colour.
    void disabledPicturesLookDisabled()
    {
        const QImage enabled = colourful().toImage();
        const QImage disabled = Desktop::disabledPicture(colourful()).toImage();
        QCOMPARE(disabled.size(), enabled.size());
        const QColor e = enabled.pixelColor(12, 12), d = disabled.pixelColor(12, 12);
        QVERIFY(e.saturation() > 200 && e.alpha() == 255);
        QCOMPARE(d.saturation(), 0);
        QVERIFY2(d.alpha() < 128, qPrintable(QString::number(d.alpha())));
        QCOMPARE(disabled.pixelColor(0, 0).alpha(), 0); // transparent stays transparent

        // Every icon of the program goes through it.
        QIcon icon(colourful());
        const QImage fromIcon = icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
        QCOMPARE(fromIcon.pixelColor(12, 12).saturation(), 0);
    }

    // The focused button draws a dotted mark however the focus came.
    void focusedButtonShowsItsMark()
    {
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.box->setFocus();
        const QImage unfocused = win.push->grab().toImage();
        win.push->setFocus(Qt::MouseFocusReason);
        QVERIFY(win.push->hasFocus());
        const QImage focused = win.push->grab().toImage();
        QVERIFY(focused != unfocused);
    }
};

QTEST_MAIN(TstDesktop)
#include "tst_desktop.moc"
