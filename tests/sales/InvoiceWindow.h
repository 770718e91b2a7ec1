#pragma once
// The sale invoice window as a cashier meets it, opened through the entry
// that the main window and the launcher use, with the seams a test needs: a
// workstation named "TESTPC", 11:30 on 14 December 2026, scripted message
// boxes, and a signed-in cashier with the invoice rights.

#include "ModUserRight.h"
#include "Module1.h"
#include "SalesFixture.h"
#include "SalesWindows.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "frmInv.h"

#include <QListWidget>
#include <QtTest>

namespace InvoiceTest {

inline void signInCashier(bool save = true, bool edit = true)
{
    CurRights = UserRightsTable();
    CurRights.Sect2SV = save;
    CurRights.Sect2Edt = edit;
    CurUID = 5;
    CurUserName = QStringLiteral("Nadia");
}

// A café's workstation ("TESTPC"), its clock (11:30 on 14 December 2026
// unless said otherwise) and a fresh database with its master data.
struct Cafe {
    TestSupport::Workstation ws;
    TestSupport::FixedClock clock;
    TestSupport::FreshDatabase db;
    explicit Cafe(const QDateTime &at = QDateTime(SalesFixture::Today, QTime(11, 30)))
        : clock(at)
    {
        SalesFixture::addMasterData();
    }
    // The same on `server` (a PostgreSQL server of the test's own).
    explicit Cafe(const ServerAddress &server, const QDateTime &at = QDateTime(SalesFixture::Today, QTime(11, 30)))
        : clock(at), db(server)
    {
        SalesFixture::addMasterData();
    }
};

class Window : public TestSupport::WindowDriver {
public:
    Window()
    {
        RegisterSalesWindows();
        Subsystems().SaleInvoice();
        w = frmInv::Current();
        if (!w)
            qFatal("the sale invoice window did not open");
        if (!QTest::qWaitForWindowActive(w))
            qWarning("the sale invoice window did not become active");
    }
    ~Window() { delete frmInv::Current(); }
    frmInv *inv() const { return static_cast<frmInv *>(w); }

    // The header as a cashier fills it: a box, then Enter where it looks up.
    void orderType(const QString &n) { type("Text9", n); enter("Text9"); }
    void table(const QString &t) { type("Text3", t); enter("Text3"); }
    void waiter(const QString &t) { type("Text2", t); enter("Text2"); }
    void qt(const QString &t) { type("Text4", t); }
    // A dine-in header: order type 1, the table, a QT number, waiter 1.
    void dineIn(const QString &tableNo, const QString &qtNo)
    {
        orderType("1");
        table(tableNo);
        qt(qtNo);
        waiter("1");
    }
    // An item by its code, then its quantity and Enter.
    void item(const QString &code, const QString &qty)
    {
        type("txtCode", code);
        enter("txtCode");
        type("txtQty", qty);
        enter("txtQty");
    }
    // Save, answering the question with Yes.
    void save() { answer(Msg::Answer::Yes); click("WB1"); }
    void pay() { answer(Msg::Answer::Yes); click("WB5"); }

    void answer(Msg::Answer a) { boxes.answerNext(a); }

    // The line grid's rows as "SNO|Code|Name|Qty|Rate|Total|Edt".
    QStringList lines() const
    {
        QStringList out;
        for (int r = 1; r <= gridRows("MSD"); ++r) {
            const QStringList c = gridRow("MSD", r);
            out << QStringList{c[1], c[2], c[3], c[4], c[5], c[7], c[8]}.join('|');
        }
        return out;
    }
    QColor base(const QString &name) const { return c(name)->palette().color(QPalette::Base); }

    TestSupport::ScriptedMessageBoxes boxes;
};

} // namespace InvoiceTest
