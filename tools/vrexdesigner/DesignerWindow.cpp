// The designer host's window: its components made in code, top to bottom,
// then its handlers.
#include "DesignerWindow.h"

#include "ActnList.h"
#include "ComCtrls.h"
#include "DesignDocument.h"
#include "Dialogs.h"
#include "DsgnIntf.h"
#include "ExtCtrls.h"
#include "ImgList.h"
#include "Menus.h"
#include "Packages.h"
#include "StdCtrls.h"
#include "TypInfo.h"

#include <QApplication>
#include <QBitmap>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

namespace vrex {

namespace {
// A palette icon with its background (the bottom-left pixel's colour) clear.
QIcon PaletteIcon(const QString& ClassName)
{
    // Packages are asked in the order of LoadedPackages, and the first that has a bitmap for the
    // class wins.
    for (const TPackage* package : LoadedPackages()) {
        const QImage image = package->PaletteBitmap(ClassName);
        if (image.isNull()) continue;
        QPixmap pixmap = QPixmap::fromImage(image);
        // The match is on the exact colour, so pixels inside the drawing that share the corner's
        // colour turn clear as well.
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1))));
        return QIcon(pixmap);
    }
    // No package has a bitmap: the null icon makes a tool bar show the action's text instead.
    return {};
}

template <class T> T* Place(T* Control, TWinControl* Parent, TAlign Align)
{
    Control->SetParent(Parent);
    Control->SetAlign(Align);
    return Control;
}

// Builds a read-only report list that selects whole rows. A row's caption fills the first column
// and its SubItems the following ones, so Columns must be in the order the Fill methods add them.
TListView* MakeList(TComponent* Owner, TWinControl* Parent, TAlign Align, const QString& Name,
                    std::initializer_list<QString> Columns)
{
    auto* list = Place(new TListView(Owner), Parent, Align);
    list->SetName(Name);
    list->SetViewStyle(vsReport);
    list->SetReadOnly(true);
    list->SetRowSelect(true);
    // The selected row stays visible when the focus moves on, since the field list and the value
    // box act on that selection.
    list->SetHideSelection(false);
    for (const QString& caption : Columns) {
        TListColumn* c = list->AddColumn();
        c->SetCaption(caption);
        c->SetAutoSize(true);
    }
    return list;
}
} // namespace

// The control pointers have no value until the Create methods have run, so these come before
// anything that fills or updates. Selecting a component runs FillFields, which needs the Fields
// list that CreateFieldPane makes last.
TDesignerWindow::TDesignerWindow(std::shared_ptr<TDesignDocument> Document)
    : TForm(nullptr), FDocument(std::move(Document))
{
    SetName(QStringLiteral("DesignerForm"));
    SetBounds(40, 30, 680, 460);
    SetPosition(poScreenCenter);
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

    CreateCommands();
    CreatePalette();
    CreateComponentList();
    CreateFieldPane();
    // Set only now because UpdateState uses actSave.
    FDocument->SetOnChange([this] { UpdateState(); });
    FillComponents();
    FillFields();
    UpdateState();
}

// The Save action with its image, key and tool button.
void TDesignerWindow::CreateCommands()
{
    ImageList1 = new TImageList(this);
    // The first image added gets index 0, the one actSave names below.
    ImageList1->Add(
        QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16).toImage());
    ActionList1 = new TActionList(this);
    ActionList1->SetImages(ImageList1);
    actSave = new TAction(this);
    actSave->SetActionList(ActionList1);
    actSave->SetCaption(QStringLiteral("&Save"));
    actSave->SetHint(QStringLiteral("Save the form"));
    actSave->SetImageIndex(0);
    actSave->OnExecute = [this](TObject*) { Guarded([this] { FDocument->Save(); }); };
    actSave->OnUpdate = [this](TObject*) { actSave->SetEnabled(FDocument->IsModified()); };
    auto* saveKey = new QShortcut(QKeySequence::Save, Widget());
    QObject::connect(saveKey, &QShortcut::activated, Widget(), [this] { actSave->Execute(); });

    ToolBar1 = Place(new TToolBar(this), this, alTop);
    ToolBar1->SetImages(ImageList1);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetFlat(true);
    ToolBar1->SetButtonWidth(52);
    ToolBar1->SetButtonHeight(38);
    ToolBar1->SetHeight(42);
    auto* saveButton = new TToolButton(this);
    saveButton->SetParent(ToolBar1);
    saveButton->SetAction(actSave);
    ToolBar1->Realign();
}

void TDesignerWindow::CreatePalette()
{
    PalettePanel = Place(new TPanel(this), this, alTop);
    PalettePanel->SetBevelOuter(bvNone);
    PalettePanel->SetHeight(64);
    FPalette = new QTabWidget(PalettePanel->ClientWidget());
    // The tab widget is a plain Qt child that the platform's alignment does not know, so it is
    // placed by hand on each resize. A client area of 680 by 64 gives it 672 by 60 at (4, 2).
    PalettePanel->OnResize = [this](TObject*) {
        FPalette->setGeometry(4, 2, PalettePanel->ClientWidth() - 8, PalettePanel->ClientHeight() - 4);
    };
    // Called once directly to give the tab widget its first size without waiting for a resize.
    PalettePanel->OnResize(PalettePanel);
    BuildPalette();
}

// The status bar below, then the components' list on the left with its pop-up menu.
void TDesignerWindow::CreateComponentList()
{
    StatusBar1 = Place(new TStatusBar(this), this, alBottom);
    StatusBar1->SetSimplePanel(true);
    // The test guards front(), which must not be called on an empty list.
    if (!LoadedPackages().empty()) StatusBar1->SetSimpleText(LoadedPackages().front()->Description());

    Components = MakeList(this, this, alLeft, QStringLiteral("Components"), {"Component", "Class"});
    Components->SetWidth(280);
    ComponentPopup = new TPopupMenu(this);
    ComponentPopup->OnPopup = [this](TObject* Sender) { ComponentPopupPopup(Sender); };
    Components->SetPopupMenu(ComponentPopup);
    // The item and the flag are ignored: FillFields reads the selection itself, so losing the
    // selection empties the field list too.
    Components->OnSelectItem = [this](TObject*, TListItem*, bool) { FillFields(); };
    Components->OnDblClick = [this](TObject*) {
        // The editor may change the collection, so the fields are read again afterwards, even when
        // the edit failed.
        if (TComponent* c = SelectedComponent()) Guarded([&] { FDocument->Edit(c); });
        FillFields();
    };
    Place(new TSplitter(this), this, alLeft);
}

// The report fields of the selected component, and the value list below them.
void TDesignerWindow::CreateFieldPane()
{
    FieldPanel = Place(new TPanel(this), this, alClient);
    FieldPanel->SetBevelOuter(bvNone);
    FieldsLabel = Place(new TLabel(this), FieldPanel, alTop);
    FieldsLabel->SetCaption(QStringLiteral("Report fields"));
    ValuePanel = Place(new TPanel(this), FieldPanel, alBottom);
    ValuePanel->SetBevelOuter(bvNone);
    ValuePanel->SetHeight(28);
    ValueLabel = Place(new TLabel(this), ValuePanel, alLeft);
    ValueLabel->SetLayout(tlCenter);
    ValueLabel->SetAutoSize(false);
    ValueLabel->SetWidth(80);
    Values = Place(new TComboBox(this), ValuePanel, alClient);
    Values->SetName(QStringLiteral("Values"));
    Values->SetStyle(csDropDown); // a name can still be typed
    // The combo box must already be editable here: lineEdit() is null on one that is not.
    auto* combo = static_cast<QComboBox*>(Values->Widget());
    // Qt's combo box takes an entry that matches the text in another letter
    // case, and reports it as chosen, whenever its editing ends (a focus
    // change too): a value is written only when it is chosen from the list
    // or confirmed with Enter.
    QObject::disconnect(combo->lineEdit(), &QLineEdit::editingFinished, nullptr, nullptr);
    // textActivated comes from the user's choice and not from a change made in code, so FillValues
    // can set the entry and text without writing them back.
    QObject::connect(combo, &QComboBox::textActivated, combo, [this](const QString& S) { ValueChosen(S); });
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo,
                     [this, combo] { ValueChosen(combo->currentText()); });
    Fields = MakeList(this, FieldPanel, alClient, QStringLiteral("Fields"), {"FieldName"});
    Fields->OnSelectItem = [this](TObject*, TListItem*, bool) { FillValues(); };
}

// The document is shared and can outlive the window (main holds it too), so the handler that
// captured this window is removed.
TDesignerWindow::~TDesignerWindow()
{
    FDocument->SetOnChange({});
}

void TDesignerWindow::BuildPalette()
{
    for (const QString& page : PalettePages()) {
        auto* bar = new QToolBar(FPalette);
        bar->setIconSize(QSize(24, 24));
        // The whole entry list is walked for each page, which keeps the order of PaletteEntries
        // within a tab.
        for (const TPaletteEntry& e : PaletteEntries())
            if (e.Page == page)
                bar->addAction(PaletteIcon(e.Class.ClassName), e.Class.ClassName)
                    ->setToolTip(e.Class.ClassName);
        FPalette->addTab(bar, page);
    }
}

void TDesignerWindow::FillComponents()
{
    Components->Items()->Clear();
    for (TComponent* c : FDocument->Components()) {
        TListItem* item = Components->Items()->Add();
        item->SetCaption(c->Name());
        item->SubItems() << c->ClassName();
        // The row holds a plain pointer; the component belongs to the form in FDocument.
        item->SetData(c);
    }
}

TComponent* TDesignerWindow::SelectedComponent()
{
    TListItem* item = Components->Selected();
    return item ? static_cast<TComponent*>(item->Data()) : nullptr;
}

TPersistent* TDesignerWindow::SelectedField()
{
    TListItem* item = Fields->Selected();
    return item ? static_cast<TPersistent*>(item->Data()) : nullptr;
}

void TDesignerWindow::FillFields()
{
    Fields->Items()->Clear();
    if (TComponent* c = SelectedComponent())
        for (TPersistent* p : TDesignDocument::CollectionItems(c)) {
            TListItem* item = Fields->Items()->Add();
            // The cast is unchecked and relies on CollectionItems returning collection items only.
            item->SetCaption(static_cast<TCollectionItem*>(p)->GetDisplayName());
            item->SetData(p);
        }
    // Clearing the list dropped the field selection, so the value pane is reset as well.
    FillValues();
}

void TDesignerWindow::FillValues()
{
    Values->Items()->Clear();
    Values->SetText(QString());
    TPersistent* field = SelectedField();
    const QStringList props = field ? FDocument->ValueListProperties(field) : QStringList();
    // Only the first property with a value list is edited; with none the pane is hidden.
    FValueProperty = props.isEmpty() ? QString() : props.front();
    ValuePanel->SetVisible(!FValueProperty.isEmpty());
    if (FValueProperty.isEmpty()) return;
    ValueLabel->SetCaption(FValueProperty);
    // If the editor throws, the message is shown and the text stays empty, as set above.
    Guarded([&] {
        std::unique_ptr<TPropertyEditor> editor = FDocument->PropertyEditor(field, FValueProperty);
        editor->GetValues([this](const QString& S) { Values->Items()->Add(S); });
        // The list highlights the entry of the value (in its own letter case
        // when there is one), while the text stays the value as stored.
        const QString value = editor->GetValue();
        // With entries OrderNo, CustNo and the value CUSTNO, the exact search gives -1 and the
        // second gives 1. The pattern must match a whole entry, so CUST finds nothing, and
        // escaping keeps signs such as a dot literal.
        const QStringList entries = Values->Items()->ToStringList();
        int entry = entries.indexOf(value);
        if (entry < 0)
            entry = entries.indexOf(QRegularExpression(QRegularExpression::escape(value),
                                                       QRegularExpression::CaseInsensitiveOption));
        Values->SetItemIndex(entry);
        // Must follow SetItemIndex, which puts the entry's own spelling in the text.
        Values->SetText(value);
    });
}

void TDesignerWindow::ValueChosen(const QString& Value)
{
    TPersistent* field = SelectedField();
    if (!field || FValueProperty.isEmpty()) return;
    // The editor is used without a null test: FValueProperty came from ValueListProperties, which
    // lists only properties that have an editor.
    Guarded([&] { FDocument->PropertyEditor(field, FValueProperty)->SetValue(Value); });
    // The caption is read back from the item, so it shows what the item holds even when SetValue
    // failed.
    Fields->Selected()->SetCaption(static_cast<TCollectionItem*>(field)->GetDisplayName());
}

void TDesignerWindow::ComponentPopupPopup(TObject* Sender)
{
    TMenuItem* root = ComponentPopup->Items();
    // Removes the verbs of the previous pop-up; the loop ends because deleting an item takes it
    // out of its parent.
    while (root->Count() > 0)
        delete root->Items(root->Count() - 1);
    TComponent* c = SelectedComponent();
    if (!c) return;
    const QStringList verbs = FDocument->Verbs(c);
    for (int i = 0; i < verbs.size(); ++i) {
        auto* item = new TMenuItem(this);
        item->SetCaption(verbs[i]);
        // c and i are copied because the click comes after this method has returned. i is the
        // verb's position in Verbs, the number ExecuteVerb expects.
        item->OnClick = [this, c, i](TObject*) {
            Guarded([&] { FDocument->ExecuteVerb(c, i); });
            FillFields();
        };
        root->Add(item);
    }
}

void TDesignerWindow::UpdateState()
{
    actSave->SetEnabled(FDocument->IsModified());
    // Both arguments go into one arg call, so a file name that contains %2 is not itself filled
    // in.
    SetCaption(QStringLiteral("Vrex designer - %1%2")
                   .arg(FDocument->FileName(), FDocument->IsModified() ? "*" : ""));
}

// done is set only after Action returns, so an exception caught by SafeCall leaves it false.
bool TDesignerWindow::Guarded(const std::function<void()>& Action)
{
    bool done = false;
    SafeCall([&] {
        Action();
        done = true;
    });
    return done;
}

void TDesignerWindow::FormClose(TObject* Sender, TCloseAction& Action)
{
    if (!FDocument->IsModified()) return;
    const TModalResult answer = MessageDlg(QStringLiteral("Save changes to %1?").arg(FDocument->FileName()),
                                           mtConfirmation, {mbYes, mbNo, mbCancel}, 0);
    // The save runs only on Yes. Cancel or a failed save keeps the window open with the changes;
    // No leaves Action as it came and the form closes unsaved.
    if (answer == mrCancel || (answer == mrYes && !Guarded([this] { FDocument->Save(); }))) Action = caNone;
}

} // namespace vrex
