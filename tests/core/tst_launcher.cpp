// The launcher "Main": its load (print-setting defaults and marks, rights),
// its layout and its buttons, on both engines.
#include "PrintSettings.h"
#include "ProgramFixture.h"

#include <QMenu>
#include <QScreen>
#include <QScrollBar>

using namespace TestSupport;
using namespace ProgramFixture;

namespace {

// Signs "Ann" in through the login window, with the rights given, and
// returns once the launcher shows.
void signInAnn(Program &p, SignInDatabase &db, const QStringList &rights)
{
    // Ann gets user id 1 and the password "a". The rights are skipped when the list holds the
    // marker "none", so a data row can ask for a user with no rights rows at all; an empty list
    // still goes to addRights.
    addUser(1, "Ann", "a");
    if (!rights.contains(QLatin1String("none")))
        addRights(1, rights);
    // The connection used to set up the rows is closed before the program starts, so the sign-in
    // has to open its own.
    Conn.close();
    p.start();
    p.signIn(db.serverName(), "Ann", "a");
    // Any box here means the sign-in refused or warned. The launcher may only appear once the
    // event loop has run, so it is awaited with QTRY rather than checked at once.
    QCOMPARE(p.boxes.count(), 0);
    QTRY_VERIFY(p.launcher());
}

} // namespace

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
        // Every test here signs in at least once, so the hashing mode is set once for all of them.
        UseQuickPasswordHashing(true);
    }

    void theInvoiceLayoutDefault_data()
    {
        QTest::addColumn<QVariant>("valu2"); // invalid: NULL
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("des2");
        QTest::addColumn<bool>("laser");
        // Only a NULL value is written back, as "1" with the description "Inv Print Option". Any
        // other value and its description stay as they were, and only exactly "1" reads as laser.
        QTest::newRow("NULL becomes laser") << QVariant() << "1" << "Inv Print Option" << true;
        QTest::newRow("0 is thermal") << QVariant("0") << "0" << "kept" << false;
        QTest::newRow("1 is laser") << QVariant("1") << "1" << "kept" << true;
        // Any value other than "1" reads as thermal: for example "2", or text such as "laser".
        QTest::newRow("2 counts as thermal") << QVariant("2") << "2" << "kept" << false;
        QTest::newRow("text counts as thermal") << QVariant("laser") << "laser" << "kept" << false;
    }

    void theInvoiceLayoutDefault()
    {
        QFETCH(QVariant, valu2);
        QFETCH(bool, laser);
        Program p;
        SignInDatabase db;
        // Row NBR 4 holds the invoice layout in Valu2. An invalid QVariant becomes a database
        // NULL, which the load has to fill in.
        Conn.exec("UPDATE Info SET Des2=?, Valu2=? WHERE NBR=?",
                  {"kept", valu2.isValid() ? Value(valu2.toString()) : Value::null(), 4});
        signInAnn(p, db, {"none"});
        // The row is read back from the database, so this checks what the load stored and not only
        // what it shows.
        QTEST(LookupValue("Info", "Valu2", "NBR=?", {4}).toText(), "stored");
        QTEST(LookupValue("Info", "Des2", "NBR=?", {4}).toText(), "des2");
        // The two menu entries work as a pair: exactly one of them is checked, and
        // PrintSettings::Laser agrees with it.
        QCOMPARE(p.md->mnuInvL->isChecked(), laser);
        QCOMPARE(p.md->mnuInvT->isChecked(), !laser);
        QCOMPARE(PrintSettings::Laser(), laser);
    }

    void thePrintModeDefault_data()
    {
        QTest::addColumn<QVariant>("valu1");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("des1");
        QTest::addColumn<bool>("direct");
        // Row NBR 5 keeps the print mode in Valu1. A NULL is stored as "1" (view on screen) with
        // the description "Inv Print Direct". Among stored values, only "1" means view; any other
        // value, such as "0" or "7", prints directly.
        QTest::newRow("NULL becomes view on screen") << QVariant() << "1" << "Inv Print Direct" << false;
        QTest::newRow("0 prints directly") << QVariant("0") << "0" << "kept" << true;
        QTest::newRow("1 views on screen") << QVariant("1") << "1" << "kept" << false;
        QTest::newRow("7 counts as direct") << QVariant("7") << "7" << "kept" << true;
    }

    void thePrintModeDefault()
    {
        QFETCH(QVariant, valu1);
        QFETCH(bool, direct);
        Program p;
        SignInDatabase db;
        // The same set-up as for the layout, on row 5 and its Valu1/Des1 columns.
        Conn.exec("UPDATE Info SET Des1=?, Valu1=? WHERE NBR=?",
                  {"kept", valu1.isValid() ? Value(valu1.toString()) : Value::null(), 5});
        signInAnn(p, db, {"none"});
        QTEST(LookupValue("Info", "Valu1", "NBR=?", {5}).toText(), "stored");
        QTEST(LookupValue("Info", "Des1", "NBR=?", {5}).toText(), "des1");
        // Direct and View are exclusive, and PrintSettings::Direct follows the checked entry.
        QCOMPARE(p.md->mnuPDirect->isChecked(), direct);
        QCOMPARE(p.md->mnuPView->isChecked(), !direct);
        QCOMPARE(PrintSettings::Direct(), direct);
    }

    void missingSettingsRowsAreIgnored()
    {
        Program p;
        SignInDatabase db;
        // With both settings rows gone, the load falls back to thermal and direct and writes no
        // row back: the count below stays 0.
        Conn.exec("DELETE FROM Info WHERE NBR IN (?, ?)", {4, 5});
        // The right "2,Acc1" is given only so that the enabled Boton4 shows the rights step ran
        // after the failed settings steps.
        signInAnn(p, db, {"2,Acc1"});
        QCOMPARE(CountRows("Info", "NBR IN (?, ?)", {4, 5}), 0);
        QVERIFY(p.md->mnuInvT->isChecked() && !p.md->mnuInvL->isChecked());
        QVERIFY(p.md->mnuPDirect->isChecked() && !p.md->mnuPView->isChecked());
        QVERIFY(!PrintSettings::Laser());
        QVERIFY(PrintSettings::Direct());
        // The later steps still ran.
        QVERIFY(p.launcher()->Boton4->isEnabled());
    }

    void aLoadWithoutSettingsTableGoesOn()
    {
        // Every step of the load fails on its own; none stops the others.
        Program p;
        SignInDatabase db;
        addUser(1, "Ann", "a");
        addRights(1, {"2,Acc1", "6,SV", "6,Edt", "6,Dlt", "6,Rpt"});
        // No sign-in runs in this test, so the rights are reset and then filled for user 1 by hand
        // before the launcher is built.
        CurRights = UserRightsTable();
        UserRights(1);
        // Dropping the whole Info table makes every settings query fail, not just come back empty.
        Conn.exec("DROP TABLE Info");
        p.start();
        // The launcher is built and shown directly here, not reached through the login window.
        auto *launcher = new frmMain;
        WindowHost::showChild(launcher);
        QCOMPARE(p.boxes.count(), 0);
        // Even with no table, the menus get their fallbacks (thermal, direct), and the
        // rights-gated buttons still enable.
        QVERIFY(p.md->mnuInvT->isChecked());
        QVERIFY(p.md->mnuPDirect->isChecked());
        QVERIFY(launcher->Boton4->isEnabled());
        QVERIFY(launcher->Boton5->isEnabled());
    }

    void theRightsGateTheButtons_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("saleReport");
        QTest::addColumn<bool>("master");
        // Boton5 needs all four of these flags of section 6. Boton4 and its two menu entries need
        // Acc1 of section 2 and nothing else.
        const QStringList allSix{"6,SV", "6,Edt", "6,Dlt", "6,Rpt"};
        // "none" means no rights rows at all, while an empty list asks addRights for rows with
        // every flag 0. Both leave both buttons off.
        QTest::newRow("no rows") << QStringList{"none"} << false << false;
        QTest::newRow("all flags 0") << QStringList{} << false << false;
        QTest::newRow("Account of section 2") << QStringList{"2,Acc1"} << true << false;
        QTest::newRow("the other flags of section 2") << QStringList{"2,SV", "2,Edt", "2,Dlt", "2,Rpt"} << false
                                                      << false;
        QTest::newRow("all four of section 6") << allSix << false << true;
        QTest::newRow("section 6 without Reports") << QStringList{"6,SV", "6,Edt", "6,Dlt"} << false << false;
        QTest::newRow("section 6 without Delete") << QStringList{"6,SV", "6,Edt", "6,Rpt"} << false << false;
        QTest::newRow("section 6 without Save") << QStringList{"6,Edt", "6,Dlt", "6,Rpt"} << false << false;
        // Account does not stand in for a missing Edit: three of the four plus Acc1 still leaves
        // Boton5 off.
        QTest::newRow("section 6 without Edit, with Account") << QStringList{"6,SV", "6,Acc1", "6,Dlt", "6,Rpt"}
                                                              << false << false;
        QTest::newRow("everything") << (allSix + QStringList{"2,Acc1"}) << true << true;
        QStringList others;
        // Every column of every section other than 2 and 6. None of them gates either button.
        for (int s : {1, 3, 4, 5, 7, 8})
            for (const char *c : RightColumns)
                others << QStringLiteral("%1,%2").arg(s).arg(QLatin1String(c));
        QTest::newRow("every flag of the other sections") << others << false << false;
    }

    void theRightsGateTheButtons()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, saleReport);
        QFETCH(bool, master);
        Program p;
        SignInDatabase db;
        signInAnn(p, db, rights);
        frmMain *l = p.launcher();
        // Boton4 and the cash and group menu entries share one condition, so all three must agree
        // in every row.
        QCOMPARE(l->Boton4->isEnabled(), saleReport);
        QCOMPARE(p.md->mnuCashS->isEnabled(), saleReport);
        QCOMPARE(p.md->mnuGrpW->isEnabled(), saleReport);
        QCOMPARE(l->Boton5->isEnabled(), master);
        // The first three buttons are enabled whatever the rights.
        QVERIFY(l->Boton1->isEnabled());
        QVERIFY(l->Boton2->isEnabled());
        QVERIFY(l->Boton3->isEnabled());
        // The master data entries of the main window do not depend on them.
        for (QAction *a : p.md->mnuSaleRel->actions())
            QVERIFY(a->isEnabled());
        QVERIFY(p.md->TbMain->isEnabled());
    }

    void theGroupIsCentredAcrossTheScreen()
    {
        // Layout is a function of the width alone. A width of 19200 units is 1280 pixels at 15
        // units per pixel. Boton1 and Boton4 share the x 6330, and Boton3 and Boton5 share 11640.
        const frmMain::Placement wide = frmMain::Layout(19200);
        QCOMPARE(wide.shape4, 5475);
        QCOMPARE(QList<int>(std::begin(wide.boton), std::end(wide.boton)),
                 QList<int>({6330, 8805, 11640, 6330, 11640}));

        Program p;
        SignInDatabase db;
        signInAnn(p, db, {"none"});
        frmMain *l = p.launcher();
        const QSize screen = l->screen()->geometry().size();
        // The screen width in pixels is scaled by 15 into Layout's units, and each result is
        // divided by 15.0 and rounded back. For example, 5475 / 15 = 365 pixels. This way the
        // check holds on whatever screen size the platform reports.
        const frmMain::Placement here = frmMain::Layout(screen.width() * 15);
        QCOMPARE(l->Shape4->x(), qRound(here.shape4 / 15.0));
        QCOMPARE(l->Shape4->y(), 72);
        QCOMPARE(l->Shape4->size(), QSize(550, 364));
        Boton *buttons[] = {l->Boton1, l->Boton2, l->Boton3, l->Boton4, l->Boton5};
        // Boton1 and Boton5 sit on the top row, Boton2 in the middle, and Boton3 and Boton4 on the
        // bottom row.
        const int tops[] = {117, 203, 324, 324, 117};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(buttons[i]->x(), qRound(here.boton[i] / 15.0));
            QCOMPARE(buttons[i]->y(), tops[i]);
            // Index 1 is Boton2, the only larger button.
            QCOMPARE(buttons[i]->size(), i == 1 ? QSize(106, 103) : QSize(85, 82));
        }
        // The background image covers the whole screen and scales its picture to fit.
        QCOMPARE(l->Img->geometry(), QRect(QPoint(0, 0), screen));
        QVERIFY(l->Img->hasScaledContents());
        QVERIFY(!l->Img->pixmap().isNull());
    }

    void theButtonsLookTheirPart()
    {
        Program p;
        SignInDatabase db;
        signInAnn(p, db, {"none"});
        frmMain *l = p.launcher();
        QCOMPARE(l->windowTitle(), QStringLiteral("Main"));
        // The launcher lives in a maximised MDI frame, which is its parent widget.
        QVERIFY(qobject_cast<QMdiSubWindow *>(l->parentWidget())->isMaximized());
        const QList<std::tuple<Boton *, QString, QColor>> expected = {
            {l->Boton1, "Invoice View", QColor(255, 128, 0)}, {l->Boton2, "Invoice", QColor(192, 192, 0)},
            {l->Boton3, "Close", QColor(0, 255, 0)},          {l->Boton4, "Sale Report", QColor(128, 128, 255)},
            {l->Boton5, "Master(Sale)", QColor(255, 128, 255)},
        };
        // Each tuple is unpacked into the button, its caption and its back colour. Fore colour,
        // rounding and font size are the same for all five.
        for (const auto &[b, caption, back] : expected) {
            QCOMPARE(b->text(), caption);
            QCOMPARE(b->BackColor(), back);
            QCOMPARE(b->ForeColor(), QColor(Qt::black));
            QCOMPARE(b->RoundSize(), 100);
            QCOMPARE(b->font().pointSizeF(), 8.25);
        }
        // Tab order: Invoice, Invoice View, Close, Sale Report, Master(Sale).
        QCOMPARE(l->Boton2->nextInFocusChain(), l->Boton1);
        QCOMPARE(l->Boton1->nextInFocusChain(), l->Boton3);
        QCOMPARE(l->Boton3->nextInFocusChain(), l->Boton4);
        QCOMPARE(l->Boton4->nextInFocusChain(), l->Boton5);
        // The launcher fills the workspace: no scroll bars.
        QTRY_VERIFY(!p.md->mdiArea->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(!p.md->mdiArea->verticalScrollBar()->isVisible());
        // When this environment variable names a path, a picture of the main window is saved
        // there. When it is unset or empty, nothing is written.
        const QString keep = qEnvironmentVariable("TABREL_LAUNCHER_SCREENSHOT");
        if (!keep.isEmpty())
            QVERIFY(p.md->grab().save(keep));
    }

    void theButtonsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("ends");
        QTest::newRow("Invoice View") << "Boton1" << "InvoiceSummary" << 0;
        QTest::newRow("Invoice") << "Boton2" << "SaleInvoice" << 0;
        // Close calls no window at all: it asks the program to end once. Each other button records
        // exactly one call, including any argument it passes.
        QTest::newRow("Close") << "Boton3" << "" << 1;
        QTest::newRow("Sale Report") << "Boton4" << "SaleReport" << 0;
        QTest::newRow("Master(Sale)") << "Boton5" << "MasterData -1" << 0;
    }

    void theButtonsOpenTheirWindows()
    {
        QFETCH(QString, button);
        QFETCH(QString, call);
        QFETCH(int, ends);
        Program p;
        SignInDatabase db;
        // Records the window calls for as long as this object lives.
        SubsystemCalls calls;
        // All five rights are given, so every button is enabled before it is clicked.
        signInAnn(p, db, {"2,Acc1", "6,SV", "6,Edt", "6,Dlt", "6,Rpt"});
        WindowDriver(p.launcher()).click(button);
        QCOMPARE(calls.calls, call.isEmpty() ? QStringList() : QStringList{call});
        // Only the Close button counts an end request; the others must leave the count at 0.
        QCOMPARE(p.endRequests, ends);
        QCOMPARE(p.boxes.count(), 0);
    }

    void buttonsOfWindowsNotYetThereDoNothing()
    {
        Program p;
        SignInDatabase db;
        SubsystemCalls calls;
        // An empty set of windows, so none of the buttons has a window to open.
        Subsystems() = SubsystemWindows();
        signInAnn(p, db, {"2,Acc1", "6,SV", "6,Edt", "6,Dlt", "6,Rpt"});
        // Boton3 is left out because it ends the program. The casts give the list one element
        // type.
        for (QPushButton *b : {static_cast<QPushButton *>(p.launcher()->Boton1), static_cast<QPushButton *>(p.launcher()->Boton2),
                               static_cast<QPushButton *>(p.launcher()->Boton4), static_cast<QPushButton *>(p.launcher()->Boton5)})
            QTest::mouseClick(b, Qt::LeftButton);
        // The clicks show no box, ask for no end, and the launcher is still there.
        QCOMPARE(p.boxes.count(), 0);
        QCOMPARE(p.endRequests, 0);
        QVERIFY(p.launcher());
    }
};

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
