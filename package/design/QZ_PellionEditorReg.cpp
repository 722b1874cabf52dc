// The editor unit's design-time classes and its Register.
#include "QZ_PellionEditorReg.h"

#include "Db.h"
#include "Dialogs.h"
#include "QZ_Pellion.h"
#include "QZ_PellionEditor.h"
#include "QZ_VREX.h"
#include "TypInfo.h"

namespace vrex {

// Ties the designer to the report component: a double-click or menu choice ends in ExecuteVerb,
// which shows the about text or changes the report through ChangeReport. The FieldName editor
// follows its field to the report and that report's data set to offer names. Register makes both
// editors known to the designer.
void TVrex_Editor::Edit()
{
    ExecuteVerb(1);
}

void TVrex_Editor::ExecuteVerb(int Index)
{
    switch (Index) {
    case 0:
        MessageDlg(VrexAboutText(), mtInformation, {mbOK}, 0);
        break;
    case 1:
        ChangeReport(&CallVrexEditor); // the editor leaves every change in the component
        break;
    case 2:
        ChangeReport([](TVrex* Vrex) { Vrex->LoadFromDataSet(); });
        break;
    default:
        break;
    }
}

void TVrex_Editor::ChangeReport(void (*Change)(TVrex*))
{
    Change(As<TVrex>(Component()));
    const TDesignerRef designer = GetDesigner();
    designer->Modified();
}

// The indexes must match the cases of ExecuteVerb and the count in GetVerbCount, so a new verb
// means changing all three.
QString TVrex_Editor::GetVerb(int Index)
{
    switch (Index) {
    case 0:
        return VrexAboutVerb();
    case 1:
        return QStringLiteral("&Edit");
    case 2:
        return QStringLiteral("&Load all fields");
    default:
        return {};
    }
}

void TVrex_FieldName_Editor::GetValues(const TGetStrProc& Proc)
{
    TVrex_Field* field = As<TVrex_Field>(GetComponent(0));
    TVrex* vrex = field->GetVrex();
    if (!vrex || !vrex->DataSet()) return;
    TStringList names;
    // The names are gathered in a local list first, then handed to Proc one at a time.
    vrex->DataSet()->GetFieldNames(&names);
    for (int i = 0; i < names.Count(); ++i)
        Proc(names.Get(i));
}

void QZ_PellionEditor::Register()
{
    RegisterComponentEditor(ClassOf<TVrex>(), ComponentEditorOf<TVrex_Editor>());
    RegisterPropertyEditor(TypeInfoString(), ClassOf<TVrex_Field>(), QStringLiteral("FieldName"),
                           PropertyEditorOf<TVrex_FieldName_Editor>());
}

} // namespace vrex
