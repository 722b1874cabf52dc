// The designer host's window over Qt Widgets.
#include "DesignerWindow.h"

#include "DesignDocument.h"
#include "Dialogs.h"
#include "DsgnIntf.h"
#include "Packages.h"
#include "TypInfo.h"

#include <QAction>
#include <QBitmap>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A palette icon with its background (the bottom-left pixel's colour) clear.
QIcon PaletteIcon(const QString& ClassName)
{
    for (const TPackage* package : LoadedPackages()) {
        const QImage image = package->PaletteBitmap(ClassName);
        if (image.isNull()) continue;
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1))));
        return QIcon(pixmap);
    }
    return {};
}

TComponent* ComponentOf(const QTreeWidgetItem* Item)
{
    return Item ? static_cast<TComponent*>(Item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}
} // namespace

TDesignerWindow::TDesignerWindow(std::shared_ptr<TDesignDocument> Document, QWidget* Parent)
    : QWidget(Parent), FDocument(std::move(Document))
{
    auto* toolbar = new QToolBar(this);
    FSave = toolbar->addAction(QStringLiteral("&Save"));
    FSave->setShortcut(QKeySequence::Save);
    connect(FSave, &QAction::triggered, this, [this] { Guarded([this] { FDocument->Save(); }); });

    FPalette = new QTabWidget(this);
    FPalette->setObjectName(QStringLiteral("Palette"));
    FPalette->setFixedHeight(72);
    BuildPalette();

    FComponents = new QTreeWidget(this);
    FComponents->setObjectName(QStringLiteral("Components"));
    FComponents->setHeaderLabels({QStringLiteral("Component"), QStringLiteral("Class")});
    FComponents->setRootIsDecorated(false);
    FComponents->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FComponents, &QWidget::customContextMenuRequested, this, &TDesignerWindow::PopupComponentMenu);
    connect(FComponents, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Item) {
        if (TComponent* c = ComponentOf(Item)) Guarded([&] { FDocument->Edit(c); });
        FillFields();
    });
    connect(FComponents, &QTreeWidget::currentItemChanged, this, [this] { FillFields(); });

    FFields = new QListWidget(this);
    FFields->setObjectName(QStringLiteral("Fields"));
    connect(FFields, &QListWidget::currentRowChanged, this, [this] { FillValues(); });
    FValueLabel = new QLabel(this);
    FValues = new QComboBox(this);
    FValues->setObjectName(QStringLiteral("ValueList"));
    FValues->setEditable(true); // a name can still be typed
    FValues->setInsertPolicy(QComboBox::NoInsert);
    connect(FValues, &QComboBox::textActivated, this, &TDesignerWindow::ValueChosen);

    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(FValueLabel);
    valueRow->addWidget(FValues, 1);
    auto* fieldPane = new QWidget(this);
    auto* fieldLayout = new QVBoxLayout(fieldPane);
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    fieldLayout->addWidget(new QLabel(QStringLiteral("Fields"), fieldPane));
    fieldLayout->addWidget(FFields, 1);
    fieldLayout->addLayout(valueRow);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(FComponents);
    splitter->addWidget(fieldPane);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(FPalette);
    layout->addWidget(splitter, 1);

    FDocument->SetOnChange([this] { UpdateState(); });
    FillComponents();
    UpdateState();
    resize(640, 440);
}

TDesignerWindow::~TDesignerWindow()
{
    FDocument->SetOnChange({});
}

void TDesignerWindow::BuildPalette()
{
    for (const QString& page : PalettePages()) {
        auto* bar = new QToolBar(FPalette);
        bar->setIconSize(QSize(24, 24));
        for (const TPaletteEntry& e : PaletteEntries()) {
            if (e.Page != page) continue;
            QAction* a = bar->addAction(PaletteIcon(e.Class.ClassName), e.Class.ClassName);
            a->setToolTip(e.Class.ClassName);
        }
        FPalette->addTab(bar, page);
    }
}

void TDesignerWindow::FillComponents()
{
    FComponents->clear();
    for (TComponent* c : FDocument->Components()) {
        auto* item = new QTreeWidgetItem(FComponents, {c->Name(), c->ClassName()});
        item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(c));
    }
    FComponents->resizeColumnToContents(0);
}

TComponent* TDesignerWindow::SelectedComponent() const
{
    return ComponentOf(FComponents->currentItem());
}

TPersistent* TDesignerWindow::SelectedField() const
{
    TComponent* c = SelectedComponent();
    const int row = FFields->currentRow();
    if (!c || row < 0) return nullptr;
    const std::vector<TPersistent*> items = TDesignDocument::CollectionItems(c);
    return row < int(items.size()) ? items[size_t(row)] : nullptr;
}

void TDesignerWindow::FillFields()
{
    const QSignalBlocker block(FFields);
    FFields->clear();
    if (TComponent* c = SelectedComponent())
        for (TPersistent* item : TDesignDocument::CollectionItems(c))
            FFields->addItem(static_cast<TCollectionItem*>(item)->GetDisplayName());
    FillValues();
}

void TDesignerWindow::FillValues()
{
    FValues->clear();
    FValueProperty.clear();
    TPersistent* field = SelectedField();
    const QStringList props = field ? FDocument->ValueListProperties(field) : QStringList();
    FValueLabel->setText(props.isEmpty() ? QString() : props.front());
    FValueLabel->setVisible(!props.isEmpty());
    FValues->setVisible(!props.isEmpty());
    if (props.isEmpty()) return;
    FValueProperty = props.front();
    Guarded([&] {
        std::unique_ptr<TPropertyEditor> editor = FDocument->PropertyEditor(field, FValueProperty);
        QStringList values;
        editor->GetValues([&](const QString& S) { values << S; });
        FValues->addItems(values);
        FValues->setCurrentText(editor->GetValue());
    });
}

void TDesignerWindow::ValueChosen(const QString& Value)
{
    TPersistent* field = SelectedField();
    if (!field || FValueProperty.isEmpty()) return;
    const int row = FFields->currentRow();
    Guarded([&] { FDocument->PropertyEditor(field, FValueProperty)->SetValue(Value); });
    if (QListWidgetItem* item = FFields->item(row))
        item->setText(static_cast<TCollectionItem*>(field)->GetDisplayName());
}

std::unique_ptr<QMenu> TDesignerWindow::ComponentMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    TComponent* c = SelectedComponent();
    if (!c) return menu;
    const QStringList verbs = FDocument->Verbs(c);
    for (int i = 0; i < verbs.size(); ++i)
        connect(menu->addAction(verbs[i]), &QAction::triggered, this, [this, c, i] {
            Guarded([&] { FDocument->ExecuteVerb(c, i); });
            FillFields();
        });
    return menu;
}

void TDesignerWindow::PopupComponentMenu(const QPoint& At)
{
    if (QTreeWidgetItem* item = FComponents->itemAt(At)) FComponents->setCurrentItem(item);
    std::unique_ptr<QMenu> menu = ComponentMenu();
    if (!menu->isEmpty()) menu->exec(FComponents->viewport()->mapToGlobal(At));
}

void TDesignerWindow::UpdateState()
{
    FSave->setEnabled(FDocument->IsModified());
    setWindowTitle(QStringLiteral("Vrex designer - %1[*]").arg(FDocument->FileName()));
    setWindowModified(FDocument->IsModified());
}

void TDesignerWindow::Guarded(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const Exception& e) {
        MessageDlg(e.Message(), mtError, {mbOK}, 0);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromLocal8Bit(e.what()), mtError, {mbOK}, 0);
    }
}

void TDesignerWindow::closeEvent(QCloseEvent* Event)
{
    if (FDocument->IsModified()) {
        const TModalResult answer =
            MessageDlg(QStringLiteral("Save changes to %1?").arg(FDocument->FileName()), mtConfirmation,
                       {mbYes, mbNo, mbCancel}, 0);
        if (answer == mrCancel) {
            Event->ignore();
            return;
        }
        if (answer == mrYes) {
            bool saved = false;
            Guarded([&] {
                FDocument->Save();
                saved = true;
            });
            if (!saved) {
                Event->ignore();
                return;
            }
        }
    }
    Event->accept();
}
