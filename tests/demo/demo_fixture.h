// The demo's main form made as the program makes it, over the sample
// database that the build made, with the application's title set first.
// Base is the test class it stands on (fixed metrics or none).
#pragma once

#include "DbSql.h"
#include "Forms.h"
#include "Unit1.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace vrex;

inline const QString SampleDbPath = QStringLiteral(VREX_BINARY_DIR "/demo/DBDEMOS.sqlite");

template <class Base> class WithDemoForm : public Base
{
  protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!QFile::exists(SampleDbPath)) GTEST_SKIP() << "the sample database is not built";
        RegisterDatabaseAlias(QStringLiteral("DBDEMOS"), QStringLiteral("QSQLITE"), SampleDbPath);
        savedTitle = Application()->Title();
        Application()->SetTitle(QString::fromLatin1(DemoTitle));
        form = std::make_unique<TForm1>(nullptr);
    }
    void TearDown() override
    {
        form.reset();
        Application()->SetTitle(savedTitle);
        Screen()->SetCursor(crDefault);
        Base::TearDown();
    }

    QString savedTitle;
    std::unique_ptr<TForm1> form;
};
