// Stored forms met in the field that once crashed the form reader or ran
// into undefined behaviour: each gives its EReadError with the line.
#include "Streaming.h"
#include "TypInfo.h"
#include "form_class.h"
#include "regress_files.h"
#include "regress_forms.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vrex;

TEST(RegressForms, EachFailsWithItsLine)
{
    const struct
    {
        const char* File;
        const char* Message;
    } cases[] = {
        // 20,000 nested blocks: refused at the first level too deep, not by running out of stack.
        {"nested_objects.txt", "Line 202: Objects nested too deeply"},
        // The smallest 64-bit integer, negated as the text says, is no Integer property value.
        {"smallest_integer.txt", "Line 2: Invalid property value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormReadError(QString::fromLatin1(c.File)), QString::fromLatin1(c.Message)) << c.File;
}

TEST(RegressForms, DesignerPositionsOfAnyComponent)
{
    TForm1 form(nullptr);
    ReadComponentTextInto(QStringLiteral("object Form1: TForm1\n  Left = -3\n  Top = 70000\nend\n"), &form);
    EXPECT_EQ(form.DesignLeft(), -3);
    EXPECT_EQ(form.DesignTop(), 70000);
    EXPECT_EQ(WriteComponentText(&form),
              QStringLiteral("object Form1: TForm1\n  Left = -3\n  Top = 70000\nend\n"));
    // Either one not 0 writes both; a coordinate beyond 32 bits is refused.
    form.SetDesignPosition(0, 5);
    EXPECT_EQ(WriteComponentText(&form),
              QStringLiteral("object Form1: TForm1\n  Left = 0\n  Top = 5\nend\n"));
    EXPECT_THROW(
        ReadComponentTextInto(QStringLiteral("object Form1: TForm1\n  Left = 4294967296\nend\n"), &form),
        EReadError);
    form.SetTag(7);
    form.SetDesignPosition(0, 0);
    EXPECT_EQ(WriteComponentText(&form), QStringLiteral("object Form1: TForm1\n  Tag = 7\nend\n"));
}
