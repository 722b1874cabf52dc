// Shared pieces of the designer tests: a designer that counts its change
// notices, and the built component package loaded over a small sample
// database of the test's own (the alias DBDEMOS points at it).
#pragma once

#include "DsgnIntf.h"
#include "Packages.h"
#include "sampledb/SampleDb.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace vrex;

// Closes the report editor once it is shown (its modal loop then ends), for
// the next ten seconds, and counts how often that happened.
class TEditorCloser
{
  public:
    TEditorCloser() { Arm(FClosed, 500); }
    int Closed() const { return *FClosed; }

  private:
    static void Arm(std::shared_ptr<int> Closed, int Tries)
    {
        QTimer::singleShot(20, [Closed, Tries] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowTitle() == "Vrex editor") {
                    ++*Closed;
                    w->close();
                    return;
                }
            if (Tries > 0) Arm(Closed, Tries - 1);
        });
    }
    std::shared_ptr<int> FClosed = std::make_shared<int>(0);
};

class TRecordingDesigner : public IFormDesigner
{
  public:
    void Modified() override { ++FModified; }
    int FModified = 0;
};

// Call Load from SetUpTestSuite and Release from TearDownTestSuite (the
// database goes before the application does).
class TSamplePackage
{
  public:
    static TPackage* Load()
    {
        Dir() = std::make_unique<QTemporaryDir>();
        const QString db = Dir()->filePath("DBDEMOS.sqlite");
        MakeSampleDatabase(db, {.Customers = 4, .OrdersPerCustomer = 1, .ItemsPerOrder = 1});
        qputenv("VREX_DBDEMOS", QFile::encodeName(db));
        return LoadPackage(File());
    }
    static void Release() { Dir().reset(); }
    // A writable copy of the designer's sample form in Dir; empty when it cannot be made.
    static QString CopySampleForm(const QTemporaryDir& Into)
    {
        const QString path = Into.filePath("Form.form");
        if (!QFile::copy(VREX_SOURCE_DIR "/tools/vrexdesigner/samples/CustomerReport.form", path)) return {};
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    static QString File() { return QStringLiteral(VREX_BINARY_DIR "/package/libQZ_VREX.so"); }

  private:
    static std::unique_ptr<QTemporaryDir>& Dir()
    {
        static std::unique_ptr<QTemporaryDir> dir;
        return dir;
    }
};

// The tests of the designer host: the package loaded for the suite, and a
// writable copy of the sample form in FPath for each test.
class TSampleFormTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { TSamplePackage::Load(); }
    static void TearDownTestSuite() { TSamplePackage::Release(); }

    void SetUp() override
    {
        FPath = TSamplePackage::CopySampleForm(FDir);
        ASSERT_FALSE(FPath.isEmpty());
    }

    QTemporaryDir FDir;
    QString FPath;
};
