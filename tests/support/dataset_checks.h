// Checks shared by the data-access tests.
#pragma once

#include "Db.h"

#include <gtest/gtest.h>

using namespace vrex;

// Opening fails with an EDatabaseError whose message contains Needle, and the
// data set stays closed, with no fields.
inline void ExpectOpenFails(TDataSet& DataSet, const QString& Needle)
{
    try {
        DataSet.Open();
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(Needle, Qt::CaseInsensitive)) << qPrintable(e.Message());
    }
    EXPECT_FALSE(DataSet.Active());
    EXPECT_EQ(DataSet.FieldCount(), 0);
}
