// Making the sample database. All names, addresses and numbers are invented
// from the word lists below; telephone numbers use the fictional 555-01xx
// range and social security numbers the never-issued area 000.
//
// Written for size: one transaction, synchronous writes off, and one prepared
// statement per table, so a million order items take a few seconds.
#include "SampleDb.h"

#include "SampleDbPictures.h"
#include "SysUtils.h"

#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace vrex {

namespace {

// A small fixed-seed generator (xorshift64*), the same on every platform.
class Random
{
  public:
    // Seed must not be zero: the shifts and exclusive ors in Next would keep a zero state at zero,
    // and every draw would be 0.
    explicit Random(uint64_t Seed) : FState(Seed) {}
    uint32_t Next()
    {
        FState ^= FState >> 12;
        FState ^= FState << 25;
        FState ^= FState >> 27;
        return uint32_t((FState * 0x2545F4914F6CDD1DULL) >> 32);
    }
    // High must not be below Low; one below it would divide by zero. With Range(1, 40) and a draw
    // of 85, 85 % 40 is 5 and the result is 6.
    int Range(int Low, int High) { return Low + int(Next() % uint32_t(High - Low + 1)); } // inclusive
    template <size_t N> const char* Pick(const char* const (&List)[N]) { return List[Next() % N]; }

  private:
    uint64_t FState;
};

// Rounds to two decimals, a half going away from zero: 10.126 becomes 10.13.
// MakeCustomersAndOrders rounds the item total before deriving the amount due, so the tax is
// worked out on the stored figure.
double Cents(double Value)
{
    return std::round(Value * 100) / 100;
}

QString IsoDate(const QDate& Date)
{
    return Date.toString(Qt::ISODate);
}

const char* const kCountries[] = {"Canada", "Bahamas",  "Fiji",  "Jamaica", "Belize",
                                  "US",     "Portugal", "Chile", "Malta",   "New Zealand"};
const char* const kCompanyFirst[] = {
    "Coral",  "Tidewater",   "Blue Heron",    "Saltmarsh", "Reef Line", "Anchor Point", "Driftwood",
    "Lagoon", "Kelp Forest", "Harbour Light", "Seastar",   "Pelican",   "Gullwing",     "Moonshell"};
const char* const kCompanySecond[] = {"Diving",     "Marine",   "Scuba",     "Sailing",
                                      "Outfitters", "Aquatics", "Dive Shop", "Underwater Tours"};
const char* const kCompanyThird[] = {"", " Co.", " Ltd", " Supply", " & Sons"};
const char* const kStreets[] = {"Lantern", "Quay", "Mariner",    "Palm",
                                "Cove",    "Gull", "Breakwater", "Sandbar"};
const char* const kStreetKinds[] = {"Street", "Road", "Lane", "Way", "Drive"};
const char* const kTowns[] = {"Port Amber", "Kestrel Bay", "Westharbour", "Mossbank",   "Seacliff",
                              "Larkhaven",  "Tern Island", "Greywater",   "Fairhollow", "Saltby"};
const char* const kFirstNames[] = {"Ada",  "Bram", "Cleo", "Dorian", "Edda", "Finn", "Greta", "Hugo",
                                   "Ines", "Jory", "Kaia", "Lenn",   "Mira", "Nils", "Orla",  "Pim"};
const char* const kLastNames[] = {"Fenwick", "Marlow",   "Quillby", "Tansley", "Ormond", "Valcourt",
                                  "Brindle", "Hatherly", "Snell",   "Waverly", "Pellow", "Corrin"};
const char* const kShipVia[] = {"Air", "Sea", "Road", "Courier", "Rail"};
const char* const kTerms[] = {"Prepaid", "Net 30", "Net 60", "COD", "FOB"};
const char* const kPayments[] = {"Cash", "Check", "Credit", "Card", "Transfer", "On Account"};
const char* const kPartKinds[] = {"Mask",       "Fin Set",     "Regulator", "Wetsuit",
                                  "Snorkel",    "Dive Light",  "Compass",   "Depth Gauge",
                                  "Tank Valve", "Weight Belt", "BC Vest",   "Dive Knife"};
const char* const kPartGrades[] = {"Standard", "Pro", "Compact", "Deluxe", "Travel"};
const char* const kVenues[] = {"Harbour Hall",          "Kestrel Arena",     "Old Quarry Amphitheatre",
                               "Lantern Theatre",       "Seacliff Pavilion", "Mossbank Green",
                               "Tern Island Bandstand", "Greywater Dome"};
const char* const kEventFirst[] = {"Spring",  "Midsummer", "Autumn",  "Winter",
                                   "Harbour", "Moonlight", "Open Air"};
const char* const kEventSecond[] = {"Regatta Gala",   "Folk Night",  "Jazz Evening",      "Choir Concert",
                                    "Dance Marathon", "Puppet Show", "Brass Band Parade", "Film Festival"};
const char* const kFishCategories[] = {"Wrasse",        "Angelfish",  "Grouper",   "Triggerfish",
                                       "Snapper",       "Ray",        "Eel",       "Shark",
                                       "Butterflyfish", "Parrotfish", "Damselfish"};
const char* const kFishAdjectives[] = {"Sunspot", "Lattice", "Ember",  "Silverfin", "Dusky",  "Lantern",
                                       "Comet",   "Velvet",  "Ribbon", "Saddled",   "Pebble", "Frosted"};
const char* const kLatinGenera[] = {"Labrichthys", "Pomacanthops", "Serranella", "Balistula",   "Lutjanops",
                                    "Dasyatella",  "Muraenops",    "Carcharops", "Chaetodonta", "Scarella"};
const char* const kLatinEpithets[] = {"solaris",  "reticulatus", "ignitus",   "argenteus", "obscurus",
                                      "lucernae", "cometes",     "velutinus", "taeniatus", "sellatus"};
const char* const kOccupations[] = {"TEACHER",  "BOAT BUILDER", "NURSE",    "BAKER",
                                    "SURVEYOR", "LIBRARIAN",    "ENGINEER", "FLORIST"};
const char* const kObjectives[] = {"GROWTH", "INCOME", "CAPITAL"};
const char* const kInterests[] = {"SAILING", "GARDENING", "CHESS", "BIRDWATCHING", "CYCLING", "PAINTING"};
const char* const kRisk[] = {"LOW", "MED", "HIGH"};
const char* const kAnimals[] = {"Meadow Grazer",  "Hill Strider",  "Marsh Trotter", "Dune Runner",
                                "Forest Nibbler", "Ridge Climber", "Valley Roamer", "River Wader"};
const char* const kAreas[] = {"Grassland", "Highlands", "Wetlands", "Desert", "Woodland", "Mountains"};

// Writes through the SQLite connection that Qt opened: the row values are
// bound straight to SQLite statements, which keeps a million rows fast.
class Statement
{
  public:
    // When preparing fails the constructor throws and the destructor does not run; SQLite leaves
    // FStmt null in that case, so there is nothing to finalize.
    Statement(sqlite3* Db, const QString& Sql) : FDb(Db)
    {
        if (sqlite3_prepare_v2(FDb, Sql.toUtf8().constData(), -1, &FStmt, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(FStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds one row, runs the INSERT and resets the statement for the next row. Values must come
    // in the table's column order and in the number given to Writer::Insert: one too many fails in
    // Bind, while one too few keeps the value bound for the previous row, since a reset does not
    // clear bindings.
    void Row(std::initializer_list<QVariant> Values)
    {
        int i = 1;
        for (const QVariant& v : Values)
            Bind(i++, v);
        // An INSERT yields no rows, so SQLITE_DONE is the one good result; a duplicate primary
        // key, for instance, ends in Fail.
        if (sqlite3_step(FStmt) != SQLITE_DONE) Fail();
        sqlite3_reset(FStmt);
    }

  private:
    // Picks the SQLite type from the type held by the QVariant: whole numbers, doubles and byte
    // arrays keep their kind, and anything else is stored as its text. Null is tested first,
    // because a null variant still has a type and would otherwise be stored as an empty text or
    // blob.
    void Bind(int Index, const QVariant& Value)
    {
        int rc;
        if (Value.isNull())
            rc = sqlite3_bind_null(FStmt, Index);
        else
            switch (Value.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(FStmt, Index, Value.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(FStmt, Index, Value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray data = Value.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because data is
                // gone before sqlite3_step runs; the text case below does the same.
                rc = sqlite3_bind_blob(FStmt, Index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = Value.toString().toUtf8();
                rc = sqlite3_bind_text(FStmt, Index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
            }
        if (rc != SQLITE_OK) Fail();
    }
    [[noreturn]] void Fail() { throw Exception(QString::fromUtf8(sqlite3_errmsg(FDb))); }

    sqlite3* FDb;
    sqlite3_stmt* FStmt = nullptr;
};

// Runs statements on a connection that it does not own: the connection must stay open until the
// statements made by Insert are destroyed.
class Writer
{
  public:
    explicit Writer(sqlite3* Db) : FDb(Db) {}

    void Exec(const char* Sql)
    {
        if (sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw Exception(QString::fromUtf8(sqlite3_errmsg(FDb)));
    }
    // A prepared INSERT of Columns values into Table.
    std::unique_ptr<Statement> Insert(const char* Table, int Columns)
    {
        QStringList marks;
        for (int i = 0; i < Columns; ++i)
            marks << QStringLiteral("?");
        // For items and 5 this prepares INSERT INTO items VALUES (?,?,?,?,?). Without column names
        // the values go in by position, so Columns has to match the CREATE TABLE in MakeSchema.
        return std::make_unique<Statement>(
            FDb, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QLatin1String(Table), marks.join(u',')));
    }

  private:
    sqlite3* FDb;
};

// The order of the columns here is the order of the values in the Row calls below, so a column
// added or moved needs the same change there, and a new one also a higher count passed to Insert.
// SQLite accepts type names such as CURRENCY or MEMO without knowing them and does not enforce
// lengths such as VARCHAR(40).
void MakeSchema(Writer& W)
{
    W.Exec(
        "CREATE TABLE customer (CustNo INTEGER PRIMARY KEY, Company VARCHAR(40), Addr1 VARCHAR(30), "
        "Addr2 VARCHAR(30), City VARCHAR(15), State VARCHAR(20), Zip VARCHAR(10), Country VARCHAR(20), "
        "Phone VARCHAR(15), FAX VARCHAR(15), TaxRate FLOAT, Contact VARCHAR(20), LastInvoiceDate DATETIME)");
    // No foreign key is declared, which lets MakeCustomersAndOrders write a customer's orders
    // before the customer.
    W.Exec(
        "CREATE TABLE orders (OrderNo INTEGER PRIMARY KEY, CustNo INTEGER NOT NULL, SaleDate DATETIME, "
        "ShipDate DATETIME, EmpNo INTEGER, ShipVia VARCHAR(7), Terms VARCHAR(7), PaymentMethod VARCHAR(10), "
        "ItemsTotal CURRENCY, TaxRate FLOAT, Freight CURRENCY, AmountPaid CURRENCY)");
    W.Exec("CREATE TABLE items (OrderNo INTEGER NOT NULL, ItemNo INTEGER NOT NULL, PartNo INTEGER, "
           "Qty INTEGER, Discount FLOAT, PRIMARY KEY (OrderNo, ItemNo))");
    W.Exec("CREATE TABLE parts (PartNo INTEGER PRIMARY KEY, VendorNo INTEGER, Description VARCHAR(30), "
           "OnHand INTEGER, OnOrder INTEGER, Cost CURRENCY, ListPrice CURRENCY)");
    W.Exec("CREATE TABLE venues (VenueNo INTEGER PRIMARY KEY, Venue VARCHAR(30), Capacity INTEGER, "
           "Venue_Map GRAPHIC, Remarks MEMO)");
    W.Exec("CREATE TABLE events (EventNo INTEGER PRIMARY KEY, VenueNo INTEGER, Event_Name VARCHAR(30), "
           "Event_Date DATE, Event_Time TIME, Event_Description MEMO, Ticket_price CURRENCY, Event_Photo "
           "GRAPHIC)");
    W.Exec("CREATE TABLE biolife (\"Species No\" INTEGER PRIMARY KEY, Category VARCHAR(15), "
           "Common_Name VARCHAR(30), \"Species Name\" VARCHAR(40), \"Length (cm)\" FLOAT, Length_In FLOAT, "
           "Notes MEMO, Graphic GRAPHIC)");
    W.Exec(
        "CREATE TABLE clients (ACCT_NBR INTEGER PRIMARY KEY, LAST_NAME VARCHAR(20), FIRST_NAME VARCHAR(20), "
        "ADDRESS_1 VARCHAR(30), CITY VARCHAR(20), STATE VARCHAR(2), ZIP VARCHAR(5), TELEPHONE VARCHAR(12), "
        "DATE_OPEN DATE, SS_NUMBER VARCHAR(11), PICTURE VARCHAR(15), BIRTH_DATE DATE, RISK_LEVEL VARCHAR(8), "
        "OCCUPATION VARCHAR(20), OBJECTIVES VARCHAR(10), INTERESTS VARCHAR(40), IMAGE GRAPHIC)");
    W.Exec(
        "CREATE TABLE animals (NAME VARCHAR(20), SIZE INTEGER, WEIGHT INTEGER, AREA VARCHAR(20), BMP BLOB)");
}

// Two capital letters, as a state code.
QString StateCode(Random& R)
{
    return QStringLiteral("%1%2").arg(QChar(u'A' + R.Range(0, 25))).arg(QChar(u'A' + R.Range(0, 25)));
}

// Entry Index of List, with a number after it once the list has run out.
template <size_t N> QString Numbered(const char* const (&List)[N], int Index)
{
    // With a list of eight, index 7 gives the last entry as it stands, index 8 the first entry
    // followed by 2, and index 16 the first followed by 3. Index must not be negative.
    QString name = QString::fromLatin1(List[size_t(Index) % N]);
    if (Index >= int(N)) name += QStringLiteral(" %1").arg(size_t(Index) / N + 1);
    return name;
}

QString Phone(Random& R)
{
    return QStringLiteral("%1-555-01%2").arg(R.Range(200, 989)).arg(R.Range(0, 99), 2, 10, QChar(u'0'));
}

struct Part
{
    int PartNo;
    double ListPrice;
};

// Writes Count parts and returns their numbers and prices for the order lines. Numbers run 1000,
// 1007, 1014 and so on. A cost lies between 3.00 and 400.00 and the price is 1.4 to 2.0 times
// that: a cost of 10.00 and a draw of 25 give 10.00 * 1.65 = 16.50.
std::vector<Part> MakeParts(Writer& W, Random& R, int Count)
{
    std::vector<Part> parts;
    auto q = W.Insert("parts", 7);
    for (int i = 0; i < Count; ++i) {
        const int no = 1000 + i * 7;
        const double cost = Cents(R.Range(300, 40000) / 100.0);
        const double price = Cents(cost * (1.4 + R.Range(0, 60) / 100.0));
        const QString description = QStringLiteral("%1 %2").arg(QString::fromLatin1(R.Pick(kPartKinds)),
                                                                QString::fromLatin1(R.Pick(kPartGrades)));
        q->Row({no, 2000 + R.Range(1, 12), description, R.Range(0, 500), R.Range(0, 100), cost, price});
        parts.push_back({no, price});
    }
    return parts;
}

// Writes each customer's orders with their items and then the customer, adding up the amounts on
// the way, so the stored totals come from the items. Parts must not be empty, as a part is chosen
// by the remainder of a division by its size. Counts of zero work: an order without items has a
// total of 0, and a customer without orders has no last invoice date.
void MakeCustomersAndOrders(Writer& W, Random& R, const SampleDbOptions& O, const std::vector<Part>& Parts)
{
    auto customers = W.Insert("customer", 13);
    auto orders = W.Insert("orders", 12);
    auto items = W.Insert("items", 5);
    const QDate start(2021, 1, 4);
    // Runs on across customers and is not reset, since OrderNo is the primary key of orders.
    int orderNo = 1001;
    for (int c = 0; c < O.Customers; ++c) {
        const int custNo = 1201 + c * 10;
        const double taxRate = R.Range(0, 16) / 2.0;
        const QString contact = QStringLiteral("%1 %2").arg(QString::fromLatin1(R.Pick(kFirstNames)),
                                                            QString::fromLatin1(R.Pick(kLastNames)));
        QString company = QString::fromLatin1(R.Pick(kCompanyFirst)) + u' ' +
                          QString::fromLatin1(R.Pick(kCompanySecond)) +
                          QString::fromLatin1(R.Pick(kCompanyThird));
        const QString addr1 =
            QStringLiteral("%1 %2 %3")
                .arg(R.Range(1, 480))
                .arg(QString::fromLatin1(R.Pick(kStreets)), QString::fromLatin1(R.Pick(kStreetKinds)));
        // About one customer in four gets a second address line; the others get a typed null,
        // which Bind stores as NULL.
        const QVariant addr2 = R.Range(0, 3) == 0 ? QVariant(QStringLiteral("Suite %1").arg(R.Range(2, 40)))
                                                  : QVariant(QMetaType(QMetaType::QString));
        // For c = 0 the index is 0 to 2, for c = 1 it is 7 to 9. One customer and the next are 5
        // to 9 places apart, counted round the ten countries, so neighbours never share one.
        const QString country =
            QString::fromLatin1(kCountries[(c * 7 + R.Range(0, 2)) % std::size(kCountries)]);
        QDate lastInvoice; // the customer's row follows its orders, which decide this date
        for (int o = 0; o < O.OrdersPerCustomer; ++o, ++orderNo) {
            const QDate sale = start.addDays(R.Range(0, 3 * 365));
            if (!lastInvoice.isValid() || sale > lastInvoice) lastInvoice = sale;
            double total = 0;
            for (int i = 0; i < O.ItemsPerOrder; ++i) {
                const Part& part = Parts[R.Next() % Parts.size()];
                const int qty = R.Range(1, 40);
                const double discount = R.Range(0, 3) * 5;
                // A list price of 20.00, a quantity of 3 and a discount of 10 add 20 * 3 * 0.9 =
                // 54.00. The sum is rounded once, after the last item.
                total += part.ListPrice * qty * (1 - discount / 100);
                items->Row({orderNo, i + 1, part.PartNo, qty, discount});
            }
            total = Cents(total);
            const double freight = Cents(R.Range(0, 6000) / 100.0);
            // Tax applies to the items and not to the freight: 54.00 at 5 percent with 3.30
            // freight is 56.70 + 3.30 = 60.00.
            const double due = Cents(total * (1 + taxRate / 100) + freight);
            const int paidKind = R.Range(0, 9); // mostly paid in full, some in part, some not yet
            // Draws 0 to 6 pay in full, 7 and 8 pay half, rounded to the cent, and 9 pays nothing.
            const double paid = paidKind < 7 ? due : paidKind < 9 ? Cents(due / 2) : 0.0;
            orders->Row({orderNo, custNo, IsoDate(sale), IsoDate(sale.addDays(R.Range(1, 12))),
                         R.Range(2, 145), QString::fromLatin1(R.Pick(kShipVia)),
                         QString::fromLatin1(R.Pick(kTerms)), QString::fromLatin1(R.Pick(kPayments)), total,
                         taxRate, freight, paid});
        }
        customers->Row({custNo, company, addr1, addr2, QString::fromLatin1(R.Pick(kTowns)), StateCode(R),
                        QStringLiteral("%1").arg(R.Range(10000, 99999)), country, Phone(R), Phone(R), taxRate,
                        contact,
                        lastInvoice.isValid() ? QVariant(IsoDate(lastInvoice) + QStringLiteral(" 00:00:00"))
                                              : QVariant(QMetaType(QMetaType::QString))});
    }
}

// Event numbers run on across the venues, being the primary key, and each event carries the number
// of its venue. Capacity is a multiple of 250 from 500 to 30000, and events start on a quarter
// hour from 10:00 to 21:45.
void MakeVenuesAndEvents(Writer& W, Random& R, const SampleDbOptions& O)
{
    auto venues = W.Insert("venues", 5);
    auto events = W.Insert("events", 8);
    int eventNo = 1;
    for (int v = 0; v < O.Venues; ++v) {
        const int venueNo = v + 1;
        const QString name = Numbered(kVenues, v);
        venues->Row(
            {venueNo, name, R.Range(2, 120) * 250, SampleDbPictures::VenueMap(v),
             QStringLiteral("Invented venue number %1.\nStep-free entrance on the east side.").arg(venueNo)});
        for (int e = 0; e < O.EventsPerVenue; ++e, ++eventNo) {
            const QDate date = QDate(2024, 3, 1).addDays(R.Range(0, 300));
            const QTime time(R.Range(10, 21), R.Range(0, 3) * 15);
            const QString title = QStringLiteral("%1 %2").arg(QString::fromLatin1(R.Pick(kEventFirst)),
                                                              QString::fromLatin1(R.Pick(kEventSecond)));
            events->Row({eventNo, venueNo, title, IsoDate(date), time.toString(QStringLiteral("HH:mm:ss")),
                         QStringLiteral("An invented event: %1.").arg(title),
                         Cents(R.Range(500, 9500) / 100.0), SampleDbPictures::EventPhoto(eventNo)});
        }
    }
}

// The category follows the row index, starting again after the eleventh, and the common name ends
// with it, as in "Ember Ray". The length is drawn once in tenths of a centimetre, and the inches
// and the note come from that same figure: 25.4 cm goes with 10 inches.
void MakeFishes(Writer& W, Random& R, const SampleDbOptions& O)
{
    auto q = W.Insert("biolife", 8);
    for (int i = 0; i < O.Fishes; ++i) {
        const QString category = QString::fromLatin1(kFishCategories[i % std::size(kFishCategories)]);
        const QString common = QString::fromLatin1(R.Pick(kFishAdjectives)) + u' ' + category;
        const QString latin =
            QString::fromLatin1(R.Pick(kLatinGenera)) + u' ' + QString::fromLatin1(R.Pick(kLatinEpithets));
        const double cm = R.Range(80, 2400) / 10.0;
        q->Row({90010 + i * 10, category, common, latin, cm, cm / 2.54,
                QStringLiteral("The %1 is an invented fish of warm shallow reefs.\nIt grows to about %2 cm.")
                    .arg(common)
                    .arg(cm),
                SampleDbPictures::Fish(i)});
    }
}

// The two interests are drawn independently, so a client can have the same one twice. The PICTURE
// column holds just a file name such as CLIENT01.BMP, while the image itself goes into the last
// column.
void MakeClients(Writer& W, Random& R, const SampleDbOptions& O)
{
    auto q = W.Insert("clients", 17);
    for (int i = 0; i < O.Clients; ++i) {
        const QDate birth = QDate(1950, 1, 1).addDays(R.Range(0, 45 * 365));
        const QDate opened = QDate(2005, 1, 1).addDays(R.Range(0, 18 * 365));
        // The first client has no photo: a report must cope with a missing picture.
        const QVariant image =
            i == 0 ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(SampleDbPictures::ClientPhoto(i));
        q->Row({5001 + i * 3, QString::fromLatin1(R.Pick(kLastNames)).toUpper(),
                QString::fromLatin1(R.Pick(kFirstNames)).toUpper(),
                QStringLiteral("%1 %2 %3")
                    .arg(R.Range(1, 900))
                    .arg(QString::fromLatin1(R.Pick(kStreets)).toUpper(),
                         QString::fromLatin1(R.Pick(kStreetKinds)).toUpper()),
                QString::fromLatin1(R.Pick(kTowns)).toUpper(), StateCode(R),
                QStringLiteral("%1").arg(R.Range(10000, 99999)), Phone(R), IsoDate(opened),
                QStringLiteral("000-%1-%2").arg(R.Range(10, 99)).arg(R.Range(1000, 9999)),
                QStringLiteral("CLIENT%1.BMP").arg(i + 1, 2, 10, QChar(u'0')), IsoDate(birth),
                QString::fromLatin1(R.Pick(kRisk)), QString::fromLatin1(R.Pick(kOccupations)),
                QString::fromLatin1(R.Pick(kObjectives)),
                QString::fromLatin1(R.Pick(kInterests)) + QStringLiteral(", ") +
                    QString::fromLatin1(R.Pick(kInterests)),
                image});
    }
}

// Names come from Numbered, so animals past the eighth get a number. With Animals at 1 the single
// row is also the last one and has the damaged picture.
void MakeAnimals(Writer& W, Random& R, const SampleDbOptions& O)
{
    auto q = W.Insert("animals", 5);
    for (int i = 0; i < O.Animals; ++i) {
        const QString name = Numbered(kAnimals, i);
        // The last animal's picture is damaged: bytes that no bitmap reader accepts.
        const QByteArray picture =
            i == O.Animals - 1 ? QByteArray("BM this is no bitmap") : SampleDbPictures::Animal(i);
        q->Row({name, R.Range(1, 30) * 10, R.Range(2, 900), QString::fromLatin1(R.Pick(kAreas)), picture});
    }
}

} // namespace

// Builds the database in a side file ending in .part and moves it to Path only once everything is
// committed and the connection closed. On failure the side file is removed and an Exception
// thrown; a failure during the filling leaves a file already at Path as it was.
void MakeSampleDatabase(const QString& Path, const SampleDbOptions& Options)
{
    const QString temporary = Path + QStringLiteral(".part");
    // Removes what a broken-off run may have left, or CREATE TABLE would meet tables that exist.
    QFile::remove(temporary);
    const QString connection = QStringLiteral("vrex_make_sampledb");
    QString error;
    {
        // The enclosing block makes db go out of scope before removeDatabase, as Qt requires: a
        // connection still held by a QSqlDatabase object is reported as in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temporary);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            try {
                const QVariant handle = db.driver()->handle();
                // The cast below reads the variant's contents as a sqlite3 pointer, so the stored
                // type has to be confirmed first.
                if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
                    throw Exception(QStringLiteral("The SQLite driver offers no connection handle"));
                Writer w(*static_cast<sqlite3* const*>(handle.constData()));
                w.Exec("PRAGMA journal_mode = OFF");
                w.Exec("PRAGMA synchronous = OFF");
                w.Exec("BEGIN");
                MakeSchema(w);
                // One generator serves all tables in turn, so an extra draw or another count in an
                // early table changes the values of the later ones.
                Random r(20240315);
                // At least one part is made even when Options asks for none, because every order
                // item picks from this list.
                const std::vector<Part> parts = MakeParts(w, r, std::max(1, Options.Parts));
                MakeCustomersAndOrders(w, r, Options, parts);
                MakeVenuesAndEvents(w, r, Options);
                MakeFishes(w, r, Options);
                MakeClients(w, r, Options);
                MakeAnimals(w, r, Options);
                w.Exec("COMMIT");
            } catch (const Exception& e) {
                // Kept as text so that the connection is closed and removed before the error is
                // thrown at the end.
                error = e.Message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (error.isEmpty()) {
        const QString reason = ReplaceFileWith(temporary, Path);
        if (!reason.isEmpty())
            error = QStringLiteral("Cannot write the sample database to '%1'. %2").arg(Path, reason);
    }
    if (!error.isEmpty()) {
        QFile::remove(temporary);
        throw Exception(error);
    }
}

} // namespace vrex
