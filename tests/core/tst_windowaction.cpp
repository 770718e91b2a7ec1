// The one wrapper of every window action: whatever an action throws is
// shown, and the program goes on.
#include "Connection.h"
#include "TestSupport.h"
#include "WindowAction.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <stdexcept>

using namespace TestSupport;

class TestWindowAction : public QObject {
    Q_OBJECT
private slots:
    void whateverIsThrownIsShown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("database") << 0 << "Database" << "no such table: Nowhere";
        QTest::newRow("overflow") << 1 << "Error" << "No new number is left.";
        QTest::newRow("out of memory") << 2 << "Error" << "There is not enough memory to finish this action.";
        QTest::newRow("anything else") << 3 << "Error"
                                       << "The action could not be finished because of an unexpected error.";
    }
    void whateverIsThrownIsShown()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ScriptedMessageBoxes boxes;
        QWidget window;
        auto *button = new QPushButton("Go", &window);
        int clicks = 0;
        ConnectAction(button, &QPushButton::clicked, &window, [&] {
            ++clicks;
            switch (kind) {
            case 0: throw DbError("no such table: Nowhere", "SELECT 1 FROM Nowhere");
            case 1: throw std::overflow_error("No new number is left.");
            case 2: throw std::bad_alloc();
            default: throw 42;
            }
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, title);
        QCOMPARE(boxes.last().text, text);
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        // The program goes on: the window takes the next click.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(boxes.count(), 2);
        QVERIFY(window.isVisible());
    }

    // A database that cannot be reached is told in the program's own words
    // (never the driver's), once per thing the person does: the keys that
    // type a number each run a lookup, and tell it once while it stays
    // away, also after a click into the box; a click on a button tells it
    // again, once, however many actions nest in it; a new outage is told
    // anew.
    void anUnreachableDatabaseIsToldOncePerThingThePersonDoes()
    {
        ScriptedMessageBoxes boxes;
        QWidget window;
        auto *box = new QLineEdit(&window);
        auto *save = new QPushButton("Save", &window);
        box->move(0, 40);
        int outage = 1001;
        int lookups = 0;
        const auto away = [&] {
            throw DbError::unreachable("FATAL: terminating connection due to administrator command", "SELECT 1",
                                       outage);
        };
        ConnectAction(box, &QLineEdit::textChanged, &window, [&] {
            ++lookups;
            away();
        });
        ConnectAction(save, &QPushButton::clicked, &window, [&] {
            box->setText("7"); // a nested action that meets the outage too
            away();
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // As the window system delivers them: to the window first, then
        // to the box with the focus.
        box->setFocus();
        QTest::keyPress(window.windowHandle(), Qt::Key_Shift);
        QTest::keyClick(window.windowHandle(), 'Q', Qt::ShiftModifier);
        QTest::keyRelease(window.windowHandle(), Qt::Key_Shift);
        for (const char key : QByteArray("12345"))
            QTest::keyClick(window.windowHandle(), key);
        QCOMPARE(box->text(), QStringLiteral("Q12345"));
        QCOMPARE(lookups, 6);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QStringLiteral("Database"));
        QCOMPARE(boxes.last().text, DbError::unreachableText());
        QVERIFY(!boxes.last().text.contains("FATAL"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, "9");
        QCOMPARE(boxes.count(), 1);

        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(boxes.count(), 2);
        // Into the box, to type.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, box->geometry().center());
        QTest::keyClick(window.windowHandle(), '8');
        QTest::keyClicks(box, "8");
        QCOMPARE(box->text(), QStringLiteral("788"));
        QCOMPARE(boxes.count(), 2);

        ++outage; // the database answered meanwhile and went away again
        QTest::keyClicks(box, "12");
        QCOMPARE(boxes.count(), 3);
        QCOMPARE(boxes.last().text, DbError::unreachableText());
    }

    // A member function of the window, and an action that ends normally.
    void aMemberActionRuns()
    {
        ScriptedMessageBoxes boxes;
        QWidget window;
        auto *button = new QPushButton("Go", &window);
        ConnectAction(button, &QPushButton::clicked, &window, &QWidget::hide);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(boxes.count(), 0);
        QVERIFY(RunAction(&window, [] {}));
        QVERIFY(!RunAction(&window, [] { throw std::runtime_error(""); }));
        QCOMPARE(boxes.last().text, QStringLiteral("The action could not be finished."));
    }
};

QTEST_MAIN(TestWindowAction)
#include "tst_windowaction.moc"
