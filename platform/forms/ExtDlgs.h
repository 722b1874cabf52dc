// The picture dialog: an open dialog for pictures, with the picture files
// as its filter until one is set. Answered by the file dialogs' seam.
#pragma once

#include "VrexGlobal.h"

#include "Dialogs.h"

namespace vrex {

class VREX_EXPORT TOpenPictureDialog : public TOpenDialog
{
  public:
    VREX_PERSISTENT(TOpenPictureDialog, TOpenDialog)
    explicit TOpenPictureDialog(TComponent* AOwner);
};

} // namespace vrex
