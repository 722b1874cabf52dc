// The demo's sample database: an SQLite file made by our own code from
// invented data (no real people or businesses), with pictures drawn by
// QPainter and stored as BMP data.
//
// Tables (declared column types decide the data-set field classes):
//   customer  CustNo Company Addr1 Addr2 City State Zip Country Phone FAX
//             TaxRate Contact LastInvoiceDate
//   orders    OrderNo CustNo SaleDate ShipDate EmpNo ShipVia Terms
//             PaymentMethod ItemsTotal TaxRate Freight AmountPaid
//   items     OrderNo ItemNo PartNo Qty Discount
//   parts     PartNo VendorNo Description OnHand OnOrder Cost ListPrice
//   venues    VenueNo Venue Capacity Venue_Map Remarks
//   events    EventNo VenueNo Event_Name Event_Date Event_Time
//             Event_Description Ticket_price Event_Photo
//   biolife   "Species No" Category Common_Name "Species Name" "Length (cm)"
//             Length_In Notes Graphic
//   clients   ACCT_NBR LAST_NAME FIRST_NAME ADDRESS_1 CITY STATE ZIP
//             TELEPHONE DATE_OPEN SS_NUMBER PICTURE BIRTH_DATE RISK_LEVEL
//             OCCUPATION OBJECTIVES INTERESTS IMAGE
//   animals   NAME SIZE WEIGHT AREA BMP
// Every order has exactly ItemsPerOrder items and every customer exactly
// OrdersPerCustomer orders, so the row counts follow from the options.
// Picture faults on purpose: the first client's IMAGE is NULL, and the last
// animal's BMP holds bytes that are no bitmap.
//
// The same options always give the same database (a fixed random seed).
// Shaped for size: one transaction and prepared statements, so a million
// order items take seconds.
#pragma once

#include <QString>

namespace vrex {

struct SampleDbOptions
{
    int Customers = 20;
    int OrdersPerCustomer = 4;
    int ItemsPerOrder = 4;
    int Parts = 30;
    int Venues = 5;
    int EventsPerVenue = 4;
    int Fishes = 14;
    int Clients = 8;
    int Animals = 8;
};

// Writes the database to Path, replacing any file there. Drawing the
// pictures needs a QGuiApplication. Raises Exception with the driver's
// message when the file cannot be written; Path is then left as it was.
void MakeSampleDatabase(const QString& Path, const SampleDbOptions& Options = {});

} // namespace vrex
