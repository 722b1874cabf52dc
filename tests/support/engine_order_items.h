// The demo's order-items report over the sample database (made by the build
// in build/demo/DBDEMOS.sqlite), as the render and preview tests set it up:
// the query and the report definition.
#pragma once

#include "engine_build_support.h"

#include <QImage>
#include <QPainter>

using namespace vrex;

// The order items of the sample database by country, customer and order.
inline const char* OrderItemsSql =
    "select c.Country, c.CustNo, c.Company, c.Addr1, c.City, c.Zip, o.OrderNo, o.SaleDate, o.ItemsTotal, "
    "o.AmountPaid, i.ItemNo, i.PartNo as Partno, i.Qty, i.Discount, p.Description, p.ListPrice "
    "from orders o join customer c on c.CustNo = o.CustNo join items i on i.OrderNo = o.OrderNo "
    "join parts p on p.PartNo = i.PartNo order by c.Country, c.CustNo, o.OrderNo, i.ItemNo";

// The order items report: Country and Customer in the page head, Order
// and items as columns, totals of three levels and a grand total.
inline void OrderItemsReport(TVrex& V, TDataSet* DataSet)
{
    V.SetDataSet(DataSet);
    V.FTitle->SetText(QStringLiteral("Order Items List By Country, Customer, Order"));
    TFont font;
    font.SetName(QStringLiteral("Verdana"));
    font.SetCharset(ANSI_CHARSET);
    font.SetHeight(-11);
    V.SetFont(&font);
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(Qt::white);
    QPainter(&icon).fillRect(4, 4, 24, 24, Qt::darkBlue);
    TBitmap logo;
    logo.SetImage(icon);
    V.FLogo->SetGraphic(&logo);
    V.FBkgCaptionsColor = 16744448;
    V.FBkgDataColor = 12320767;
    const FieldSpec specs[] = {
        {.Name = "Country", .Level = "Country", .Caption = "Country"},
        {.Name = "CustNo", .Level = "Customer", .Caption = "CustNo"},
        {.Name = "Addr1", .Level = "Customer", .Caption = "Address"},
        {.Name = "Zip", .Level = "Customer", .Caption = "Zip"},
        {.Name = "City", .Level = "Customer", .Caption = "City"},
        {.Name = "Company", .Level = "Customer", .Caption = "Company"},
        {.Name = "OrderNo", .Level = "Order", .Caption = "Order No"},
        {.Name = "SaleDate", .Level = "Order", .Caption = "Sale Date", .Format = "dd-mm-yyyy"},
        {.Name = "ItemsTotal",
         .Level = "Order",
         .Alignment = taRightJustify,
         .Totalized = true,
         .Caption = "Items Total",
         .Format = "#,##0.00"},
        {.Name = "AmountPaid",
         .Level = "Order",
         .Alignment = taRightJustify,
         .Totalized = true,
         .Caption = "Amount Paid",
         .Format = "#,##0.00"},
        {.Name = "ItemNo", .Level = "items", .Alignment = taRightJustify, .Caption = "ItemNo"},
        {.Name = "Partno", .Level = "items", .Alignment = taRightJustify, .Caption = "Partno"},
        {.Name = "Description", .Level = "items", .Caption = "Description"},
        {.Name = "Qty",
         .Level = "items",
         .Alignment = taRightJustify,
         .Totalized = true,
         .Caption = "Qty",
         .Format = "#,##0.00"},
        {.Name = "ListPrice",
         .Level = "items",
         .Alignment = taRightJustify,
         .Caption = "ListPrice",
         .Format = "#,##0.00"},
        {.Name = "Discount",
         .Level = "items",
         .Alignment = taRightJustify,
         .Caption = "Discount",
         .Format = "#,##0.00"},
    };
    for (const FieldSpec& spec : specs)
        AddField(V, spec);
    V.SetHeadersCount(2);
    V.SetTotalsCount(3);
    V.FGranTotal = true;
}
