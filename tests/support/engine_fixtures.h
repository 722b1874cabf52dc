// Shared fixtures of the engine tests: a real SQLite database made in a
// temporary directory, reached through a registered alias, and data sets
// opened on it.
//
//   EngineDb db;
//   db.MakeTable("parts", {{"PartNo", "INTEGER"}, {"Name", "VARCHAR(20)"}},
//                {{1, "Bolt"}, {2, "Nut"}});
//   std::unique_ptr<TQuery> q = db.Query("select * from parts");  // closed
#pragma once

#include "DbSql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace vrex;

// Sets the budget for the rows data sets keep while it lives, then sets the
// one before back: tests of what a cursor does when walked again keep none.
class RowCacheBudgetScope
{
  public:
    explicit RowCacheBudgetScope(size_t Bytes) : FBefore(RowCacheBudget()) { SetRowCacheBudget(Bytes); }
    ~RowCacheBudgetScope() { SetRowCacheBudget(FBefore); }
    RowCacheBudgetScope(const RowCacheBudgetScope&) = delete;
    RowCacheBudgetScope& operator=(const RowCacheBudgetScope&) = delete;

  private:
    size_t FBefore;
};

class EngineDb
{
  public:
    using Columns = std::vector<std::pair<QString, QString>>; // name, declared type
    using Rows = std::vector<QVariantList>;

    EngineDb()
    {
        static int counter = 0;
        ++counter;
        FAlias = QStringLiteral("ENGINETEST%1").arg(counter);
        FPath = FDir.filePath(QStringLiteral("engine.sqlite")); // made by the first MakeTable
        RegisterDatabaseAlias(FAlias, QStringLiteral("QSQLITE"), FPath);
    }

    const QString& Alias() const { return FAlias; }
    const QString& Path() const { return FPath; }

    // A table with the given columns and rows (values bound, so any text is fine).
    void MakeTable(const QString& Table, const Columns& Cols, const Rows& Data)
    {
        QStringList defs, marks;
        for (const auto& [name, type] : Cols) {
            defs << QStringLiteral("\"%1\" %2").arg(name, type);
            marks << QStringLiteral("?");
        }
        QStringList statements{QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(Table, defs.join(u','))};
        Exec(statements, Table, marks.join(u','), Data);
    }

    // A closed query on this database.
    std::unique_ptr<TQuery> Query(const QString& Sql, TComponent* Owner = nullptr) const
    {
        auto q = std::make_unique<TQuery>(Owner);
        q->SetDatabaseName(FAlias);
        q->SQL()->SetText(Sql);
        return q;
    }
    // The same, owned by Owner (freed with it).
    TQuery* OwnedQuery(const QString& Sql, TComponent* Owner) const { return Query(Sql, Owner).release(); }

  private:
    void Exec(const QStringList& Statements, const QString& Table = {}, const QString& Marks = {},
              const Rows& Data = {})
    {
        const QString conn = FAlias + QStringLiteral("_setup");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            db.setDatabaseName(FPath);
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            for (const QString& s : Statements)
                ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString();
            if (!Data.empty()) {
                db.transaction();
                ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(Table, Marks)));
                for (const QVariantList& row : Data) {
                    for (int i = 0; i < row.size(); ++i)
                        q.bindValue(i, row[i]);
                    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
                }
                db.commit();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(conn);
    }

    QTemporaryDir FDir;
    QString FAlias;
    QString FPath;
};
