// The report editor: a modal window that edits one TVrex in place. Its field
// table lists the report fields, one row per field and one column per
// property; a click on a column heading edits that property of the selected
// rows through a small dialog; commands add, delete and move fields, move the
// header and total boundaries, open the general settings, and preview and
// print. Every change goes straight into the component in memory; nothing is
// copied and nothing is saved (storing the component is the caller's
// business). A live page of the layout built with test values stands below
// the table.
//
// The unit's sources: QZ_PellionEditor.cpp (the window and its commands),
// _Dialogs (the property dialogs and the Add Fields dialog), _Settings (the
// general settings dialog), _Images (the icons, drawn in code) and _Logic
// (what the dialogs do to the fields and the component, free of widgets).
//
// Ownership: the window owns its controls and panels; it refers to the
// component and to the current field, owning neither.
#pragma once

#include "QZ_Pellion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

// ---------------------------------------------------------------------------
// The value being edited by a property dialog: the common value of the
// selected fields, or the differ mark (the empty string, -1). They outlive
// the dialogs and every merge overwrites them.
extern QString Edit_String;
extern int32_t Edit_Ord;

// A property routine: called once per selected field with one shared
// first-call flag, so that it can tell the first field from the later ones.
using TPropRoutine = void (*)(bool& First, TVrex_Field* Field, const QString& PropName);

// Merges the field's string property into Edit_String: the first call stores
// the value, a later call that reads another value stores the mark. Letter
// case counts. A field without the property is skipped, the flag untouched.
void GetPropString(bool& First, TVrex_Field* Field, const QString& PropName);
// Writes Edit_String into the field's string property, through its writer.
void SetPropString(bool& First, TVrex_Field* Field, const QString& PropName);
// The same for an ordinal property (enumeration, Boolean, integer) and Edit_Ord.
void GetPropOrd(bool& First, TVrex_Field* Field, const QString& PropName);
void SetPropOrd(bool& First, TVrex_Field* Field, const QString& PropName);

// Calls Routine for the field of every row in Rows (ascending collection
// indexes), with one first-call flag set to True before the first; rows
// beyond the collection are passed over. The window's CallSelectedItems
// hands it the selected rows of its list.
void VisitFields(const QList<int>& Rows, TVrex_Field_Collection* Fields, TPropRoutine Routine,
                 const QString& PropName);

// Whether OK of a dialog over the selected fields writes the value confirmed.
// Where the fields differed (the dialog showed the mark) the value is written
// only when the user changed the control; an untouched dialog changes nothing.
inline bool ConfirmedValueWanted(bool MarkShown, bool Edited)
{
    return !MarkShown || Edited;
}

// Fills Strings with the distinct values of the property over all fields, in
// the order of the fields that first use them (Strings' IndexOf decides what
// is distinct, ignoring letter case); the empty value only with IncludeEmpty.
void LoadStringList(TStrings* Strings, bool IncludeEmpty, TVrex_Field_Collection* Fields,
                    const QString& PropName);
// "taLeftJustify", "taRightJustify", "taCenter": position i is ordinal i.
void TAlignmentToStrings(TStrings* Strings);
// "False", "True".
void BooleanToStrings(TStrings* Strings);
// The data set's field names (those of its field objects, else of its field
// definitions); without All, only those that no report field uses (compared
// without regard to case). Empty without a data set.
void AvailableFields(TVrex* Vrex, TStrings* Strings, bool All);

// Appends one report field per name, bound to the data-set field of that name
// and given its defaults; OnAdded sees each new field before it is bound.
void AddFields(TVrex* Vrex, const QStringList& Names, const std::function<void(TVrex_Field*)>& OnAdded);
// Frees the fields at Rows, from the last row down, so the rows still to
// visit keep their indexes; rows beyond the collection are passed over.
void DeleteFields(TVrex_Field_Collection* Fields, const QList<int>& Rows);

// The edit-box dialog's loop: for every row in Rows, ascending, the field's
// own value is put into Edit_String and Ask shows it (Text in, the confirmed
// text out). mrOk writes the text into that field alone, mrAbort ends the
// loop, anything else goes on with the next field. True when a field was written.
using TAskFieldValue = std::function<int(TVrex_Field* Field, QString& Text)>;
bool EditEachField(const QList<int>& Rows, TVrex_Field_Collection* Fields, const QString& PropName,
                   const TAskFieldValue& Ask);

// ---------------------------------------------------------------------------
// The general settings of a report, as the general settings dialog shows them.

enum TGeneralColor
{
    gcBkgCaption,
    gcBkgData,
    gcFontCaption,
    gcFontData,
    gcFontLabel,
    gcFontTotal
};

struct TGeneralSettings
{
    TGeneralSettings();
    ~TGeneralSettings();
    TGeneralSettings(const TGeneralSettings&) = delete;
    TGeneralSettings& operator=(const TGeneralSettings&) = delete;

    QStringList Title;
    QString TitleDateTimeFormat;
    int Orientation = 0; // 0 portrait, 1 landscape
    int Style = 0;       // 0 filled, 1 empty
    bool GranTotal = false;
    QString GranTotalCaption;
    QString FontName;
    int FontSize = 0;
    std::unique_ptr<TPicture> Logo; // a copy
    std::array<TColor, 6> Colors{}; // by TGeneralColor
};

void LoadGeneralSettings(TVrex* Vrex, TGeneralSettings& Settings);
// Writes every setting back, in the dialog's order. The font's size is
// written only when it differs from the size the font reports, so that a
// height that no whole point size gives survives an unchanged dialog.
void StoreGeneralSettings(TVrex* Vrex, const TGeneralSettings& Settings);
