// The report editor window: the unit's entry, the binding and the refresh,
// the field list (owner data: each row's texts are asked for when the list
// draws it), the commands of the tool bars and menus, the live layout page
// with its views, preview, print and closing. The components are made in
// QZ_PellionEditor_Form.cpp; the dialogs are in _Dialogs and _Settings.
//
// Every change rebuilds the layout page through BuildPreView, which reads no
// record, so a refresh costs one layout build and setting the row count.
#include "QZ_PellionEditor.h"

#include "ExtCtrls.h"
#include "Menus.h"

namespace vrex {

namespace {

QString BoolText(bool Value)
{
    return GetEnumName(TypeInfoBoolean(), Value ? 1 : 0);
}

// Runs the finally step of a command however the command is left.
class TFinally
{
  public:
    explicit TFinally(std::function<void()> Step) : FStep(std::move(Step)) {}
    ~TFinally() { FStep(); }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

  private:
    std::function<void()> FStep;
};

TVrex_Field* AsField(const void* Field)
{
    return static_cast<TVrex_Field*>(const_cast<void*>(Field));
}

} // namespace

// ---------------------------------------------------------------------------
// Unit routines

void CallVrexEditor(TVrex* Vrex)
{
    const TCursor saved = Screen()->Cursor();
    Screen()->SetCursor(crHourGlass);
    TFinally restore([saved] { Screen()->SetCursor(saved); });
    TfrmPellionEditor editor(nullptr);
    editor.SetPellion(Vrex);
    editor.ShowModal();
}

QList<int> SelectedRows(TListView* LV)
{
    const std::vector<int> rows = LV->SelectedIndexes();
    return QList<int>(rows.begin(), rows.end());
}

void CallSelectedItems(TListView* LV, TVrex_Field_Collection* Fields, TPropRoutine Routine,
                       const QString& PropName)
{
    VisitFields(SelectedRows(LV), Fields, Routine, PropName);
}

void PopulateListView(TListView* LV, TVrex_Field_Collection* Fields, TVrex_Field* Field)
{
    LV->Items()->BeginUpdate();
    TFinally end([LV] {
        LV->Items()->EndUpdate();
        LV->Repaint();
    });
    LV->Items()->SetCount(Fields->Count());
    if (Field) {
        LV->ClearSelection();
        if (TListItem* row = LV->Items()->Item(Field->Index())) row->SetSelected(true);
    }
    if (TListItem* first = LV->Selected()) first->MakeVisible(true);
}

// ---------------------------------------------------------------------------
// Binding and refresh

void TfrmPellionEditor::SetPellion(TVrex* const Value)
{
    FPellion = Value;
    UpdateFormEditor(nullptr);
    SetPreviewType(vrexPageWidth);
}

void TfrmPellionEditor::UpdateFormEditor(const void* Field)
{
    PopulateListView(LV, FPellion->FFields.get(), AsField(Field));
    LoadPB(nullptr);
}

void TfrmPellionEditor::LoadPB(const void*)
{
    FPellion->BuildPreView();
    sbResize(nullptr);
    FPageNo = 0;
    pbPage->Repaint();
}

void TfrmPellionEditor::SetSelectedField(TVrex_Field* const Value)
{
    FSelectedField = Value;
}

TVrex_Field* TfrmPellionEditor::FocusedField() const
{
    const std::vector<int> rows = LV->SelectedIndexes();
    if (rows.size() != 1 || rows[0] >= FPellion->FFields->Count()) return nullptr;
    return FPellion->FFields->GetItem(rows[0]);
}

void TfrmPellionEditor::FormClose(TObject*, TCloseAction&)
{
    if (FPellion) FPellion->FPages->FreeObjects();
}

// ---------------------------------------------------------------------------
// The field list and the page

void TfrmPellionEditor::pbPaint(TObject*)
{
    if (!FPellion || FPellion->FPages->Count() == 0 || !pbPage->Canvas()) return;
    pbPage->Canvas()->StretchDraw(pbPage->ClientRect(), FPellion->FPages->GetObject(FPageNo));
}

void TfrmPellionEditor::LVData(TObject*, TListItem* Item)
{
    if (Item->Index() >= FPellion->FFields->Count()) return;
    TVrex_Field* f = FPellion->FFields->GetItem(Item->Index());
    Item->SetImageIndex(f->ImageIndex());
    Item->SetCaption(f->FFieldName);
    Item->SubItems() << f->FLevelCode << f->GetDisplayCode() << f->GetCaption()
                     << GetEnumName(TypeInfoAlignment(), f->FAlignment) << f->FFormat
                     << QString::number(f->FSpanRows) << BoolText(f->GetTotalized())
                     << BoolText(f->GetIsPicture()) << BoolText(f->FStretch) << BoolText(f->FShowCaption)
                     << BoolText(f->FVisible);
}

void TfrmPellionEditor::LVCustomDrawItem(TListView* Sender, TListItem* Item, TCustomDrawState, bool&)
{
    if (Item->Index() >= FPellion->FFields->Count()) return;
    if (FPellion->FFields->GetItem(Item->Index())->Enabled()) return;
    Sender->Canvas()->Font().SetStyle(FontStyle(fsStrikeOut));
    Sender->Canvas()->Font().SetColor(clRed);
}

void TfrmPellionEditor::LVSelectItem(TObject*, TListItem* Item, bool Selected)
{
    if (Selected && Item->Index() < FPellion->FFields->Count())
        SetSelectedField(FPellion->FFields->GetItem(Item->Index()));
}

// The current field is let go before anything is freed, so that a field
// freed here never stays current, also when an exception passes. The rows
// that were selected now stand for other fields (or for none), so no row
// stays selected: a second Delete must not free fields nobody chose.
void TfrmPellionEditor::miDeleteClick(TObject*)
{
    SetSelectedField(nullptr);
    {
        LV->Items()->BeginUpdate();
        TFinally end([this] {
            LV->Items()->SetCount(FPellion->FFields->Count());
            LV->ClearSelection();
            LV->Items()->EndUpdate();
        });
        DeleteFields(FPellion->FFields.get(), SelectedRows(LV));
    }
    SetSelectedField(nullptr);
    UpdateFormEditor(nullptr);
}

// ---------------------------------------------------------------------------
// Commands

// The moves act on the field of the one selected row, the only state in
// which they are enabled, never on a field clicked earlier and deselected
// since.
void TfrmPellionEditor::aMoveUpExecute(TObject*)
{
    if (TVrex_Field* field = FocusedField()) {
        field->MoveUp();
        UpdateFormEditor(field);
    }
}

void TfrmPellionEditor::aMoveDownExecute(TObject*)
{
    if (TVrex_Field* field = FocusedField()) {
        field->MoveDown();
        UpdateFormEditor(field);
    }
}

void TfrmPellionEditor::aMoveUpUpdate(TObject*)
{
    aMoveUp->SetEnabled(LV->SelCount() == 1);
}

void TfrmPellionEditor::aMoveDownUpdate(TObject*)
{
    aMoveDown->SetEnabled(LV->SelCount() == 1);
}

void TfrmPellionEditor::MoveBoundaries(int HeadersDelta, int TotalsDelta)
{
    if (HeadersDelta) FPellion->SetHeadersCount(FPellion->FHeadersCount + HeadersDelta);
    if (TotalsDelta) FPellion->SetTotalsCount(FPellion->FTotalsCount + TotalsDelta);
    UpdateFormEditor(FSelectedField);
}

void TfrmPellionEditor::aHeadersUpExecute(TObject*)
{
    MoveBoundaries(-1, 0);
}

void TfrmPellionEditor::aHeadersDownExecute(TObject*)
{
    MoveBoundaries(1, 0);
}

void TfrmPellionEditor::aTotalsUpExecute(TObject*)
{
    MoveBoundaries(0, -1);
}

void TfrmPellionEditor::aTotalsDownExecute(TObject*)
{
    MoveBoundaries(0, 1);
}

void TfrmPellionEditor::aGeneralSettingExecute(TObject*)
{
    if (ShowPanelGeneralSetting(QStringLiteral("General Settings"))) UpdateFormEditor(nullptr);
}

// The editor is hidden while the preview shows the report built from the
// data; afterwards the layout pages replace the report's and it shows again.
void TfrmPellionEditor::aPreviewExecute(TObject*)
{
    Screen()->SetCursor(crHourGlass);
    TFinally done([this] {
        UpdateFormEditor(nullptr);
        Show();
        Screen()->SetCursor(crDefault);
    });
    if (FPellion->BuildReport()) {
        Hide();
        FPellion->PreviewReport();
    }
}

void TfrmPellionEditor::aPrintExecute(TObject*)
{
    if (FPellion->FPages->Count() == 0) return;
    Screen()->SetCursor(crHourGlass);
    TFinally done([] { Screen()->SetCursor(crDefault); });
    FPellion->PrintReport(vrexPrintAll, 0, 0);
}

// ---------------------------------------------------------------------------
// The page view

void TfrmPellionEditor::SetPreviewType(TVrex_PreviewType Value)
{
    FPageView.SetPreviewType(Value);
}

void TfrmPellionEditor::SetPreviewScale(double Value)
{
    FPageView.SetPreviewScale(Value);
}

void TfrmPellionEditor::sbResize(TObject*)
{
    FPageView.Layout();
}

void TfrmPellionEditor::aRealPageExecute(TObject*)
{
    FPageView.SetPreviewType(vrexPageReal);
}

void TfrmPellionEditor::aWidthPageExecute(TObject*)
{
    FPageView.SetPreviewType(vrexPageWidth);
}

void TfrmPellionEditor::aFullPageExecute(TObject*)
{
    FPageView.SetPreviewType(vrexFullPage);
}

void TfrmPellionEditor::aRealPageUpdate(TObject*)
{
    FPageView.UpdateChecked(aRealPage, vrexPageReal);
}

void TfrmPellionEditor::aWidthPageUpdate(TObject*)
{
    FPageView.UpdateChecked(aWidthPage, vrexPageWidth);
}

void TfrmPellionEditor::aFullPageUpdate(TObject*)
{
    FPageView.UpdateChecked(aFullPage, vrexFullPage);
}

void TfrmPellionEditor::aScaleUpExecute(TObject*)
{
    FPageView.Zoom(0.25);
}

void TfrmPellionEditor::aScaleDownExecute(TObject*)
{
    FPageView.Zoom(-0.25);
}

void TfrmPellionEditor::ToolButton7Click(TObject*)
{
    const TPoint p = GetCursorPos();
    pmScale->Popup(p.X, p.Y);
}

} // namespace vrex
