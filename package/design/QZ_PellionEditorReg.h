// Design-time classes of the editor unit: the component editor of TVrex (the
// designer's context menu on a report and its double-click) and the property
// editor of a report field's FieldName (a drop-down of the data set's field
// names). Part of the component package only; programs never use them.
// Neither keeps anything: all they change lives in the component.
#pragma once

#include "VrexGlobal.h"

#include "DsgnIntf.h"

namespace vrex {

class TVrex;

class VREX_EXPORT TVrex_Editor : public TComponentEditor
{
  public:
    using TComponentEditor::TComponentEditor;
    // The double-click: the report editor (verb 1), not the about box.
    void Edit() override;
    // 0 the about box; 1 the report editor; 2 "&Load all fields". Verbs 1
    // and 2 then tell the designer the form changed, whether or not anything
    // did; an exception passes on and the designer is not told. Any other
    // index does nothing.
    void ExecuteVerb(int Index) override;
    QString GetVerb(int Index) override; // empty for an index without a verb
    int GetVerbCount() override { return 3; }

  private:
    // Runs Change on the component taken as a report (EInvalidCast for any
    // other), then tells the designer the form changed, whether or not it
    // did; an exception passes on before the designer is told.
    void ChangeReport(void (*Change)(TVrex*));
};

class VREX_EXPORT TVrex_FieldName_Editor : public TStringProperty
{
  public:
    using TStringProperty::TStringProperty;
    // The value list alone: unsorted, and not for several fields at once.
    TPropertyAttributes GetAttributes() override { return {paValueList}; }
    // The field names of the data set of the first selected field's report,
    // in the data set's order; nothing when the report has no data set.
    void GetValues(const TGetStrProc& Proc) override;
};

namespace QZ_PellionEditor {
// The component editor for TVrex, then the FieldName editor for TVrex_Field.
void Register();
} // namespace QZ_PellionEditor

} // namespace vrex
