// The six reports of the demo's stored form, read as the program reads them
// and built over the bundled sample database: the pages hold the groups, the
// totals, the grand totals and the page count that the sample data gives.
// Fixed text metrics and no printer, so the page counts do not depend on
// the machine's fonts.
#include "demo_fixture.h"
#include "engine_build_support.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

using namespace vrex;

namespace {

class DemoReports : public WithDemoForm<EngineBuildTest>
{
  protected:
    // The stored report Name, built.
    TVrex* Built(const char* Name)
    {
        auto* v = dynamic_cast<TVrex*>(form->FindComponent(QString::fromLatin1(Name)));
        EXPECT_NE(v, nullptr) << Name;
        if (v) {
            EXPECT_TRUE(v->BuildReport()) << Name;
        }
        return v;
    }

    // Rows of a statement on the sample database itself, read without the platform.
    static std::vector<QVariantList> Sample(const QString& Sql)
    {
        std::vector<QVariantList> rows;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo_expect"));
            db.setDatabaseName(SampleDbPath);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(Sql)) << Sql.toStdString();
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << q.value(i);
                rows.push_back(row);
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demo_expect"));
        return rows;
    }

    static QString Money(const QVariant& Value)
    {
        return FormatFloat(QStringLiteral("#,##0.00"), Value.toDouble());
    }

    // Whether page Page shows Text as one text record.
    static bool Shows(const TVrex& V, int Page, const QString& Text)
    {
        return V.FPages->GetItem(Page)->Dump().contains(u'"' + Text + u'"');
    }
    // The pages that show Text.
    static std::vector<int> PagesShowing(const TVrex& V, const QString& Text)
    {
        std::vector<int> pages;
        for (int p = 0; p < V.FPages->Count(); ++p)
            if (Shows(V, p, Text)) pages.push_back(p);
        return pages;
    }
};

} // namespace

// Every report field names a column of its data set, and each data set opens
// on the sample database.
TEST_F(DemoReports, EveryFieldNamesAColumnOfItsDataSet)
{
    for (const char* name : {"Vrex1", "Vrex2", "Vrex3", "Vrex4", "Vrex5", "Vrex6"}) {
        SCOPED_TRACE(name);
        auto* v = dynamic_cast<TVrex*>(form->FindComponent(QString::fromLatin1(name)));
        ASSERT_NE(v, nullptr);
        ASSERT_NE(v->DataSet(), nullptr);
        const bool wasOpen = v->DataSet()->Active();
        v->DataSet()->Open();
        for (int i = 0; i < v->FFields->Count(); ++i)
            EXPECT_NE(v->DataSet()->FindField(v->FFields->GetItem(i)->FFieldName), nullptr)
                << v->FFields->GetItem(i)->FFieldName.toStdString();
        if (!wasOpen) v->DataSet()->Close();
    }
}

TEST_F(DemoReports, OrderItemsGiveOnePagePerCustomerWithItsTotalsAndTheGrandTotal)
{
    TVrex* v = Built("Vrex1");
    ASSERT_NE(v, nullptr);
    // Country and Customer stand in the page head, so every customer opens a page.
    const auto customers =
        Sample(QStringLiteral("select c.Country, c.Company, sum(o.ItemsTotal), sum(o.AmountPaid), "
                              "(select sum(i.Qty) from items i join orders o2 on o2.OrderNo = i.OrderNo "
                              "where o2.CustNo = c.CustNo) "
                              "from customer c join orders o on o.CustNo = c.CustNo group by c.CustNo order "
                              "by c.Country, c.CustNo"));
    ASSERT_EQ(v->FPages->Count(), int(customers.size()));
    for (int p = 0; p < int(customers.size()); ++p) {
        const QVariantList& c = customers[p];
        EXPECT_TRUE(Shows(*v, p, c[0].toString())) << "page " << p + 1;
        EXPECT_TRUE(Shows(*v, p, c[1].toString())) << "page " << p + 1;
        EXPECT_TRUE(Shows(*v, p, QStringLiteral("Page %1").arg(p + 1)));
        // The customer's total line: Items Total, Amount Paid and Qty.
        for (int col = 2; col <= 4; ++col)
            EXPECT_TRUE(Shows(*v, p, Money(c[col])))
                << "page " << p + 1 << " total " << Money(c[col]).toStdString();
    }
    // Each country's total line closes the page of its last customer.
    const auto countries =
        Sample(QStringLiteral("select c.Country, sum(o.ItemsTotal), sum(o.AmountPaid) from customer c "
                              "join orders o on o.CustNo = c.CustNo group by c.Country"));
    for (const QVariantList& c : countries) {
        int last = -1;
        for (int p = 0; p < int(customers.size()); ++p)
            if (customers[p][0] == c[0]) last = p;
        EXPECT_TRUE(Shows(*v, last, Money(c[1]))) << c[0].toString().toStdString();
        EXPECT_TRUE(Shows(*v, last, Money(c[2]))) << c[0].toString().toStdString();
    }
    // The grand total sums each order once, and every item's quantity.
    const auto grand = Sample(QStringLiteral("select (select sum(ItemsTotal) from orders), (select "
                                             "sum(AmountPaid) from orders), (select sum(Qty) from items)"));
    const int last = v->FPages->Count() - 1;
    EXPECT_EQ(PagesShowing(*v, QStringLiteral("Gran Total")), std::vector<int>{last});
    for (int col = 0; col < 3; ++col)
        EXPECT_TRUE(Shows(*v, last, Money(grand[0][col]))) << Money(grand[0][col]).toStdString();
}

TEST_F(DemoReports, EventsByVenueShowEveryVenueAndEventWithoutTotals)
{
    TVrex* v = Built("Vrex2");
    ASSERT_NE(v, nullptr);
    // Five venues of four events, each event four rows tall: two pages.
    ASSERT_EQ(v->FPages->Count(), 2);
    const auto events =
        Sample(QStringLiteral("select v.Venue, e.Event_Name, e.Ticket_price from events e "
                              "join venues v on v.VenueNo = e.VenueNo order by v.VenueNo, e.Event_Date"));
    ASSERT_FALSE(events.empty());
    for (const QVariantList& e : events) {
        EXPECT_FALSE(PagesShowing(*v, e[0].toString()).empty()) << e[0].toString().toStdString();
        EXPECT_FALSE(PagesShowing(*v, e[1].toString()).empty()) << e[1].toString().toStdString();
        EXPECT_FALSE(PagesShowing(*v, Money(e[2])).empty()) << Money(e[2]).toStdString();
    }
    EXPECT_TRUE(PagesShowing(*v, QStringLiteral("Gran Total")).empty());
    // The labels of the two labelled displays.
    for (const char* label : {"Venue", "Capacity", "Date", "Time", "Name", "Ticket Price"})
        EXPECT_TRUE(Shows(*v, 0, QString::fromLatin1(label))) << label;
}

TEST_F(DemoReports, OrdersByPaymentGiveOnePagePerPaymentMethodWithItsTotal)
{
    TVrex* v = Built("Vrex3");
    ASSERT_NE(v, nullptr);
    const auto methods = Sample(QStringLiteral(
        "select PaymentMethod, sum(ItemsTotal) from orders group by PaymentMethod order by PaymentMethod"));
    ASSERT_EQ(v->FPages->Count(), int(methods.size()));
    for (int p = 0; p < int(methods.size()); ++p) {
        EXPECT_TRUE(Shows(*v, p, methods[p][0].toString())) << "page " << p + 1;
        EXPECT_TRUE(Shows(*v, p, Money(methods[p][1]))) << "page " << p + 1;
    }
    // The terms of the first method, each with its own total line.
    const auto terms =
        Sample(QStringLiteral("select Terms, sum(ItemsTotal) from orders where PaymentMethod = '%1' "
                              "group by Terms order by Terms")
                   .arg(methods[0][0].toString()));
    for (const QVariantList& t : terms) {
        EXPECT_TRUE(Shows(*v, 0, t[0].toString())) << t[0].toString().toStdString();
        EXPECT_TRUE(Shows(*v, 0, Money(t[1]))) << Money(t[1]).toStdString();
    }
    const auto grand = Sample(QStringLiteral("select sum(ItemsTotal) from orders"));
    const int last = v->FPages->Count() - 1;
    EXPECT_EQ(PagesShowing(*v, QStringLiteral("Gran Total")), std::vector<int>{last});
    EXPECT_TRUE(Shows(*v, last, Money(grand[0][0])));
}

// The three table reports: every record's key text on a page, in table
// order, and no total line.
TEST_F(DemoReports, TableReportsShowEveryRecordInOrder)
{
    const struct
    {
        const char* Report;
        const char* Sql; // the key text of every record, in the table's order
        int Pages;
    } cases[] = {
        {"Vrex4", "select \"Species Name\" from biolife order by \"Species No\"",
         1},                                                          // 14 fishes, 3 rows each
        {"Vrex5", "select LAST_NAME from clients order by rowid", 2}, // 8 clients, 8 rows each
        {"Vrex6", "select NAME from animals order by rowid", 1},      // 8 animals, 3 rows each
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Report);
        TVrex* v = Built(c.Report);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->FPages->Count(), c.Pages);
        const auto rows = Sample(QString::fromLatin1(c.Sql));
        ASSERT_FALSE(rows.empty());
        int page = 0;
        qsizetype at = 0;
        for (const QVariantList& r : rows) {
            // The next record stands after the last one, on its page or a later one.
            const QString text = u'"' + r[0].toString() + u'"';
            qsizetype found = v->FPages->GetItem(page)->Dump().indexOf(text, at);
            while (found < 0 && page + 1 < v->FPages->Count()) {
                ++page;
                at = 0;
                found = v->FPages->GetItem(page)->Dump().indexOf(text);
            }
            EXPECT_GE(found, 0) << r[0].toString().toStdString();
            if (found >= 0) at = found + text.size();
        }
        EXPECT_TRUE(PagesShowing(*v, QStringLiteral("Gran Total")).empty());
    }
}
