// The stored form of the report component and its fields: what is written,
// in which order, and what reading it back gives.
#include "QZ_Pellion.h"
#include "Streaming.h"
#include "engine_fixtures.h"

#include <gtest/gtest.h>

using namespace vrex;

namespace {

// Two forms play writer and reader: WriteComponentText turns the report on form into text, and
// Read builds a second report from text on target. Both forms hold a query named Query1, so the
// text can refer to its data set by name, and that name must then lead to targetQuery, not to
// query.
class StoredForm : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db.MakeTable("customer", {{"CustNo", "INTEGER"}, {"Company", "VARCHAR(30)"}}, {{1, "Kauai Dive"}});
        form.SetName("Form1");
        query = db.OwnedQuery("select * from customer", &form);
        query->SetName("Query1");
        vrex = new TVrex(&form);
        vrex->SetName("Vrex1");
        vrex->SetDataSet(query);

        target.SetName("Form2");
        targetQuery = db.OwnedQuery("select * from customer", &target);
        targetQuery->SetName("Query1");
    }

    // Reads Text as a new component owned by the second form.
    TVrex* Read(const QString& Text)
    {
        // The component belongs to target, which frees it, so callers must not delete it. The cast
        // gives null for text of another class; EXPECT_NE only records that, so callers need their
        // own ASSERT_NE before they use the pointer.
        TComponent* c = ReadComponentText(Text, &target);
        auto* v = dynamic_cast<TVrex*>(c);
        EXPECT_NE(v, nullptr);
        return v;
    }

    // Members are destroyed in reverse order, so db stands first: both forms, and the queries made
    // for them, go while it still exists.
    EngineDb db;
    TComponent form{nullptr};
    TQuery* query = nullptr;
    TVrex* vrex = nullptr;
    TComponent target{nullptr};
    TQuery* targetQuery = nullptr;
};

} // namespace

// Two checks complement each other: comparing the texts finds a value that changes on its way
// through, while the table after it finds a property that is neither written nor read, which would
// leave the texts equal.
TEST_F(StoredForm, EveryPropertyComesBackAsWritten)
{
    TVrex_Field* a = vrex->FFields->Add();
    a->SetFieldName("CustNo");
    a->FLevelCode = "Customer";
    a->FCaption = "Number";
    a->FDisplayCode = "Id";
    a->SetFormat("0000");
    a->FAlignment = taRightJustify;
    a->SetTotalized(true);
    a->FShowCaption = true;
    a->FSpanRows = 2;
    TVrex_Field* b = vrex->FFields->Add();
    b->SetFieldName("Company");
    b->FLevelCode = "Company";
    b->FCaption = "Firm";
    b->SetIsPicture(true);
    b->FStretch = true;
    b->FVisible = false;
    b->FAlignment = taCenter;

    vrex->FTitleDateTimeFormat = "dd/mm/yyyy";
    vrex->FFont->SetName("Courier");
    vrex->FFont->SetHeight(-15);
    vrex->FTitle->Add("Customers");
    vrex->FTitle->Add("by number");
    TBitmap bmp(6, 4);
    vrex->FLogo->SetGraphic(&bmp);
    vrex->FGranTotal = true;
    vrex->FGranTotalCaption = "Sum";
    // Set after both fields exist, since the counts are clamped against them: two fields with a
    // level each allow at most 2 headers and 1 total, so the values 1 and 1 are kept.
    vrex->SetHeadersCount(1);
    vrex->SetTotalsCount(1);
    vrex->SetOrientation(poLandscape);
    vrex->SetStyle(vrexEmptyStyle);
    vrex->FBkgCaptionsColor = clGreen;
    vrex->FBkgDataColor = 0x00123456; // no colour name: written as a number
    vrex->FFontCaptionsColor = clMaroon;
    vrex->FFontDataColor = clWhite;
    vrex->FFontTotalColor = clRed;
    vrex->FFontLabelColor = clBlue;

    const QString text = WriteComponentText(vrex);
    TVrex* read = Read(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(WriteComponentText(read), text);

    // The table of values read back, property by property.
    EXPECT_EQ(read->FDataSet, targetQuery);
    EXPECT_EQ(read->FTitleDateTimeFormat, "dd/mm/yyyy");
    EXPECT_EQ(read->FFont->Name(), "Courier");
    EXPECT_EQ(read->FFont->Height(), -15);
    // TitleText puts a space after each line, the last one included, hence the trailing space.
    EXPECT_EQ(read->TitleText(), "Customers by number ");
    EXPECT_EQ(read->FLogo->Width(), 6);
    EXPECT_TRUE(read->FGranTotal);
    EXPECT_EQ(read->FGranTotalCaption, "Sum");
    EXPECT_EQ(read->FHeadersCount, 1);
    EXPECT_EQ(read->FTotalsCount, 1);
    EXPECT_EQ(read->GetOrientation(), poLandscape);
    EXPECT_EQ(read->FStyle, vrexEmptyStyle);
    const std::pair<TColor, TColor> colours[] = {
        {read->FBkgCaptionsColor, clGreen},   {read->FBkgDataColor, 0x00123456},
        {read->FFontCaptionsColor, clMaroon}, {read->FFontDataColor, clWhite},
        {read->FFontTotalColor, clRed},       {read->FFontLabelColor, clBlue},
    };
    for (const auto& [got, want] : colours)
        EXPECT_EQ(got, want);

    ASSERT_EQ(read->FFields->Count(), 2);
    TVrex_Field* ra = read->FFields->GetItem(0);
    TVrex_Field* rb = read->FFields->GetItem(1);
    // The items must point to the report that was read, not to the one they were written from.
    EXPECT_EQ(ra->FVrex, read);
    EXPECT_EQ(ra->FAlignment, taRightJustify);
    EXPECT_EQ(ra->FCaption, "Number");
    EXPECT_EQ(ra->FLevelCode, "Customer");
    EXPECT_EQ(ra->FDisplayCode, "Id");
    EXPECT_EQ(ra->FFormat, "0000");
    EXPECT_EQ(ra->FFieldName, "CustNo");
    EXPECT_TRUE(ra->FTotalized);
    EXPECT_FALSE(ra->FIsPicture);
    EXPECT_TRUE(ra->FShowCaption);
    EXPECT_EQ(ra->FSpanRows, 2);
    EXPECT_TRUE(ra->FVisible);
    EXPECT_EQ(rb->FAlignment, taCenter);
    EXPECT_TRUE(rb->FIsPicture);
    EXPECT_TRUE(rb->FStretch);
    EXPECT_FALSE(rb->FVisible);
    EXPECT_FALSE(read->IsLoading());
}

// Empty texts, title and logo are left out of the stored form, while numbers, flags, enumerations
// and colours are written even when they hold their starting values, such as HeadersCount = 0.
TEST_F(StoredForm, PropertiesAreWrittenInDeclarationOrderAndEveryNumberAlways)
{
    vrex->FFields->Add()->SetFieldName("CustNo");
    // Both texts have a non-empty value after construction. Emptied here, they are not written, so
    // the reader cannot tell emptied from untouched and ends with the constructed values again.
    vrex->FTitleDateTimeFormat = "";
    vrex->FGranTotalCaption = "";
    const QString text = WriteComponentText(vrex);
    const QStringList expectedInOrder{"DataSet = Query1",
                                      "Fields = <",
                                      "Alignment = taLeftJustify",
                                      "Caption = 'CustNo'", // an empty caption is filled while written
                                      "FieldName = 'CustNo'",
                                      "Totalized = False",
                                      "IsPicture = False",
                                      "Stretch = False",
                                      "ShowCaption = False",
                                      "SpanRows = 0",
                                      "Visible = True",
                                      "Font.Name = 'Arial'",
                                      "GranTotal = False",
                                      "HeadersCount = 0",
                                      "TotalsCount = 0",
                                      "Orientation = poPortrait",
                                      "Style = vrexFilledStyle",
                                      "BkgCaptionsColor = clNavy",
                                      "BkgDataColor = clYellow",
                                      "FontCaptionsColor = clWhite",
                                      "FontDataColor = clBlack",
                                      "FontTotalColor = clBlue",
                                      "FontLabelColor = clRed"};
    qsizetype at = 0;
    for (const QString& line : expectedInOrder) {
        // Each search starts behind the previous match, which turns a plain text search into a
        // check of the order. A missing line leaves at where it was, so one lost entry gives one
        // failure and the lines after it are still looked for in their place.
        const qsizetype found = text.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << " missing or out of order in\n" << text.toStdString();
        if (found >= 0) at = found + line.size();
    }
    for (const char* absent : {"TitleDateTimeFormat", "GranTotalCaption", "LevelCode", "DisplayCode",
                               "Format =", "Title.Strings", "Logo.Data"})
        EXPECT_FALSE(text.contains(absent)) << absent;

    // Texts left out come back as they are after construction.
    TVrex* read = Read(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FTitleDateTimeFormat, "hh.mm ddd dd mmmm yyyy");
    EXPECT_EQ(read->FGranTotalCaption, "Gran Total");
    EXPECT_EQ(read->FFields->GetItem(0)->FLevelCode, "");
}

// Fields has to stand before the counts in the text; read first, the counts would be clamped
// against an empty list. Here 9 becomes 2 headers, one for each level, but only 1 total, as the
// innermost level prints no total line.
TEST_F(StoredForm, CountsAreClampedAgainstTheFieldsReadBeforeThem)
{
    const QString text = "object Vrex1: TVrex\n"
                         "  Fields = <\n"
                         "    item\n"
                         "      LevelCode = 'A'\n"
                         "      FieldName = 'CustNo'\n"
                         "    end\n"
                         "    item\n"
                         "      LevelCode = 'B'\n"
                         "      FieldName = 'Company'\n"
                         "    end>\n"
                         "  HeadersCount = 9\n"
                         "  TotalsCount = 9\n"
                         "end\n";
    TVrex* read = Read(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FHeadersCount, 2);
    EXPECT_EQ(read->FTotalsCount, 1);

    // Without fields the upper limit for totals is 0 - 1 = -1, so even the stored 0 is lowered.
    // Code that reads FTotalsCount must expect a negative value.
    TVrex* empty = Read("object Vrex2: TVrex\n  TotalsCount = 0\nend\n");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->FTotalsCount, -1);
}

TEST_F(StoredForm, ReadingOnlyStoresFieldNames)
{
    // The query is open before the reading, so a lookup of custno would succeed; with a closed
    // query the checks below could pass even if reading did look fields up.
    targetQuery->Open();
    const QString text = "object Vrex1: TVrex\n"
                         "  DataSet = Query1\n"
                         "  Fields = <\n"
                         "    item\n"
                         "      Format = '0000'\n"
                         "      FieldName = 'custno'\n"
                         "    end>\n"
                         "end\n";
    TVrex* read = Read(text);
    ASSERT_NE(read, nullptr);
    TVrex_Field* f = read->FFields->GetItem(0);
    EXPECT_EQ(f->FFieldName, "custno"); // not looked up, so not respelled
    EXPECT_EQ(f->FDataSetField.get(), nullptr);
    // The Format read for the report field has not been handed on to the data set's own field.
    EXPECT_EQ(GetStrProp(targetQuery->FindField("CustNo"), "DisplayFormat"), "");
    // Bound at the next need, now that loading is over.
    EXPECT_EQ(f->GetDataSetField(), targetQuery->FindField("CustNo"));
}
