// The package's design-time classes linked as a library, as a program links
// libQZ_VREX.so: editors made directly on objects of other classes fail the
// checked cast, and the designer is not told.
#include "DbSql.h"
#include "QZ_Pellion.h"
#include "QZ_PellionEditorReg.h"
#include "TypInfo.h"
#include "designer_support.h"

#include <gtest/gtest.h>

using namespace vrex;

TEST(PackageEditors, ObjectsOfAnotherClassFailTheCast)
{
    auto designer = std::make_shared<TRecordingDesigner>();
    TQuery query(nullptr);
    TVrex_Editor editor(&query, designer);
    EXPECT_THROW(editor.ExecuteVerb(1), EInvalidCast);
    EXPECT_THROW(editor.ExecuteVerb(2), EInvalidCast);
    EXPECT_THROW(editor.Edit(), EInvalidCast);
    EXPECT_EQ(editor.GetVerb(2), "&Load all fields"); // the captions need no cast

    // A data-set field has a FieldName too, but is no report field.
    TStringField field(nullptr);
    TVrex_FieldName_Editor names(designer, {&field}, GetPropInfo(&field, "FieldName"));
    EXPECT_THROW(names.GetValues([](const QString&) {}), EInvalidCast);
    EXPECT_EQ(designer->FModified, 0);
}

TEST(PackageEditors, TheReportsOwnFieldsPass)
{
    auto designer = std::make_shared<TRecordingDesigner>();
    TVrex vrex(nullptr);
    TVrex_Field* field = vrex.FFields->Add();
    TVrex_FieldName_Editor names(designer, {field}, GetPropInfo(field, "FieldName"));
    int count = 0;
    names.GetValues([&](const QString&) { ++count; });
    EXPECT_EQ(count, 0); // no data set
    TVrex_Editor editor(&vrex, designer);
    editor.ExecuteVerb(2);
    EXPECT_EQ(designer->FModified, 1);
}
