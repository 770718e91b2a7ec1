// The database on both engines: tables, kinds, the view, the required rows,
// letter case, the invoice numbering and the preparation itself.
#include "EncodeModule.h"
#include "Module1.h"
#include "Schema.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QtTest>

using namespace TestSupport;

namespace {
// A query that matches no row still carries the column names, so this lists a table's or view's
// columns in their order without reading any data.
QStringList columnsOf(const QString &table)
{
    RecordSet rs = Conn.query(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table));
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.fieldName(i);
    return names;
}

// InvNo is left out so the database numbers the row; QTNo must be unique without regard to letter
// case, as textsIgnoreLetterCase shows.
void addInvoice(int ordId, int tno, int wid, int sit, const QString &qt)
{
    Conn.exec("INSERT INTO InvM (Dat, InvTime, QTNo, OrdID, TNO, WID, SIT, Persons, Ntotal, Stax, ServiceCh,"
              " Disc, Rec, Remarks, UID, Cancelled, Locked) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {QDate(2026, 12, 14), QTime(11, 30, 5), qt, ordId, tno, wid, sit, 2, Decimal::fromString("150.5"),
               Decimal::fromString("24.08"), 0, 0, 0, "..", 1, false, true});
}
} // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { REQUIRE_ENGINE(); }

    // Several names are given in another letter case (tempInvEdit, usrRight, QSaleInvm) and must
    // still be found; the two staging tables share one column list.
    void columnsStandInTheirOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("USR") << "USR" << QStringList{"UID", "Name", "Details", "Login", "PW"};
        QTest::newRow("Shifts") << "Shifts" << QStringList{"SIT", "ShiftName", "Ftime", "ToTime"};
        QTest::newRow("Tables") << "Tables" << QStringList{"TNO", "Tablename", "Location"};
        const QStringList staging{"InvNo", "SNO", "Code", "Name", "Cost", "Rate", "Qty", "Total", "Saved",
                                  "Edt", "Workstation"};
        QTest::newRow("TempInv") << "TempInv" << staging;
        QTest::newRow("TempInvEdit") << "tempInvEdit" << staging;
        QTest::newRow("UsrRight") << "usrRight" << QStringList{"UID", "Sect", "Acc1", "SV", "Edt", "Dlt", "Rpt"};
        // QSaleInvM is the view: invoice columns followed by the four names joined in from the
        // master tables.
        QTest::newRow("QSaleInvM") << "QSaleInvm"
                                   << QStringList{"InvNo", "Dat", "InvTime", "QTNo", "OrdID", "TNO", "WID", "SIT",
                                                  "Persons", "Ntotal", "Stax", "ServiceCh", "Disc", "Rec", "Locked",
                                                  "Cancelled", "OrderType", "Tablename", "WaiterName", "ShiftName"};
    }
    void columnsStandInTheirOrder()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        FreshDatabase db;
        QCOMPARE(columnsOf(table), columns);
    }

    void requiredRowsArePresent()
    {
        FreshDatabase db;
        // The Info row with NBR 4 keeps the password in Valu3 in the EncodeBase64 form.
        QCOMPARE(TextFromDecoded(DecodeBase64(LookupValue("Info", "Valu3", "NBR=?", {4}).toText())),
                 QStringLiteral("admin"));
        QCOMPARE(LookupValue("Info", "Valu2", "NBR=?", {4}).toText(), QStringLiteral("1"));
        QCOMPARE(CountRows("Info", "NBR=?", {5}), 1);
        QCOMPARE(LookupValue("Tables", "Tablename", "TNO=?", {0}).toText(), QStringLiteral("Take Away"));
        // A fresh database carries the current schema version.
        QCOMPARE(Schema::version(Conn), Schema::Version);
    }

    void preparingAgainChangesNothing()
    {
        FreshDatabase db;
        Conn.exec("UPDATE Info SET Valu3=? WHERE NBR=?", {EncodeBase64("changed"), 4});
        Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {1, "Ali", "0300"});
        // Preparing an already prepared database, even with another password, must keep the stored
        // password and the rows added since, and add no required row twice.
        Schema::prepare(Conn, "other");
        QCOMPARE(CountRows("Info", "1=1"), 2);
        QCOMPARE(CountRows("Tables", "1=1"), 1);
        QCOMPARE(CountRows("SchemaVersion", "1=1"), 1);
        QCOMPARE(CountRows("Waiters", "1=1"), 1);
        QCOMPARE(TextFromDecoded(DecodeBase64(LookupValue("Info", "Valu3", "NBR=?", {4}).toText())),
                 QStringLiteral("changed"));
        QVERIFY(Schema::isPrepared(Conn));
    }

    void preparationIsAllOrNothing()
    {
        // This FreshDatabase is left unprepared, as the next check confirms.
        FreshDatabase db(nullptr, false);
        QVERIFY(!Schema::isPrepared(Conn));
        // A table of the same name but another shape makes the view fail:
        // nothing of the preparation may stay behind.
        Conn.exec("CREATE TABLE InvM (Something INTEGER)");
        // The view cannot be built over the foreign InvM, so prepare throws DbError and undoes
        // everything it did.
        QVERIFY_THROWS_EXCEPTION(DbError, Schema::prepare(Conn, "x"));
        QVERIFY(!Schema::isPrepared(Conn));
        QCOMPARE(CountRows("InvM", "1=1"), 0);
        // LookupValue gives an empty value when the table is absent.
        QVERIFY(LookupValue("USR", "count(*)", "1=1").isEmpty()); // no USR table
    }

    void acc1DefaultsToZero()
    {
        FreshDatabase db;
        // Acc1 is left out of the insert, so its default applies.
        Conn.exec("INSERT INTO UsrRight (UID, Sect, SV, Edt, Dlt, Rpt) VALUES (?,?,?,?,?,?)", {1, 1, 1, 1, 1, 1});
        const Value acc = LookupValue("UsrRight", "Acc1", "UID=? AND Sect=?", {1, 1});
        // The default comes back as an integer, not as text or null.
        QCOMPARE(acc.kind(), Value::Kind::Int);
        QCOMPARE(acc.toInt(), 0);
    }

    void valuesReadBackTyped()
    {
        FreshDatabase db;
        // Booleans and numbers are bound as C++ values; read back as text they give True or False
        // and the decimal as written.
        Conn.exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {1, "Dine In", true, 16, 0});
        Conn.exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {2, "Take Away", false, 0, Decimal::fromString("2.5")});
        RecordSet rs = Conn.query("SELECT STS, STSValue, Disc, OrderType FROM Orders ORDER BY OrdID");
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toText(), QStringLiteral("True"));
        QCOMPARE(rs.value(1).toText(), QStringLiteral("16"));
        QVERIFY(rs.next());
        // Column names are matched without regard to letter case.
        QCOMPARE(rs.value("sts").toText(), QStringLiteral("False"));
        QCOMPARE(rs.value("Disc").toDecimal(), Decimal::fromString("2.5"));
        QCOMPARE(rs.value("Disc").toText(), QStringLiteral("2.5"));
        QVERIFY(!rs.next());

        // A bit compares as a bit: bound true finds the dine-in row only.
        QCOMPARE(CountRows("Orders", "STS=?", {true}), 1);

        // Amounts, dates and times come back exactly.
        addInvoice(1, 0, 1, 1, "Q1");
        RecordSet inv = Conn.query("SELECT Dat, InvTime, Ntotal, Stax, Rec, Remarks, Locked FROM InvM");
        QVERIFY(inv.next());
        QCOMPARE(inv.value("Dat").kind(), Value::Kind::Date);
        QCOMPARE(inv.value("Dat").toDate(), QDate(2026, 12, 14));
        QCOMPARE(inv.value("InvTime").kind(), Value::Kind::Time);
        QCOMPARE(inv.value("InvTime").toTime(), QTime(11, 30, 5));
        QCOMPARE(inv.value("Ntotal").toDecimal(), Decimal::fromString("150.5"));
        QCOMPARE(inv.value("Stax").toDecimal(), Decimal::fromString("24.08"));
        QCOMPARE(inv.value("Locked").toText(), QStringLiteral("True"));

        // A sum of amounts stays exact.
        for (int i = 0; i < 10; ++i)
            Conn.exec("INSERT INTO Invoice VALUES (?,?,?,?,?,?,?,?)",
                      {1, i + 1, "C", "Tea", Decimal::fromString("0.1"), Decimal::fromString("0.1"), 1,
                       Decimal::fromString("0.1")});
        // Ten lines of Net 0.1 must sum to exactly 1; adding binary doubles of 0.1 ten times would
        // fall just short of it.
        QCOMPARE(LookupValue("Invoice", "sum(Net)", "InvNo=?", {1}).toDecimal(), Decimal(1));
    }

    void nullStaysApartFromZeroAndEmptyText()
    {
        FreshDatabase db;
        // Row 1 has a null name and an empty contact, row 2 the text "0" and a null contact, so
        // null, empty text and zero text stay three different values.
        Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {1, Value::null(), ""});
        Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {2, "0", Value::null()});
        RecordSet rs = Conn.query("SELECT WaiterName, ContactNo FROM Waiters ORDER BY WID");
        QVERIFY(rs.next());
        QVERIFY(rs.value(0).isNull());
        QCOMPARE(rs.value(1).kind(), Value::Kind::Text);
        QCOMPARE(rs.value(1).toText(), QString());
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toText(), QStringLiteral("0"));
        QVERIFY(rs.value(1).isNull());
    }

    void textsIgnoreLetterCase()
    {
        FreshDatabase db;
        // With "Admin" stored, equality, LIKE and <> all ignore letter case.
        Conn.exec("INSERT INTO USR VALUES (?,?,?,?,?)", {1, "Admin", "ABC", "00", "h"});
        QCOMPARE(CountRows("USR", "Name=?", {"ADMIN"}), 1);
        QCOMPARE(CountRows("usr", "name LIKE ?", {"adm%"}), 1);
        QCOMPARE(CountRows("USR", "Name<>?", {"admin"}), 0);

        Conn.exec("INSERT INTO MenuItem VALUES (?,?,?,?,?,?,?)", {1, "Tea1", "Tea", 10, 20, 1, 0});
        // "TEA1" must be refused as a duplicate of "Tea1" in the unique MCode column.
        QVERIFY_THROWS_EXCEPTION(DbError, Conn.exec("INSERT INTO MenuItem VALUES (?,?,?,?,?,?,?)",
                                                    {2, "TEA1", "Tea", 10, 20, 1, 0}));
        addInvoice(1, 0, 1, 1, "qt-7");
        // QTNo is unique without regard to letter case too.
        QVERIFY_THROWS_EXCEPTION(DbError, addInvoice(1, 0, 1, 1, "QT-7"));
    }

    void categoryKeyIsAnOrdinaryColumn()
    {
        // PostgreSQL has a hidden column of the same name in every table.
        FreshDatabase db;
        Conn.exec("INSERT INTO MCategory (CTID, CategName, Remarks) VALUES (?,?,?)", {3, "Drinks", ".."});
        Conn.exec("INSERT INTO MenuItem VALUES (?,?,?,?,?,?,?)", {1, "T1", "Tea", 10, 20, 3, 0});
        // The literal 'ctid' must stay text and compare equal to the bound "ctid", and "drinks"
        // finds "Drinks".
        RecordSet rs = Conn.query("SELECT c.CTID, i.ctid, i.MName FROM MCategory c INNER JOIN MenuItem i"
                                  " ON i.CTID = c.CTID WHERE c.CategName=? AND 'ctid'=?",
                                  {"drinks", "ctid"});
        QVERIFY(rs.next());
        // The column keeps the name CTID as the select writes it.
        QCOMPARE(rs.fieldName(0), QStringLiteral("CTID"));
        QCOMPARE(rs.value(0).toInt(), 3);
        QCOMPARE(rs.value(1).toInt(), 3);
        QCOMPARE(rs.value("MName").toText(), QStringLiteral("Tea"));
        // The only CTID is 3, so the next one is 4.
        QCOMPARE(NextID("MCategory", "CTID"), 4);
    }

    void viewListsEveryInvoiceOnce()
    {
        FreshDatabase db;
        Conn.exec("INSERT INTO Orders VALUES (?,?,?,?,?)", {2, "Take Away", false, 0, 0});
        Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {1, "Ali", ""});
        Conn.exec("INSERT INTO Shifts VALUES (?,?,?,?)", {1, "Morning", "8", "4"});
        addInvoice(2, 0, 1, 1, "A");   // take-away, every master row present
        addInvoice(1, 5, 9, 2, "B");   // order type, table, waiter and shift missing
        RecordSet rs = Conn.query("SELECT InvNo, OrderType, Tablename, WaiterName, ShiftName, Locked"
                                  " FROM QSaleInvM ORDER BY InvNo");
        QVERIFY(rs.next());
        // TNO 0 finds the Take Away row the preparation adds.
        QCOMPARE(rs.value("Tablename").toText(), QStringLiteral("Take Away"));
        QCOMPARE(rs.value("OrderType").toText(), QStringLiteral("Take Away"));
        QCOMPARE(rs.value("ShiftName").toText(), QStringLiteral("Morning"));
        QCOMPARE(rs.value("Locked").toText(), QStringLiteral("True"));
        QVERIFY(rs.next());
        // Waiter 9 does not exist, yet the invoice is still listed with a null name, so missing
        // master rows never drop an invoice from the view.
        QVERIFY(rs.value("WaiterName").isNull());
        QVERIFY(!rs.next());
    }

    void invoiceNumberingRestartsAtOne()
    {
        FreshDatabase db;
        const QString insert = "INSERT INTO InvM (Dat, QTNo, Cancelled, Locked) VALUES (?,?,?,?)";
        // insertReturningId gives back the InvNo the database assigned.
        QCOMPARE(Conn.insertReturningId(insert, {QDate(2026, 12, 1), "a", false, true}, "InvNo"), 1);
        QCOMPARE(Conn.insertReturningId(insert, {QDate(2026, 12, 1), "b", false, true}, "InvNo"), 2);
        Conn.exec("DELETE FROM InvM");
        // Without a restart the numbering goes on, as an identity does.
        QCOMPARE(Conn.insertReturningId(insert, {QDate(2026, 12, 1), "c", false, true}, "InvNo"), 3);
        Conn.exec("DELETE FROM InvM");
        // With the rows gone, restartInvoiceNumbers sets the numbering back so the next invoice is
        // 1.
        Schema::restartInvoiceNumbers(Conn);
        QCOMPARE(Conn.insertReturningId(insert, {QDate(2026, 12, 1), "d", false, true}, "InvNo"), 1);
    }

    void transactionsAreAllOrNothing()
    {
        FreshDatabase db;
        try {
            // The second insert repeats WID 1, so exec throws before commit and the Transaction is
            // destroyed uncommitted, taking the first insert with it.
            Transaction tx(Conn);
            Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {1, "Ali", ""});
            Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {1, "Duplicate key", ""});
            tx.commit();
            QFAIL("the duplicate key must fail");
        } catch (const DbError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(CountRows("Waiters", "1=1"), 0);
        {
            // A committed transaction keeps its row.
            Transaction tx(Conn);
            Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {1, "Ali", ""});
            tx.commit();
        }
        QCOMPARE(CountRows("Waiters", "1=1"), 1);
    }

    void errorsCarryTheDatabasesMessage()
    {
        FreshDatabase db;
        try {
            Conn.exec("SELECT Something FROM NoSuchTable");
            QFAIL("must throw");
        } catch (const DbError &e) {
            // PostgreSQL reports the unquoted table name in lower case, so the check ignores
            // letter case.
            QVERIFY2(e.message().contains("nosuchtable", Qt::CaseInsensitive), qPrintable(e.message()));
        }
        Conn.close();
        // After close, any statement throws DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, Conn.exec("SELECT 1"));
    }

    void aFailurePartWayIsNoShorterResult()
    {
        FreshDatabase db;
        // Each query yields 1 and 2 and fails on the third row: SQLite overflows abs of the
        // smallest 64-bit integer, PostgreSQL divides by zero.
        const QString sql = Conn.engine() == Engine::SQLite
            ? "WITH RECURSIVE s(x) AS (VALUES(1) UNION ALL SELECT x+1 FROM s WHERE x<5)"
              " SELECT CASE WHEN x=3 THEN abs(-9223372036854775807-1) ELSE x END FROM s"
            : "SELECT CASE WHEN x=3 THEN 1/(x-3) ELSE x END FROM generate_series(1,5) x";
        int rows = 0;
        try {
            RecordSet rs = Conn.query(sql);
            while (rs.next())
                ++rows;
            QFAIL("the failure must reach the caller");
        } catch (const DbError &e) {
            QVERIFY(!e.message().isEmpty());
        }
        // The failure must reach the caller as DbError and not as a result that simply ends; at
        // most the two rows before it can have been read.
        QVERIFY(rows < 3);
    }

    void secondWorkstationSeesTheSameDatabase()
    {
        FreshDatabase db;
        Connection other;
        // openSecond opens another connection to the same database, as a second workstation would.
        db.openSecond(other);
        Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {1, "Ali", ""});
        RecordSet rs = other.query("SELECT WaiterName FROM Waiters");
        QVERIFY(rs.next());
        QCOMPARE(rs.value(0).toText(), QStringLiteral("Ali"));
        other.close();
    }

    // A database of the previous release gains what this one adds.
    void anOlderDatabaseIsUpgraded()
    {
        FreshDatabase db;
        const auto hasNameIndex = [] {
            // Counts the index in the engine's own catalogue; SQLite is matched on the lowered
            // name, while PostgreSQL stores unquoted names in lower case already and is limited to
            // the current schema.
            RecordSet rs = Conn.engine() == Engine::SQLite
                ? Conn.query("SELECT count(*) FROM sqlite_master WHERE type='index' AND lower(name)=?", {"menuitem_mname"})
                : Conn.query("SELECT count(*) FROM pg_indexes WHERE indexname=? AND schemaname=current_schema()",
                             {"menuitem_mname"});
            return rs.next() && rs.value(0).toInt() == 1;
        };
        QVERIFY(hasNameIndex());
        // Dropping the index and setting the version to 1 makes the database look like one of the
        // previous release.
        Conn.exec("DROP INDEX MenuItem_MName");
        Conn.exec("UPDATE SchemaVersion SET Version=?", {1});
        Conn.exec("INSERT INTO Waiters VALUES (?,?,?)", {1, "Ali", "0300"});
        // The upgrade restores the index and the version and keeps the existing rows.
        Schema::upgrade(Conn);
        QCOMPARE(Schema::version(Conn), Schema::Version);
        QVERIFY(hasNameIndex());
        QCOMPARE(CountRows("Waiters", "1=1"), 1);
        QCOMPARE(CountRows("Info", "1=1"), 2);

        // The embedded file is upgraded when the program opens it.
        if (engineUnderTest() != Engine::SQLite)
            return;
        Workstation ws;
        ScriptedMessageBoxes boxes;
        // The embedded file is built at the path Startup uses, made to look old the same way, then
        // closed so OpenConn opens it anew.
        Conn.openEmbedded(Startup::EmbeddedFilePath());
        Schema::prepare(Conn, "admin");
        Conn.exec("DROP INDEX MenuItem_MName");
        Conn.exec("UPDATE SchemaVersion SET Version=?", {1});
        Conn.close();
        // The upgrade runs inside OpenConn, without raising any message box.
        QVERIFY(Startup::OpenConn(SystemInfo::ComputerName(), true));
        QCOMPARE(Schema::version(Conn), Schema::Version);
        QVERIFY(hasNameIndex());
        QCOMPARE(boxes.count(), 0);
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
