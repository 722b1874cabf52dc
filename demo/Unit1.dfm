object Form1: TForm1
  object Query1: TQuery
    DatabaseName = 'DBDEMOS'
    SQL.Strings = (
      'SELECT customer.Country, customer.CustNo, customer.Company, customer.Addr1,'
      '  customer.City, customer.Zip, orders.OrderNo, orders.SaleDate,'
      '  orders.ItemsTotal, orders.AmountPaid, items.ItemNo, items.Partno,'
      '  items.Qty, items.Discount, parts.Description, parts.ListPrice'
      'FROM orders, customer, items, parts'
      'WHERE customer.CustNo = orders.CustNo'
      '  AND orders.OrderNo = items.OrderNo'
      '  AND items.Partno = parts.PartNo'
      'ORDER BY customer.Country, customer.CustNo, orders.OrderNo, items.ItemNo')
    Left = 24
    Top = 8
  end
  object Query2: TQuery
    DatabaseName = 'DBDEMOS'
    SQL.Strings = (
      'SELECT venues.VenueNo, venues.Venue, venues.Capacity, venues.Venue_map,'
      '  events.Event_date, events.Event_Time, events.Event_Name,'
      '  events.Ticket_price, events.Event_Photo'
      'FROM events, venues'
      'WHERE events.VenueNo = venues.VenueNo'
      'ORDER BY 1, 2, 5, 6')
    Left = 24
    Top = 56
  end
  object Query3: TQuery
    Active = True
    DatabaseName = 'DBDEMOS'
    SQL.Strings = (
      'SELECT orders.PaymentMethod, orders.Terms, orders.CustNo, customer.Company,'
      '  orders.OrderNo, orders.SaleDate, orders.ItemsTotal'
      'FROM orders, customer'
      'WHERE orders.CustNo = customer.CustNo'
      'ORDER BY 1, 2, 3, 5')
    Left = 24
    Top = 104
  end
  object Vrex1: TVrex
    DataSet = Query1
    Fields = <
      item
        Alignment = taLeftJustify
        Caption = 'Country'
        LevelCode = 'Country'
        FieldName = 'Country'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'CustNo'
        LevelCode = 'Customer'
        FieldName = 'CustNo'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Address'
        LevelCode = 'Customer'
        FieldName = 'Addr1'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Zip'
        LevelCode = 'Customer'
        FieldName = 'Zip'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'City'
        LevelCode = 'Customer'
        FieldName = 'City'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Company'
        LevelCode = 'Customer'
        FieldName = 'Company'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Order No'
        LevelCode = 'Order'
        FieldName = 'OrderNo'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Sale Date'
        LevelCode = 'Order'
        Format = 'dd-mm-yyyy'
        FieldName = 'SaleDate'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Items Total'
        LevelCode = 'Order'
        Format = '#,##0.00'
        FieldName = 'ItemsTotal'
        Totalized = True
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Amount Paid'
        LevelCode = 'Order'
        Format = '#,##0.00'
        FieldName = 'AmountPaid'
        Totalized = True
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'ItemNo'
        LevelCode = 'items'
        FieldName = 'ItemNo'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Partno'
        LevelCode = 'items'
        FieldName = 'Partno'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Description'
        LevelCode = 'items'
        FieldName = 'Description'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Qty'
        LevelCode = 'items'
        Format = '#,##0.00'
        FieldName = 'Qty'
        Totalized = True
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'ListPrice'
        LevelCode = 'items'
        Format = '#,##0.00'
        FieldName = 'ListPrice'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Discount'
        LevelCode = 'items'
        Format = '#,##0.00'
        FieldName = 'Discount'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end>
    TitleDateTimeFormat = 'hh.mm ddd dd mmmm yyyy'
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
    Title.Strings = (
      'Order Items List By Country, Customer, Order')
    Logo.Data = {
      055449636F6E0000010001002020100001000400E80200001600000028000000
      2000000040000000010004000000000000000000000000000000000010000000
      0000000000000000000080000080000000808000800000008000800080800000
      C0C0C000808080000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000
      FFFFFF0000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFF9999999F000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FCCCCCCCCCCCCCCCCCCF000000000000FCCCCCCCCCCCCCCCCC
      CF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000F444444444444444444F000000000000F4BBBBBB4444444444
      4F000000000000F4BBBBBB44444444444F000000000000F44444444444444444
      4F000000000000FFFFFFFFFFFFFFFFFFFF000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      00000000FFFFFFFFFFFFFFFFF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FFFFFFFFF
      FFFFFFFF}
    GranTotal = True
    GranTotalCaption = 'Gran Total'
    HeadersCount = 2
    TotalsCount = 3
    Orientation = poPortrait
    Style = vrexFilledStyle
    BkgCaptionsColor = 16744448
    BkgDataColor = 12320767
    FontCaptionsColor = clWhite
    FontDataColor = clBlack
    FontTotalColor = clBlue
    FontLabelColor = clRed
    Left = 88
    Top = 8
  end
  object Vrex2: TVrex
    DataSet = Query2
    Fields = <
      item
        Alignment = taLeftJustify
        Caption = 'VenueNo'
        LevelCode = 'Venue'
        DisplayCode = 'Venue'
        FieldName = 'VenueNo'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = False
      end
      item
        Alignment = taLeftJustify
        Caption = 'Venue'
        LevelCode = 'Venue'
        DisplayCode = 'Venue'
        FieldName = 'Venue'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Capacity'
        LevelCode = 'Venue'
        DisplayCode = 'Venue'
        Format = '#,##0'
        FieldName = 'Capacity'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Map'
        LevelCode = 'Venue'
        FieldName = 'Venue_map'
        Totalized = False
        IsPicture = True
        Stretch = True
        ShowCaption = False
        SpanRows = 3
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Date'
        LevelCode = 'Event'
        DisplayCode = 'Event'
        Format = 'dddd dd mmmm yyyy'
        FieldName = 'Event_date'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Time'
        LevelCode = 'Event'
        DisplayCode = 'Event'
        Format = 'hh.mm'
        FieldName = 'Event_Time'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Name'
        LevelCode = 'Event'
        DisplayCode = 'Event'
        FieldName = 'Event_Name'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Ticket Price'
        LevelCode = 'Event'
        DisplayCode = 'Event'
        Format = '#,##0.00'
        FieldName = 'Ticket_price'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Photo'
        LevelCode = 'Event'
        FieldName = 'Event_Photo'
        Totalized = False
        IsPicture = True
        Stretch = True
        ShowCaption = False
        SpanRows = 3
        Visible = True
      end>
    TitleDateTimeFormat = 'hh.mm ddd dd mmmm yyyy'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Arial'
    Font.Style = []
    Title.Strings = (
      'Report Events By Venue')
    Logo.Data = {
      055449636F6E0000010001002020100001000400E80200001600000028000000
      2000000040000000010004000000000000000000000000000000000010000000
      0000000000000000000080000080000000808000800000008000800080800000
      C0C0C000808080000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000
      FFFFFF0000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFF9999999F000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FCCCCCCCCCCCCCCCCCCF000000000000FCCCCCCCCCCCCCCCCC
      CF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000F444444444444444444F000000000000F4BBBBBB4444444444
      4F000000000000F4BBBBBB44444444444F000000000000F44444444444444444
      4F000000000000FFFFFFFFFFFFFFFFFFFF000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      00000000FFFFFFFFFFFFFFFFF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FFFFFFFFF
      FFFFFFFF}
    GranTotal = False
    GranTotalCaption = 'Gran Total'
    HeadersCount = 0
    TotalsCount = 0
    Orientation = poPortrait
    Style = vrexFilledStyle
    BkgCaptionsColor = clNavy
    BkgDataColor = clYellow
    FontCaptionsColor = clWhite
    FontDataColor = clBlack
    FontTotalColor = clBlue
    FontLabelColor = clRed
    Left = 88
    Top = 56
  end
  object Vrex3: TVrex
    DataSet = Query3
    Fields = <
      item
        Alignment = taLeftJustify
        Caption = 'Payment Method'
        LevelCode = 'Payment'
        FieldName = 'PaymentMethod'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Terms'
        LevelCode = 'Terms'
        FieldName = 'Terms'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Customer No'
        LevelCode = 'Customer'
        FieldName = 'CustNo'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Company'
        LevelCode = 'Customer'
        FieldName = 'Company'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Order No'
        LevelCode = 'Order'
        FieldName = 'OrderNo'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Sale Date'
        LevelCode = 'Order'
        Format = 'dd-mm-yyyy'
        FieldName = 'SaleDate'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Items Total'
        LevelCode = 'Order'
        Format = '#,##0.00'
        FieldName = 'ItemsTotal'
        Totalized = True
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end>
    TitleDateTimeFormat = 'hh.mm ddd dd mmmm yyyy'
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
    Title.Strings = (
      'Orders by Payment, Term, Customer')
    Logo.Data = {
      055449636F6E0000010001002020100001000400E80200001600000028000000
      2000000040000000010004000000000000000000000000000000000010000000
      0000000000000000000080000080000000808000800000008000800080800000
      C0C0C000808080000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000
      FFFFFF0000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFF9999999F000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FCCCCCCCCCCCCCCCCCCF000000000000FCCCCCCCCCCCCCCCCC
      CF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000F444444444444444444F000000000000F4BBBBBB4444444444
      4F000000000000F4BBBBBB44444444444F000000000000F44444444444444444
      4F000000000000FFFFFFFFFFFFFFFFFFFF000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      00000000FFFFFFFFFFFFFFFFF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FFFFFFFFF
      FFFFFFFF}
    GranTotal = True
    GranTotalCaption = 'Gran Total'
    HeadersCount = 1
    TotalsCount = 3
    Orientation = poPortrait
    Style = vrexFilledStyle
    BkgCaptionsColor = 12615680
    BkgDataColor = 16777162
    FontCaptionsColor = clWhite
    FontDataColor = clBlue
    FontTotalColor = clRed
    FontLabelColor = clBlue
    Left = 88
    Top = 104
  end
  object Table1: TTable
    DatabaseName = 'DBDEMOS'
    IndexFieldNames = 'Species No'
    TableName = 'biolife.db'
    Left = 24
    Top = 152
  end
  object Vrex4: TVrex
    DataSet = Table1
    Fields = <
      item
        Alignment = taLeftJustify
        Caption = 'Category'
        LevelCode = 'Fish'
        FieldName = 'Category'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Species No'
        LevelCode = 'Fish'
        FieldName = 'Species No'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Species Name'
        LevelCode = 'Fish'
        FieldName = 'Species Name'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Common Name'
        LevelCode = 'Fish'
        FieldName = 'Common_Name'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Length (cm)'
        LevelCode = 'Fish'
        Format = '#,##0.000'
        FieldName = 'Length (cm)'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Length (In)'
        LevelCode = 'Fish'
        Format = '#,##0.000'
        FieldName = 'Length_In'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Image'
        LevelCode = 'Fish'
        FieldName = 'Graphic'
        Totalized = False
        IsPicture = True
        Stretch = True
        ShowCaption = False
        SpanRows = 2
        Visible = True
      end>
    TitleDateTimeFormat = 'hh.mm ddd dd mmmm yyyy'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
    Title.Strings = (
      'Fishes')
    Logo.Data = {
      055449636F6E0000010001002020100001000400E80200001600000028000000
      2000000040000000010004000000000000000000000000000000000010000000
      0000000000000000000080000080000000808000800000008000800080800000
      C0C0C000808080000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000
      FFFFFF0000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFF9999999F000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FCCCCCCCCCCCCCCCCCCF000000000000FCCCCCCCCCCCCCCCCC
      CF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000F444444444444444444F000000000000F4BBBBBB4444444444
      4F000000000000F4BBBBBB44444444444F000000000000F44444444444444444
      4F000000000000FFFFFFFFFFFFFFFFFFFF000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      00000000FFFFFFFFFFFFFFFFF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FFFFFFFFF
      FFFFFFFF}
    GranTotal = True
    GranTotalCaption = 'Gran Total'
    HeadersCount = 0
    TotalsCount = 0
    Orientation = poPortrait
    Style = vrexEmptyStyle
    BkgCaptionsColor = 16744448
    BkgDataColor = 16777088
    FontCaptionsColor = clWhite
    FontDataColor = clBlack
    FontTotalColor = clBlue
    FontLabelColor = clRed
    Left = 88
    Top = 152
  end
  object Table2: TTable
    DatabaseName = 'DBDEMOS'
    TableName = 'clients.dbf'
    Left = 24
    Top = 200
  end
  object Vrex5: TVrex
    DataSet = Table2
    Fields = <
      item
        Alignment = taLeftJustify
        Caption = 'LAST NAME'
        LevelCode = 'Client'
        DisplayCode = 'Client'
        FieldName = 'LAST_NAME'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'FIRST NAME'
        LevelCode = 'Client'
        DisplayCode = 'Client'
        FieldName = 'FIRST_NAME'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'CODE'
        LevelCode = 'Client'
        DisplayCode = 'Client'
        FieldName = 'ACCT_NBR'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'ADDRESS'
        LevelCode = 'Client'
        DisplayCode = 'Client'
        FieldName = 'ADDRESS_1'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'CITY'
        LevelCode = 'Client'
        DisplayCode = 'Client'
        FieldName = 'CITY'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'STATE'
        LevelCode = 'Client'
        DisplayCode = 'Client'
        FieldName = 'STATE'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'ZIP'
        LevelCode = 'Client'
        DisplayCode = 'Client'
        FieldName = 'ZIP'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'TELEPHONE'
        LevelCode = 'Client'
        DisplayCode = 'Client'
        FieldName = 'TELEPHONE'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'OPEN DATE'
        LevelCode = 'Client'
        DisplayCode = 'Client Data'
        FieldName = 'DATE_OPEN'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'SS NUMBER'
        LevelCode = 'Client'
        DisplayCode = 'Client Data'
        FieldName = 'SS_NUMBER'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'PICTURE'
        LevelCode = 'Client'
        DisplayCode = 'Client Data'
        FieldName = 'PICTURE'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'BIRTH DATE'
        LevelCode = 'Client'
        DisplayCode = 'Client Data'
        FieldName = 'BIRTH_DATE'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'RISK  LEVEL'
        LevelCode = 'Client'
        DisplayCode = 'Client Data'
        FieldName = 'RISK_LEVEL'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'OCCUPATION'
        LevelCode = 'Client'
        DisplayCode = 'Client Data'
        FieldName = 'OCCUPATION'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'OBJECTIVES'
        LevelCode = 'Client'
        DisplayCode = 'Client Data'
        FieldName = 'OBJECTIVES'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'INTERESTS'
        LevelCode = 'Client'
        DisplayCode = 'Client Data'
        FieldName = 'INTERESTS'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'PHOTO'
        LevelCode = 'Photo'
        FieldName = 'IMAGE'
        Totalized = False
        IsPicture = True
        Stretch = True
        ShowCaption = False
        SpanRows = 7
        Visible = True
      end>
    TitleDateTimeFormat = 'hh.mm ddd dd mmmm yyyy'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
    Title.Strings = (
      'Clients')
    Logo.Data = {
      055449636F6E0000010001002020100001000400E80200001600000028000000
      2000000040000000010004000000000000000000000000000000000010000000
      0000000000000000000080000080000000808000800000008000800080800000
      C0C0C000808080000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000
      FFFFFF0000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFF9999999F000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FCCCCCCCCCCCCCCCCCCF000000000000FCCCCCCCCCCCCCCCCC
      CF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000F444444444444444444F000000000000F4BBBBBB4444444444
      4F000000000000F4BBBBBB44444444444F000000000000F44444444444444444
      4F000000000000FFFFFFFFFFFFFFFFFFFF000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      00000000FFFFFFFFFFFFFFFFF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FFFFFFFFF
      FFFFFFFF}
    GranTotal = False
    GranTotalCaption = 'Gran Total'
    HeadersCount = 0
    TotalsCount = 0
    Orientation = poPortrait
    Style = vrexEmptyStyle
    BkgCaptionsColor = 16744448
    BkgDataColor = 16777088
    FontCaptionsColor = clWhite
    FontDataColor = clBlack
    FontTotalColor = clBlue
    FontLabelColor = clRed
    Left = 88
    Top = 200
  end
  object Table3: TTable
    DatabaseName = 'DBDEMOS'
    TableName = 'animals.dbf'
    Left = 24
    Top = 248
  end
  object Vrex6: TVrex
    DataSet = Table3
    Fields = <
      item
        Alignment = taLeftJustify
        Caption = 'Name'
        FieldName = 'NAME'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = False
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taLeftJustify
        Caption = 'Image'
        FieldName = 'BMP'
        Totalized = False
        IsPicture = True
        Stretch = True
        ShowCaption = False
        SpanRows = 2
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Size'
        DisplayCode = 'Data'
        FieldName = 'SIZE'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Weight'
        DisplayCode = 'Data'
        FieldName = 'WEIGHT'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end
      item
        Alignment = taRightJustify
        Caption = 'Area'
        DisplayCode = 'Data'
        FieldName = 'AREA'
        Totalized = False
        IsPicture = False
        Stretch = False
        ShowCaption = True
        SpanRows = 0
        Visible = True
      end>
    TitleDateTimeFormat = 'hh.mm ddd dd mmmm yyyy'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'Verdana'
    Font.Style = []
    Title.Strings = (
      'Animals')
    Logo.Data = {
      055449636F6E0000010001002020100001000400E80200001600000028000000
      2000000040000000010004000000000000000000000000000000000010000000
      0000000000000000000080000080000000808000800000008000800080800000
      C0C0C000808080000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000
      FFFFFF0000000000000000000000000000000000000000000000000000000000
      0000000000000000000000000000000000000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFF9999999F000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FF0000FF000000FF00
      FF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FEEEEEEEEEEEEEEEEE
      EF000000000000FE0000EE000000EE00EF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000FCCCCCCCCCCCCCCCCCCF000000000000FCCCCCCCCCCCCCCCCC
      CF000000000000FFFFFFFFFFFFFFFFFFFF000000000000FFFFFFFFFFFFFFFFFF
      FF000000000000F444444444444444444F000000000000F4BBBBBB4444444444
      4F000000000000F4BBBBBB44444444444F000000000000F44444444444444444
      4F000000000000FFFFFFFFFFFFFFFFFFFF000000000000000000000000000000
      0000000000000000000000000000000000000000000000000000000000000000
      00000000FFFFFFFFFFFFFFFFF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FF800001F
      F800001FF800001FF800001FF800001FF800001FF800001FF800001FFFFFFFFF
      FFFFFFFF}
    GranTotal = False
    GranTotalCaption = 'Gran Total'
    HeadersCount = 0
    TotalsCount = 0
    Orientation = poPortrait
    Style = vrexEmptyStyle
    BkgCaptionsColor = 16744448
    BkgDataColor = 16777088
    FontCaptionsColor = clWhite
    FontDataColor = clBlack
    FontTotalColor = clBlue
    FontLabelColor = clRed
    Left = 88
    Top = 248
  end
end
