// The fixture of the editor's window tests: a report over a real SQLite
// table, fixed text metrics, a recording printer, message boxes answered and
// recorded, and the editor window bound to the report. Rows are selected as
// a click would select them (OnSelectItem runs).
#pragma once

#include "ComCtrls.h"
#include "Dialogs.h"
#include "Printers.h"
#include "QZ_PellionEditor.h"
#include "QZ_Pellion_State.h"
#include "engine_fixtures.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

using namespace vrex;

class EditorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetTextMetrics(std::make_unique<TFixedTextMetrics>(12, 11, 9));
        auto port = std::make_unique<TRecordingPrinterPort>();
        Port = port.get();
        SetPrinterPort(std::move(port));
        SetMessageDlgAnswer([this](const QString& Msg, TMsgDlgType, TMsgDlgButtons) {
            Messages << Msg;
            return mrOk;
        });
        db.MakeTable("orders",
                     {{"Country", "VARCHAR(20)"},
                      {"CustNo", "INTEGER"},
                      {"Company", "VARCHAR(30)"},
                      {"OrderNo", "INTEGER"},
                      {"Amount", "DOUBLE"}},
                     {{"Italy", 1, "Rossi", 100, 10.5},
                      {"Italy", 1, "Rossi", 101, 20.0},
                      {"Spain", 2, "Garcia", 102, 7.25}});
        query = db.Query("select * from orders");
        vrex.SetName(QStringLiteral("Vrex1"));
        vrex.SetDataSet(query.get());
    }
    void TearDown() override
    {
        editor.reset();
        SetEditorDialogAnswer({});
        SetMessageDlgAnswer({});
        SetFileDialogAnswer({});
        SetColorDialogAnswer({});
        SetTextMetrics(nullptr);
        SetPrinterPort(nullptr);
        CurrentStyle = vrexFilledStyle;
    }

    // One field per (name, level code), in order.
    void AddFields(std::initializer_list<std::pair<const char*, const char*>> Specs)
    {
        for (const auto& [name, level] : Specs) {
            TVrex_Field* f = vrex.FFields->Add();
            f->SetFieldName(QString::fromLatin1(name));
            f->FLevelCode = QString::fromLatin1(level);
        }
    }
    // The usual five fields: Country | CustNo Company | OrderNo Amount.
    void FiveFields()
    {
        AddFields({{"Country", "Country"},
                   {"CustNo", "Customer"},
                   {"Company", "Customer"},
                   {"OrderNo", "Order"},
                   {"Amount", "Order"}});
    }
    void Open()
    {
        editor = std::make_unique<TfrmPellionEditor>(nullptr);
        editor->SetPellion(&vrex);
    }
    TListView* LV() const { return editor->LV; }
    TVrex_Field* F(int i) const { return vrex.FFields->GetItem(i); }
    // Selects exactly Rows, in the order given, as clicks would.
    void Select(std::initializer_list<int> Rows)
    {
        LV()->ClearSelection();
        for (int r : Rows)
            LV()->Items()->Item(r)->SetSelected(true);
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < vrex.FFields->Count(); ++i)
            names << F(i)->FFieldName;
        return names;
    }
    // The row's caption and sub-item texts, as the list asks them.
    QStringList RowTexts(int Row) const
    {
        TListItem* item = LV()->Items()->Item(Row);
        return QStringList{item->Caption()} + item->SubItems();
    }
    std::vector<int> Icons() const
    {
        std::vector<int> icons;
        for (int i = 0; i < LV()->Items()->Count(); ++i)
            icons.push_back(LV()->Items()->Item(i)->ImageIndex());
        return icons;
    }
    std::vector<int> Selection() const { return LV()->SelectedIndexes(); }

    EngineDb db;
    std::unique_ptr<TQuery> query;
    TVrex vrex{nullptr};
    std::unique_ptr<TfrmPellionEditor> editor;
    TRecordingPrinterPort* Port = nullptr;
    QStringList Messages;
};
