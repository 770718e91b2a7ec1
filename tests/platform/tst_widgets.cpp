// The list grid and combo box stand-ins: the behaviour the windows rely on.

#include "ComboBox.h"
#include "FlexGrid.h"
#include "TestSupport.h"
#include "WholeText.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <stdexcept>

using namespace TestSupport;

class TstWidgets : public QObject {
    Q_OBJECT

    // A grid of `rows` data rows: header "#", "Name", "Qty"; cells "<r>",
    // "name<r>", "<r>.50".
    static void fill(FlexGrid &g, int rows)
    {
        std::vector<QString> cells;
        for (int r = 1; r <= rows; ++r)
            cells.insert(cells.end(), {QString::number(r), QStringLiteral("name%1").arg(r),
                                       QStringLiteral("%1.50").arg(r)});
        g.setContents({"#", "Name", "Qty"}, std::move(cells));
    }
    static int alignmentOf(const FlexGrid &g, int row, int col)
    {
        return g.model()->index(row - g.FixedRows(), col).data(Qt::TextAlignmentRole).toInt()
             & Qt::AlignHorizontal_Mask;
    }

    // A window with a list "List" that shows whole texts, about a dozen
    // rows high; its columns 100 pixels wide.
    struct WholeList {
        std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
        FlexGrid *grid = new FlexGrid;
        WindowDriver d{window.get()};
        WholeList()
        {
            grid->setObjectName("List");
            WholeText::install(*grid);
            auto *layout = new QVBoxLayout(window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(grid);
            window->resize(420, 300);
            d.show();
        }
        // `rows` data rows: header "#", "Name", "Qty"; every third name, and
        // the last, too long for its column and on further lines.
        void fill(int rows, bool thenIdle = true)
        {
            std::vector<QString> cells;
            for (int r = 1; r <= rows; ++r)
                cells.insert(cells.end(), {QString::number(r),
                                           r % 3 == 0 || r == rows
                                               ? QStringLiteral("Item %1 \u2013 a name of several words").arg(r)
                                               : QStringLiteral("Tea %1").arg(r),
                                           QStringLiteral("%1.50").arg(r)});
            grid->setContents({"#", "Name", "Qty"}, std::move(cells));
            if (thenIdle)
                QCoreApplication::processEvents(); // the program idle again
        }
        int lastRow() const { return grid->Rows() - 1; }
        // Whether the row's cells are wholly within the list's view.
        bool whollyShown(int row) const
        {
            const QRect cell = grid->visualRect(grid->model()->index(row - grid->FixedRows(), 1));
            return cell.isValid() && grid->viewport()->rect().contains(cell);
        }
        // At the end of the scroll bar the last row is wholly in view, at the
        // bottom of a full view: the row above the first one shown would not
        // fit in the room left below the last.
        bool lastRowEndsTheView() const
        {
            const int last = grid->model()->rowCount() - 1;
            const int top = grid->rowAt(0);
            const int below = grid->viewport()->height() - grid->rowViewportPosition(last) - grid->rowHeight(last);
            return whollyShown(lastRow()) && (top == 0 || below < grid->rowHeight(top - 1));
        }
        // The rows that are at least partly in view.
        QList<int> rowsInView() const
        {
            QList<int> rows;
            for (int r = grid->rowAt(0); r >= 0 && r < grid->model()->rowCount()
                                         && grid->rowViewportPosition(r) < grid->viewport()->height();
                 ++r)
                rows << r + grid->FixedRows();
            return rows;
        }
    };

private slots:
    void setContentsShape()
    {
        FlexGrid g;
        fill(g, 3);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.Cols(), 3);
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(g.model()->rowCount(), 3);
        QVERIFY(!g.horizontalHeader()->isHidden());
        QCOMPARE(g.TextMatrix(0, 1), QString("Name"));
        QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QString("Name"));
        QCOMPARE(g.TextMatrix(2, 1), QString("name2"));
        QCOMPARE(g.TextMatrix(3, 2), QString("3.50"));
        for (int c = 0; c < 3; ++c) {
            QVERIFY(g.CellFontBold(0, c));
            QVERIFY(!g.CellFontBold(1, c));
        }
        QVERIFY(g.model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(g.Row(), 1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(4, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(0, 3));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setTextMatrix(-1, 0, "x"));

        g.setCellFontBold(2, 1, true);
        QVERIFY(g.CellFontBold(2, 1));
        QVERIFY(g.model()->index(1, 1).data(Qt::FontRole).value<QFont>().bold());

        // A bulk fill of 100,000 rows (its speed is measured elsewhere).
        std::vector<QString> big(100000 * 5, QStringLiteral("x"));
        g.setContents({"a", "b", "c", "d", "e"}, std::move(big));
        QCOMPARE(g.Rows(), 100001);
        QCOMPARE(g.Cols(), 5);
        QCOMPARE(g.TextMatrix(100000, 4), QString("x"));
        QVERIFY(!g.CellFontBold(2, 1)); // formats replaced

        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 g.setContents({"a", "b"}, std::vector<QString>(3)));
    }

    void growAndShrink()
    {
        FlexGrid g;
        fill(g, 3);
        g.setRows(6);
        QCOMPARE(g.Rows(), 6);
        QCOMPARE(g.model()->rowCount(), 5);
        QCOMPARE(g.TextMatrix(5, 1), QString());
        QCOMPARE(g.TextMatrix(3, 1), QString("name3"));
        g.setTextMatrix(5, 2, "x");
        QCOMPARE(g.TextMatrix(5, 2), QString("x"));
        g.setRows(3);
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(2, 1), QString("name2"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(3, 1));

        g.setCols(5);
        QCOMPARE(g.Cols(), 5);
        QCOMPARE(g.ColWidth(4), 1500);
        QCOMPARE(g.TextMatrix(2, 4), QString());
        QCOMPARE(g.TextMatrix(2, 2), QString("2.50"));
        g.setCols(2);
        QCOMPARE(g.Cols(), 2);
        QCOMPARE(g.TextMatrix(0, 1), QString("Name"));
        QCOMPARE(g.TextMatrix(1, 1), QString("name1"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(1, 2));

        g.setRows(1); // header only
        QCOMPARE(g.Row(), -1);
        g.setRows(2);
        QCOMPARE(g.Row(), 1);

        g.Clear();
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.Cols(), 2);
        QCOMPARE(g.TextMatrix(0, 1), QString());
        QVERIFY(g.CellFontBold(0, 1));

        g.setFixedRows(0);
        QVERIFY(g.horizontalHeader()->isHidden());
        QCOMPARE(g.model()->rowCount(), 2);
        g.setRow(0);
        QCOMPARE(g.Row(), 0);
    }

    // A bulk fill: the old rows are handed over first (header, widths and
    // the current place stay, no RowColChange), then the new ones come with
    // the header in their first row.
    void releaseThenFillWithTheHeaderInPlace()
    {
        FlexGrid g;
        fill(g, 5);
        g.setColWidth(2, 1000);
        g.setRow(3);
        g.setCol(1);
        QSignalSpy moves(&g, &FlexGrid::RowColChange);
        std::vector<QString> storage = g.releaseContents();
        QCOMPARE(storage.size(), size_t(5 * 3)); // the old rows, to overwrite
        QCOMPARE(storage[3], QString("2"));
        storage.clear();
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.TextMatrix(0, 1), QString("Name"));
        QCOMPARE(g.ColWidth(2), 1000);
        QCOMPARE(g.columnWidth(2), 67);
        storage.insert(storage.end(), {"#", "Item", "Qty", "1", "Tea", "2", "2", "Coffee", "1"});
        g.setContents(3, std::move(storage));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(0, 1), QString("Item"));
        QCOMPARE(g.TextMatrix(2, 1), QString("Coffee"));
        QVERIFY(g.CellFontBold(0, 1));
        QCOMPARE(g.columnWidth(2), 67);
        QCOMPARE(g.Row(), 1);
        QCOMPARE(g.Col(), 1);
        QCOMPARE(moves.count(), 1); // only the move from row 3 to row 1

        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.setContents(2, {"a", "b", "c"}));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, g.setContents(2, {}));
        g.setContents(0, {});
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(g.Cols(), 0);
        QCOMPARE(g.Row(), -1);
    }

    void widthsAndAlignment()
    {
        FlexGrid g;
        fill(g, 2);
        g.setColWidth(0, 0);
        g.setColWidth(1, 1500);
        g.setColWidth(2, 1000);
        QVERIFY(g.isColumnHidden(0));
        QCOMPARE(g.ColWidth(0), 0);
        QCOMPARE(g.columnWidth(1), 100);
        QCOMPARE(g.ColWidth(2), 1000);
        QCOMPARE(g.columnWidth(2), 67);
        fill(g, 2); // a refill keeps the widths
        QVERIFY(g.isColumnHidden(0));
        QCOMPARE(g.columnWidth(2), 67);
        g.setColWidth(0, 300);
        QVERIFY(!g.isColumnHidden(0));
        QCOMPARE(g.columnWidth(0), 20);

        QCOMPARE(alignmentOf(g, 1, 1), int(Qt::AlignLeft));  // General: text
        QCOMPARE(alignmentOf(g, 1, 2), int(Qt::AlignRight)); // General: number
        g.setTextMatrix(1, 2, "-1,234.50");
        QCOMPARE(alignmentOf(g, 1, 2), int(Qt::AlignRight));
        g.setColAlignment(1, FlexGrid::Align::Center);
        QCOMPARE(g.ColAlignment(1), FlexGrid::Align::Center);
        QCOMPARE(alignmentOf(g, 1, 1), int(Qt::AlignHCenter));
    }

    void currentRow()
    {
        FlexGrid g;
        QSignalSpy moved(&g, &FlexGrid::RowColChange);
        fill(g, 5);
        g.setColWidth(0, 0);
        QCOMPARE(g.Row(), 1);
        moved.clear();
        g.setRow(4);
        QCOMPARE(g.Row(), 4);
        QCOMPARE(g.currentIndex().row(), 3);
        QVERIFY(g.selectionModel()->isRowSelected(3, {}));
        QCOMPARE(g.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(moved.count(), 1);
        g.setRow(4);
        QCOMPARE(moved.count(), 1);
        g.setCol(2);
        QCOMPARE(g.Col(), 2);
        QCOMPARE(g.Row(), 4);
        QCOMPARE(moved.count(), 2);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setRow(0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setRow(6));
        g.setRows(3); // the current row goes: the last one becomes current
        QCOMPARE(g.Row(), 2);
    }

    // Right after a fill whose running-number column is hidden, the arrow
    // keys move from row to row: the current cell is in a shown column.
    void arrowsMoveRightAfterAFill()
    {
        FlexGrid g;
        fill(g, 5);
        g.setColWidth(0, 0);
        QCOMPARE(g.Col(), 1);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(g.Row(), 2);
    }

    void mouseAndKeys()
    {
        FlexGrid g;
        fill(g, 5);
        g.setColWidth(0, 0);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        int rowAtClick = -1;
        connect(&g, &FlexGrid::Click, &g, [&] { rowAtClick = g.Row(); });
        QSignalSpy click(&g, &FlexGrid::Click);
        QSignalSpy dbl(&g, &FlexGrid::DblClick);
        QSignalSpy moved(&g, &FlexGrid::RowColChange);
        const QPoint cell3 = g.visualRect(g.model()->index(2, 1)).center();
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell3);
        QCOMPARE(click.count(), 1);
        QCOMPARE(rowAtClick, 3);
        QCOMPARE(moved.count(), 1);
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell3);
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(g.Row(), 3);

        QSignalSpy keys(&g, &FlexGrid::KeyDown);
        QTest::keyClick(&g, Qt::Key_Delete);
        QCOMPARE(keys.count(), 1);
        QCOMPARE(keys.at(0).at(0).toInt(), int(Qt::Key_Delete));
        QTest::keyClick(&g, Qt::Key_Down); // default navigation still works
        QCOMPARE(keys.count(), 2);
        QCOMPARE(g.Row(), 4);
        QTest::keyClick(&g, Qt::Key_A);
        QCOMPARE(keys.at(2).at(1).toString(), QString("a"));
    }

    // A long list whose names take further lines: whatever brings rows into
    // view shows them whole, and the row the user or the program moved to
    // stands wholly in view.
    void wholeTextRowsScrolledIntoView_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("shownRow"); // wholly in view after it; 0: none
        QTest::newRow("scroll bar dragged to the end") << "bar end" << 2000;
        QTest::newRow("scroll bar clicked a page down, five times") << "bar pages" << 0;
        QTest::newRow("Ctrl+End") << "ctrl end" << 2000;
        QTest::newRow("Page Down, five times") << "page down" << -1;
        QTest::newRow("Down arrow past the bottom") << "down" << 41;
        QTest::newRow("current row set by the program") << "set row" << 1500;
        QTest::newRow("Ctrl+End, then Page Up") << "end, page up" << -1;
    }
    void wholeTextRowsScrolledIntoView()
    {
        QFETCH(QString, how);
        QFETCH(int, shownRow);
        WholeList list;
        list.fill(2000);
        QCOMPARE(cutTextInView(list.d, "List"), QString());
        list.grid->setFocus();
        if (how == "bar end") {
            list.d.scrollGrid("List", QAbstractSlider::SliderToMaximum);
        } else if (how == "bar pages") {
            for (int i = 0; i < 5; ++i)
                list.d.scrollGrid("List", QAbstractSlider::SliderPageStepAdd);
        } else if (how == "ctrl end") {
            list.d.key("List", Qt::Key_End, Qt::ControlModifier);
        } else if (how == "page down") {
            for (int i = 0; i < 5; ++i)
                list.d.key("List", Qt::Key_PageDown);
        } else if (how == "down") {
            for (int i = 0; i < 40; ++i)
                list.d.key("List", Qt::Key_Down);
        } else if (how == "set row") {
            list.grid->setRow(1500);
        } else if (how == "end, page up") {
            list.d.key("List", Qt::Key_End, Qt::ControlModifier);
            list.d.key("List", Qt::Key_PageUp);
        }
        QVERIFY(list.grid->rowAt(0) > 0); // it did scroll
        QCOMPARE(cutTextInView(list.d, "List"), QString());
        // The row moved to (-1: wherever the keys made current) is current
        // and wholly in view.
        if (shownRow != 0) {
            if (shownRow > 0 && how != "bar end")
                QCOMPARE(list.grid->Row(), shownRow);
            const int row = shownRow > 0 ? shownRow : list.grid->Row();
            QVERIFY2(list.whollyShown(row), qPrintable(QString("row %1 is not wholly in view").arg(row)));
        }
        if (shownRow == list.lastRow())
            QVERIFY(list.lastRowEndsTheView());
        // Back to the top by the scroll bar: the first rows are whole again.
        list.d.scrollGrid("List", QAbstractSlider::SliderToMinimum);
        QCOMPARE(list.rowsInView().value(0), 1);
        QCOMPARE(cutTextInView(list.d, "List"), QString());
    }

    // A refill with fewer or more rows, a column made wider or narrower and
    // the window made taller or shorter: the rows then in view are fitted
    // again (each as tall as its texts need, no taller), and the end of the
    // scroll bar shows the last row whole.
    void wholeTextRowsRefitted_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("refill with fewer rows") << "fewer";
        QTest::newRow("refill with more rows") << "more";
        QTest::newRow("refill, the last row made current at once") << "more, last";
        QTest::newRow("refill, fitted, scrolled to the end at once") << "more, end";
        QTest::newRow("name column wider") << "wider";
        QTest::newRow("name column narrower") << "narrower";
        QTest::newRow("window taller") << "taller";
        QTest::newRow("window shorter") << "shorter";
    }
    void wholeTextRowsRefitted()
    {
        QFETCH(QString, change);
        WholeList list;
        list.fill(2000);
        if (change == "fewer") {
            list.fill(5);
        } else if (change == "more") {
            list.fill(3001);
        } else if (change == "more, last") {
            // As a window does after adding a line: no pause between.
            list.fill(3001, false);
            list.grid->setRow(list.lastRow());
            QVERIFY(list.whollyShown(list.lastRow()));
        } else if (change == "more, end") {
            list.fill(3001, false);
            WholeText::fitRows(*list.grid);
            list.d.scrollGrid("List", QAbstractSlider::SliderToMaximum);
            QVERIFY(list.lastRowEndsTheView());
        } else {
            list.grid->setRow(1000);
            if (change == "wider" || change == "narrower") {
                // As a window sets its widths: the rows fitted at once.
                list.grid->setColWidth(1, change == "wider" ? 4500 : 600);
                WholeText::fitRows(*list.grid);
            } else {
                list.window->resize(420, change == "taller" ? 700 : 150);
                QCoreApplication::processEvents(); // laid out anew
            }
        }
        // The rows in view: taller than plain where a name takes more lines.
        const int plain = list.grid->verticalHeader()->defaultSectionSize();
        const QList<int> inView = list.rowsInView();
        for (int row : inView) {
            const bool wraps = WholeText::cell(*list.grid, row, 1).lines.size() > 1;
            QVERIFY2((list.grid->rowHeight(row - 1) > plain) == wraps,
                     qPrintable(QString("row %1 is %2 pixels high").arg(row).arg(list.grid->rowHeight(row - 1))));
        }
        if (change == "wider")
            QVERIFY(inView.size() > 12); // every name on one line

        // The end of the scroll bar, before the list is painted again.
        const int was = list.grid->verticalScrollBar()->value();
        list.d.scrollGrid("List", QAbstractSlider::SliderToMaximum);
        QVERIFY(list.lastRowEndsTheView());
        QCOMPARE(cutTextInView(list.d, "List"), QString());
        // Dragged back to where it was: the same rows, whole.
        list.grid->verticalScrollBar()->setSliderPosition(was);
        QCOMPARE(list.rowsInView(), inView);
        QCOMPARE(cutTextInView(list.d, "List"), QString());
        if (change == "fewer")
            QCOMPARE(cutText(list.d, "List"), QString()); // the whole list
    }

    void comboClick()
    {
        ComboBox c;
        QVERIFY(!c.isEditable());
        c.AddItem("alpha");
        c.AddItem("beta");
        c.AddItem("gamma");
        QSignalSpy click(&c, &ComboBox::Click);
        c.setListIndex(1);
        QCOMPARE(click.count(), 1);
        QCOMPARE(c.ListIndex(), 1);
        QCOMPARE(c.Text(), QString("beta"));
        c.setListIndex(1); // already selected: Click again
        QCOMPARE(click.count(), 2);
        c.setListIndex(-1);
        QCOMPARE(click.count(), 2);
        QCOMPARE(c.ListIndex(), -1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, c.setListIndex(3));

        c.setCurrentIndex(2); // by the program: no Click
        QCOMPARE(click.count(), 2);

        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));
        QTest::keyClick(&c, Qt::Key_Up); // the user's choice
        QCOMPARE(c.ListIndex(), 1);
        QCOMPARE(click.count(), 3);

        c.setText("gamma");
        QCOMPARE(c.ListIndex(), 2);
        QCOMPARE(click.count(), 3);
        c.setText("delta");
        QCOMPARE(c.ListIndex(), -1);
        c.setEditable(true);
        c.setText("delta");
        QCOMPARE(c.Text(), QString("delta"));
        QCOMPARE(c.ListIndex(), -1);
        c.setText("alpha");
        QCOMPARE(c.ListIndex(), 0);
        QCOMPARE(click.count(), 3);
    }
};

QTEST_MAIN(TstWidgets)
#include "tst_widgets.moc"
