// The demo's main form (see Unit1.h): its controls, the stored form with the
// data sets and the six reports, and the four handlers.
#include "Unit1.h"

#include "ComCtrls.h"
#include "DbSql.h"
#include "DemoGlyphs.h"
#include "ExtCtrls.h"
#include "ImgList.h"
#include "Menus.h"
#include "QZ_Pellion.h"
#include "QZ_PellionEditor.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "TypInfo.h"

#include <QDesktopServices>
#include <QFile>
#include <type_traits>

namespace vrex {

// Builds the demo window in code, reads its data sets and reports from a compiled-in form, and
// fills a list with one row for each report it finds. A row carries a pointer to its report, and
// the preview and editor commands fetch that pointer from the selected row. Tool buttons, menu
// items and a double click share the same handlers, which are looked up by name while the controls
// are made. The constructor runs its steps in a fixed order, because filling the list needs both
// the controls and the reports.
TForm1* Form1 = nullptr;

const char* const DemoTitle = "Vrex Demo by Velmora";

namespace {

const char* const StoredFormResource = ":/demo/Unit1.form";
const char* const DefaultLinkAddress = "https://velmora.example/components/";

// The screen shows the hour glass while it lives and the default cursor
// afterwards, however the command ends.
class THourGlass
{
  public:
    THourGlass() { Screen()->SetCursor(crHourGlass); }
    // The default cursor is set, not the one shown before, so an inner object of this class would
    // end the hour glass of an outer one.
    ~THourGlass() { Screen()->SetCursor(crDefault); }
    THourGlass(const THourGlass&) = delete;
    THourGlass& operator=(const THourGlass&) = delete;
};

void SetFont(TFont& Font, const char* Name, int Height, TColor Color, TFontStyles Style)
{
    Font.SetName(QString::fromLatin1(Name));
    Font.SetHeight(Height);
    Font.SetColor(Color);
    Font.SetStyle(Style);
}

// The component Name of the stored form, of class T; EReadError when the
// form has none.
template <class T> T* Stored(const TComponent* Form, const char* Name)
{
    // A missing component and one of the wrong class both give null here, so the one test covers
    // both.
    auto* c = dynamic_cast<T*>(Form->FindComponent(QString::fromLatin1(Name)));
    if (!c)
        throw EReadError(QStringLiteral("The stored form has no component %1 of class %2")
                             .arg(QString::fromLatin1(Name), QString::fromLatin1(T::StaticClassName())));
    return c;
}

} // namespace

const TPropTable& TForm1::StaticProps()
{
    static const TPropTable t(&TForm::StaticProps(), {});
    return t;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner)
{
    CreateControls();
    ReadStoredForm();
    // The stored form's OnCreate.
    Handler("FormCreate")(this);
}

TForm1::THandler TForm1::MethodAddress(const QString& Name)
{
    static const std::pair<const char*, THandler> handlers[] = {
        {"FormCreate", &TForm1::FormCreate},
        {"SpeedButton1Click", &TForm1::SpeedButton1Click},
        {"SpeedButton2Click", &TForm1::SpeedButton2Click},
        {"Label1Click", &TForm1::Label1Click},
    };
    // Names match without regard to case, so "formcreate" finds FormCreate.
    for (const auto& [name, method] : handlers)
        if (Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return method;
    return nullptr;
}

// The name is resolved when the event is bound, so a misspelt one throws while the form is made
// and not at the first click. The closure keeps a bare pointer to the form, which must therefore
// outlive any use of the event.
TNotifyEvent TForm1::Handler(const char* Name)
{
    const THandler method = MethodAddress(QString::fromLatin1(Name));
    if (!method) throw EReadError(QStringLiteral("Method %1 not found").arg(QString::fromLatin1(Name)));
    return [this, method](TObject* Sender) { (this->*method)(Sender); };
}

// The window as designed: 555 x 367, the list filling what the tool bar at
// the top and the link strip at the bottom leave. The components are made in
// the order of the form's design; the references between them are set once
// all exist.
void TForm1::CreateControls()
{
    SetName(QStringLiteral("Form1"));
    SetBounds(Left(), Top(), 555, 367);
    SetBorderWidth(2);
    SetCaption(QStringLiteral("Vrex Demo"));
    SetColor(clBtnFace);
    SetFont(Font(), "MS Sans Serif", -11, clWindowText, 0);
    SetPosition(poScreenCenter);
    CreateList();
    CreateToolBar();
    CreateLinkStrip();
    CreateImagesAndMenu();
    Reports->SetSmallImages(ImageList1);
    Reports->SetLargeImages(ImageList1);
    Reports->SetPopupMenu(PopupMenu);
    ToolBar1->SetImages(ImageList2);
    PopupMenu->SetImages(ImageList2);
}

// The form owns what is made here, so no caller deletes it. Parent is ignored for a class that is
// no control, such as TImageList; a control passed null, such as Label1, must get its parent from
// the caller.
template <class T> T* TForm1::Make(const char* Name, TWinControl* Parent)
{
    T* c = new T(this);
    c->SetName(QString::fromLatin1(Name));
    if constexpr (std::is_base_of_v<TControl, T>) {
        if (Parent) c->SetParent(Parent);
    }
    return c;
}

void TForm1::CreateList()
{
    Reports = Make<TListView>("Reports", this);
    Reports->SetAlign(alClient);
    Reports->SetColor(clGray);
    SetFont(Reports->Font(), "MS Sans Serif", -11, clWhite, FontStyle(fsBold));
    Reports->SetViewStyle(vsReport);
    Reports->AddColumn()->SetAutoSize(true);
    Reports->SetShowColumnHeaders(false);
    Reports->SetReadOnly(true);
    // Keeps the chosen row marked while the focus is elsewhere, since the commands act on it.
    Reports->SetHideSelection(false);
    Reports->OnDblClick = Handler("SpeedButton1Click");
}

void TForm1::CreateToolBar()
{
    ToolBar1 = Make<TToolBar>("ToolBar1", this);
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetAutoSize(true);
    ToolBar1->SetBorderWidth(3);
    ToolBar1->SetButtonWidth(45);
    ToolBar1->SetButtonHeight(36);
    ToolBar1->SetFlat(true);
    ToolBar1->SetShowCaptions(true);
    ToolButton1 = Make<TToolButton>("ToolButton1", ToolBar1);
    ToolButton1->SetCaption(QStringLiteral("Preview"));
    // Indexes 0 and 1 follow the order in which CreateImagesAndMenu adds the glyphs to ImageList2;
    // the menu items use the same two.
    ToolButton1->SetImageIndex(0);
    ToolButton1->OnClick = Handler("SpeedButton1Click");
    ToolButton2 = Make<TToolButton>("ToolButton2", ToolBar1);
    ToolButton2->SetCaption(QStringLiteral("Editor"));
    ToolButton2->SetImageIndex(1);
    ToolButton2->OnClick = Handler("SpeedButton2Click");
}

void TForm1::CreateLinkStrip()
{
    Panel1 = Make<TPanel>("Panel1", this);
    Panel1->SetAlign(alBottom);
    Panel1->SetBevelOuter(bvLowered);
    Panel1->SetBorderWidth(3);
    Label1 = Make<TLabel>("Label1", nullptr);
    SetFont(Label1->Font(), "Arial", -13, clBlue, FontStyle(fsUnderline));
    Label1->SetCaption(QStringLiteral("Velmora components on the web"));
    Label1->SetParent(Panel1);
    Label1->SetAlign(alLeft);
    Label1->SetCursor(crHandPoint);
    Label1->OnClick = Handler("Label1Click");
    // Fitted once the label has its font and caption.
    Panel1->SetAutoSize(true);
}

void TForm1::CreateImagesAndMenu()
{
    ImageList1 = Make<TImageList>("ImageList1", nullptr);
    ImageList1->SetSize(32, 32);
    ImageList1->Add(ReportRowImage());
    ImageList2 = Make<TImageList>("ImageList2", nullptr);
    ImageList2->Add(PreviewGlyph());
    ImageList2->Add(EditorGlyph());
    PopupMenu = Make<TPopupMenu>("PopupMenu", nullptr);
    miPreview = Make<TMenuItem>("miPreview", nullptr);
    miPreview->SetCaption(QStringLiteral("Preview"));
    miPreview->SetImageIndex(0);
    miPreview->OnClick = Handler("SpeedButton1Click");
    PopupMenu->Items()->Add(miPreview);
    miEditor = Make<TMenuItem>("miEditor", nullptr);
    miEditor->SetCaption(QStringLiteral("Editor"));
    miEditor->SetImageIndex(1);
    miEditor->OnClick = Handler("SpeedButton2Click");
    PopupMenu->Items()->Add(miEditor);
}

// The data sets and the reports, from the stored form compiled into the
// program; Query3 is stored open and opens while the form is read.
void TForm1::ReadStoredForm()
{
    // Has to come before the reading, which makes the data sets by class name.
    RegisterDbClasses();
    QFile file(QString::fromLatin1(StoredFormResource));
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("The stored form %1 is missing").arg(file.fileName()));
    ReadComponentTextInto(QString::fromUtf8(file.readAll()), this);
    // The pointers are looked up by name after the reading; the first one missing or of another
    // class throws and ends the construction.
    Query1 = Stored<TQuery>(this, "Query1");
    Query2 = Stored<TQuery>(this, "Query2");
    Query3 = Stored<TQuery>(this, "Query3");
    Vrex1 = Stored<TVrex>(this, "Vrex1");
    Vrex2 = Stored<TVrex>(this, "Vrex2");
    Vrex3 = Stored<TVrex>(this, "Vrex3");
    Table1 = Stored<TTable>(this, "Table1");
    Vrex4 = Stored<TVrex>(this, "Vrex4");
    Table2 = Stored<TTable>(this, "Table2");
    Vrex5 = Stored<TVrex>(this, "Vrex5");
    Table3 = Stored<TTable>(this, "Table3");
    Vrex6 = Stored<TVrex>(this, "Vrex6");
}

void TForm1::FormCreate(TObject* Sender)
{
    SetCaption(Application()->Title());
    Reports->Items()->Clear();
    // Goes through every component the form owns, controls and data sets included, and keeps the
    // reports; the rows follow the order of the components.
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* vrex = dynamic_cast<TVrex*>(Components(i));
        if (!vrex) continue;
        TListItem* item = Reports->Items()->Add();
        item->SetCaption(vrex->TitleText());
        // SelectedReport casts this pointer back without a check, so a row must hold a TVrex and
        // nothing else.
        item->SetData(vrex);
        // The report's Tag is the index of its picture; ImageList1 holds one picture, at index 0.
        item->SetImageIndex(vrex->Tag());
    }
    // Chooses the first row so that the commands have a report from the start.
    if (Reports->Items()->Count() > 0) Reports->SetSelected(Reports->Items()->Item(0));
}

TVrex* TForm1::SelectedReport()
{
    TListItem* item = Reports->Selected();
    return item ? static_cast<TVrex*>(item->Data()) : nullptr;
}

void TForm1::SpeedButton1Click(TObject* Sender)
{
    TVrex* vrex = SelectedReport();
    if (!vrex) return;
    // Made after the test for a selection, so the cursor changes only when there is work; it lasts
    // until Preview returns.
    const THourGlass busy;
    vrex->Preview();
}

void TForm1::SpeedButton2Click(TObject* Sender)
{
    TVrex* vrex = SelectedReport();
    if (!vrex) return;
    const THourGlass busy;
    CallVrexEditor(vrex);
}

void TForm1::Label1Click(TObject* Sender)
{
    const THourGlass busy;
    const QUrl address = DemoLinkAddress();
    // Whether the desktop could open it is not looked at.
    if (!address.isEmpty()) QDesktopServices::openUrl(address);
}

// A blank or unset variable gives the default address. With an ftp address the scheme test fails
// and the result is empty, as it is for an http address without a host; Label1Click then opens
// nothing.
QUrl DemoLinkAddress()
{
    QString text = qEnvironmentVariable("VREX_DEMO_URL").trimmed();
    if (text.isEmpty()) text = QString::fromLatin1(DefaultLinkAddress);
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) return {};
    return url;
}

} // namespace vrex
