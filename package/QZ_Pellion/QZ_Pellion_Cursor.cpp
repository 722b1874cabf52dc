// The record cursor: the one step by which both passes of a build move
// through the data set, load every report field with the record reached,
// advance the progress window and tell the level the record breaks at.
#include "QZ_PellionProgress.h"
#include "QZ_Pellion_State.h"

namespace vrex {

TfrmPellionProgress* ProgressForm = nullptr;

// At the end of data the first level comes back and nothing is loaded, so
// the fields keep the last record's values. None when there are no levels.
TVrex_Level* TVrex::NewRecord(bool First)
{
    if (First)
        FDataSet->First();
    else
        FDataSet->Next();
    TVrex_Level* firstLevel = FLevels->Count() > 0 ? FLevels->GetItem(0) : nullptr;
    if (FDataSet->Eof()) return firstLevel;
    FFields->SetValue();
    if (ProgressForm) ProgressForm->IncProgress();
    return First ? firstLevel : FLevels->GetBreakLevel();
}

} // namespace vrex
