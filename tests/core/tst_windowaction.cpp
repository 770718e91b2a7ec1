// The one wrapper of every window action: whatever an action throws is
// shown, and the program goes on.
#include "Connection.h"
#include "TestSupport.h"
#include "WindowAction.h"

#include <QApplication>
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
