// The editor window's components, made in code in the order of its form:
// the image lists, the actions, the menus, the layout panel with the tool
// bars, the title strip and the field list, the hidden dialog panels, the
// splitter and the page view. Each handler is bound to the window's method
// of the same name.
#include "QZ_PellionEditor.h"

#include "ActnList.h"
#include "Buttons.h"
#include "ExtCtrls.h"
#include "ImgList.h"
#include "Menus.h"

#include <QImage>

namespace vrex {

namespace {

using Handler = void (TfrmPellionEditor::*)(TObject*);

// An action of the window: its field, name, caption, hint, icon and handlers.
struct TActionSpec
{
    // A pointer to a member of the window, so that one constant table can say where CreateActions
    // stores each action made.
    TAction* TfrmPellionEditor::*Field;
    const char* Name;
    const char* Caption;
    const char* Hint; // none: no hint
    int Image;        // -1: no icon
    Handler Execute;
    // Null where the action needs no state of its own refreshed; CreateActions then leaves
    // OnUpdate unbound.
    Handler Update;
};

using E = TfrmPellionEditor;
// Image is an index into ActionImages, whose twelve icons are numbered 0 to 11. The actions take 0
// to 10, and 11 belongs to the scale button made in CreateToolBars. A reordering of the icons has
// to be followed here and there.
const TActionSpec ActionSpecs[] = {
    {&E::aMoveUp, "aMoveUp", "Move Fields Up", "Move Fields Up", 0, &E::aMoveUpExecute, &E::aMoveUpUpdate},
    {&E::aMoveDown, "aMoveDown", "Move Fields Down", "Move Fields Down", 1, &E::aMoveDownExecute,
     &E::aMoveDownUpdate},
    {&E::aHeadersUp, "aHeadersUp", "Headers Up", "Headers Up", 2, &E::aHeadersUpExecute, nullptr},
    {&E::aHeadersDown, "aHeadersDown", "Headers Down", "Headers Down", 3, &E::aHeadersDownExecute, nullptr},
    {&E::aTotalsUp, "aTotalsUp", "Totals Up", "Totals Up", 4, &E::aTotalsUpExecute, nullptr},
    {&E::aTotalsDown, "aTotalsDown", "Totals Down", "Totals Down", 5, &E::aTotalsDownExecute, nullptr},
    {&E::aGeneralSetting, "aGeneralSetting", "General Setting", "General Setting", 6,
     &E::aGeneralSettingExecute, nullptr},
    {&E::aPreview, "aPreview", "Preview", "Preview", 7, &E::aPreviewExecute, nullptr},
    {&E::aPrint, "aPrint", "Print", "Print", 8, &E::aPrintExecute, nullptr},
    {&E::aScaleUp, "aScaleUp", "Scale Up", "Scale Up", 9, &E::aScaleUpExecute, nullptr},
    {&E::aScaleDown, "aScaleDown", "Scale Down", "Scale Down", 10, &E::aScaleDownExecute, nullptr},
    {&E::aRealPage, "aRealPage", "100 %", "100 %", -1, &E::aRealPageExecute, &E::aRealPageUpdate},
    {&E::aWidthPage, "aWidthPage", "Width Page", nullptr, -1, &E::aWidthPageExecute, &E::aWidthPageUpdate},
    {&E::aFullPage, "aFullPage", "Full Page", "Full Page", -1, &E::aFullPageExecute, &E::aFullPageUpdate},
};

// One column is made per heading, in this order. LVColumnClick uses the column's index to pick its
// dialog from ColumnEdits, so both tables must keep the same order and length.
const char* const ColumnHeadings[] = {"FieldName", "Level",     "Display", "Caption", "Align",     "Format",
                                      "Span",      "Totalized", "Image",   "Stretch", "ShowLabel", "Visible"};

// Draws pictures 0 to Count - 1 and adds them in that order, so the number given to Draw is also
// the image index used by actions and menu items. The size is set before the first picture is
// added. The list belongs to Owner, which frees it.
TImageList* MakeImages(TComponent* Owner, const char* Name, int W, int H, int Count, QImage (*Draw)(int))
{
    auto* list = new TImageList(Owner);
    list->SetName(QString::fromLatin1(Name));
    list->SetSize(W, H);
    for (int i = 0; i < Count; ++i)
        list->Add(Draw(i));
    return list;
}

// Caption is used only when there is no action, since an item with an action takes its caption,
// icon and handler from it. The item is owned by Owner, not by the parent menu.
TMenuItem* AddMenuItem(TMenuItem* Parent, TComponent* Owner, TAction* Action, const QString& Caption = {})
{
    auto* item = new TMenuItem(Owner);
    if (Action)
        item->SetAction(Action);
    else
        item->SetCaption(Caption);
    Parent->Add(item);
    return item;
}

} // namespace

// Chains to TForm's table and adds no properties of its own. The table is built at the first call
// and kept.
const TPropTable& TfrmPellionEditor::StaticProps()
{
    static const TPropTable t(&TForm::StaticProps(), {});
    return t;
}

// The order of the Create calls matters, because each part uses pointers set by earlier ones:
// actions need ActionImages, menus need the actions, the tool bars and the list need pmScale and
// pmLV, and the page view needs all three page actions. The order also settles how the top-aligned
// parts stack: the layout panel first, then the splitter. No component is bound yet, so FPellion
// is still null when this ends.
TfrmPellionEditor::TfrmPellionEditor(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption(QStringLiteral("Vrex editor"));
    SetBounds(0, 0, 894, 719);
    SetPosition(poScreenCenter);
    SetColor(clSilver);
    CreateImages();
    CreateActions();
    CreateMenus();
    CreateLayoutPanel();
    CreateDialogPanels();
    CreateGeneralSettingPanel();
    CreatePageView();
    SetMenu(MainMenu1);
    // The window opens maximized; the bounds set above are those it has when restored.
    SetWindowState(wsMaximized);
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
}

void TfrmPellionEditor::CreateImages()
{
    Images = MakeImages(this, "Images", 32, 16, 4, &EditorRowIcon);
    // Twelve pictures for fourteen actions: the three page-size actions have none, and the last
    // picture is for the drop-down scale button.
    ActionImages = MakeImages(this, "ActionImages", 16, 16, 12, &EditorActionIcon);
    PopupImages = MakeImages(this, "PopupImages", 16, 16, 2, &EditorPopupIcon);
    OrientationImages = MakeImages(this, "OrientationImages", 32, 32, 2, &EditorOrientationIcon);
    ReportStyleImages = MakeImages(this, "ReportStyleImages", 32, 32, 2, &EditorStyleIcon);
}

void TfrmPellionEditor::CreateActions()
{
    Actions = new TActionList(this);
    Actions->SetName(QStringLiteral("Actions"));
    Actions->SetImages(ActionImages);
    // Each turn makes one action, names it, binds its handlers and stores it in the window's
    // field. The actions are owned by the window, so the captured this stays valid as long as they
    // exist.
    for (const TActionSpec& spec : ActionSpecs) {
        auto* action = new TAction(this);
        action->SetName(QString::fromLatin1(spec.Name));
        action->SetActionList(Actions);
        action->SetCaption(QString::fromLatin1(spec.Caption));
        if (spec.Hint) action->SetHint(QString::fromLatin1(spec.Hint));
        action->SetImageIndex(spec.Image);
        // Copied into locals so that the handlers below capture the member pointers by value
        // instead of the table row.
        const Handler execute = spec.Execute, update = spec.Update;
        action->OnExecute = [this, execute](TObject* Sender) { (this->*execute)(Sender); };
        if (update) action->OnUpdate = [this, update](TObject* Sender) { (this->*update)(Sender); };
        // Fills the public field, such as aMoveUp for the first row. Menus, tool bars and the page
        // view read these fields, so they must be made afterwards.
        this->*spec.Field = action;
    }
}

void TfrmPellionEditor::CreateMenus()
{
    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName(QStringLiteral("MainMenu1"));
    MainMenu1->SetImages(ActionImages);
    // The action pointers are copied as they stand now, so CreateActions must have run. A null
    // entry means a separator: View gets six items, the fourth of them a line between the page
    // sizes and the scale commands.
    const std::vector<std::pair<QString, std::vector<TAction*>>> menus = {
        {QStringLiteral("Fields"), {aMoveUp, aMoveDown}},
        {QStringLiteral("Headers"), {aHeadersUp, aHeadersDown}},
        {QStringLiteral("Totals"), {aTotalsUp, aTotalsDown}},
        {QStringLiteral("Setting"), {aGeneralSetting}},
        {QStringLiteral("Print"), {aPrint, aPreview}},
        {QStringLiteral("View"), {aRealPage, aWidthPage, aFullPage, nullptr, aScaleUp, aScaleDown}},
    };
    for (const auto& [caption, actions] : menus) {
        TMenuItem* menu = AddMenuItem(MainMenu1->Items(), this, nullptr, caption);
        for (TAction* action : actions)
            AddMenuItem(menu, this, action, QStringLiteral("-"));
    }

    // The list's pop-up uses its own two icons, Add 0 and Delete 1. Its items have no action
    // behind them, so caption, icon and handler are set by hand.
    pmLV = new TPopupMenu(this);
    pmLV->SetName(QStringLiteral("pmLV"));
    pmLV->SetImages(PopupImages);
    miAdd = AddMenuItem(pmLV->Items(), this, nullptr, QStringLiteral("Add"));
    miAdd->SetName(QStringLiteral("miAdd"));
    miAdd->SetImageIndex(0);
    miAdd->OnClick = [this](TObject* Sender) { miAddClick(Sender); };
    miDelete = AddMenuItem(pmLV->Items(), this, nullptr, QStringLiteral("Delete"));
    miDelete->SetName(QStringLiteral("miDelete"));
    miDelete->SetImageIndex(1);
    miDelete->OnClick = [this](TObject* Sender) { miDeleteClick(Sender); };

    pmScale = new TPopupMenu(this);
    pmScale->SetName(QStringLiteral("pmScale"));
    pmScale->SetImages(ActionImages);
    // These items share their actions with the View menu, so caption, state and handler stay the
    // same in both places. GeneralSetting2 carries aFullPage, not the general settings.
    Scale1002 = AddMenuItem(pmScale->Items(), this, aRealPage);
    WidthPage2 = AddMenuItem(pmScale->Items(), this, aWidthPage);
    GeneralSetting2 = AddMenuItem(pmScale->Items(), this, aFullPage);
    Scale1002->SetName(QStringLiteral("Scale1002"));
    WidthPage2->SetName(QStringLiteral("WidthPage2"));
    GeneralSetting2->SetName(QStringLiteral("GeneralSetting2"));
    // The common index puts the three page sizes into one group, apart from items left at the
    // default index.
    for (TMenuItem* item : {Scale1002, WidthPage2, GeneralSetting2})
        item->SetGroupIndex(1);
}

void TfrmPellionEditor::CreateLayoutPanel()
{
    pnlLayout = MakeControl<TPanel>(this, this, "pnlLayout");
    pnlLayout->SetCaption(QString());
    pnlLayout->SetAlign(alTop);
    pnlLayout->SetHeight(337);
    pnlLayout->SetBorderWidth(2);
    // The control bar is made before the title strip so that it stands above it, both being
    // aligned to the top. The field list comes last and takes the height left of the 337 pixels.
    CreateToolBars();

    pnlTitle = MakeControl<TPanel>(this, pnlLayout, "pnlTitle");
    pnlTitle->SetCaption(QString());
    pnlTitle->SetAlign(alTop);
    pnlTitle->SetHeight(40);
    pnlTitle->SetColor(clGray);
    pnlTitle->SetBevelInner(bvLowered);
    pnlTitle->Font().SetName(QStringLiteral("Arial"));
    pnlTitle->Font().SetHeight(-16);
    pnlTitle->Font().SetStyle(FontStyle(fsBold));
    pnlTitle->Font().SetColor(clWhite);
    Image1 = MakeControl<TImage>(this, pnlTitle, "Image1");
    Image1->SetBounds(8, 4, 32, 32);
    Image1->SetCenter(true);
    TBitmap icon;
    icon.SetImage(EditorTitleIcon());
    Image1->Picture().SetGraphic(&icon);
    Label1 = MakeControl<TLabel>(this, pnlTitle, "Label1");
    // Without this the label would shrink to its text, and the centred layout would have no 36
    // pixel height to centre in.
    Label1->SetAutoSize(false);
    Label1->SetCaption(QStringLiteral("   Fields"));
    Label1->SetLayout(tlCenter);
    Label1->SetBounds(40, 2, 300, 36);
    CreateFieldList();
}

void TfrmPellionEditor::CreateToolBars()
{
    ControlBar = MakeControl<TControlBar>(this, pnlLayout, "ControlBar");
    ControlBar->SetAlign(alTop);
    ControlBar->SetAutoSize(true);
    ControlBar->SetShowHint(true);
    // One inner list per tool bar, one button per entry. The lone null stands for the scale
    // button, which opens a menu instead of running an action.
    const std::vector<std::vector<TAction*>> bars = {{aMoveUp, aMoveDown},     {aHeadersUp, aHeadersDown},
                                                     {aTotalsUp, aTotalsDown}, {aGeneralSetting},
                                                     {aPrint, aPreview},       {nullptr},
                                                     {aScaleUp, aScaleDown}};
    // Runs parallel to bars: entry b receives bar b, so both need the same number of rows. The
    // first bar gets the name ToolBar1 from b + 1.
    std::array<TToolBar**, 7> fields{&ToolBar1, &ToolBar2, &ToolBar3, &ToolBar4,
                                     &ToolBar5, &ToolBar6, &ToolBar7};
    for (size_t b = 0; b < bars.size(); ++b) {
        auto* bar = new TToolBar(this);
        bar->SetName(QStringLiteral("ToolBar%1").arg(b + 1));
        bar->SetParent(ControlBar);
        // The bars are left unaligned so that the control bar can arrange them in its bands.
        bar->SetAlign(alNone);
        bar->SetFlat(true);
        bar->SetImages(ActionImages);
        bar->SetButtonWidth(25);
        bar->SetButtonHeight(25);
        bar->SetAutoSize(true);
        bar->SetShowHint(true);
        *fields[b] = bar;
        for (TAction* action : bars[b]) {
            auto* button = new TToolButton(this);
            button->SetParent(bar);
            button->SetShowHint(true);
            if (action) {
                button->SetAction(action);
            } else {
                // Reached once, for the null entry in the sixth bar. The button uses the drop-down
                // style with pmScale as its menu, and icon 11, which no action takes.
                ToolButton7 = button;
                button->SetName(QStringLiteral("ToolButton7"));
                button->SetStyle(tbsDropDown);
                button->SetDropdownMenu(pmScale);
                button->SetCaption(QStringLiteral("Scale 100 %"));
                button->SetHint(QStringLiteral("Preview Scale"));
                button->SetImageIndex(11);
                button->OnClick = [this](TObject* Sender) { ToolButton7Click(Sender); };
            }
            // The two zoom buttons are picked out by their action, because they get names and
            // hints of their own once the loop is done. Both must occur in bars, as the pointers
            // are used below without a test.
            if (action == aScaleUp) ToolButton3 = button;
            if (action == aScaleDown) ToolButton4 = button;
        }
    }
    ToolButton3->SetName(QStringLiteral("ToolButton3"));
    // Set after the button took its action, whose hint would otherwise stand: "Zoom In" replaces
    // "Scale Up" on the button, while the menu item keeps the action's texts.
    ToolButton3->SetHint(QStringLiteral("Zoom In"));
    ToolButton4->SetName(QStringLiteral("ToolButton4"));
    ToolButton4->SetHint(QStringLiteral("Zoom Out"));

    BitBtn10 = MakeControl<TBitBtn>(this, ControlBar, "BitBtn10");
    BitBtn10->SetCaption(QStringLiteral("&Close"));
    // Ends the editor's modal loop without a click handler. Despite the result mrCancel nothing is
    // rolled back, since edits go straight into the component.
    BitBtn10->SetModalResult(mrCancel);
    BitBtn10->SetTabStop(false);
    BitBtn10->SetGlyph(EditorCloseGlyph());
    BitBtn10->SetBounds(0, 0, 75, 25);
}

void TfrmPellionEditor::CreateFieldList()
{
    LV = MakeControl<TListView>(this, pnlLayout, "LV");
    LV->SetAlign(alClient);
    LV->SetViewStyle(vsReport);
    LV->SetColor(clInfoBk);
    LV->SetParentFont(false);
    LV->Font().SetName(QStringLiteral("MS Sans Serif"));
    LV->Font().SetColor(clBlack);
    // Needed by the property dialogs, which merge and write the values of all selected rows.
    LV->SetMultiSelect(true);
    LV->SetRowSelect(true);
    // Stops the in-place editing of a row's first column; values are changed through the column
    // dialogs.
    LV->SetReadOnly(true);
    // Keeps the selected rows marked while the focus is elsewhere, so the user still sees which
    // fields a command will act on.
    LV->SetHideSelection(false);
    // The list keeps only a row count, set by PopulateListView, and asks LVData for each row it
    // needs. A change to the fields therefore needs a new count or a repaint, not edits to list
    // items.
    LV->SetOwnerData(true);
    LV->SetSmallImages(Images);
    LV->SetPopupMenu(pmLV);
    // Columns are added in table order, which fixes the index that LVColumnClick reads.
    for (const char* heading : ColumnHeadings) {
        TListColumn* column = LV->AddColumn();
        column->SetCaption(QString::fromLatin1(heading));
        column->SetAutoSize(true);
    }
    LV->OnData = [this](TObject* Sender, TListItem* Item) { LVData(Sender, Item); };
    // Default is passed on by reference, so the handler can turn off the standard drawing of a
    // row.
    LV->OnCustomDrawItem = [this](TListView* Sender, TListItem* Item, TCustomDrawState State, bool& Default) {
        LVCustomDrawItem(Sender, Item, State, Default);
    };
    LV->OnSelectItem = [this](TObject* Sender, TListItem* Item, bool Selected) {
        LVSelectItem(Sender, Item, Selected);
    };
    LV->OnColumnClick = [this](TObject* Sender, TListColumn* Column) { LVColumnClick(Sender, Column); };
}

void TfrmPellionEditor::CreatePageView()
{
    // Made after the layout panel and aligned to the top like it, so it lies directly below and
    // dragging it changes the height of the field list's panel.
    Splitter2 = MakeControl<TSplitter>(this, this, "Splitter2");
    Splitter2->SetAlign(alTop);
    Splitter2->SetHeight(3);
    Splitter2->SetCursor(crVSplit);

    sb = MakeControl<TScrollBox>(this, this, "sb");
    sb->SetAlign(alClient);
    sb->SetColor(clGray);
    // Tracking moves the page along while the scroll thumb is dragged, not only on release.
    sb->HorzScrollBar().SetTracking(true);
    sb->VertScrollBar().SetTracking(true);
    // The controls are nested: the scroll box holds the grey background, this holds the white
    // page, and the page holds the paint box that pbPaint draws on.
    pnlBg = MakeControl<TPanel>(this, sb, "pnlBg");
    pnlBg->SetCaption(QString());
    pnlBg->SetColor(clGray);
    pnlBg->SetBevelOuter(bvNone);
    pnlBg->SetBorderWidth(5);
    pnlPage = MakeControl<TPanel>(this, pnlBg, "pnlPage");
    pnlPage->SetCaption(QString());
    pnlPage->SetColor(clWhite);
    pnlPage->SetBevelOuter(bvNone);
    pnlPage->SetBorderStyle(bsSingleBorder);
    pnlPage->SetPopupMenu(pmScale);
    pbPage = MakeControl<TPaintBox>(this, pnlPage, "pbPage");
    // The paint box lies on the page, so it gets the scale menu too; a right click on either opens
    // the same menu.
    pbPage->SetPopupMenu(pmScale);
    pbPage->OnPaint = [this](TObject* Sender) { pbPaint(Sender); };
    sb->OnResize = [this](TObject* Sender) { sbResize(Sender); };
    // Comes last because it hands over controls and actions that must all exist. The address of
    // FPellion is passed, not its value, which is still null here, so the page view sees the
    // component that SetPellion binds later.
    FPageView.Bind({sb, pnlBg, pnlPage, pbPage, aRealPage, aWidthPage, aFullPage, &FPellion});
}

} // namespace vrex
