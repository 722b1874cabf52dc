// The demo's main form: a list of the six report components of its stored
// form, a tool bar and a pop-up menu that open the preview or the report
// editor of the chosen one, and a link label to the maker's web page.
//
// The window's controls are made in code (CreateControls, in the order of the
// form's design); the data sets and the reports are read from the stored
// form (Unit1.form, compiled in as a resource) through the platform's form
// reader. The handlers are published by name and bound through
// MethodAddress, as the form's design names them.
#pragma once

#include "Forms.h"

#include <QString>
#include <QUrl>

namespace vrex {

class TQuery;
class TTable;
class TVrex;
class TImageList;
class TListView;
class TToolBar;
class TToolButton;
class TPopupMenu;
class TMenuItem;
class TPanel;
class TLabel;

class TForm1 : public TForm
{
  public:
    VREX_PERSISTENT(TForm1, TForm)
    // Makes the controls, reads the stored form (EReadError for a broken
    // one, with the line; a data set stored open opens here) and runs
    // FormCreate.
    explicit TForm1(TComponent* AOwner);

    using THandler = void (TForm1::*)(TObject* Sender);
    // The published handler of that name; none when there is none.
    static THandler MethodAddress(const QString& Name);

    void FormCreate(TObject* Sender);
    void SpeedButton1Click(TObject* Sender); // Preview
    void SpeedButton2Click(TObject* Sender); // Editor
    void Label1Click(TObject* Sender);

    // Published components, in declaration order.
    TQuery* Query1 = nullptr;
    TQuery* Query2 = nullptr;
    TQuery* Query3 = nullptr;
    TVrex* Vrex1 = nullptr;
    TVrex* Vrex2 = nullptr;
    TVrex* Vrex3 = nullptr;
    TTable* Table1 = nullptr;
    TVrex* Vrex4 = nullptr;
    TImageList* ImageList1 = nullptr;
    TListView* Reports = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TToolButton* ToolButton2 = nullptr;
    TImageList* ImageList2 = nullptr;
    TPopupMenu* PopupMenu = nullptr;
    TMenuItem* miPreview = nullptr;
    TMenuItem* miEditor = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TTable* Table2 = nullptr;
    TVrex* Vrex5 = nullptr;
    TTable* Table3 = nullptr;
    TVrex* Vrex6 = nullptr;

  private:
    void CreateControls();
    void CreateList();
    void CreateToolBar();
    void CreateLinkStrip();
    void CreateImagesAndMenu();
    // A component owned by the form, named Name, in Parent when it is a control.
    template <class T> T* Make(const char* Name, TWinControl* Parent);
    void ReadStoredForm();
    // The handler Name bound to this form, for an event of a control.
    TNotifyEvent Handler(const char* Name);
    // The report of the selected row; none without a selection.
    TVrex* SelectedReport();
};

// The main form once the program made it.
extern TForm1* Form1;

// The application's title, which the main form shows as its caption.
extern const char* const DemoTitle;

// The address that Label1Click opens: the setting VREX_DEMO_URL, else the
// maker's components page. Empty unless it is an http or https address with
// a host, so no other kind of address (a file, a program) is ever opened.
QUrl DemoLinkAddress();

} // namespace vrex
